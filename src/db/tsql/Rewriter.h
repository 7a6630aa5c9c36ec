#pragma once

#include "db/tsql/SqlText.h"
#include "db/tsql/Token.h"
#include "db/tsql/Translator.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db::tsql {

// A name of one to four parts as written: "db..t" gives {"db", "", "t"}.
struct QualifiedName
{
    QStringList parts;
    QList<bool> quoted; // per part: written [quoted]
    QString written;    // the source text of the whole name
    size_t end = 0;     // index of the token after the name
    bool star = false;  // the last part is "*" (alias.*)
};

// A table as SQLite names it: schema (empty when SQLite is left to search) and quoted name.
struct TableRef
{
    QString schema;
    QString table; // quoted
    QString sql() const { return schema.isEmpty() ? table : schema + QLatin1Char('.') + table; }
};

// Where SELECT ... INTO sends its rows.
struct SelectInto
{
    bool present = false;
    QString table; // the SQLite name of the new table
};

// Rewrites ranges [begin, end) of T-SQL tokens into SQLite text with SQL Server's meaning:
// names, table hints, TOP, functions, conversions, date literals, collation and division.
class Rewriter
{
public:
    Rewriter(const Tokens& tokens, const Context& context, const QString& sql)
        : t_(tokens), context_(context), sql_(sql)
    {
    }

    // An expression or clause (any run of tokens without statement structure).
    void clause(SqlText& out, size_t begin, size_t end, bool expectTable = false);
    QString clause(size_t begin, size_t end);

    // A SELECT statement, simple or compound, starting at the word SELECT. into receives the
    // target of SELECT ... INTO; without it an INTO is an error.
    QString select(size_t begin, size_t end, SelectInto* into = nullptr);

    // Reads a table reference at i (name, alias, hints), appends its SQLite form and returns the
    // index after it; alias receives the alias as written (empty when none).
    size_t tableReference(SqlText& out, size_t i, size_t end, QString* alias = nullptr);

    // Reads a possibly qualified name at i.
    QualifiedName readName(size_t i, size_t end) const;
    // The SQLite name of a table written as name: schema."table", temp."#t" or "table". A name
    // without database is looked up in the default database; creating puts it there.
    QString tableName(const QualifiedName& name, bool creating = false) const
    {
        return table(name, creating).sql();
    }
    TableRef table(const QualifiedName& name, bool creating = false) const;
    // The SQLite form of a column reference such as A.col or [col].
    QString columnName(const QualifiedName& name) const;

    // Index of the ")" matching the "(" at open.
    size_t matching(size_t open) const;
    // The end of the primary expression starting at i: a literal, a name, a call, a group or a
    // CASE ... END, with any unary signs before it.
    size_t primaryEnd(size_t i, size_t end) const;
    // Commas at depth zero split [begin, end) into ranges.
    std::vector<std::pair<size_t, size_t>> splitList(size_t begin, size_t end) const;
    // Index of the first word at depth zero in [begin, end) equal to keyword, or end.
    size_t findWord(size_t begin, size_t end, const char* keyword) const;

    const Tokens& tokens() const { return t_; }
    const Context& context() const { return context_; }
    const QString& sql() const { return sql_; }
    [[noreturn]] void fail(const QString& construct) const;
    // The source text of tokens [begin, end).
    QString source(size_t begin, size_t end) const;

private:
    // Appends a function call at i (word followed by "("); returns the index after the call, or
    // i when the word is a keyword and not a function.
    size_t functionCall(SqlText& out, size_t i, size_t end);
    void appendArgument(SqlText& out, std::pair<size_t, size_t> range);
    struct TypeName
    {
        QString name;          // upper case
        QStringList arguments; // (n[, s]) as written, upper case
    };
    TypeName readType(size_t begin, size_t end) const;
    void conversion(SqlText& out, const TypeName& type, std::pair<size_t, size_t> value,
                    const std::pair<size_t, size_t>* style);
    void objectId(SqlText& out, std::pair<size_t, size_t> argument);
    QString datePart(size_t i, size_t end) const;
    void stringLiteral(SqlText& out, size_t i);
    size_t nameReference(SqlText& out, size_t i, size_t end);
    bool isHintGroup(size_t open, size_t end) const;
    QString selectMember(size_t begin, size_t end, SelectInto* into, QString* limit);
    void selectList(SqlText& out, size_t begin, size_t end);

    const Tokens& t_;
    const Context& context_;
    const QString& sql_;
};

} // namespace db::tsql
