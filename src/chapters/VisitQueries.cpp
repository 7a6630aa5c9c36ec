#include "chapters/VisitQueries.h"

#include "db/Quote.h"

#include <QStringList>
#include <algorithm>

namespace chapters {

namespace {

// Visits of the range by visit date, from its first day up to the day after its last.
QString visitsOfRange(const common::DateRange& range)
{
    return QStringLiteral(
               " from Patient_Data..tboutpatient A WITH (NOLOCK) INNER Join PATIENT_DATA..tbmaster B WITH "
               "(NOLOCK)  on A.HospNum = B.HospNum") +
           QStringLiteral(" AND A.AdmDate >= convert(Datetime,'") +
           common::DateRange::shortText(range.first) +
           QStringLiteral("') AND A.AdmDate < convert(DateTime,'") +
           common::DateRange::shortText(range.after()) +
           QStringLiteral("') AND A.PatientStatus NOT IN ('R') ");
}

} // namespace

const QString visitColumns = QStringLiteral("select A.IDNUm,A.AdmDate,A.PatientStatus, "
                                            "A.HospNum,A.ERNum,B.Birthdate,B.Age,A.ServiceID1,A."
                                            "ReasonReferredTo, A.OPDStatus,B.HospNum as MasHospNum");

QString visitQuery(const common::DateRange& range)
{
    return visitColumns + visitsOfRange(range);
}

QString visitQuery(const QString& year)
{
    return visitQuery(common::DateRange::ofYear(year));
}

QString visitWithDiagnosisQuery(const common::DateRange& range)
{
    return visitColumns +
           QStringLiteral(
               ", (select TOP 1 H.DiagnosisID1 FROM Patient_Data.dbo.tbOutPatientHistory H WITH (NOLOCK) "
               "where H.IDNum = A.IDNum) as FirstDiagnosisID1") +
           visitsOfRange(range);
}

QString earlierVisitQuery(const common::DateRange& range, const QSet<QString>& statuses)
{
    QStringList codes(statuses.begin(), statuses.end());
    std::sort(codes.begin(), codes.end());
    for (QString& code : codes)
        code = db::quoted(code);
    return QStringLiteral("select A.IDNum") + visitsOfRange(range) +
           QStringLiteral(" WHERE A.PatientStatus IN (") + codes.join(QLatin1Char(',')) +
           QStringLiteral(
               ") AND EXISTS (select 1 FROM Patient_Data..tboutpatient E WITH (NOLOCK) where E.HospNum = "
               "B.HospNum AND E.IDNum <> A.IDNum AND E.AdmDate < A.AdmDate) ");
}

} // namespace chapters
