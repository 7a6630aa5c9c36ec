#pragma once

#include <QStringList>

namespace app {

// velmar sql: runs a T-SQL text on the data folder or the ODBC connection and prints its result
// sets, or prints the SQLite text the embedded engine would run.
int runSqlCommand(const QStringList& args);

} // namespace app
