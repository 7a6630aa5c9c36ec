#include "AnnualFixture.h"
#include "annual/HtmlReport.h"

#include <QFileInfo>
#include <QSignalSpy>

using annual_testing::AnnualTest;

namespace {

TEST(GridHtml, ExactBytesOfOneGrid)
{
    annual::GridData grid;
    grid.columns = QStringList{"A", "B", "C"};
    grid.rows = {{" 12 ", "x", ""}, {"1", " two words ", "3"}};
    const QByteArray expected =
        "<BR />\r\n"
        " Chapter7\r\n"
        "<TABLE border=1 cellspacing= 0  cellpadding= 3   bordercolor=silver >\r\n"
        "<TR>\r\n<TD >A</TD>\r\n\r\n<TD >B</TD>\r\n\r\n<TD >C</TD>\r\n\r\n</TR>\r\n"
        "<TR>\r\n<TD >12</TD>\r\n\r\n<TD >x</TD>\r\n\r\n<TD ></TD>\r\n\r\n</TR>\r\n"
        "<TR>\r\n<TD >1</TD>\r\n\r\n<TD >two words</TD>\r\n\r\n<TD >3</TD>\r\n\r\n</TR>\r\n"
        "</TABLE>\r\n"
        "<BR />\r\n";
    EXPECT_EQ(annual::gridHtml(grid, annual::chapterHeader(7)), expected);
}

TEST(GridHtml, GridWithoutColumnsIsAnEmptyTable)
{
    EXPECT_EQ(annual::gridHtml({}, QStringLiteral("<b>H</b>")),
              QByteArray(
                  "<BR />\r\n<b>H</b>\r\n<TABLE border=1 cellspacing= 0  cellpadding= 3   bordercolor=silver "
                  ">\r\n</TABLE>\r\n<BR />\r\n"));
}

// Chapters 1 and 2 hold rows for 2023; chapter 2 has no script; chapter 3 has a script but its
// table is missing.
class ExportTest : public AnnualTest
{
protected:
    ExportTest()
    {
        reportsTable(QStringLiteral("tbDohGeneralClassification"), QStringLiteral("General int"));
        reportsTable(QStringLiteral("tbDohQualityManagement"), QStringLiteral("QualityMgmtType varchar(20)"));
        connection_->execute(
            QStringLiteral("INSERT INTO Reports..tbDohGeneralClassification VALUES (NULL, 7, '2023')"));
        connection_->execute(
            QStringLiteral("INSERT INTO Reports..tbDohQualityManagement VALUES (NULL, 'ISO', '2023')"));
        workbench().setScript(1, QStringLiteral("SELECT 1"));
        workbench().setScript(3, QStringLiteral("SELECT 1"));
        workbench().setYear(QStringLiteral("2023"));
    }
};

TEST_F(ExportTest, AllChaptersOnceEachAndReExportReplacesTheFile)
{
    annual::Workbench& wb = workbench();
    QSignalSpy ready(&wb, &annual::Workbench::reportReady);
    const QString path = wb.exportAll();
    EXPECT_EQ(path, site_.path() + QStringLiteral("/DOH_RPT_2023.html"));
    EXPECT_EQ(wb.reportFileName(), QStringLiteral("DOH_RPT_2023.html"));
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.at(0).at(0).toString(), path);

    const QByteArray first = readFile(path);
    EXPECT_EQ(wb.exportAll(), path);
    const QByteArray second = readFile(path);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.count("<TABLE "), 22);
    EXPECT_EQ(second.count(" Chapter1\r\n"), 1);
    EXPECT_EQ(second.count(" Chapter22\r\n"), 1);
    EXPECT_TRUE(second.startsWith("<BR />\r\n Chapter1\r\n"));

    // Chapter 2 has no script: its own table is written, not chapter 1's rows.
    const qsizetype two = second.indexOf(" Chapter2\r\n");
    const qsizetype three = second.indexOf(" Chapter3\r\n");
    const QByteArray chapter2 = second.mid(two, three - two);
    EXPECT_TRUE(chapter2.contains("<TD >ISO</TD>"));
    EXPECT_FALSE(chapter2.contains("<TD >7</TD>"));
    // Chapter 3's table is missing: an empty table under its header, the error in the log.
    const QByteArray chapter3 = second.mid(three, second.indexOf(" Chapter4\r\n") - three);
    EXPECT_EQ(chapter3,
              QByteArray(" Chapter3\r\n<TABLE border=1 cellspacing= 0  cellpadding= 3   bordercolor=silver "
                         ">\r\n</TABLE>\r\n<BR />\r\n<BR />\r\n"));
    EXPECT_FALSE(log_.lines.isEmpty());
}

TEST_F(ExportTest, StopEndsTheFileAfterTheCurrentChapterAndStillOpensIt)
{
    annual::Workbench& wb = workbench();
    QSignalSpy ready(&wb, &annual::Workbench::reportReady);
    ui_.onEvents = [&] {
        if (ui_.lastProgress == 2) wb.requestStop();
    };
    const QString path = wb.exportAll();
    const QByteArray html = readFile(path);
    EXPECT_EQ(html.count("<TABLE "), 2);
    EXPECT_TRUE(html.contains(" Chapter2\r\n"));
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(ExportTest, DisplayFollowsScriptBoxAndTotalsUseTheGrid)
{
    annual::Workbench& wb = workbench();
    wb.display(1);
    EXPECT_EQ(wb.grid()->grid().rows, (QList<QStringList>{{"", "7", "2023"}}));
    wb.display(2); // no script: the grid keeps chapter 1
    EXPECT_EQ(wb.grid()->grid().columns.value(1), QStringLiteral("General"));
    wb.computeTotals();
    // Its third column (ReportingYear) is filled, so the row is not added.
    EXPECT_EQ(wb.totals()->grid().rows.value(0), (QStringList{"0", "0", "0"}));
    wb.display(3); // failing read: logged, nothing shown
    EXPECT_FALSE(log_.lines.isEmpty());
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ExportTest, UnwritableFolderIsShownPerChapterAndNothingIsOpened)
{
    annual::Workbench& wb = workbench();
    QSignalSpy ready(&wb, &annual::Workbench::reportReady);
    EXPECT_TRUE(wb.exportAll(site_.path() + QStringLiteral("/no/such/folder/x.html")).isEmpty());
    EXPECT_EQ(ui_.messages.size(), 22u);
    EXPECT_EQ(ready.count(), 0);
}

} // namespace
