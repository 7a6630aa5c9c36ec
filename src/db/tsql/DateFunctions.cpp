// GETDATE, DATEDIFF, DATEADD, DATEPART with SQL Server's rules: DATEDIFF counts the boundaries
// crossed, DATEADD keeps the time of day, results are stored-form ISO texts. The functions run on
// day numbers and milliseconds read from the stored text's bytes (see DateStamp.h).
#include "common/SqlDate.h"
#include "db/tsql/DateStamp.h"
#include "db/tsql/FunctionSet.h"
#include "db/tsql/SqlValues.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace db::tsql::functions {

namespace {

using common::sqldate::toIso;
using stamps::Stamp;

enum class Part {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond,
    Unknown
};

// The canonical part names the translation writes.
Part partOf(sqlite3_value* value)
{
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!name) return Part::Unknown;
    static const struct
    {
        const char* name;
        Part part;
    } parts[] = {{"day", Part::Day},
                 {"year", Part::Year},
                 {"month", Part::Month},
                 {"hour", Part::Hour},
                 {"minute", Part::Minute},
                 {"second", Part::Second},
                 {"quarter", Part::Quarter},
                 {"dayofyear", Part::DayOfYear},
                 {"week", Part::Week},
                 {"weekday", Part::Weekday},
                 {"millisecond", Part::Millisecond}};
    for (const auto& p : parts) {
        if (std::strcmp(name, p.name) == 0) return p.part;
    }
    return Part::Unknown;
}

