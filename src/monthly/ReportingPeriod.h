#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace monthly {

// ReportingPeriod: the position of a period in the builder's list. For a month it is the month
// number; 0 is the whole year, 13 to 16 the quarters, 17 and 18 the halves.
namespace period {
inline constexpr int Yearly = 0;
inline constexpr int December = 12;
inline constexpr int FirstQuarter = 13;
inline constexpr int SecondQuarter = 14;
inline constexpr int ThirdQuarter = 15;
inline constexpr int FourthQuarter = 16;
inline constexpr int FirstSemiAnnual = 17;
inline constexpr int SecondSemiAnnual = 18;
inline constexpr int Count = 19;
} // namespace period

// The nineteen captions, in list order ("Yearly", "January" ... "Second SemiAnnual").
const QStringList& periodCaptions();

// The period a text names: its caption (letter case ignored) or its index 0..18.
std::optional<int> periodFromText(const QString& text);

// The year as the date texts write it: the number zero-padded to four digits; a text that is no
// number stays as it is.
QString yearText(const QString& year);

// Start and end date texts ("mm/dd/yyyy") of a period in a year; empty for a period outside
// 0..18. A month ends on its last day, February by the Gregorian leap-year rule.
QString getPeriodStartDate(int period, const QString& year);
QString getPeriodEndDate(int period, const QString& year);
// The bounds of month 1 to 12; the same as the period with that index.
QString getMonthStartDate(int month, const QString& year);
QString getMonthEndDate(int month, const QString& year);

// The year choices: every year from today's down to 1950, newest first.
QStringList yearChoices(const QDate& today);
// The period selected when the builder opens: today's month.
inline int defaultPeriod(const QDate& today)
{
    return today.month();
}

// A generation time as "Last Updated" shows it: "March 05, 2024 | 14:07:09" (English month names
// whatever the system's language).
QString formatLastUpdated(const QDateTime& time);

} // namespace monthly
