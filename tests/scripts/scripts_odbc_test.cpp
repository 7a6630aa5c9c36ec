// The chapter scripts through the ODBC driver manager (the SQLite ODBC driver with the T-SQL
// translation, the route a site's SQL Server takes minus the server) give the embedded results.
#include "ChapterScripts.h"
#include "db/Connection.h"
#include "his/DemoHospital.h"
#include "support/DemoFixture.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// Our SQL functions as a SQLite extension, for the SQLite ODBC driver to load.
QString extensionPath()
{
    QDirIterator it(qEnvironmentVariable("VELMAR_BUILD_DIR"),
                    {"libvelmar_tsql_extension.so", "velmar_tsql_extension.so"}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

TEST(ChapterScriptsOverOdbc, GiveTheEmbeddedRows)
{
    const QString extension = extensionPath();
    ASSERT_FALSE(extension.isEmpty()) << "the SQL function extension is not built (VELMAR_BUILD_DIR)";
    const QString folder = testing_support::copyOfSmallDemo();
    db::OdbcSettings settings;
    settings.translate = true;
    settings.connectionString =
        QStringLiteral("DRIVER={SQLite3};Database=:memory:;LoadExt=%1;").arg(extension);
    auto odbc = db::Connection::openOdbc(settings, folder);
    auto embedded = testing_support::openHospital(folder);
    const int year = testing_support::demoLastYear();
    for (const ScriptChapter& chapter : scriptChapters()) {
        if (chapter.displayOnly) continue;
        const ResultTable expected = runChapter(*embedded, chapter.number, year);
        ResultTable viaOdbc;
        ASSERT_NO_THROW(viaOdbc = runChapter(*odbc, chapter.number, year)) << "chapter " << chapter.number;
        ASSERT_EQ(viaOdbc.rows.size(), expected.rows.size()) << "chapter " << chapter.number;
        for (int r = 0; r < int(expected.rows.size()); ++r)
            for (const QString& column : expected.columns)
                EXPECT_EQ(viaOdbc.text(r, column), expected.text(r, column))
                    << "chapter " << chapter.number << " row " << r << " " << column.toStdString();
    }
}

} // namespace