// Sunday 0 .. Saturday 6 (1900-01-01 was a Monday).
int weekday(qint64 day)
{
    const qint64 w = (day + 1) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

qint64 weekNumber(qint64 day)
{
    // Weeks begin on Sunday (SQL Server's DATEDIFF(week) ignores DATEFIRST).
    const qint64 shifted = day + 1;
    return shifted >= 0 ? shifted / 7 : (shifted - 6) / 7;
}

qint64 secondsOf(const Stamp& s)
{
    return s.day * 86400 + s.ms / 1000;
}

std::optional<qint64> boundaries(Part part, const Stamp& from, const Stamp& to)
{
    switch (part) {
    case Part::Year:
        return stamps::civil(to.day).year - stamps::civil(from.day).year;
    case Part::Quarter: {
        const auto a = stamps::civil(from.day);
        const auto b = stamps::civil(to.day);
        return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    }
    case Part::Month: {
        const auto a = stamps::civil(from.day);
        const auto b = stamps::civil(to.day);
        return (b.year * 12 + b.month) - (a.year * 12 + a.month);
    }
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday:
        return to.day - from.day;
    case Part::Week:
        return weekNumber(to.day) - weekNumber(from.day);
    case Part::Hour:
        return (to.day * 24 + to.ms / 3600000) - (from.day * 24 + from.ms / 3600000);
    case Part::Minute:
        return secondsOf(to) / 60 - secondsOf(from) / 60;
    case Part::Second:
        return secondsOf(to) - secondsOf(from);
    case Part::Millisecond:
        return (to.day * 86400000 + to.ms) - (from.day * 86400000 + from.ms);
    case Part::Unknown:
        break;
    }
    return std::nullopt;
}

// The stamp moved by whole months, the day kept or cut to the month's last (Jan 31 + 1 month is
// Feb 28 or 29).
Stamp addMonths(const Stamp& value, qint64 months)
{
    const auto c = stamps::civil(value.day);
    const qint64 total = static_cast<qint64>(c.year) * 12 + (c.month - 1) + months;
    const int year = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
    const int month = static_cast<int>(total - static_cast<qint64>(year) * 12) + 1;
    const int day = std::min(c.day, stamps::daysInMonth(year, month));
    return {stamps::dayNumber(year, month, day), value.ms};
}

Stamp addMilliseconds(const Stamp& value, qint64 ms)
{
    const qint64 total = value.day * 86400000 + value.ms + ms;
    qint64 day = total >= 0 ? total / 86400000 : (total - 86399999) / 86400000;
    return {day, static_cast<int>(total - day * 86400000)};
}

const char* const addOverflow = "Adding a value to a 'datetime' column caused an overflow.";

// DATEPART's number for a part of a date (the weekday counted from 1 on Sunday); nothing for a
// part the functions do not know. DATENAME gives the same numbers as text.
std::optional<qint64> partNumber(Part part, const Stamp& value)
{
    const auto c = stamps::civil(value.day);
    const qint64 firstDay = stamps::dayNumber(c.year, 1, 1);
    switch (part) {
    case Part::Year:
        return c.year;
    case Part::Quarter:
        return (c.month - 1) / 3 + 1;
    case Part::Month:
        return c.month;
    case Part::DayOfYear:
        return value.day - firstDay + 1;
    case Part::Day:
        return c.day;
    case Part::Weekday:
        return weekday(value.day) + 1;
    case Part::Week:
        return (value.day - firstDay + weekday(firstDay)) / 7 + 1;
    case Part::Hour:
        return value.ms / 3600000;
    case Part::Minute:
        return value.ms / 60000 % 60;
    case Part::Second:
        return value.ms / 1000 % 60;
    case Part::Millisecond:
        return value.ms % 1000;
    case Part::Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

void getDate(sqlite3_context* context, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    values::resultText(context, toIso(QDateTime(now.date(), now.time(), Qt::UTC)));
}

void getUtcDate(sqlite3_context* context, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    values::resultText(context, toIso(now));
}

void dateDiff(sqlite3_context* context, int, sqlite3_value** argv)
{
    const Part part = partOf(argv[0]);
    bool ok = true;
    const auto from = stamps::argument(context, argv[1], ok);
    if (!ok) return;
    const auto to = stamps::argument(context, argv[2], ok);
    if (!ok) return;
    if (!from || !to) {
        sqlite3_result_null(context);
        return;
    }
    const auto result = boundaries(part, *from, *to);
    if (!result) {
        values::resultError(context,
                            QStringLiteral("The datepart %1 is not supported by date function datediff.")
                                .arg(values::text(argv[0])));
        return;
    }
    sqlite3_result_int64(context, *result);
}

void dateAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    const Part part = partOf(argv[0]);
    if (values::isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    qint64 amount = 0;
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        amount = sqlite3_value_int64(argv[1]);
    } else if (values::isNumber(argv[1])) {
        amount = static_cast<qint64>(sqlite3_value_double(argv[1])); // the fraction is dropped
    } else {
        const auto whole = values::wholeNumber(values::text(argv[1]));
        if (!whole) {
            values::resultError(context,
                                QStringLiteral("Conversion failed when converting the varchar value '%1' to "
                                               "data type int.")
                                    .arg(values::text(argv[1])));
            return;
        }
        amount = *whole;
    }
    bool ok = true;
    const auto value = stamps::argument(context, argv[2], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    if (amount > 4000000 || amount < -4000000) {
        // Beyond any datetime for days and larger parts; the smaller parts are checked below.
        if (part != Part::Hour && part != Part::Minute && part != Part::Second && part != Part::Millisecond) {
            sqlite3_result_error(context, addOverflow, -1);
            return;
        }
    }
    Stamp result;
    switch (part) {
    case Part::Year:
        result = addMonths(*value, amount * 12);
        break;
    case Part::Quarter:
        result = addMonths(*value, amount * 3);
        break;
    case Part::Month:
        result = addMonths(*value, amount);
        break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday:
        result = {value->day + amount, value->ms};
        break;
    case Part::Week:
        result = {value->day + amount * 7, value->ms};
        break;
    case Part::Hour:
        result = addMilliseconds(*value, amount * 3600000);
        break;
    case Part::Minute:
        result = addMilliseconds(*value, amount * 60000);
        break;
    case Part::Second:
        result = addMilliseconds(*value, amount * 1000);
        break;
    case Part::Millisecond:
        result = addMilliseconds(*value, amount);
        break;
    case Part::Unknown:
        values::resultError(context,
                            QStringLiteral("The datepart %1 is not supported by date function dateadd.")
                                .arg(values::text(argv[0])));
        return;
    }
    stamps::result(context, result, addOverflow);
}

// tsql_dayadd(date, days): datetime + number, the number counting days (fractions are the time
// of day).
void dayAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0]) || values::isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    double days = 0;
    if (values::isNumber(argv[1])) {
        days = sqlite3_value_double(argv[1]);
    } else {
        const auto number = values::number(values::text(argv[1]));
        if (!number) {
            values::resultError(context,
                                QStringLiteral("Conversion failed when converting date and/or time from "
                                               "character string."));
            return;
        }
        days = *number;
    }
    bool ok = true;
    const auto value = stamps::argument(context, argv[0], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    if (std::fabs(days) > 4000000) {
        sqlite3_result_error(context,
                             "Arithmetic overflow error converting expression to data type datetime.", -1);
        return;
    }
    stamps::result(context, addMilliseconds(*value, std::llround(days * 86400000.0)),
                   "Arithmetic overflow error converting expression to data type datetime.");
}

void datePart(sqlite3_context* context, int, sqlite3_value** argv)
{
    const Part part = partOf(argv[0]);
    bool ok = true;
    const auto value = stamps::argument(context, argv[1], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    const auto number = partNumber(part, *value);
    if (!number) {
        values::resultError(context,
                            QStringLiteral("The datepart %1 is not supported by date function datepart.")
                                .arg(values::text(argv[0])));
        return;
    }
    sqlite3_result_int64(context, *number);
}

// tsql_datename(part, date): month and weekday by their English names, other parts as numbers.
void dateName(sqlite3_context* context, int, sqlite3_value** argv)
{
    const Part part = partOf(argv[0]);
    bool ok = true;
    const auto value = stamps::argument(context, argv[1], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    if (part == Part::Month) {
        sqlite3_result_text(context, months[stamps::civil(value->day).month - 1], -1, SQLITE_STATIC);
        return;
    }
    if (part == Part::Weekday) {
        sqlite3_result_text(context, days[weekday(value->day)], -1, SQLITE_STATIC);
        return;
    }
    const auto number = partNumber(part, *value);
    if (!number) {
        values::resultError(context,
                            QStringLiteral("The datepart %1 is not supported by date function datename.")
                                .arg(values::text(argv[0])));
        return;
    }
    char buffer[24];
    // The number as text, as DATENAME returns it.
    const int length = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(*number));
    sqlite3_result_text(context, buffer, length, SQLITE_TRANSIENT);
}

void isDate(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0]) || values::isNumber(argv[0])) {
        sqlite3_result_int(context, 0);
        return;
    }
    Stamp stamp;
    if (stamps::readFast(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), stamp)) {
        const int year = stamps::civil(stamp.day).year;
        sqlite3_result_int(context, year >= 1753 && year <= 9999 ? 1 : 0);
        return;
    }
    sqlite3_result_int(context, common::sqldate::parse(values::text(argv[0])) ? 1 : 0);
}

} // namespace db::tsql::functions
