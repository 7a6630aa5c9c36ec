// The processors through the ODBC driver manager (the SQLite ODBC driver with the T-SQL
// translation on) give the results they give on the embedded engine.
#include "ChapterFixture.h"
#include "QtPrinting.h"
#include "chapters/Chapter12Processor.h"
#include "chapters/Chapter5Processor.h"
#include "chapters/Chapter9Processor.h"
#include "his/DemoHospital.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using chapters::RunOutcome;
using chapters_test::Hospital;

namespace {

// Searches the VELMAR_BUILD_DIR tree for the extension library under either file name and returns
// the first match. When nothing matches it returns an empty string, and the test is skipped.
QString extensionPath()
{
    QDirIterator it(qEnvironmentVariable("VELMAR_BUILD_DIR"),
                    {"libvelmar_tsql_extension.so", "velmar_tsql_extension.so"}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Copies every row whole. Unlike the four-cell comparison in the chapter 9 test, each cell of the
// grid must match.
std::vector<QStringList> gridRows(const chapters::TextGrid& grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.push_back(grid.row(r));
    return rows;
}

} // namespace

// Runs chapters 5, 9 and 12 twice, once on the embedded engine and once over ODBC, and requires
// equal results. Only the connection differs between the two.
TEST(ChaptersOverOdbc, SameResultsAsTheEmbeddedEngine)
{
    const QString extension = extensionPath();
    if (extension.isEmpty()) GTEST_SKIP() << "the SQL function extension is not built (VELMAR_BUILD_DIR)";
    Hospital h;
    db::OdbcSettings settings;
    settings.translate = true;
    // An in-memory SQLite database through the ODBC driver, with the extension library loaded into
    // it.
    settings.connectionString =
        QStringLiteral("DRIVER={SQLite3};Database=:memory:;LoadExt=%1;").arg(extension);
    auto odbc = db::Connection::openOdbc(settings, h.folder);
    // Registers the demo hospital's procedures on the ODBC connection, so the ODBC runs can call
    // them as the embedded runs do.
    his::registerProcedures(*odbc);
    // Shares the config, pediatric age, interface and log with the embedded services; only the
    // connection is different.
    chapters::ProcessorServices viaOdbc{*odbc, h.config, [&] { return h.pediaAge; }, h.ui, h.log};

    chapters::Chapter5Processor embedded5(h.services());
    // The mother-id check is turned on for both runs, so the two take the same path.
    embedded5.setCheckMotherId(true);
    ASSERT_EQ(embedded5.run(h.year), RunOutcome::Completed);
    chapters::Chapter5Processor odbc5(viaOdbc);
    odbc5.setCheckMotherId(true);
    ASSERT_EQ(odbc5.run(h.year), RunOutcome::Completed);
    // The sizes are checked first, so the indexed loop cannot read past the shorter list. The
    // ASSERT stops at the first differing discharge and prints its 1-based number.
    ASSERT_EQ(odbc5.discharges().size(), embedded5.discharges().size());
    for (std::size_t i = 0; i < embedded5.discharges().size(); ++i)
        ASSERT_EQ(odbc5.discharges()[i].cells(), embedded5.discharges()[i].cells()) << "discharge " << i + 1;
    EXPECT_EQ(gridRows(odbc5.serviceGrid()), gridRows(embedded5.serviceGrid()));
    EXPECT_EQ(odbc5.deliveries(), embedded5.deliveries());

    chapters::Chapter9Processor embedded9(h.services());
    ASSERT_EQ(embedded9.run(h.year), RunOutcome::Completed);
    chapters::Chapter9Processor odbc9(viaOdbc);
    ASSERT_EQ(odbc9.run(h.year), RunOutcome::Completed);
    EXPECT_EQ(odbc9.counts(), embedded9.counts());
    EXPECT_EQ(gridRows(odbc9.diagnosisGrid()), gridRows(embedded9.diagnosisGrid()));

    chapters::Chapter12Processor embedded12(h.services());
    ASSERT_EQ(embedded12.run(h.year), RunOutcome::Completed);
    chapters::Chapter12Processor odbc12(viaOdbc);
    ASSERT_EQ(odbc12.run(h.year), RunOutcome::Completed);
    EXPECT_EQ(odbc12.numbers(), embedded12.numbers());
    // No run showed a message. The streamed front() is evaluated only when the check fails, that
    // is, when messages is not empty.
    EXPECT_TRUE(h.ui.messages.empty()) << h.ui.messages.front().text.toStdString();
}
