// The loadable extension gives a plain SQLite connection (as the SQLite ODBC driver opens) the
// same functions and collation as the embedded engine.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

QString extensionPath()
{
    // Looks for the extension beside the program binary named by VELMAR_BINARY. If that variable
    // is unset, the path is empty and the test skips.
    const QString program = qEnvironmentVariable("VELMAR_BINARY");
    if (program.isEmpty()) return {};
    return QFileInfo(program).dir().filePath(QStringLiteral("velmar_tsql_extension.so"));
}

TEST(TsqlExtension, LoadsIntoAPlainConnection)
{
    const QString path = extensionPath();
    // Skips rather than fails when the extension has not been built.
    if (path.isEmpty() || !QFileInfo::exists(path))
        GTEST_SKIP() << "velmar_tsql_extension.so not built beside the program";

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, sqlite3_close);
    // Extension loading has to be switched on for this handle before sqlite3_load_extension
    // accepts a file. On failure, SQLite's error text is streamed with the assertion.
    ASSERT_EQ(sqlite3_enable_load_extension(raw, 1), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_load_extension(raw, path.toUtf8().constData(), nullptr, &error), SQLITE_OK) << error;

    sqlite3_stmt* statement = nullptr;
    // The day difference crosses one midnight, so it gives 1. 'abc' equals 'ABC ' only under the
    // collation the extension installs as NOCASE. tsql_len drops the trailing blanks of 'ab  ',
    // giving 2.
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "SELECT tsql_datediff('day', '2023-01-01 23:00', '2023-01-02 01:00'), "
                                 "'abc' = 'ABC ' COLLATE NOCASE, tsql_len('ab  ')",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    EXPECT_EQ(sqlite3_column_int(statement, 1), 1);
    EXPECT_EQ(sqlite3_column_int(statement, 2), 2);
    sqlite3_finalize(statement);

    // Preparing succeeds; the divide-by-zero error surfaces only when the step runs.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT 1 / tsql_divisor(0)", -1, &statement, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ERROR);
    EXPECT_STREQ(sqlite3_errmsg(raw), "Divide by zero error encountered.");
    sqlite3_finalize(statement);
}

} // namespace
