// Entry point of the loadable SQLite extension (target velmar_tsql_extension): the same functions
// and collation as registerFunctions(), for SQLite connections the program does not open itself,
// such as the SQLite ODBC driver's (its LoadExt= option). Compiled only into the extension.
#ifdef VELMAR_SQLITE_EXTENSION

#include "db/tsql/Functions.h"
#include "db/tsql/SqliteApi.h"

// The routines table SQLite hands the extension (sqlite3ext.h routes every call through it).
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* handle, char** error,
                                                                             const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = db::tsql::registerFunctions(handle);
    if (rc != SQLITE_OK && error) *error = sqlite3_mprintf("registering the T-SQL functions failed (%d)", rc);
    return rc;
}

#endif
