#pragma once

// The SQLite C API for the function code: the library's own symbols when linked into the
// program, the extension routines table when built as a loadable extension.
#ifdef VELMAR_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#ifndef SQLITE_INNOCUOUS
#define SQLITE_INNOCUOUS 0
#endif
