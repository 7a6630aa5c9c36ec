#include "app/MainStartup.h"

#include "app/MainDohSetupFlags.h"
#include "common/UserInterface.h"
#include "config/ConfigStore.h"
#include "db/Error.h"
#include "profile/HospitalProfileRecord.h"

namespace app {

namespace {

const QString kStartTitle = QStringLiteral("KORVAL VELMAR");

StartResult fail(ProcessState& state, common::UserInterface& ui, const QString& step,
                 const QString& description)
{
    const QString text = QStringLiteral("The program cannot start: %1 failed.\n%2").arg(step, description);
    state.currentUser.add(text);
    ui.message(text, kStartTitle, common::Icon::Critical);
    return StartResult::Failed;
}

} // namespace

void readHospitalHeader(db::Connection& connection, QString& name, QString& address)
{
    db::Recordset rs =
        connection.query(QStringLiteral("SELECT COMPANY, ADDRESS1 FROM Patient_Data..tbHospitalInfo"));
    if (rs.eof())
        throw db::Error(
            QStringLiteral("Patient_Data..tbHospitalInfo has no row: the hospital's name and address "
                           "are missing."));
    name = rs.text(QStringLiteral("Company"));
    address = rs.text(QStringLiteral("Address1"));
    rs.close();
}

void prepareSignIn(ProcessState& state)
{
    state.flags.isAllowDOHVer9 = true;
    state.uploadVersion = 2;
    state.currentUser.setConnectionTimeout(240);
    state.currentUser.setPasswordDeptCode(QStringLiteral("1"));
}

StartResult runStartup(ProcessState& state, SignInPrompt& prompt, const SignInRequest& proposal,
                       common::UserInterface& ui)
{
    prepareSignIn(state);
    state.currentUser.showMain(prompt, proposal);
    if (!state.currentUser.connected()) return StartResult::NotSignedIn;
    return loadAfterSignIn(state, ui);
}

StartResult loadAfterSignIn(ProcessState& state, common::UserInterface& ui)
{
    db::Connection& connection = state.currentUser.sqlconnection();
    try {
        readHospitalHeader(connection, state.hospitalName, state.hospitalAddress);
    } catch (const db::Error& e) {
        return fail(state, ui, QStringLiteral("Reading the hospital's name and address"), e.description());
    }

    state.codeSearch.setSearchMode(true);
    state.codeSearch.initializeClasses();
    state.codeSearch.setConnection(&connection);

    try {
        loadDohSetupFlags(connection, state.flags, state.reportSwitches);
    } catch (const db::Error& e) {
        return fail(state, ui, QStringLiteral("Reading the DOH setup switches"), e.description());
    }

    // A configuration that cannot be read is shown by the load itself with its repair hint; the
    // workbench still opens so that the person can repair it from the hospital profile.
    config::loadHospitalConfig(connection, state.hospitalConfig, ui);

    // LoadDOH_HospitalInfo on the profile screen's record, not shown; it sets HospitalCode. Its
    // errors are shown by the load, which goes on.
    profile::loadDohHospitalInfo(connection, ui, state.hospitalInfo);
    state.hospitalCode = state.hospitalInfo.hospitalCode;

    state.dohSetup.initializeForm(&connection);
    state.dohSetup.loadRecord(ui);
    return StartResult::Ready;
}

} // namespace app
