#pragma once

#include "chapters/DatabaseText.h"
#include "common/DateRange.h"

#include <QSet>
#include <QString>

namespace chapters {

// The visit query of a date range, as the processor runs it: the range's out-patient visits with
// their master record, referrals ('R') left out. A year is 1 January to 31 December.
QString visitQuery(const common::DateRange& range);
QString visitQuery(const QString& year);

// Positions of the visit query's columns that the count reads.
namespace visitColumn {
inline constexpr int IdNum = 0;
inline constexpr int AdmDate = 1;
inline constexpr int PatientStatus = 2;
inline constexpr int HospNum = 3;
inline constexpr int Birthdate = 5;
inline constexpr int ServiceId1 = 7;
inline constexpr int MasHospNum = 10;
} // namespace visitColumn

// The visit query with one more column (position 11): the DiagnosisID1 of the visit's first
// history row, read in the same pass.
QString visitWithDiagnosisQuery(const common::DateRange& range);
inline constexpr int FirstDiagnosisColumn = 11;
// The range's visits with one of the given statuses that have an earlier visit of the same
// patient under another number (IDNum).
QString earlierVisitQuery(const common::DateRange& range, const QSet<QString>& statuses);
// The ICD-10 categories (Code, Description).
inline constexpr char IcdCategoryQuery[] =
    "SELECT Code, Description FROM Build_FIle..tbIcdDiagMain WITH (NOLOCK)";

} // namespace chapters
