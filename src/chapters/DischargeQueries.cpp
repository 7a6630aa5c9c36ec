#include "chapters/DischargeQueries.h"

#include "db/Quote.h"

#include <QStringList>
#include <algorithm>

namespace chapters {

namespace {

QString yearFilter(const QString& year)
{
    return QStringLiteral(" WHERE Patient.DcrDate between CONVERT(DATETIME,'1/1/") + year +
           QStringLiteral("') AND  CONVERT(DATETIME,'12/31/") + year + QStringLiteral(" 23:59:59.000') ");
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

QString dischargeQuery(const QString& year)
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
           yearFilter(year);
}

QString dischargeCountQuery(const QString& year)
{
    return QStringLiteral("SELECT COUNT(1) FROM  Patient_Data..tbPatient Patient   WITH (NOLOCK) ") +
           yearFilter(year);
}

QString membershipLookupQuery(const QString& year)
{
    return QStringLiteral("SELECT Patient.IDNum, Member.MemberType") + patientTable +
           QStringLiteral(
               " INNER JOIN Medicare..tbMedActual Member WITH (NOLOCK) ON Member.IDNum = Patient.IDNum ") +
           yearFilter(year);
}

QString companyLookupQuery(const QString& year)
{
    return QStringLiteral("SELECT Patient.AccountNum, Company.Class") + patientTable +
           QStringLiteral(" INNER JOIN Build_FIle..tbcoCompany Company WITH (NOLOCK) ON Company.AccountNum = "
                          "Patient.AccountNum ") +
           yearFilter(year) + QStringLiteral(" AND Patient.HospPlan = 'C' ");
}

QString motherLookupQuery(const QString& year, const QSet<QString>& rawServiceIds)
{
    return QStringLiteral("SELECT DISTINCT Patient.IDNum") + patientTable +
           QStringLiteral(" INNER JOIN Patient_Data..tbPatient Child WITH (NOLOCK) ON Child.MotherIDNum = "
                          "Patient.IDNum ") +
           yearFilter(year) + serviceFilter(rawServiceIds);
}

QString newbornDiagnosisQuery(const QString& year, const QSet<QString>& rawServiceIds)
{
    return QStringLiteral("SELECT Patient.IDNum, Diagnosis.DiagnosisID") + patientTable +
           QStringLiteral(" INNER JOIN PATIENT_DATA..tbpatientDiagnosis Diagnosis WITH (NOLOCK) ON "
                          "Diagnosis.IDNum = Patient.IDNum ") +
           yearFilter(year) + serviceFilter(rawServiceIds);
}

} // namespace chapters
