#pragma once

#include <QString>

namespace db::tsql {

// Reserved words of T-SQL that can never be a bare table alias or function name.
bool isReserved(const QString& word);

// Words SQLite reserves that T-SQL does not: when T-SQL uses one as a name it must be quoted.
bool isSqliteOnlyKeyword(const QString& word);

// Words that begin a statement in a batch.
bool isStatementStart(const QString& word);

// Table hints that only steer SQL Server's locking or index choice (dropped).
bool isTableHint(const QString& word);

} // namespace db::tsql
