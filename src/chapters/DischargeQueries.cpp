#include "chapters/DischargeQueries.h"

#include "db/Quote.h"

#include <QStringList>
#include <algorithm>

namespace chapters {

namespace {

// Discharges of the range by discharge date, up to the last second of its last day.
QString rangeFilter(const common::DateRange& range)
{
    return QStringLiteral(" WHERE Patient.DcrDate between CONVERT(DATETIME,'") +
           common::DateRange::shortText(range.first) + QStringLiteral("') AND  CONVERT(DATETIME,'") +
           common::DateRange::shortText(range.last) + QStringLiteral(" 23:59:59.000') ");
}

const QString patientTable = QStringLiteral(" FROM         Patient_Data..tbPatient Patient   WITH (NOLOCK) ");

// Discharges of the given services (raw codes as the discharge rows hold them); every discharge
// when the set is empty or holds an empty code (a null code cannot be named in a list).
QString serviceFilter(const QSet<QString>& rawServiceIds)
{
    if (rawServiceIds.isEmpty() || rawServiceIds.contains(QString())) return {};
    QStringList codes(rawServiceIds.begin(), rawServiceIds.end());
    std::sort(codes.begin(), codes.end());
    for (QString& code : codes)
        code = db::quoted(code);
    return QStringLiteral(" AND Patient.ServiceID IN (") + codes.join(QLatin1Char(',')) +
           QStringLiteral(") ");
}

} // namespace

QString dischargeQuery(const common::DateRange& range)
{
    static const char* const pieces[] = {"SELECT Birthdate,",
                                         " AdmDate, ",
                                         " 0 AS AGE, ",
                                         " isWellBaby, ",
                                         " Patient.ServiceID, ",
                                         " '' AS DOH_SERVICE, ",
                                         " '' AS AccommodationTypeID,",
                                         " '' AS PayORService,",
                                         " '' AS ServiceType,",
                                         " ResultID,",
                                         " DispositionID,",
                                         "'0' AS R,",
                                         "'0' AS H,",
                                         "'0' AS T,",
                                         "'0' AS A,",
                                         "'0' AS U,",
                                         "'0' AS DiedLTE48,",
                                         "'0' AS DiedGT48,",
                                         "DcrDate,",
                                         "'0' As LengthOfStay, ",
                                         "Patient.IDNum as IDNum, ",
                                         " '' AS NonPHICPay,",
                                         " '' AS NonPHICService,",
                                         " '' AS PHICPay,",
                                         " '' AS PHICMember,",
                                         " '' AS PHICIndigent,",
                                         " '' AS HMO,",
                                         " '' AS OWWA,",
                                         " '' AS IsPedia,",
                                         " '' AS Reserved,",
                                         " Patient.AccountNum,   ",
                                         " Patient.HospNum,   ",
                                         " Patient.HospPlan AS HospPlan    "};
    QString sql;
    for (const char* piece : pieces)
        sql += QLatin1String(piece);
    return sql + patientTable +
           QStringLiteral(
               " LEFT JOIN    Patient_Data..tbMaster  Master    WITH (NOLOCK) ON Patient.HospNum = "
               "Master.HospNum ") +
           rangeFilter(range);
}

QString dischargeQuery(const QString& year)
{
    return dischargeQuery(common::DateRange::ofYear(year));
}

QString dischargeCountQuery(const common::DateRange& range)
{
    return QStringLiteral("SELECT COUNT(1) FROM  Patient_Data..tbPatient Patient   WITH (NOLOCK) ") +
           rangeFilter(range);
}

QString membershipLookupQuery(const common::DateRange& range)
{
    return QStringLiteral("SELECT Patient.IDNum, Member.MemberType") + patientTable +
           QStringLiteral(
               " INNER JOIN Medicare..tbMedActual Member WITH (NOLOCK) ON Member.IDNum = Patient.IDNum ") +
           rangeFilter(range);
}

QString companyLookupQuery(const common::DateRange& range)
{
    return QStringLiteral("SELECT Patient.AccountNum, Company.Class") + patientTable +
           QStringLiteral(" INNER JOIN Build_FIle..tbcoCompany Company WITH (NOLOCK) ON Company.AccountNum = "
                          "Patient.AccountNum ") +
           rangeFilter(range) + QStringLiteral(" AND Patient.HospPlan = 'C' ");
}

QString motherLookupQuery(const common::DateRange& range, const QSet<QString>& rawServiceIds)
{
    return QStringLiteral("SELECT DISTINCT Patient.IDNum") + patientTable +
           QStringLiteral(" INNER JOIN Patient_Data..tbPatient Child WITH (NOLOCK) ON Child.MotherIDNum = "
                          "Patient.IDNum ") +
           rangeFilter(range) + serviceFilter(rawServiceIds);
}

QString newbornDiagnosisQuery(const common::DateRange& range, const QSet<QString>& rawServiceIds)
{
    return QStringLiteral("SELECT Patient.IDNum, Diagnosis.DiagnosisID") + patientTable +
           QStringLiteral(" INNER JOIN PATIENT_DATA..tbpatientDiagnosis Diagnosis WITH (NOLOCK) ON "
                          "Diagnosis.IDNum = Patient.IDNum ") +
           rangeFilter(range) + serviceFilter(rawServiceIds);
}

} // namespace chapters
