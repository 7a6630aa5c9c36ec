// GETDATE, DATEDIFF, DATEADD, DATEPART with SQL Server's rules: DATEDIFF counts the boundaries
// crossed, DATEADD keeps the time of day, results are stored-form ISO texts.
#include "common/SqlDate.h"
#include "db/tsql/FunctionSet.h"
#include "db/tsql/SqlValues.h"

#include <cmath>

namespace db::tsql::functions {

namespace {

using common::sqldate::toIso;

qint64 weekNumber(qint64 julianDay)
{
    // Weeks begin on Sunday (SQL Server's DATEDIFF(week) ignores DATEFIRST); Julian day 0 is a Monday.
    const qint64 shifted = julianDay + 1;
    return shifted >= 0 ? shifted / 7 : (shifted - 6) / 7;
}

qint64 secondsOf(const QDateTime& value)
{
    const QTime time = value.time();
    return value.date().toJulianDay() * 86400 + time.hour() * 3600 + time.minute() * 60 + time.second();
}

std::optional<qint64> boundaries(const QString& part, const QDateTime& from, const QDateTime& to)
{
    const QDate a = from.date();
    const QDate b = to.date();
    if (part == QLatin1String("year")) return b.year() - a.year();
    if (part == QLatin1String("quarter"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (part == QLatin1String("month")) return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (part == QLatin1String("day") || part == QLatin1String("dayofyear") ||
        part == QLatin1String("weekday")) {
        return b.toJulianDay() - a.toJulianDay();
    }
    if (part == QLatin1String("week")) return weekNumber(b.toJulianDay()) - weekNumber(a.toJulianDay());
    if (part == QLatin1String("hour")) {
        return (b.toJulianDay() * 24 + to.time().hour()) - (a.toJulianDay() * 24 + from.time().hour());
    }
    if (part == QLatin1String("minute")) return secondsOf(to) / 60 - secondsOf(from) / 60;
    if (part == QLatin1String("second")) return secondsOf(to) - secondsOf(from);
    if (part == QLatin1String("millisecond")) {
        return (secondsOf(to) * 1000 + to.time().msec()) - (secondsOf(from) * 1000 + from.time().msec());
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
    const QString part = values::text(argv[0]);
    bool ok = true;
    const auto from = values::date(context, argv[1], ok);
    if (!ok) return;
    const auto to = values::date(context, argv[2], ok);
    if (!ok) return;
    if (!from || !to) {
        sqlite3_result_null(context);
        return;
    }
    const auto result = boundaries(part, *from, *to);
    if (!result) {
        values::resultError(
            context, QStringLiteral("The datepart %1 is not supported by date function datediff.").arg(part));
        return;
    }
    sqlite3_result_int64(context, *result);
}

void dateAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    const QString part = values::text(argv[0]);
    if (values::isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    qint64 amount = 0;
    if (values::isNumber(argv[1])) {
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
    const auto value = values::date(context, argv[2], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    QDateTime result;
    if (part == QLatin1String("year"))
        result = value->addYears(static_cast<int>(amount));
    else if (part == QLatin1String("quarter"))
        result = value->addMonths(static_cast<int>(amount * 3));
    else if (part == QLatin1String("month"))
        result = value->addMonths(static_cast<int>(amount));
    else if (part == QLatin1String("day") || part == QLatin1String("dayofyear") ||
             part == QLatin1String("weekday"))
        result = value->addDays(amount);
    else if (part == QLatin1String("week"))
        result = value->addDays(amount * 7);
    else if (part == QLatin1String("hour"))
        result = value->addSecs(amount * 3600);
    else if (part == QLatin1String("minute"))
        result = value->addSecs(amount * 60);
    else if (part == QLatin1String("second"))
        result = value->addSecs(amount);
    else if (part == QLatin1String("millisecond"))
        result = value->addMSecs(amount);
    else {
        values::resultError(
            context, QStringLiteral("The datepart %1 is not supported by date function dateadd.").arg(part));
        return;
    }
    if (!result.isValid() || result.date().year() < 1753 || result.date().year() > 9999) {
        values::resultError(context,
                            QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
        return;
    }
    values::resultText(context, toIso(result));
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
    const auto value = values::date(context, argv[0], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    const QDateTime result = value->addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
    if (!result.isValid() || result.date().year() < 1753 || result.date().year() > 9999) {
        values::resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data "
                                                    "type datetime."));
        return;
    }
    values::resultText(context, toIso(result));
}

void datePart(sqlite3_context* context, int, sqlite3_value** argv)
{
    const QString part = values::text(argv[0]);
    bool ok = true;
    const auto value = values::date(context, argv[1], ok);
    if (!ok) return;
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    const QDate date = value->date();
    const QTime time = value->time();
    const int sundayBased = date.dayOfWeek() % 7; // Sunday 0 .. Saturday 6
    qint64 result = 0;
    if (part == QLatin1String("year"))
        result = date.year();
    else if (part == QLatin1String("quarter"))
        result = (date.month() - 1) / 3 + 1;
    else if (part == QLatin1String("month"))
        result = date.month();
    else if (part == QLatin1String("dayofyear"))
        result = date.dayOfYear();
    else if (part == QLatin1String("day"))
        result = date.day();
    else if (part == QLatin1String("weekday"))
        result = sundayBased + 1;
    else if (part == QLatin1String("week")) {
        const int firstDay = QDate(date.year(), 1, 1).dayOfWeek() % 7;
        result = (date.dayOfYear() + firstDay - 1) / 7 + 1;
    } else if (part == QLatin1String("hour"))
        result = time.hour();
    else if (part == QLatin1String("minute"))
        result = time.minute();
    else if (part == QLatin1String("second"))
        result = time.second();
    else if (part == QLatin1String("millisecond"))
        result = time.msec();
    else {
        values::resultError(
            context, QStringLiteral("The datepart %1 is not supported by date function datepart.").arg(part));
        return;
    }
    sqlite3_result_int64(context, result);
}

void isDate(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0]) || values::isNumber(argv[0])) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, common::sqldate::parse(values::text(argv[0])) ? 1 : 0);
}

} // namespace db::tsql::functions
