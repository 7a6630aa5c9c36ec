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

// The cursor errors, in ADO's words: a field name or position the cursor does not have, and a
// read or move past the last row.
inline Error itemNotFound(const QString& name = {})
{
    QString text = QStringLiteral(
        "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    if (!name.isEmpty()) text += QStringLiteral(" (") + name + QLatin1Char(')');
    return Error(text);
}
inline Error noCurrentRecord()
{
    return Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

} // namespace db
