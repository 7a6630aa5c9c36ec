// Every chapter script template: its title line, its markers, and a run on the small demo hospital
// whose columns all exist in the chapter's Reports table.
#include "ChapterScripts.h"
#include "annual/ScriptFile.h"
#include "db/Connection.h"
#include "his/Schema.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

class ChapterScriptTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite()
    {
        hospital_ = testing_support::openHospital(testing_support::smallDemoFolder());
    }
    static void TearDownTestSuite() { hospital_.reset(); }
    static std::unique_ptr<db::Connection> hospital_;
};
std::unique_ptr<db::Connection> ChapterScriptTest::hospital_;

std::vector<int> chapterNumbers()
{
    std::vector<int> numbers;
    for (const ScriptChapter& c : scriptChapters())
        numbers.push_back(c.number);
    return numbers;
}

TEST(ChapterScriptList, CoversEveryChapterWithATable)
{
    EXPECT_EQ(chapterNumbers(),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22}));
}

TEST_P(ChapterScriptTest, StartsWithATitleComment)
{
    const QString text = templateText(GetParam());
    ASSERT_TRUE(text.startsWith(QLatin1String("/* "))) << "chapter " << GetParam();
    const std::optional<QString> title = annual::scriptTitle(text);
    ASSERT_TRUE(title.has_value());
    // The title is the whole comment of the first line: no comma cuts it short.
    const QString firstLine = text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
    EXPECT_EQ(title->trimmed(), firstLine.mid(3, firstLine.size() - 6).trimmed()) << "chapter " << GetParam();
}

TEST_P(ChapterScriptTest, HoldsNoLiteralYearAndNoUnresolvedMarker)
{
    const QString text = templateText(GetParam());
    // The runner replaces every "2019" by the year, so a script must not hold it by accident.
    EXPECT_FALSE(text.contains(QLatin1String("2019")));
    const QString script = generatedScript(GetParam(), 2023);
    EXPECT_FALSE(script.contains(QLatin1String("<<<")));
    EXPECT_FALSE(script.contains(QLatin1String(">>>")));
    EXPECT_FALSE(script.contains(QLatin1String("<YEAR>")));
}

TEST_P(ChapterScriptTest, RunsOnTheDemoAndReturnsColumnsOfItsTable)
{
    const ScriptChapter& chapter = scriptChapter(GetParam());
    const his::TableDef* target = his::findTable(QStringLiteral("Reports"), chapter.table);
    ASSERT_NE(target, nullptr);
    ResultTable result;
    ASSERT_NO_THROW(result = runChapter(*hospital_, chapter.number, testing_support::demoLastYear()));
    ASSERT_FALSE(result.columns.isEmpty());
    for (const QString& column : result.columns)
        EXPECT_TRUE(target->hasColumn(column))
            << chapter.table.toStdString() << " has no column " << column.toStdString();
    if (!chapter.displayOnly) {
        EXPECT_FALSE(result.rows.empty()) << "chapter " << chapter.number;
    }
}

TEST_P(ChapterScriptTest, RunsForAYearWithoutData)
{
    // No admissions, visits, operations or transactions: no division by zero, no failure.
    EXPECT_NO_THROW(runChapter(*hospital_, GetParam(), 1990));
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterScriptTest, ::testing::ValuesIn(chapterNumbers()),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                             return "Chapter" + std::to_string(testInfo.param);
                         });

} // namespace
