#include "chapters/VisitQueries.h"

#include "db/Quote.h"

#include <QStringList>
#include <algorithm>

namespace chapters {

namespace {

QString visitsOfYear(const QString& year)
{
    return QStringLiteral(
               " from Patient_Data..tboutpatient A WITH (NOLOCK) INNER Join PATIENT_DATA..tbmaster B WITH "
               "(NOLOCK)  on A.HospNum = B.HospNum") +
           QStringLiteral(" AND A.AdmDate >= convert(Datetime,'1/1/") + year +
           QStringLiteral("') AND A.AdmDate < convert(DateTime,'1/1/") + QString::number(year.toInt() + 1) +
           QStringLiteral("') AND A.PatientStatus NOT IN ('R') ");
}

} // namespace

const QString visitColumns = QStringLiteral("select A.IDNUm,A.AdmDate,A.PatientStatus, "
                                            "A.HospNum,A.ERNum,B.Birthdate,B.Age,A.ServiceID1,A."
                                            "ReasonReferredTo, A.OPDStatus,B.HospNum as MasHospNum");

QString visitQuery(const QString& year)
{
    return visitColumns + visitsOfYear(year);
}

QString visitWithDiagnosisQuery(const QString& year)
{
    return visitColumns +
           QStringLiteral(
               ", (select TOP 1 H.DiagnosisID1 FROM Patient_Data.dbo.tbOutPatientHistory H WITH (NOLOCK) "
               "where H.IDNum = A.IDNum) as FirstDiagnosisID1") +
           visitsOfYear(year);
}

QString earlierVisitQuery(const QString& year, const QSet<QString>& statuses)
{
    QStringList codes(statuses.begin(), statuses.end());
    std::sort(codes.begin(), codes.end());
    for (QString& code : codes)
        code = db::quoted(code);
    return QStringLiteral("select A.IDNum") + visitsOfYear(year) +
           QStringLiteral(" WHERE A.PatientStatus IN (") + codes.join(QLatin1Char(',')) +
           QStringLiteral(
               ") AND EXISTS (select 1 FROM Patient_Data..tboutpatient E WITH (NOLOCK) where E.HospNum = "
               "B.HospNum AND E.IDNum <> A.IDNum AND E.AdmDate < A.AdmDate) ");
}

} // namespace chapters
