#pragma once

#include "db/tsql/SqliteApi.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db::tsql::values {

// Reading function arguments and writing results.

inline bool isNull(sqlite3_value* value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

inline bool isNumber(sqlite3_value* value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

inline QString text(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return data ? QString::fromUtf8(data, sqlite3_value_bytes(value)) : QString();
}

inline void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

inline void resultError(sqlite3_context* context, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), static_cast<int>(utf8.size()));
}

// A text as a number the way SQL Server converts text: blanks around it allowed.
std::optional<double> number(const QString& text);
// A whole number text ("12", " -3 "); nothing for "1.5" or "abc".
std::optional<qint64> wholeNumber(const QString& text);

// A date argument: NULL gives nothing with ok = true; a number counts days from 1900-01-01;
// an empty text is 1900-01-01; an unreadable text sets the SQL Server error and ok = false.
std::optional<QDateTime> date(sqlite3_context* context, sqlite3_value* value, bool& ok,
                              bool dayFirst = false);

// The text of the last date argument that could not be read on this thread (empty after
// clearUnreadableDate()). The engine uses it to name the record that holds it.
QString lastUnreadableDate();
void clearUnreadableDate();
// Remembers a date text that could not be read, for the error that names its record.
void noteUnreadableDate(const QString& text);

} // namespace db::tsql::values
