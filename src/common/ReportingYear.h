#pragma once

#include <QString>

namespace common {

// The years a report may be computed for. The year is joined into statements as text and keys
// every annual table, so anything else is refused before a statement is sent.
inline constexpr int FirstReportingYear = 1900;
inline constexpr int LastReportingYear = 2100;

// True for four digits naming a year from 1900 to 2100.
bool isReportingYear(const QString& year);

// "The reporting year must be a year from 1900 to 2100, not "<year>"."
QString invalidYearText(const QString& year);

} // namespace common
