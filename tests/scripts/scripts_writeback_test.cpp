// Scripts run through the workbench's runner: the display-only scripts of the processor chapters
// write their rows back unchanged, and every computed chapter stores what its script returns.
#include "ChapterScripts.h"
#include "annual/ScriptRunner.h"
#include "chapters/Chapter12Processor.h"
#include "chapters/Chapter5Processor.h"
#include "chapters/Chapter9Processor.h"
#include "common/RecordingUserInterface.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// Each default catalogue row is copied into the configuration, its config and data read as
// Latin-1.
config::HospitalConfig defaultConfiguration()
{
    config::HospitalConfig configuration;
    for (const config::CatalogueRow& row : config::defaultCatalogue())
        configuration.set(row.section, QString::fromLatin1(row.config), QString::fromLatin1(row.data));
    return configuration;
}

// Every row of a table for a year, every column as text, in a fixed order.
std::vector<QStringList> storedRows(db::Connection& hospital, const QString& table, int year)
{
    // Every column is selected, so a change to any stored value shows up in the comparisons.
    const ResultTable t =
        queryAll(hospital,
                 QStringLiteral("SELECT * FROM Reports..%1 WHERE ReportingYear = '%2'").arg(table).arg(year));
    std::vector<QStringList> rows;
    for (const QVariantList& row : t.rows) {
        QStringList texts;
        for (const QVariant& v : row)
            texts << (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
        rows.push_back(texts);
    }
    // The rows are sorted lexicographically, so before-and-after checks do not depend on the order
    // the database returns rows in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The runner gets the chapter's generated script for the year, plus its database, its table and
// the year as text. Its int result is compared with row counts by the callers.
int runThroughRunner(db::Connection& hospital, int chapter, int year, common::MemoryLog& log)
{
    const ScriptChapter& c = scriptChapter(chapter);
    return annual::runChapterScript(
        hospital, log, {generatedScript(chapter, year), c.database, c.table, QString::number(year)});
}

TEST(DisplayOnlyScripts, WriteTheProcessorsRowsBackUnchanged)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    const config::HospitalConfig configuration = defaultConfiguration();
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    const chapters::ProcessorServices services{*hospital, configuration, [] { return QStringLiteral("14"); },
                                               ui, log};
    const int year = testing_support::demoLastYear();
    const QString yearText = QString::number(year);
    // The processors fill chapters 5, 6, 8, 9 and 12 for two years.
    for (const QString& y : {yearText, QString::number(year - 1)}) {
        chapters::Chapter5Processor chapter5(services);
        ASSERT_EQ(chapter5.run(y), chapters::RunOutcome::Completed) << log.lines.join('\n').toStdString();
        chapters::Chapter9Processor chapter9(services);
        ASSERT_EQ(chapter9.run(y), chapters::RunOutcome::Completed) << log.lines.join('\n').toStdString();
        chapters::Chapter12Processor chapter12(services);
        ASSERT_EQ(chapter12.run(y), chapters::RunOutcome::Completed) << log.lines.join('\n').toStdString();
    }
    for (int chapter : {5, 6, 8, 9, 12}) {
        const QString table = scriptChapter(chapter).table;
        const std::vector<QStringList> before = storedRows(*hospital, table, year);
        const std::vector<QStringList> otherYear = storedRows(*hospital, table, year - 1);
        // Only chapter 6 is allowed to have no rows for the year; for it, the runner must still
        // return 0 and store nothing.
        if (chapter != 6) {
            ASSERT_FALSE(before.empty()) << "chapter " << chapter;
        }
        common::MemoryLog runLog;
        // The runner's result must equal the number of rows already stored, because the
        // display-only script returns exactly those rows.
        EXPECT_EQ(runThroughRunner(*hospital, chapter, year, runLog), int(before.size()))
            << "chapter " << chapter << ": " << runLog.lines.join('\n').toStdString();
        // The rows are compared after sorting, column by column as text, so any changed value or
        // lost or duplicated row fails.
        EXPECT_EQ(storedRows(*hospital, table, year), before) << "chapter " << chapter;
        EXPECT_EQ(storedRows(*hospital, table, year - 1), otherYear) << "chapter " << chapter;
    }
}

// The parameter is a chapter number.
class ComputedChapter : public ::testing::TestWithParam<int>
{
};

TEST_P(ComputedChapter, StoresTheRowsItsScriptReturns)
{
    // The runner copies every returned column into the column of the same name, NULL or empty as
    // "0": every value of the script must be one its table accepts.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    const int chapter = GetParam();
    const int year = testing_support::demoLastYear();
    // The script is run directly first to learn what it returns; the runner then runs it again and
    // writes the result.
    const ResultTable returned = runChapter(*hospital, chapter, year);
    common::MemoryLog log;
    ASSERT_EQ(runThroughRunner(*hospital, chapter, year, log), int(returned.rows.size()))
        << log.lines.join('\n').toStdString();
    const ResultTable stored =
        queryAll(*hospital, QStringLiteral("SELECT * FROM Reports..%1 WHERE ReportingYear = '%2'")
                                .arg(scriptChapter(chapter).table)
                                .arg(year));
    ASSERT_EQ(stored.rows.size(), returned.rows.size());
    for (int r = 0; r < int(returned.rows.size()); ++r) {
        // Whatever the script returns, hfhudcode must stay NULL in every stored row.
        EXPECT_TRUE(stored.value(r, QStringLiteral("hfhudcode")).isNull());
        for (const QString& column : returned.columns) {
            const QString value = returned.text(r, column);
            const QString expected = value.isEmpty() ? QStringLiteral("0") : value;
            // Numbers may come back in another notation (2.0 as 2): compare numbers as numbers.
            bool numeric = false;
            // For example, "0012" parses as a number and is checked against the stored value as
            // 12, within 1e-6. Text that does not parse is compared exactly.
            const double number = expected.toDouble(&numeric);
            if (numeric)
                EXPECT_NEAR(stored.number(r, column), number, 1e-6)
                    << "chapter " << chapter << " " << column.toStdString();
            else
                EXPECT_EQ(stored.text(r, column), expected)
                    << "chapter " << chapter << " " << column.toStdString();
        }
    }
}

// Chapters 5, 6, 8, 9 and 12 are left out because they are the display-only scripts tested above.
INSTANTIATE_TEST_SUITE_P(Chapters, ComputedChapter,
                         ::testing::Values(1, 2, 3, 4, 7, 10, 11, 13, 14, 15, 16, 17, 18, 21, 22));

} // namespace
