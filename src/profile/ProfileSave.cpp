/*
 * Writes the v2 profile entries to the first row of PATIENT_DATA..tbDOH_HospitalInfo.
 * saveHospitalInfo first turns every hidden code box, bed text and date box into a storable value
 * through wholeNumber and dateToSave. Any value that cannot be stored throws Refused before the
 * transaction opens. Otherwise it makes sure a row exists, opens an updatable cursor on it, sets
 * each column, updates and commits. A Refused or a db::Error ends with the message shown and
 * false; success shows ProfileSavedMessage.
 */
#include "profile/ProfileSave.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <limits>

namespace profile {

const QString ProfileSavedMessage = QStringLiteral("Hospital Information was saved.");

namespace {

// A text that cannot be stored in its column: nothing is written.
struct Refused
{
    QString text;
};

// Accepts text that trims to an integer in qint16 range (-32768 to 32767). For example " 12 "
// gives 12, while "12.5", "" or "40000" throw Refused naming what, with the untrimmed text.
qint16 wholeNumber(const QString& text, const QString& what)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw Refused{
            QStringLiteral("%1 must be a whole number, not \"%2\"; nothing was saved.").arg(what, text)};
    return qint16(value);
}

} // namespace

std::optional<QDate> dateToSave(const QString& boxText)
{
    // A box with a blank left among its digits ("03/  /2024") is incomplete as well.
    const QString text = boxText.trimmed();
    // The empty mask trims to "/  /", which is four characters, so it saves as 01/01/1900. "03/
    // /2024" is ten characters long but contains blanks, so it does the same.
    if (text.size() != 10 || text.contains(QLatin1Char(' '))) return QDate(1900, 1, 1);
    // Ten characters that name no real day, such as "02/30/2024", fail to parse and give nothing,
    // which the save turns into a refusal.
    const QDate date = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool saveHospitalInfo(db::Connection& connection, common::UserInterface& ui, ProfileEntries& e,
                      QString& hospitalCode)
{
    // These rewrites, and the change to hospitalCode, land in the caller's variables before
    // anything is checked. They therefore stay even when the save is then refused.
    for (QString& id : e.itemIds)
        if (id == QLatin1String("-1") || id.isEmpty()) id = QStringLiteral("0");
    hospitalCode = e.facilityCode;

    try {
        // Every conversion runs before the transaction opens, so a refused value leaves the
        // database untouched.
        std::array<qint16, ProfileListCount> codes{};
        for (int i = 0; i < ProfileListCount; ++i)
            codes[i] = wholeNumber(e.itemIds[i], QString::fromLatin1(listColumn(i)));
        const qint16 authorized = wholeNumber(e.authorizedBeds, QStringLiteral("Authorized Beds"));
        const qint16 implementing = wholeNumber(e.implementingBeds, QStringLiteral("Implementing Beds"));
        const qint16 additional = wholeNumber(e.additionalBeds, QStringLiteral("Additional Beds"));
        std::array<QDate, ProfileDateCount> dates;
        for (int i = 0; i < ProfileDateCount; ++i) {
            const std::optional<QDate> date = dateToSave(e.dates[i]);
            if (!date)
                throw Refused{QStringLiteral("%1: \"%2\" is not a date; nothing was saved.")
                                  .arg(QString::fromLatin1(dateColumn(i)), e.dates[i])};
            dates[i] = *date;
        }

        db::Connection::Transaction transaction(connection);
        // When the table is empty, a row with HospitalID 1 is inserted so that the SELECT TOP 1
        // below always has a row to update.
        connection.execute(
            QStringLiteral(" IF NOT EXISTS (SELECT top 1 1 FROM PATIENT_DATA..tbDOH_HospitalInfo) "
                           " BEGIN "
                           " INSERT INTO PATIENT_DATA..tbDOH_HospitalInfo (HospitalID) SELECT 1 "
                           " END "));
        db::UpdateCursor row =
            connection.openUpdate(QStringLiteral("SELECT TOP 1 * FROM PATIENT_DATA..tbDOH_HospitalInfo"));
        // Both helpers take their column names from listColumn and dateColumn, the same tables the
        // refusal messages use.
        const auto code = [&](int list) {
            row.setValue(QString::fromLatin1(listColumn(list)), int(codes[list]));
        };
        const auto date = [&](int box) { row.setValue(QString::fromLatin1(dateColumn(box)), dates[box]); };
        code(ServiceCapabilityList);
        code(GeneralList);
        code(SpecialtyList);
        row.setValue(QStringLiteral("DOHSpecialtySpecify"), e.specialtySpecify.trimmed());
        code(NatureOfOwnershipList);
        code(GovernmentList);
        code(NationalList);
        code(LocalList);
        code(PrivateList);
        row.setValue(QStringLiteral("DOHOwnershipOthers"), e.ownershipOthers.trimmed());
        code(QualityMgmtTypeList);
        row.setValue(QStringLiteral("QMDescription"), e.qmDescription.trimmed());
        row.setValue(QStringLiteral("QMCertifyingBody"), e.qmCertifyingBody.trimmed());
        code(PhilHealthAccreditationList);
        date(ValidityFromDate);
        date(ValidityToDate);
        row.setValue(QStringLiteral("QMISOCertified"), e.isoCertified ? 1 : 0);
        row.setValue(QStringLiteral("QMInternationalAccreditation"), e.internationalAccreditation ? 1 : 0);
        row.setValue(QStringLiteral("QMPCAHO"), e.pcaho ? 1 : 0);
        // The loop relies on the enum order: it covers the six boxes from InternationalFromDate
        // through PcahoToDate.
        for (int box = InternationalFromDate; box <= PcahoToDate; ++box)
            date(box);
        row.setValue(QStringLiteral("AuthorizedBeds"), int(authorized));
        row.setValue(QStringLiteral("ImplementingBeds"), int(implementing));
        row.setValue(QStringLiteral("AdditionalBeds"), int(additional));
        row.setValue(QStringLiteral("DOHhfhudcode"), e.facilityCode.trimmed());
        code(TraumaCapabilityList);
        row.update();
        row.close();
        // Commit is reached only when every statement and column write above succeeded.
        transaction.commit();
    } catch (const Refused& refused) {
        ui.message(refused.text);
        return false;
    } catch (const db::Error& error) {
        ui.message(error.description());
        return false;
    }
    // The success message is shown with an empty title and the information icon.
    ui.message(ProfileSavedMessage, {}, common::Icon::Information);
    return true;
}

} // namespace profile
