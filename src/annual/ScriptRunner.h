#pragma once

#include <QString>

namespace common {
class Log;
struct DateRange;
} // namespace common
namespace db {
class Connection;
}

namespace annual {

// The seconds a chapter script may run.
inline constexpr int ScriptTimeoutSeconds = 500;

// A script with its year placeholders replaced: every "<YEAR>", then every "2019", by the year.
QString withYear(const QString& script, const QString& year);

// A script narrowed from its year to a date range: its year bounds, written '01/01/<YEAR>' for the
// first day and DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>')) for the day after the last, become
// the range's first day and the day after its last. Throws db::Error when a "<YEAR>" is left that is
// in neither form: the script's year cannot be narrowed safely.
QString withRange(const QString& script, const common::DateRange& range);

// One run of a chapter script.
struct ScriptRun
{
    QString script;   // as it stands in the chapter's script box
    QString database; // the database the script runs in
    QString table;    // the chapter's table in Reports
    QString year;     // the reporting year
};

// Runs the script (placeholders replaced) in its database with the 500-second time-out, and
// replaces the year's rows of Reports..<table> by the rows it returns: each source column copied
// into the target column of the same name as text, an empty or NULL value written as "0",
// ReportingYear set and hfhudcode NULL. The delete and the inserts are one transaction, so a
// failure leaves the year's previous rows; it is logged as the error description, the script,
// the column being copied and its value, separated by blanks. Returns the number of rows written,
// or -1 on failure.
int runChapterScript(db::Connection& connection, common::Log& log, const ScriptRun& run);

} // namespace annual
