#include "profile/SectionI.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "profile/ProfileSave.h"

namespace profile {

namespace {

// A flag column is on only when its trimmed text is exactly "X"; "x", "1" or an empty value are
// off.
bool marked(const db::Recordset& rs, const char* column)
{
    return rs.text(QString::fromLatin1(column)).trimmed() == QLatin1String("X");
}

int number(const db::Recordset& rs, const char* column)
{
    // toInt gives 0 for text that is not a whole number, so an empty, "abc" or "12.5" column reads
    // as 0.
    return rs.text(QString::fromLatin1(column)).trimmed().toInt();
}

QString text(const db::Recordset& rs, const char* column)
{
    return rs.text(QString::fromLatin1(column));
}

void readReport(const db::Recordset& rs, SectionIInfo& s)
{
    s.facilityName = text(rs, "HealthFacilityName");
    s.completeAddress = text(rs, "CompleteAddress");
    s.region = text(rs, "Region");
    s.contactNo = text(rs, "ContactNo");
    s.faxNo = text(rs, "FaxNo");
    s.emailAddress = text(rs, "EmailAddress");
    s.birthingHome = marked(rs, "IsBirthingHome");
    s.infirmary = marked(rs, "IsInfirmary");
    s.acuteChronic = marked(rs, "IsAcuteChronic");
    s.custodialPsychiatric = marked(rs, "IsCustodialPsychiatric");
    s.firstLevel = marked(rs, "IsFirstLevel");
    s.secondLevel = marked(rs, "IsSecondLevel");
    s.thirdLevel = marked(rs, "IsThirdLevel");
    s.special = marked(rs, "IsSpecial");
    s.specialSpecify = text(rs, "SpecialSpecify");
    // A stored 0 or 15 shows as option 1, so some ownership option is always selected.
    s.ownership = ownershipOption(number(rs, "NatureOfOwnership"));
    s.otherAgencySpecify = text(rs, "OtherAgencySpecify");
    s.certifiedIso = marked(rs, "IsCertifiedISO");
    s.certifiedIsoSpecify = text(rs, "CertifiedISOSpecify");
    s.pcaho = marked(rs, "IsPCAHO");
    s.otherCertifying = marked(rs, "IsOtherCertifying");
    s.otherCertifyingSpecify = text(rs, "OtherCertifyingSpecify");
    s.certifiedIsoValidity = text(rs, "CertifiedISOValidity");
    s.pcahoValidity = text(rs, "PCAHOValidity");
    s.otherCertifyingValidity = text(rs, "OtherCertifyingValidity");
    // Beds pass through number and back, so empty text shows "0" and " 25 " shows "25".
    s.authorizedBed = QString::number(number(rs, "AuthorizedBed"));
    s.actualBed = QString::number(number(rs, "ActualBed"));
    s.additionalBed = QString::number(number(rs, "AdditionalBed"));
    s.streetAddress = text(rs, "StreetAddress");
    s.municipality = text(rs, "Municipality");
    s.province = text(rs, "Province");
}

void readHospitalInfo2(const db::Recordset& rs, SectionIInfo& s)
{
    const int specialty = number(rs, "Specialty");
    // Out-of-range values fall back to 0 (none); for example a stored specialty 5 or trauma 3 both
    // become 0.
    s.specialty = specialty >= 1 && specialty <= 4 ? specialty : 0;
    const int trauma = number(rs, "TraumaCapability");
    s.trauma = trauma == 1 || trauma == 2 ? trauma : 0;
    s.localParticular = text(rs, "LocalParticular");
    s.govOthers = text(rs, "OwnershipGovOthers");
    s.privateOthers = text(rs, "OwnershipPrivateOthers");
    // Any nonzero number ticks these, unlike the "X" flags of the report.
    s.qmIso = number(rs, "QMISOCertified") != 0;
    s.qmInternational = number(rs, "QMIntlAccreditation") != 0;
    s.qmPhilHealth = number(rs, "QMPhicAccreditation") != 0;
    s.qmPcaho = number(rs, "QMPCAHO") != 0;
    s.isoPeriod = text(rs, "QMISOCertifiedValPeriod");
    s.internationalPeriod = text(rs, "QMIntlAccreditationValPeriod");
    s.philHealthPeriod = text(rs, "QMPhicAccreditationValPeriod");
    s.pcahoPeriod = text(rs, "QMPCAHOValPeriod");
    s.philHealthParticular = text(rs, "PhilhealthAccreditationParticular");
}

QString flag(bool on)
{
    // The upload call sends flags as bare 1 or 0, while the update wraps them in quotes.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int ownershipOption(int stored)
{
    // For example 0, 12 or -3 give 1, while 7 stays 7; both the load and the upload call pass
    // through this.
    return stored >= 2 && stored <= 11 ? stored : 1;
}

bool loadSectionI(db::Connection& connection, common::UserInterface& ui, SectionIInfo& info)
{
    bool ok = true;
    // Catches only db::Error. A failed step sets ok to false, and fields already assigned before
    // the throw keep their new values. The number (10 or 20) is shown as "at line".
    const auto step = [&](int line, auto&& body) {
        try {
            body();
        } catch (const db::Error& e) {
            ok = false;
            ui.message(e.description() + QLatin1String("\r\n") +
                           QLatin1String("in Pelmora.frmHospitalInfo.ReceiveDataFromBO ") +
                           QStringLiteral("at line %1").arg(line),
                       QStringLiteral("Application Error"), common::Icon::Exclamation);
        }
    };
    step(10, [&] {
        db::Recordset rs =
            connection.query(QStringLiteral("Patient_Data..sp_DOH_Report_Section1"), db::CursorType::Dynamic,
                             db::LockType::ReadOnly, db::CursorLocation::Client);
        // The report is read only when it returns at least one row, and then from the current row.
        if (rs.recordCount() > 0) readReport(rs, info);
        rs.close();
    });
    step(20, [&] {
        db::Recordset rs =
            connection.query(QStringLiteral(" SELECT * FROM PASSWORD..tbHospitalInfo2 "),
                             db::CursorType::Dynamic, db::LockType::ReadOnly, db::CursorLocation::Client);
        // An empty table leaves the tbHospitalInfo2 fields as they were, defaults included.
        if (!rs.eof()) readHospitalInfo2(rs, info);
        rs.close();
    });
    return ok;
}

QString sectionIUploadCall(const SectionIInfo& s)
{
    // The arguments are positional: moving or dropping one shifts every later parameter of the
    // procedure. The facility name and addresses come after the beds, not first.
    const QStringList arguments{
        db::quoted(s.region),
        db::quoted(s.contactNo),
        db::quoted(s.faxNo),
        db::quoted(s.emailAddress),
        flag(s.birthingHome),
        flag(s.infirmary),
        flag(s.acuteChronic),
        flag(s.custodialPsychiatric),
        flag(s.firstLevel),
        flag(s.secondLevel),
        flag(s.thirdLevel),
        flag(s.special),
        db::quoted(s.specialSpecify),
        QString::number(ownershipOption(s.ownership)),
        db::quoted(s.otherAgencySpecify),
        flag(s.certifiedIso),
        db::quoted(s.certifiedIsoSpecify),
        flag(s.pcaho),
        flag(s.otherCertifying),
        db::quoted(s.otherCertifyingSpecify),
        db::quoted(s.certifiedIsoValidity),
        db::quoted(s.pcahoValidity),
        db::quoted(s.otherCertifyingValidity),
        db::quoted(s.authorizedBed),
        db::quoted(s.actualBed),
        db::quoted(s.additionalBed),
        db::quoted(s.facilityName),
        db::quoted(s.completeAddress),
        db::quoted(s.streetAddress),
        db::quoted(s.municipality),
        db::quoted(s.province),
    };
    // Arguments follow the procedure name joined by bare commas, as in
    // "PATIENT_DATA..sp_DOH_Upload_SectionI 'R1','123',1,...".
    return QStringLiteral("PATIENT_DATA..sp_DOH_Upload_SectionI ") + arguments.join(QLatin1Char(','));
}

QString hospitalInfo2Update(const SectionIInfo& s)
{
    // Texts are trimmed and then escaped. Numbers and flags are also written inside quotes, such
    // as '3'. The statement has no WHERE, so it sets every row of tbHospitalInfo2 through the
    // alias A.
    const auto value = [](const QString& v) { return db::escaped(v.trimmed()); };
    return QStringLiteral("Update A ") + QStringLiteral("Set A.Specialty ='") + QString::number(s.specialty) +
           QStringLiteral("',") + QStringLiteral("A.TraumaCapability = '") + QString::number(s.trauma) +
           QStringLiteral("',") + QStringLiteral("A.LocalParticular = '") + value(s.localParticular) +
           QStringLiteral("',") + QStringLiteral("A.OwnershipGovOthers = '") + value(s.govOthers) +
           QStringLiteral("',") + QStringLiteral("A.OwnershipPrivateOthers = '") + value(s.privateOthers) +
           QStringLiteral("',") + QStringLiteral("A.QMISOCertified = '") + flag(s.qmIso) +
           QStringLiteral("',") + QStringLiteral("A.QMIntlAccreditation = '") + flag(s.qmInternational) +
           QStringLiteral("',") + QStringLiteral("A.QMPhicAccreditation = '") + flag(s.qmPhilHealth) +
           QStringLiteral("',") + QStringLiteral("A.QMPCAHO = '") + flag(s.qmPcaho) + QStringLiteral("',") +
           QStringLiteral("A.QMISOCertifiedValPeriod = '") + value(s.isoPeriod) + QStringLiteral("',") +
           QStringLiteral("A.QMIntlAccreditationValPeriod = '") + value(s.internationalPeriod) +
           QStringLiteral("',") + QStringLiteral("A.QMPhicAccreditationValPeriod = '") +
           value(s.philHealthPeriod) + QStringLiteral("',") + QStringLiteral("A.QMPCAHOValPeriod = '") +
           value(s.pcahoPeriod) + QStringLiteral("',") +
           QStringLiteral("A.PhilhealthAccreditationParticular = '") + value(s.philHealthParticular) +
           QStringLiteral("'") + QStringLiteral("From ") + QStringLiteral("PASSWORD..tbHospitalInfo2 A");
}

bool saveSectionI(db::Connection& connection, common::UserInterface& ui, const SectionIInfo& info)
{
    try {
        // Commit is reached only when both statements succeed, so a failing update does not leave
        // the procedure call committed alone.
        db::Connection::Transaction transaction(connection);
        connection.execute(sectionIUploadCall(info));
        connection.execute(hospitalInfo2Update(info));
        transaction.commit();
    } catch (const db::Error& error) {
        ui.message(error.description());
        return false;
    }
    // Uses the same success message as the v2 save.
    ui.message(ProfileSavedMessage, {}, common::Icon::Information);
    return true;
}

} // namespace profile
