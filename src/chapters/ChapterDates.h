#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace common {
class Log;
}

namespace chapters {

// The date and time a field's text denotes (the stored ISO form, or a date as SQL texts write
// it); nothing for an empty or invalid text.
std::optional<QDateTime> dateFromText(const QString& text);

// The calendar date of a field's text; nothing for an empty or invalid text. The stored form
// ("yyyy-MM-dd" with or without " HH:mm:ss") is read directly, other forms as dateFromText reads
// them.
std::optional<QDate> calendarDateOfText(const QString& text);

// GetAge: whole years from a birth date to a date (the admission), 0 when the date is earlier
// than the birth date. The birthday is reached on its month and day (29 February on 1 March in
// other years); times of day play no part. Throws StepError "Overflow" above 255.
int getAge(const QDate& sourceDate, const QDate& birthDate);

// The number of calendar-day boundaries from one date to another (negative when the second is
// earlier); times of day are ignored.
qint64 dayBoundaries(const QDateTime& from, const QDateTime& to);

// DateDiffer: the day boundaries from the admission text to the discharge text when both are
// valid dates, otherwise 0. A result outside 16 bits is logged ("DateDiffer " + the error) and
// gives 0.
int dateDiffer(const QString& admissionText, const QString& dischargeText, common::Log& log);
// The same over dates already read (nothing for a text that was not a valid date).
int dateDiffer(const std::optional<QDate>& admission, const std::optional<QDate>& discharge,
               common::Log& log);

// ComputeAge: the age in whole years of a birth date text on a visit date text: the day
// boundaries from the birth date to the visit date (its text up to the first "."), plus 1,
// divided by 365.25 and rounded down. 0 when the birth date text is not a valid date or is the
// empty date mask "  /  /    ". Throws StepError when the visit date is not a valid date.
int computeAge(const QString& birthText, const QString& visitText);

// The empty masked date box.
inline constexpr char EmptyDateMask[] = "  /  /    ";

} // namespace chapters
