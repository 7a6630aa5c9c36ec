#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "printing/ReportEngine.h"
#include "support/DemoFixture.h"
#include "ui/frmReportViewerShared.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The viewer over the general information layout of the small demo hospital, printing to PDF
// files instead of a printer and answering the file dialog from the test.
class ReportViewerTest : public ::testing::Test
{
protected:
    ReportViewerTest() : data_(testing_support::copyOfSmallDemo())
    {
        connection_ = testing_support::openHospital(data_);
        engine_ = std::make_unique<printing::ReportEngine>(printing::ReportEngine::Services{
            [this]() -> db::Connection& { return *connection_; }, [] { return printing::LogonValues{}; },
            [] { return QStringLiteral("MABINI DEMO MEDICAL CENTER, INC."); }});
        engine_->openReport(QString::fromLocal8Bit(qgetenv("VELMAR_SOURCE_DIR")) +
                                QStringLiteral("/resources/reports/rptNewDOHHospitalGeneralInformation.rpt"),
                            {QStringLiteral("2024")});
    }

    // ShowReport without the modal loop, so that the test can press the buttons.
    ui::frmReportViewerShared* show()
    {
        ui::showReport(*engine_, ui_, false, QStringLiteral("I. Hospital General Information"), false, false);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<ui::frmReportViewerShared*>(w); viewer && viewer->isVisible()) {
                viewer->setPrinterSetup([this](QPrinter& printer) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(dir_.filePath(QStringLiteral("print%1.pdf").arg(++prints_)));
                    return true;
                });
                viewer->setFileNameAsker([this](const QString& caption, const QString& filter) {
                    asked_ << caption << filter;
                    return answer_;
                });
                return viewer;
            }
        return nullptr;
    }

    template <class T> static T* child(QWidget* parent, const char* name)
    {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }

    QString data_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<printing::ReportEngine> engine_;
    common::RecordingUserInterface ui_;
    QTemporaryDir dir_;
    int prints_ = 0;
    QStringList asked_;
    QString answer_;
};

TEST_F(ReportViewerTest, CaptionsAndTheMorePanel)
{
    ui::frmReportViewerShared* viewer = show();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("I. Hospital General Information"));
    EXPECT_EQ(viewer->FileCaption, viewer->windowTitle());
    EXPECT_EQ(child<QPushButton>(viewer, "cmdPrint")->text(), QStringLiteral("&Print"));
    EXPECT_EQ(child<QPushButton>(viewer, "cmdMore")->text(), QStringLiteral("&More"));
    EXPECT_EQ(child<QLabel>(viewer, "Label1")->text(),
              QStringLiteral("Print report without closing the report window"));
    EXPECT_EQ(child<QLabel>(viewer, "Label2")->text(),
              QStringLiteral("Export Report to Microsoft Excel Document"));
    EXPECT_EQ(child<QLabel>(viewer, "Label3")->text(), QStringLiteral("Export Report to Rich Text Format"));
    EXPECT_EQ(child<QPrintPreviewWidget>(viewer, "CRViewer1")->pageCount(), 1);
    EXPECT_EQ(viewer->pages().pages.size(), 1);

    QFrame* more = child<QFrame>(viewer, "pctMore");
    EXPECT_FALSE(more->isVisible());
    QTest::mouseClick(child<QPushButton>(viewer, "cmdMore"), Qt::LeftButton);
    EXPECT_TRUE(more->isVisible());
    if (qEnvironmentVariableIsSet("VELMAR_KEEP_PAGES"))
        viewer->grab().save(qEnvironmentVariable("VELMAR_KEEP_PAGES") + QStringLiteral("/viewer.png"));
    QTest::mouseClick(child<QPushButton>(viewer, "cmdMore"), Qt::LeftButton);
    EXPECT_FALSE(more->isVisible());
    viewer->close();
}

TEST_F(ReportViewerTest, MorePrintKeepsTheWindowPrintClosesItAndReleasesTheReport)
{
    ui::frmReportViewerShared* viewer = show();
    ASSERT_NE(viewer, nullptr);
    QTest::mouseClick(child<QPushButton>(viewer, "cmdMore"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(viewer, "imgPrint"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(viewer, "imgPrint"), Qt::LeftButton);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_NE(engine_->currentReport(), nullptr);
    QTest::mouseClick(child<QPushButton>(viewer, "cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(prints_, 3);
    for (int i = 1; i <= 3; ++i) {
        QFile pdf(dir_.filePath(QStringLiteral("print%1.pdf").arg(i)));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << i;
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << i;
    }
    EXPECT_EQ(engine_->currentReport(), nullptr); // released when the viewer closed
}

TEST_F(ReportViewerTest, ExportsSayExportSuccessfulAndAnErrorKeepsTheWindowOpen)
{
    ui::frmReportViewerShared* viewer = show();
    ASSERT_NE(viewer, nullptr);
    QTest::mouseClick(child<QPushButton>(viewer, "cmdMore"), Qt::LeftButton);

    answer_ = dir_.filePath(QStringLiteral("general.xlsx"));
    QTest::mouseClick(child<QToolButton>(viewer, "imgExcel"), Qt::LeftButton);
    ASSERT_EQ(asked_.size(), 2);
    EXPECT_TRUE(asked_[1].startsWith(QStringLiteral("Microsof Excel (*.xls)")));
    EXPECT_TRUE(asked_[1].contains(QStringLiteral("(*.xlsx)")));
    EXPECT_TRUE(asked_[1].contains(QStringLiteral("(*.pdf)")));
    EXPECT_TRUE(QFile::exists(answer_));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages.back().text, QStringLiteral("Export Successful"));
    EXPECT_EQ(ui_.messages.back().icon, common::Icon::Information);

    answer_ = dir_.filePath(QStringLiteral("general"));
    QTest::mouseClick(child<QToolButton>(viewer, "imgRTF"), Qt::LeftButton);
    EXPECT_TRUE(asked_[3].startsWith(QStringLiteral("Rich Text Format (*.rtf)")));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("general.rtf"))));

    answer_ = dir_.filePath(QStringLiteral("missing/folder/general.rtf"));
    QTest::mouseClick(child<QToolButton>(viewer, "imgRTF"), Qt::LeftButton);
    ASSERT_EQ(ui_.messages.size(), 3u);
    EXPECT_TRUE(ui_.messages.back().text.contains(answer_));
    EXPECT_EQ(ui_.messages.back().icon, common::Icon::None);
    EXPECT_TRUE(viewer->isVisible());

    answer_.clear(); // a cancelled dialog exports nothing
    QTest::mouseClick(child<QToolButton>(viewer, "imgExcel"), Qt::LeftButton);
    EXPECT_EQ(ui_.messages.size(), 3u);
    viewer->close();
}

} // namespace
