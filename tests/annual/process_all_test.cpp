#include "AnnualFixture.h"

using annual_testing::AnnualTest;

namespace {

// Every chapter table with an "old" row for 2023, and a script for every chapter that writes a
// "new" row.
class ProcessAllTest : public AnnualTest
{
protected:
    ProcessAllTest()
    {
        for (const annual::ChapterDefinition& d : annual::chapterDefinitions()) {
            if (d.table.isEmpty()) continue;
            reportsTable(d.table, QStringLiteral("Label varchar(20)"));
            connection_->execute(
                QStringLiteral("INSERT INTO Reports..%1 VALUES (NULL, 'old', '2023')").arg(d.table));
        }
        for (int n = 1; n <= annual::ChapterCount; ++n)
            workbench().setScript(n, QStringLiteral("SELECT 'new' AS Label"));
        workbench().setYear(QStringLiteral("2023"));
    }

    QString label(int n)
    {
        return column(QStringLiteral("SELECT Label FROM Reports..%1 WHERE ReportingYear = '2023'")
                          .arg(annual::chapterDefinition(n).table))
            .join(QLatin1Char(','));
    }
};

TEST_F(ProcessAllTest, RunsScriptChaptersAndProcessorsAndSkips4_6_8_19_20)
{
    annual::Workbench& wb = workbench();
    QStringList processed;
    wb.setChapterProcessor(9, [&](const QString& year) { processed << QStringLiteral("9:") + year; });

    const annual::Workbench::BatchResult result = wb.processAll();

    for (int n : {1, 2, 3, 7, 10, 11, 13, 14, 15, 16, 17, 18, 21, 22})
        EXPECT_EQ(label(n), QStringLiteral("new")) << "chapter " << n;
    for (int n : {4, 5, 6, 8, 9, 12})
        EXPECT_EQ(label(n), QStringLiteral("old")) << "chapter " << n;
    EXPECT_EQ(processed, QStringList{"9:2023"});
    EXPECT_EQ(result.unavailable, (QList<int>{5, 12}));
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.lastChapter, 22);
    EXPECT_TRUE(log_.lines.contains(QStringLiteral("The chapter 5 processor is not available.")));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, QStringLiteral("Done."));
    EXPECT_EQ(wb.currentChapter(), 22);
}

TEST_F(ProcessAllTest, StopDuringChapter3EndsAfterIt)
{
    annual::Workbench& wb = workbench();
    ui_.onEvents = [&] {
        if (!log_.lines.isEmpty() && log_.lines.last() == QStringLiteral("CHAPTER 3")) wb.requestStop();
    };
    const annual::Workbench::BatchResult result = wb.processAll();

    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.lastChapter, 3);
    EXPECT_EQ(label(3), QStringLiteral("new"));
    EXPECT_EQ(label(7), QStringLiteral("old"));
    // "CHAPTER n" and the whole seconds it took, for 1, 2 and 3.
    ASSERT_EQ(log_.lines.size(), 6) << log_.lines.join('|').toStdString();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(log_.lines[2 * (n - 1)], QStringLiteral("CHAPTER %1").arg(n));
        bool isNumber = false;
        log_.lines[2 * (n - 1) + 1].toInt(&isNumber);
        EXPECT_TRUE(isNumber) << log_.lines[2 * (n - 1) + 1].toStdString();
    }
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, QStringLiteral("Done."));
}

TEST_F(ProcessAllTest, FailingChapterIsReportedAndTheBatchGoesOn)
{
    annual::Workbench& wb = workbench();
    wb.setScript(2, QStringLiteral("SELECT Nope FROM tbMissing"));
    wb.setChapterProcessor(12, [](const QString&) { throw std::runtime_error("request table missing"); });
    const annual::Workbench::BatchResult result = wb.processAll();
    EXPECT_EQ(result.failed, (QList<int>{2, 12}));
    EXPECT_EQ(label(2), QStringLiteral("old"));
    EXPECT_EQ(label(3), QStringLiteral("new"));
    EXPECT_TRUE(log_.lines.contains(QStringLiteral("Chapter 12: request table missing")));
}

TEST_F(ProcessAllTest, SecondProcessButtonSaysWhenTheProcessorIsMissing)
{
    annual::Workbench& wb = workbench();
    EXPECT_FALSE(wb.processV2(12));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, QStringLiteral("The chapter 12 processor is not available."));
    EXPECT_EQ(label(12), QStringLiteral("old"));
}

} // namespace
