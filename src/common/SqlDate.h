#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace common {

// Dates as the embedded engine stores them and as SQL texts write them.
//
// Stored form: ISO text with a blank, "yyyy-MM-dd HH:mm:ss", with ".zzz" only when the
// milliseconds are not zero. Accepted input forms (leading and trailing blanks ignored):
//   yyyy-MM-dd, yyyy-MM-dd HH:mm[:ss[.fff]] (also with "T" instead of the blank),
//   yyyyMMdd [HH:mm[:ss[.fff]]],
//   m/d/yyyy [H:mm[:ss[.fff]]] [AM|PM]  (month first, as SQL texts write dates),
//   Mon d yyyy [h:mm[:ss[.fff]]][AM|PM] (SQL Server's default text form, e.g. "Jan  1 2023 12:00AM").
// Two-digit years are not accepted. A date alone is midnight of that day. Values are wall-clock
// times without a zone: parse() returns them with Qt::UTC so that no daylight-saving gap or
// zone conversion ever changes them; toIso() formats the date and time fields as they are.
namespace sqldate {

// Order of day and month in slash-separated dates.
enum class SlashOrder { MonthFirst, DayFirst };

// The date and time a text denotes, or nothing when the text is not a valid date in one of the
// accepted forms (an impossible date such as 02/30/2023 is not valid).
std::optional<QDateTime> parse(const QString& text, SlashOrder order = SlashOrder::MonthFirst);

// True when text is written month first with slashes ("12/31/2023", "1/1/2023 23:59:59.000"):
// the form SQL texts use for date literals.
bool isSlashDate(const QString& text);

// The stored form of a date and time: "yyyy-MM-dd HH:mm:ss" plus ".zzz" when milliseconds are set.
QString toIso(const QDateTime& value);

// Midnight of 1 January 1900 plus a number of days (fractions are the time of day): what
// SQL Server makes of a number used as a date.
QDateTime fromDayNumber(double days);

// The first day SQL Server's day numbers count from: 1900-01-01 00:00:00.
QDateTime dayZero();

} // namespace sqldate
} // namespace common
