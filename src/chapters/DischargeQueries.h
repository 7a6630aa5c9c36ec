#pragma once

#include "common/DateRange.h"

#include <QSet>
#include <QString>

namespace chapters {

// The discharge query of a date range, as the processor logs and runs it: 33 columns whose
// positions are also the Grid1 columns, discharges of the range by discharge date. A year is the
// range 1 January to 31 December.
QString dischargeQuery(const common::DateRange& range);
QString dischargeQuery(const QString& year);
// The count of the same discharges.
QString dischargeCountQuery(const common::DateRange& range);

// Positions of the discharge query's columns that the classification reads.
namespace dischargeColumn {
inline constexpr int Birthdate = 0;
inline constexpr int AdmDate = 1;
inline constexpr int IsWellBaby = 3;
inline constexpr int ServiceId = 4;
inline constexpr int ResultId = 9;
inline constexpr int DispositionId = 10;
inline constexpr int DcrDate = 18;
inline constexpr int IdNum = 20;
inline constexpr int AccountNum = 30;
inline constexpr int HospNum = 31;
inline constexpr int HospPlan = 32;
} // namespace dischargeColumn

// The range's look-ups, each one statement over all the range's discharges (the discharge filter
// joined to the looked-up table), keyed by the discharge's own value:
// PhilHealth membership rows (IDNum, MemberType) of the range's admissions,
QString membershipLookupQuery(const common::DateRange& range);
// company rows (AccountNum, Class) of the range's company-charged accounts,
QString companyLookupQuery(const common::DateRange& range);
// the admissions of the range in the given services (raw codes; all services when the set is
// empty) that some patient names as mother (IDNum),
QString motherLookupQuery(const common::DateRange& range, const QSet<QString>& rawServiceIds);
// and the diagnoses (IDNum, DiagnosisID) of the range's discharges in the given services (raw
// codes; all discharges when the set is empty).
QString newbornDiagnosisQuery(const common::DateRange& range, const QSet<QString>& rawServiceIds);

} // namespace chapters
