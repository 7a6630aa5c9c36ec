/*
 * Finds the single table an updatable cursor writes to, and keeps that cursor's rows in memory. A
 * small tokenizer splits SQL into words outside quotes and comments; updateTargetTable walks those
 * words to the first top-level FROM and joins the dotted name after it. The constructor runs the
 * source once through the connection and copies every row. setValue stages changes per column, and
 * update() turns the current row's staged columns into one parameterized INSERT or UPDATE TOP (1),
 * after which the written values become the row's originals.
 */
#include "db/UpdateCursor.h"

#include "db/Connection.h"
#include "db/Error.h"

namespace db {

namespace {

// The words of a SQL text outside quotes and comments: enough to find the FROM target.
QStringList words(const QString& sql)
{
    QStringList out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int depth = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == QLatin1Char('\'') && (j + 1 >= n || sql[j + 1] != QLatin1Char('\''))))
                j += sql[j] == QLatin1Char('\'') ? 2 : 1;
            out << sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('[')) {
            qsizetype j = sql.indexOf(QLatin1Char(']'), i);
            if (j < 0) j = n - 1;
            out << sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') ||
                   c == QLatin1Char('@')) {
            qsizetype j = i;
            while (j < n &&
                   (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('#') ||
                    sql[j] == QLatin1Char('@') || sql[j] == QLatin1Char('$')))
                ++j;
            out << sql.mid(i, j - i);
            i = j;
        } else {
            if (c == QLatin1Char('(')) ++depth;
            if (c == QLatin1Char(')')) --depth;
            out << QString(c);
            ++i;
        }
        Q_UNUSED(depth);
    }
    return out;
}

bool isWord(const QString& w, const char* keyword)
{
    return w.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

QString bracketed(const QString& name)
{
    // Any ']' is doubled: a]b becomes [a]]b].
    QString n = name;
    return QLatin1Char('[') + n.replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

} // namespace

QString updateTargetTable(const QString& source)
{
    const QString trimmed = source.trimmed();
    const QStringList w = words(trimmed);
    if (w.isEmpty()) throw Error(QStringLiteral("An update cursor needs a table or a SELECT."), source);
    // Anything not starting with SELECT is taken as the table name, unchanged apart from trimming.
    if (!isWord(w.first(), "SELECT")) return trimmed; // a bare table name

    // Only a FROM outside parentheses counts, so a subquery in the select list such as (SELECT x
    // FROM y) is skipped.
    int depth = 0;
    qsizetype from = -1;
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (w[i] == QLatin1String("("))
            ++depth;
        else if (w[i] == QLatin1String(")"))
            --depth;
        else if (depth == 0 && isWord(w[i], "FROM")) {
            from = i;
            break;
        }
    }
    if (from < 0) throw Error(QStringLiteral("An update cursor needs a SELECT with a FROM table."), source);
    QString table;
    qsizetype i = from + 1;
    // Joins a dotted name word by word: for FROM Reports..tbX t, the words Reports, ., ., tbX give
    // Reports..tbX, and t stops the loop because it is neither a dot nor follows one.
    while (i < w.size() &&
           (table.isEmpty() || w[i] == QLatin1String(".") || table.endsWith(QLatin1Char('.')))) {
        // A parenthesis here starts a derived table, which gives no single table to write to.
        if (w[i] == QLatin1String("("))
            throw Error(QStringLiteral("An update cursor needs a single table."), source);
        table += w[i];
        ++i;
    }
    // After the table (and an optional alias and hints) nothing may add a second table.
    for (; i < w.size(); ++i) {
        // The scan stops at WHERE, ORDER or GROUP, so commas or JOINs in later clauses are not
        // checked.
        if (isWord(w[i], "WHERE") || isWord(w[i], "ORDER") || isWord(w[i], "GROUP")) break;
        if (w[i] == QLatin1String(",") || isWord(w[i], "JOIN"))
            throw Error(QStringLiteral("An update cursor needs a single table."), source);
    }
    // A FROM that ends the text leaves no table.
    if (table.isEmpty())
        throw Error(QStringLiteral("An update cursor needs a SELECT with a FROM table."), source);
    return table;
}

