/*
 * Writes working settings into a data folder by driving the routines the screens use, with
 * recording user interfaces in place of dialogs; any message those routines would show becomes a
 * db::Error. The order is: create the configuration table when the probe cannot read it, write the
 * default catalogue, then load, set and save the DOH setup.
 */
#include "profile/DemoSettings.h"

#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "profile/DohSetup.h"

namespace profile {

namespace {

// The messages a batch write showed, as one error.
void throwIfShown(const common::RecordingUserInterface& ui, const QString& what)
{
    QStringList texts;
    for (const auto& shown : ui.messages)
        texts << shown.text;
    if (!texts.isEmpty()) throw db::Error(what + QStringLiteral(": ") + texts.join(QStringLiteral("; ")));
}

// The WHERE 1 = 0 probe returns no rows, so it only tests that the table can be queried; any
// db::Error counts as a missing table.
bool configTableExists(db::Connection& connection)
{
    try {
        connection.query(QStringLiteral("SELECT * FROM Reports..tbHospitalConfig WHERE 1 = 0"));
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

void writeDemoSettings(db::Connection& connection)
{
    if (!configTableExists(connection)) {
        common::RecordingUserInterface ui;
        common::MemoryLog log;
        config::resetConfigTable(connection, ui, log);
        // Probed again because the reset reports its failures through the log rather than by
        // throwing; the log lines become the error text.
        if (!configTableExists(connection))
            throw db::Error(QStringLiteral("The configuration table cannot be created: ") +
                            log.lines.join(QStringLiteral("; ")));
    }
    common::RecordingUserInterface configUi;
    config::writeDefaultConfig(connection, configUi);
    throwIfShown(configUi, QStringLiteral("The default configuration was not written"));

    DohSetup setup;
    setup.initializeForm(&connection);
    common::RecordingUserInterface setupUi;
    setup.loadRecord(setupUi);
    throwIfShown(setupUi, QStringLiteral("The DOH setup cannot be read"));
    setup.setPediaAge(DohSetup::DefaultPediaAge);
    setup.setNewbornCode(DohSetup::DefaultNewbornCode);
    setup.setSurgeryCode(DohSetup::DefaultSurgeryCode);
    if (!setup.save(setupUi)) throwIfShown(setupUi, QStringLiteral("The DOH setup was not written"));
}

} // namespace profile
