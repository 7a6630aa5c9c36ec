/*
 * Drives the check and submit windows with simulated clicks, against the demo data and, for
 * submission, a local test server. Each window's model is watched by a QAbstractItemModelTester in
 * fatal mode. The tests read outcomes through the table views and labels, found by object name. A
 * recording user interface supplies the queued answers to confirmations and keeps the questions
 * and messages for inspection.
 */
#include "FilingFixture.h"
#include "OhsrsTestServer.h"
#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "profile/HospitalProfileRecord.h"
#include "support/DemoFixture.h"
#include "ui/frmDOHCheck.h"
#include "ui/frmDOHSubmit.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace filing_testing;

namespace {

// With VELMAR_SCREENSHOTS set, the windows are saved there as PNG files to be looked at.
void screenshot(QWidget& window, const QString& name)
{
    // Without the variable this does nothing, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("VELMAR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QString cell(QTableView* view, int row, int column)
{
    // Reads the display text through the view's model, which is what a user sees.
    return view->model()->index(row, column).data().toString();
}

TEST(FilingWindows, CheckListsTheFindingsOfTheYear)
{
    auto connection = testing_support::openHospital(processedDemoFolder());
    common::RecordingUserInterface ui;
    ui::frmDOHCheck window(*connection, ui, demoYear());
    // The const_cast is needed because the window hands out its model as const. Fatal mode aborts
    // the test on any breach of the model contract while the check fills the model.
    QAbstractItemModelTester tester(const_cast<filing::FindingsModel*>(&window.findings()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdCheck")), Qt::LeftButton);

    auto* view = window.findChild<QTableView*>(QStringLiteral("lvwFindings"));
    ASSERT_GE(view->model()->rowCount(), 2);
    EXPECT_EQ(cell(view, 0, 0), QStringLiteral("error"));
    EXPECT_EQ(cell(view, 0, 1), QStringLiteral("5, 14"));
    EXPECT_EQ(cell(view, 0, 2), QStringLiteral("Deaths of chapter 5 equal those of chapter 14"));
    // The demo as shipped has two errors, and the first row is the chapter 5 against chapter 14
    // deaths disagreement.
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("lblSummary"))
                    ->text()
                    .contains(QStringLiteral("2 error(s)")));
    EXPECT_TRUE(ui.messages.empty());
    screenshot(window, QStringLiteral("frmDOHCheck"));
}

class SubmitWindowTest : public ::testing::Test
{
protected:
    // The window gets the hospital code from the demo's profile and an account pointing at this
    // fixture's server, with a 5 s timeout and no key or credentials. The server requires none by
    // default.
    SubmitWindowTest() : connection_(testing_support::openHospital(copyOfProcessedDemo()))
    {
        profile::HospitalInfoLoad profile;
        profile::loadDohHospitalInfo(*connection_, ui_, profile);
        filing::OhsrsAccount account;
        account.endpoint = server_.endpoint();
        account.timeoutSeconds = 5;
        window_ = std::make_unique<ui::frmDOHSubmit>(
            ui::frmDOHSubmit::Services{*connection_, ui_, log_, profile.hospitalCode, account, {}},
            demoYear());
        tester_ = std::make_unique<QAbstractItemModelTester>(
            const_cast<filing::SubmissionResultsModel*>(&window_->results()),
            QAbstractItemModelTester::FailureReportingMode::Fatal);
        window_->show();
    }
    QPushButton* button(const char* name)
    {
        return window_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QTableView* results() { return window_->findChild<QTableView*>(QStringLiteral("lvwResults")); }

    // Members are destroyed in reverse order, so the model tester goes before the window whose
    // model it watches.
    std::unique_ptr<db::Connection> connection_;
    common::RecordingUserInterface ui_;
    common::MemoryLog log_;
    OhsrsTestServer server_;
    std::unique_ptr<ui::frmDOHSubmit> window_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(SubmitWindowTest, SubmitListsEveryTableAfterConfirmation)
{
    // The Yes answers the confirmation that Submit asks for before sending anything.
    ui_.answers.push_back(common::Answer::Yes);
    server_.refuse.insert(QStringLiteral("hospOptDischargesEV"), QStringLiteral("107 Duplicate entry"));
    QTest::mouseClick(button("cmdSubmit"), Qt::LeftButton);

    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].text,
              QStringLiteral("Submit the tables of %1 to %2?").arg(demoYear(), server_.endpoint()));
    // Row 12 is chapter 13, the EV table the server refuses. That one refusal keeps the year from
    // being marked submitted and leaves Submit enabled afterwards.
    ASSERT_EQ(results()->model()->rowCount(), 21); // 20 tables, then submittedReports
    EXPECT_EQ(cell(results(), 12, 0), QStringLiteral("13"));
    EXPECT_EQ(cell(results(), 12, 3), QStringLiteral("Refused"));
    EXPECT_EQ(cell(results(), 12, 4), QStringLiteral("107 Duplicate entry (2026-01-15 10:00:00)"));
    EXPECT_EQ(cell(results(), 0, 3), QStringLiteral("Accepted"));
    EXPECT_EQ(cell(results(), 20, 1), QStringLiteral("submittedReports"));
    EXPECT_TRUE(server_.submittedYears.isEmpty());
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("lblSummary"))->text(),
              QStringLiteral("1 table(s) not accepted."));
    EXPECT_TRUE(button("cmdSubmit")->isEnabled());
    EXPECT_FALSE(button("cmdStop")->isEnabled());
    screenshot(*window_, QStringLiteral("frmDOHSubmit"));
}

TEST_F(SubmitWindowTest, StopDuringACallLeavesTheRestUnsentAndNothingMarked)
{
    ui_.answers.push_back(common::Answer::Yes);
    // The server never replies to chapter 3, so the window is still waiting when onCall runs on
    // that request's arrival and clicks Stop.
    server_.silent << QStringLiteral("genInfoBedCapacity");
    // Stop is pressed while the window waits for the reply to chapter 3.
    server_.onCall = [this](const QString& operation) {
        if (operation != QLatin1String("genInfoBedCapacity")) return;
        EXPECT_TRUE(window_->running());
        QTest::mouseClick(button("cmdStop"), Qt::LeftButton);
    };
    QTest::mouseClick(button("cmdSubmit"), Qt::LeftButton);

    const int rows = results()->model()->rowCount();
    // Row 2 is chapter 3, which failed while waiting. Rows 3 to 19 were never sent, and no
    // submittedReports row follows.
    ASSERT_EQ(rows, 20) << "no submittedReports after Stop";
    EXPECT_EQ(cell(results(), 1, 3), QStringLiteral("Accepted"));
    EXPECT_EQ(cell(results(), 2, 3), QStringLiteral("Failed"));
    EXPECT_EQ(cell(results(), 2, 4), QStringLiteral("Stopped before the service replied."));
    EXPECT_EQ(cell(results(), 3, 3), QStringLiteral("Stopped"));
    EXPECT_EQ(cell(results(), 19, 3), QStringLiteral("Stopped"));
    EXPECT_EQ(int(server_.calls.size()), 4); // chapter 1, chapter 2's two rows, chapter 3
}

} // namespace
