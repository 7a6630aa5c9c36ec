/*
 * Keeps the three DOH setup values in memory and moves them between the screen and two tables.
 * loadRecord reads tbMedNewDOHReportSetup, lets tbhospitalinfo override the age and newborn code,
 * fills blanks with the defaults and looks up the two service names; the result is also copied as
 * the stored state. Setters and searchService mark edits; save validates through problems, writes
 * both tables and makes the values stored, while cancel and unload put unsaved values back.
 * initializeForm must supply the connection before any database call, since unload drops it.
 */
#include "profile/DohSetup.h"

#include "common/MessageLines.h"
#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "his/CodeSearch.h"

#include <stdexcept>

namespace profile {

const QString DohSetup::Caption = QStringLiteral("DOH Setup");
const QString DohSetup::FirstTimeCaption = QStringLiteral("DOH Setup (First-Time Load)");
const QString DohSetup::DefaultPediaAge = QStringLiteral("14");
const QString DohSetup::DefaultNewbornCode = QStringLiteral("13");
const QString DohSetup::DefaultSurgeryCode = QStringLiteral("23");

namespace {

const QString notification = QStringLiteral("Notification");
const QString verification = QStringLiteral("Verification");

// Turns a missing connection, e.g. after unload, into a db::Error so the callers' error handling
// shows it.
db::Connection& requireConnection(db::Connection* connection)
{
    if (!connection) throw db::Error(QStringLiteral("The DOH setup has no database connection."));
    return *connection;
}

} // namespace

// E.g. " 14 " and "120" pass; "", "1000" and "1.5" fail, since only one to three ASCII digits are
// allowed after trimming.
bool isAcceptedPediaAge(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 3) return false;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

void DohSetup::setPediaAge(const QString& text)
{
    values_.pediaAge = text;
    changed_ = true;
}

void DohSetup::setNewbornCode(const QString& text)
{
    values_.newbornCode = text;
    changed_ = true;
}

void DohSetup::setSurgeryCode(const QString& text)
{
    values_.surgeryCode = text;
    changed_ = true;
}

// A box filled with a default marks a first-time load and a change, so cancel insists on saving; a
// box holding only blanks is not empty and is not refilled.
void DohSetup::fillDefault(QString& box, const QString& value)
{
    if (!box.isEmpty()) return;
    caption_ = FirstTimeCaption;
    firstTime_ = true;
    changed_ = true;
    box = value;
}

bool DohSetup::loadRecord(common::UserInterface& ui)
{
    changed_ = false;
    firstTime_ = false;
    caption_ = Caption;
    // Reset first so a table that fails to read leaves empty values, which the defaults then fill.
    values_ = {};
    bool ok = true;
    const auto report = [&](const db::Error& error) {
        ui.message(error.description(), Caption, common::Icon::Critical);
        ok = false;
    };

    try {
        db::Recordset setup = requireConnection(connection_)
                                  .query(QStringLiteral("Patient_Data..tbMedNewDOHReportSetup"),
                                         db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        if (!setup.eof()) {
            values_.pediaAge = setup.text(QStringLiteral("PediaAge"));
            values_.newbornCode = setup.text(QStringLiteral("NewbornCode"));
            values_.surgeryCode = setup.text(QStringLiteral("SurgeryCode"));
        }
    } catch (const db::Error& error) {
        report(error);
    }

    try {
        db::Recordset hospital = requireConnection(connection_)
                                     .query(QStringLiteral("Select NewbornServiceID,PediaAgeLimit From "
                                                           "Patient_Data..tbhospitalinfo WITH (NOLOCK) "),
                                            db::CursorType::Dynamic, db::LockType::ReadOnly);
        // tbhospitalinfo is read second, so its age and newborn code win over the setup table's;
        // the surgery code comes only from the setup table.
        if (!hospital.eof()) {
            values_.pediaAge = hospital.text(QStringLiteral("PediaAgeLimit"));
            values_.newbornCode = hospital.text(QStringLiteral("NewbornServiceID"));
        }
    } catch (const db::Error& error) {
        report(error);
    }

    // Defaults apply after both reads, e.g. no rows anywhere gives 14, 13 and 23 and the
    // first-time caption.
    fillDefault(values_.surgeryCode, DefaultSurgeryCode);
    fillDefault(values_.pediaAge, DefaultPediaAge);
    fillDefault(values_.newbornCode, DefaultNewbornCode);

    newbornDesc_.clear();
    surgeryDesc_.clear();
    // A failing newborn lookup skips the surgery lookup too; the names left unset stay empty.
    try {
        newbornDesc_ = serviceName(values_.newbornCode).name;
        surgeryDesc_ = serviceName(values_.surgeryCode).name;
    } catch (const db::Error& error) {
        report(error);
    }

    // The loaded state becomes the stored one that unload returns to.
    stored_ = values_;
    storedNewbornDesc_ = newbornDesc_;
    storedSurgeryDesc_ = surgeryDesc_;
    return ok;
}

ServiceName DohSetup::serviceName(const QString& code)
{
    ServiceName result;
    // A blank code skips the query and returns an empty name that is not found.
    if (code.trimmed().isEmpty()) return result;
    db::Recordset rows =
        requireConnection(connection_)
            .query(QStringLiteral("BUILD_FILE..sp_Bui_Common_Load_tbCoService '") + db::escaped(code) +
                       QLatin1Char('\''),
                   db::CursorType::ForwardOnly, db::LockType::ReadOnly, db::CursorLocation::Client);
    if (rows.eof()) {
        result.name = QStringLiteral("<undefined>");
    } else {
        result.name = rows.text(QStringLiteral("Service"));
        result.found = true;
    }
    return result;
}

bool DohSetup::searchService(ServiceBox box, bool showList, his::CodeSearch& codeSearch,
                             common::UserInterface& ui)
{
    // References pick the box pair once, so both branches write into the chosen code and name.
    QString& code = box == ServiceBox::Newborn ? values_.newbornCode : values_.surgeryCode;
    QString& name = box == ServiceBox::Newborn ? newbornDesc_ : surgeryDesc_;
    try {
        if (showList) {
            // A search closed without a pick returns false and leaves the box as it was.
            if (!codeSearch.searchListing(QString(), his::CodeSearch::ServiceListing)) return false;
            code = codeSearch.serviceRecord().resultCode;
            name = codeSearch.serviceRecord().service;
            changed_ = true;
            return true;
        }
        // Looking up the name alone does not set the changed flag.
        name = serviceName(code).name;
        return true;
    } catch (const db::Error& error) {
        ui.message(error.description(), caption_, common::Icon::Critical);
    } catch (const std::invalid_argument& error) {
        ui.message(QString::fromStdString(error.what()), caption_, common::Icon::Critical);
    }
    return false;
}

QString DohSetup::problems()
{
    QString messages;
    if (!isAcceptedPediaAge(values_.pediaAge))
        common::appendLine(messages, QStringLiteral("Pedia Age should be numeric."));

    // A blank code is reported as required, and a code is invalid when the service lookup finds no
    // row; the lookup may throw, which validate catches.
    const auto checkCode = [&](const QString& code, const QString& required, const QString& invalid) {
        if (code.trimmed().isEmpty())
            common::appendLine(messages, required);
        else if (!serviceName(code).found)
            common::appendLine(messages, invalid);
    };
    checkCode(values_.newbornCode, QStringLiteral("Newborn code is required."),
              QStringLiteral("Newborn code is invalid."));
    checkCode(values_.surgeryCode, QStringLiteral("Surgery code is required."),
              QStringLiteral("Surgery code is invalid."));
    return messages;
}

bool DohSetup::validate(common::UserInterface& ui)
{
    QString messages;
    try {
        messages = problems();
    } catch (const db::Error& error) {
        ui.message(error.description(), caption_, common::Icon::Critical);
        return false;
    }
    if (messages.trimmed().isEmpty()) return true;
    ui.message(messages, notification);
    return false;
}

void DohSetup::writeValues()
{
    db::Connection& connection = requireConnection(connection_);
    // Both cursors work inside this transaction, and commit is reached only when both updates have
    // succeeded.
    db::Connection::Transaction transaction(connection);

    db::UpdateCursor hospital = connection.openUpdate(
        QStringLiteral("Select NewbornServiceID,PediaAgeLimit From Patient_Data..tbhospitalinfo "));
    // An empty table gets a new row; otherwise the row the cursor stands on is overwritten.
    if (hospital.eof()) hospital.addNew();
    hospital.setValue(QStringLiteral("PediaAgeLimit"), values_.pediaAge.trimmed());
    hospital.setValue(QStringLiteral("NewbornServiceID"), values_.newbornCode);
    hospital.update();
    hospital.close();

    db::UpdateCursor setup = connection.openUpdate(
        QStringLiteral("Select PediaAge,NewbornCode,SurgeryCode FROM  Patient_Data..tbMedNewDOHReportSetup"));
    if (setup.eof()) setup.addNew();
    setup.setValue(QStringLiteral("PediaAge"), values_.pediaAge.trimmed());
    setup.setValue(QStringLiteral("NewbornCode"), values_.newbornCode);
    setup.setValue(QStringLiteral("SurgeryCode"), values_.surgeryCode);
    setup.update();
    setup.close();

    transaction.commit();
}

bool DohSetup::save(common::UserInterface& ui)
{
    if (!validate(ui)) return false;
    try {
        writeValues();
    } catch (const db::Error& error) {
        ui.message(error.description(), caption_, common::Icon::Critical);
        return false;
    }
    // Only after a successful write do the edited values become the stored ones, so unload below
    // keeps them.
    stored_ = values_;
    storedNewbornDesc_ = newbornDesc_;
    storedSurgeryDesc_ = surgeryDesc_;
    changed_ = false;
    firstTime_ = false;
    ui.message(QStringLiteral("Setting was updated."), notification);
    unload();
    return true;
}

DohSetup::CloseAction DohSetup::cancel(common::UserInterface& ui)
{
    if (!changed_) {
        unload();
        return CloseAction::Close;
    }
    switch (
        ui.ask(QStringLiteral("Do you want to save changes?"), verification, common::Buttons::YesNoCancel)) {
    case common::Answer::Yes:
        // A failed save keeps the screen open so the person can correct the values.
        return save(ui) ? CloseAction::Close : CloseAction::Stay;
    case common::Answer::No:
        // A first-time load asks once more, since its defaults are not yet in the tables.
        if (firstTime_) {
            const common::Answer again =
                ui.ask(QStringLiteral("You really need to save the setup for this program to "
                                      "run properly.\r\nDo you want to save changes?"),
                       verification, common::Buttons::YesNo);
            if (again == common::Answer::Yes) return save(ui) ? CloseAction::Close : CloseAction::Stay;
        }
        unload();
        return CloseAction::Close;
    // Cancel, or any other answer, keeps the screen open with the edits.
    default:
        return CloseAction::Stay;
    }
}

void DohSetup::unload()
{
    // The connection is dropped, so another initializeForm is needed before the next database
    // call.
    connection_ = nullptr;
    values_ = stored_;
    newbornDesc_ = storedNewbornDesc_;
    surgeryDesc_ = storedSurgeryDesc_;
    changed_ = false;
    // A first-time load that was not saved keeps the first-time caption.
    caption_ = firstTime_ ? FirstTimeCaption : Caption;
}

} // namespace profile
