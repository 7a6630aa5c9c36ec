// Arithmetic with SQL Server's rules: division by zero fails, ROUND rounds halves away from zero
// (also to tens with a negative length), AVG of whole numbers is a whole number.
#include "db/tsql/FunctionSet.h"
#include "db/tsql/SqlValues.h"

#include <cmath>

namespace db::tsql::functions {

namespace {

// A numeric argument; text is converted as SQL Server converts it, failing when it is no number.
std::optional<double> numericArgument(sqlite3_context* context, sqlite3_value* value)
{
    if (values::isNumber(value)) return sqlite3_value_double(value);
    const QString text = values::text(value);
    const auto number = values::number(text);
    if (!number) {
        values::resultError(context, QStringLiteral("Error converting data type varchar to numeric."));
    }
    return number;
}

// Lives in memory SQLite zero-fills: every member must start as zero.
struct Average
{
    double sum;
    qint64 wholeSum;
    qint64 count;
    bool hasFraction;
};

} // namespace

// tsql_divisor(x): x itself, or the SQL Server error when it is zero.
void divisor(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* value = argv[0];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        if (sqlite3_value_int64(value) == 0) break;
        sqlite3_result_value(context, value);
        return;
    case SQLITE_FLOAT:
        if (sqlite3_value_double(value) == 0.0) break;
        sqlite3_result_value(context, value);
        return;
    default: {
        const QString text = values::text(value);
        const auto number = values::number(text);
        if (!number) {
            values::resultError(
                context,
                QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                    .arg(text));
            return;
        }
        if (*number == 0.0) break;
        if (const auto whole = values::wholeNumber(text))
            sqlite3_result_int64(context, *whole);
        else
            sqlite3_result_double(context, *number);
        return;
    }
    }
    values::resultError(context, QStringLiteral("Divide by zero error encountered."));
}

// tsql_round(x, length [, truncate])
void round(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (values::isNull(argv[0]) || values::isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const int length = sqlite3_value_int(argv[1]);
    const bool truncate = argc > 2 && !values::isNull(argv[2]) && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const qint64 value = sqlite3_value_int64(argv[0]);
        if (length >= 0) {
            sqlite3_result_int64(context, value);
            return;
        }
        const qint64 unit = static_cast<qint64>(std::pow(10.0, -length));
        qint64 rounded = (value / unit) * unit;
        if (!truncate && std::llabs(value % unit) * 2 >= unit) rounded += value < 0 ? -unit : unit;
        sqlite3_result_int64(context, rounded);
        return;
    }
    const auto value = numericArgument(context, argv[0]);
    if (!value) return;
    const double factor = std::pow(10.0, length);
    const double scaled = *value * factor;
    // Scaling is inexact (2.675 * 100 = 267.49999...): nudge by a relative epsilon first.
    const double nudged = scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12;
    const double rounded = (truncate ? std::trunc(scaled) : std::round(nudged)) / factor;
    sqlite3_result_double(context, rounded);
}

void floor(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto value = numericArgument(context, argv[0]);
    if (value) sqlite3_result_int64(context, static_cast<qint64>(std::floor(*value)));
}

void ceiling(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto value = numericArgument(context, argv[0]);
    if (value) sqlite3_result_int64(context, static_cast<qint64>(std::ceil(*value)));
}

void averageStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0])) return;
    auto* average = static_cast<Average*>(sqlite3_aggregate_context(context, sizeof(Average)));
    if (!average) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        average->wholeSum += sqlite3_value_int64(argv[0]);
    } else {
        const auto value = numericArgument(context, argv[0]);
        if (!value) return;
        average->hasFraction = true;
        average->sum += *value;
    }
    ++average->count;
}

void averageFinal(sqlite3_context* context)
{
    auto* average = static_cast<Average*>(sqlite3_aggregate_context(context, 0));
    if (!average || average->count == 0) {
        sqlite3_result_null(context);
        return;
    }
    if (!average->hasFraction) {
        sqlite3_result_int64(context, average->wholeSum / average->count); // truncates like SQL Server
        return;
    }
    sqlite3_result_double(context, (average->sum + static_cast<double>(average->wholeSum)) /
                                       static_cast<double>(average->count));
}

void raise(sqlite3_context* context, int, sqlite3_value** argv)
{
    values::resultError(context, values::text(argv[0]));
}

} // namespace db::tsql::functions
