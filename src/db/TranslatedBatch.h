#pragma once

#include "db/RowSource.h"
#include "db/tsql/Translator.h"

#include <functional>
#include <memory>

namespace db {

class Connection;

// A SQLite engine reached either directly or through an ODBC driver: what running a translated
// T-SQL batch needs from it.
class SqliteEngine
{
public:
    virtual ~SqliteEngine() = default;
    // Runs one SQLite statement, binding its parameters from parameters[*offset...] and advancing
    // *offset. With keepRows false the statement runs to completion and nullptr may be returned.
    virtual std::unique_ptr<RowSource> runOne(const QString& sql, const QVariantList& parameters,
                                              qsizetype* offset, bool keepRows) = 0;
    // The translation context: default database, attached databases, table lookup.
    virtual tsql::Context translationContext() = 0;
};

// Runs the steps of a translated batch in order: statements, IF [NOT] EXISTS branches and
// stored-procedure calls (registered on the connection). Returns the rows of the last statement
// that returns rows; an empty source when none does. With each, every result set goes to it as it
// comes instead (and an empty source is returned).
std::unique_ptr<RowSource> runTranslated(const std::vector<tsql::Step>& steps, const QVariantList& parameters,
                                         SqliteEngine& engine, Connection& connection,
                                         const std::function<void(RowSource&)>* each = nullptr);

} // namespace db
