// The chapter 5, 9 and 12 screens offscreen: Process fills the grids and the tables, Stop during
// a run leaves the year's rows as they were.
#include "chapters/DischargeGridModel.h"
#include "chapters/TextGridModel.h"
#include "common/RecordingUserInterface.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Quote.h"
#include "support/DemoFixture.h"
#include "ui/frmChapter12.h"
#include "ui/frmChapter5.h"
#include "ui/frmChapter9.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh demo copy, a configuration built from the default catalogue, and the last
// demo year as text.
class ChapterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testing_support::copyOfSmallDemo();
        connection = testing_support::openHospital(folder);
        for (const config::CatalogueRow& row : config::defaultCatalogue())
            cfg.set(row.section, QLatin1String(row.config), QLatin1String(row.data));
        year = QString::number(testing_support::demoLastYear());
    }

    qint64 number(const QString& sql)
    {
        auto rs = connection->query(sql);
        // -1 for no row keeps a missing result apart from a count of 0.
        return rs.eof() ? -1 : rs.value(0).toLongLong();
    }

    template <typename Window> void click(Window& window, const char* name)
    {
        // The template keyword is needed because Window is a dependent type.
        auto* button = window.template findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Presses the window's Stop button as soon as the run lets events through.
    template <typename Window> void stopWhenEventsRun(Window& window)
    {
        // A zero-delay timer fires only when the event loop runs, that is, once the processing
        // started by the click lets events through. Because the timer is tied to the window, it
        // does not fire after the window is gone.
        QTimer::singleShot(0, &window, [&window] {
            window.template findChild<QPushButton*>(QStringLiteral("cmdStop"))->click();
        });
    }

    QString folder;
    std::unique_ptr<db::Connection> connection;
    config::HospitalConfig cfg;
    common::RecordingUserInterface messages;
    common::MemoryLog log;
    QString year;
    std::function<QString()> pedia = [] { return QStringLiteral("14"); };
};

} // namespace

TEST_F(ChapterWindowTest, Chapter5ProcessFillsTheGridsAndTables)
{
    ui::frmChapter5 window(*connection, cfg, pedia, messages, log);
    EXPECT_EQ(window.windowTitle(), QLatin1String("Chapter 5 , 6, &  8"));
    ASSERT_NE(window.findChild<QCheckBox*>(QStringLiteral("chkCheckMotherID")), nullptr);
    for (const char* name : {"txtTableName5", "txtTableName6", "txtTableName8", "txtPatientCount"})
        ASSERT_NE(window.findChild<QLineEdit*>(QLatin1String(name)), nullptr) << name;
    // Here the year is typed into the field; the other tests use setYear.
    window.findChild<QLineEdit*>(QStringLiteral("txtYear"))->setText(year);
    window.show();
    click(window, "cmdProcess1");

    const QString count = window.findChild<QLineEdit*>(QStringLiteral("txtPatientCount"))->text();
    // The demo year must have more than 200 discharged patients, and Grid1 shows one row per
    // patient.
    EXPECT_GT(count.toInt(), 200);
    auto* grid1 = window.findChild<QTableView*>(QStringLiteral("Grid1"));
    ASSERT_NE(grid1, nullptr);
    // Grid1 must be backed by DischargeGridModel itself.
    EXPECT_NE(qobject_cast<chapters::DischargeGridModel*>(grid1->model()), nullptr) << "a model, not items";
    EXPECT_EQ(grid1->model()->rowCount(), count.toInt());
    EXPECT_EQ(grid1->model()->columnCount(), 35);
    EXPECT_EQ(window.findChild<QTableView*>(QStringLiteral("Grid2"))->model()->rowCount(), 8);
    EXPECT_EQ(window.findChild<QTableView*>(QStringLiteral("Grid8"))->model()->rowCount(), 1);
    // The specialty rows' NoPatients must add up to the patient count, so each patient is counted
    // exactly once.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(NoPatients) FROM Reports..tbDohDischargesSpecialty WHERE "
                                    "ReportingYear = ") +
                     db::quoted(year)),
              count.toInt());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ChapterWindowTest, Chapter5StopDuringTheRunWritesNothing)
{
    ui::frmChapter5 window(*connection, cfg, pedia, messages, log);
    window.setYear(year);
    stopWhenEventsRun(window);
    click(window, "cmdProcess1");
    // After Stop, Grid1 holds 200 rows, fewer than a full run gives, while the table gets no rows
    // for the year.
    EXPECT_EQ(window.findChild<QTableView*>(QStringLiteral("Grid1"))->model()->rowCount(), 200);
    EXPECT_EQ(number(QStringLiteral(
                         "SELECT COUNT(*) FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = ") +
                     db::quoted(year)),
              0);
    // The processor must have finished by the time the click returns.
    EXPECT_FALSE(window.processor().isRunning());
}

TEST_F(ChapterWindowTest, Chapter9ProcessAndStop)
{
    ui::frmChapter9 window(*connection, cfg, pedia, messages, log);
    EXPECT_EQ(window.windowTitle(), QLatin1String("Chapter 9 and 10"));
    window.setYear(year);
    window.show();
    auto* stop = window.findChild<QPushButton*>(QStringLiteral("cmdStop"));
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(bar, nullptr);
    // Stop is hidden while no run is in progress.
    EXPECT_FALSE(stop->isVisible());

    bool shownDuringRun = false;
    // The timer checks, during the run, that Stop and the progress bar are visible, then presses
    // Stop.
    QTimer::singleShot(0, &window, [&] {
        shownDuringRun = stop->isVisible() && bar->isVisible();
        stop->click();
    });
    click(window, "cmdProcess1");
    EXPECT_TRUE(shownDuringRun);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_FALSE(bar->isVisible());
    const QString rows =
        QStringLiteral("SELECT COUNT(*) FROM Reports..tbDohDischargesOPV WHERE ReportingYear = ") +
        db::quoted(year);
    // The stopped run wrote nothing for the year.
    EXPECT_EQ(number(rows), 0);

    // The second run has no timer, so it completes and stores a single row for the year.
    click(window, "cmdProcess1");
    EXPECT_EQ(number(rows), 1);
    EXPECT_GT(window.findChild<QTableView*>(QStringLiteral("Grid2"))->model()->rowCount(), 3);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ChapterWindowTest, Chapter12ProcessAndStop)
{
    ui::frmChapter12 window(*connection, cfg, pedia, messages, log);
    EXPECT_EQ(window.windowTitle(), QLatin1String("Chapter 12"));
    // The default target table is shown before any run.
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("txtTableName"))->text(),
              QLatin1String("tbDohDischargesTesting"));
    window.setYear(year);
    const QString rows =
        QStringLiteral("SELECT COUNT(*) FROM Reports..tbDohDischargesTesting WHERE ReportingYear = ") +
        db::quoted(year);
    stopWhenEventsRun(window);
    click(window, "cmdProcess1");
    // The stopped run leaves the table without rows for the year.
    EXPECT_EQ(number(rows), 0);

    click(window, "cmdProcess1");
    EXPECT_EQ(number(rows), 18);
    // A complete run stores 18 rows, and Grid1 shows the same 18.
    EXPECT_EQ(window.findChild<QTableView*>(QStringLiteral("Grid1"))->model()->rowCount(), 18);
    EXPECT_TRUE(messages.messages.empty());
}
