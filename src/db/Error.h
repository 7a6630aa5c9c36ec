#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failed database call. description() is the engine's own text (or, for a T-SQL construct
// the embedded engine does not support, a text naming that construct); sql() is the statement.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& description, const QString& sql = {})
        : std::runtime_error(description.toStdString()), description_(description), sql_(sql)
    {
    }
    QString description() const { return description_; }
    QString sql() const { return sql_; }

private:
    QString description_;
    QString sql_;
};

} // namespace db