UpdateCursor::UpdateCursor(Connection& connection, const QString& source) : connection_(connection)
{
    // updateTargetTable runs first and throws on an empty source, so words(...).first() below
    // always has a word.
    table_ = updateTargetTable(source);
    const bool bare =
        !words(source.trimmed()).first().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    // A bare table is read with SELECT *, and a SELECT is run as written; every row is copied into
    // memory at once.
    auto rows = connection_.run(bare ? QStringLiteral("SELECT * FROM ") + table_ : source);
    const int n = rows->columnCount();
    for (int i = 0; i < n; ++i)
        names_ << rows->columnName(i);
    while (rows->next()) {
        Row row;
        for (int i = 0; i < n; ++i)
            row.original << rows->value(i);
        row.values = row.original;
        // Every column of a row that was read has a known original, so all of them can locate the
        // row in update().
        row.known.assign(size_t(n), true);
        row.changed.assign(size_t(n), false);
        rows_.push_back(std::move(row));
    }
    current_ = rows_.empty() ? -1 : 0;
}

void UpdateCursor::moveNext()
{
    if (eof()) throw noCurrentRecord();
    ++current_;
}

int UpdateCursor::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int UpdateCursor::requireIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) throw itemNotFound(name);
    return i;
}

UpdateCursor::Row& UpdateCursor::currentRow()
{
    if (eof()) throw noCurrentRecord();
    return rows_[size_t(current_)];
}

const UpdateCursor::Row& UpdateCursor::currentRow() const
{
    if (eof()) throw noCurrentRecord();
    return rows_[size_t(current_)];
}

QVariant UpdateCursor::value(const QString& name) const
{
    return currentRow().values.value(requireIndex(name));
}

QString UpdateCursor::text(const QString& name) const
{
    return valueText(value(name));
}

void UpdateCursor::addNew()
{
    Row row;
    const auto n = size_t(names_.size());
    for (size_t i = 0; i < n; ++i)
        row.values << QVariant();
    row.original = row.values;
    // None of a new row's database values are known, so none of its columns help locate it after
    // it is inserted.
    row.known.assign(n, false);
    row.changed.assign(n, false);
    row.isNew = true;
    rows_.push_back(std::move(row));
    // The new row becomes current and is only written by update().
    current_ = qsizetype(rows_.size()) - 1;
}

void UpdateCursor::setValue(const QString& name, const QVariant& value)
{
    const int i = requireIndex(name);
    Row& row = currentRow();
    // The value passes through connection_.storageValue for this table and column before it is
    // staged.
    row.values[i] = connection_.storageValue(table_, names_[i], value);
    row.changed[size_t(i)] = true;
}

void UpdateCursor::update()
{
    Row& row = currentRow();
    QStringList assignments;
    QVariantList parameters;
    for (int i = 0; i < names_.size(); ++i) {
        // Only columns set since the last update() are written; assignments and parameters stay in
        // the same order.
        if (!row.changed[size_t(i)]) continue;
        assignments << bracketed(names_[i]);
        parameters << row.values[i];
    }
    if (row.isNew) {
        QString sql;
        if (assignments.isEmpty()) {
            // A new row with no values set is inserted as DEFAULT VALUES.
            sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < assignments.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                  assignments.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                  marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        connection_.run(sql, parameters);
    } else if (!assignments.isEmpty()) {
        // The row is found again by the values it was read with; TOP (1) keeps a duplicate row untouched.
        QStringList conditions;
        for (int i = 0; i < names_.size(); ++i) {
            if (!row.known[size_t(i)]) continue;
            // A NULL original is matched with IS NULL and adds no parameter, since = ? never
            // matches NULL.
            if (row.original[i].isNull()) {
                conditions << bracketed(names_[i]) + QStringLiteral(" IS NULL");
            } else {
                conditions << bracketed(names_[i]) + QStringLiteral(" = ?");
                // WHERE parameters follow the SET ones, matching the order of the ? marks in the
                // statement.
                parameters << row.original[i];
            }
        }
        // A row with no known column cannot be found again, for example a row inserted with
        // DEFAULT VALUES and then changed.
        if (conditions.isEmpty())
            throw Error(QStringLiteral(
                "Row cannot be located for updating. Some values may have been changed since it "
                "was last read."));
        for (QString& a : assignments)
            a += QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE TOP (1) ") + table_ + QStringLiteral(" SET ") +
                            assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                            conditions.join(QStringLiteral(" AND "));
        connection_.run(sql, parameters);
    }
    // Written columns become known, and the new values become the originals that the next update()
    // matches on; columns a new row never set stay unknown, including any defaults the database
    // filled in.
    for (size_t i = 0; i < row.changed.size(); ++i) {
        if (row.changed[i]) row.known[i] = true;
        row.changed[i] = false;
    }
    row.original = row.values;
    row.isNew = false;
}

void UpdateCursor::close()
{
    rows_.clear();
    // With no rows and current_ at -1, eof() is true.
    current_ = -1;
}

} // namespace db
