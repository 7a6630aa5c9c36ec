#include "db/tsql/SqlValues.h"

#include "common/SqlDate.h"

namespace db::tsql::values {

std::optional<double> number(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<qint64> wholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c.unicode() >= '0' && c.unicode() <= '9')) return std::nullopt;
    }
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

namespace {
thread_local QString unreadableDate;
} // namespace

QString lastUnreadableDate()
{
    return unreadableDate;
}

void clearUnreadableDate()
{
    unreadableDate.clear();
}

void noteUnreadableDate(const QString& text)
{
    unreadableDate = text;
}

std::optional<QDateTime> date(sqlite3_context* context, sqlite3_value* value, bool& ok, bool dayFirst)
{
    ok = true;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return common::sqldate::fromDayNumber(static_cast<double>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return common::sqldate::fromDayNumber(sqlite3_value_double(value));
    default:
        break;
    }
    const QString textValue = text(value);
    if (textValue.trimmed().isEmpty()) return common::sqldate::dayZero();
    auto parsed = common::sqldate::parse(textValue, dayFirst ? common::sqldate::SlashOrder::DayFirst
                                                             : common::sqldate::SlashOrder::MonthFirst);
    if (!parsed) {
        ok = false;
        unreadableDate = textValue;
        resultError(
            context,
            QStringLiteral("Conversion failed when converting date and/or time from character string."));
    }
    return parsed;
}

} // namespace db::tsql::values
