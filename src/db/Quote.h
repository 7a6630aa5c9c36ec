#pragma once

#include <QString>

namespace db {

// A value for the inside of a quoted SQL literal: single quotes doubled.
inline QString escaped(QString value)
{
    return value.replace(QLatin1Char('\''), QLatin1String("''"));
}

// A value as a complete SQL text literal: 'value' with its quotes doubled.
inline QString quoted(const QString& value)
{
    return QLatin1Char('\'') + escaped(value) + QLatin1Char('\'');
}

} // namespace db
