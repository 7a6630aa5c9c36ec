#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "his/CodeSearch.h"
#include "profile/DohSetup.h"
#include "support/DemoFixture.h"
#include "ui/frmDOHSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using common::Answer;

qint64 setupRowCount(db::Connection& connection)
{
    return connection.query(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMedNewDOHReportSetup"))
        .value(0)
        .toLongLong();
}

class DohSetupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
        connection->execute(QStringLiteral("DELETE FROM Patient_Data..tbMedNewDOHReportSetup"));
        connection->execute(QStringLiteral(
            "UPDATE Patient_Data..tbhospitalinfo SET PediaAgeLimit = NULL, NewbornServiceID = NULL"));
        codeSearch.setSearchMode(true);
        codeSearch.setConnection(connection.get());
        window = std::make_unique<ui::frmDOHSetup>(setup, codeSearch, recording);
        window->initializeForm(connection.get());
        window->loadForm();
    }

    template <typename T> T* child(const char* name) const
    {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<db::Connection> connection;
    profile::DohSetup setup;
    his::CodeSearch codeSearch;
    common::RecordingUserInterface recording;
    std::unique_ptr<ui::frmDOHSetup> window;
};

TEST_F(DohSetupWindowTest, FirstTimeLoadShowsTheDefaultsAndTheCaption)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DOH Setup (First-Time Load)"));
    EXPECT_EQ(child<QLineEdit>("txtPediaAge")->text(), QStringLiteral("14"));
    EXPECT_EQ(child<QLineEdit>("txtNewBornCode")->text(), QStringLiteral("13"));
    EXPECT_EQ(child<QLineEdit>("txtSurgeryCode")->text(), QStringLiteral("23"));
    EXPECT_EQ(child<QLineEdit>("txtNewbornDesc")->text(), QStringLiteral("NEWBORN"));
    EXPECT_EQ(child<QLineEdit>("txtSurgeryDesc")->text(), QStringLiteral("SURGERY"));
    EXPECT_EQ(child<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_EQ(child<QPushButton>("cmdCancel")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(child<QLabel>("lblHospitalInfo")->text(), QStringLiteral("Hosptial Info"));
    EXPECT_EQ(child<QLabel>("lblPediaAge")->text(), QStringLiteral("Pedia Age <="));
    EXPECT_EQ(child<QLabel>("lblYrsOld")->text(), QStringLiteral("yrs. old"));
}

TEST_F(DohSetupWindowTest, NoToTheFirstTimeWarningClosesWithoutWriting)
{
    recording.answers = {Answer::No, Answer::No};
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(recording.questions.size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(setupRowCount(*connection), 0);
    // The values the computations read stay those of the load.
    EXPECT_EQ(setup.pediaAge(), QStringLiteral("14"));
}

TEST_F(DohSetupWindowTest, CancelAnsweredCancelStaysOnTheScreen)
{
    recording.answers = {Answer::Cancel};
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(recording.questions.size(), 1u);
}

TEST_F(DohSetupWindowTest, TypedValuesAreSavedThroughCancelYes)
{
    QLineEdit* age = child<QLineEdit>("txtPediaAge");
    age->selectAll();
    QTest::keyClicks(age, QStringLiteral("17"));
    recording.answers = {Answer::Yes};
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(setupRowCount(*connection), 1);
    EXPECT_EQ(setup.pediaAge(), QStringLiteral("17"));
    ASSERT_EQ(recording.messages.size(), 1u);
    EXPECT_EQ(recording.messages[0].text, QStringLiteral("Setting was updated."));
}

TEST_F(DohSetupWindowTest, TheValidationBoxListsEveryProblemAndKeepsTheEntries)
{
    QLineEdit* age = child<QLineEdit>("txtPediaAge");
    age->selectAll();
    QTest::keyClicks(age, QStringLiteral("ten"));
    QLineEdit* newborn = child<QLineEdit>("txtNewBornCode");
    newborn->selectAll();
    QTest::keyClick(newborn, Qt::Key_Backspace);
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);

    ASSERT_EQ(recording.messages.size(), 1u);
    EXPECT_EQ(recording.messages[0].text,
              QStringLiteral("Pedia Age should be numeric.\r\nNewborn code is required."));
    EXPECT_EQ(recording.messages[0].title, QStringLiteral("Notification"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(age->text(), QStringLiteral("ten"));
    EXPECT_EQ(setupRowCount(*connection), 0);
}

class PickSurgeryService : public his::CodePicker
{
public:
    std::optional<his::CodeEntry> pick(his::CodeListModel& list) override
    {
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.entry(row).code == QLatin1String("31")) return list.entry(row);
        return std::nullopt;
    }
};

TEST_F(DohSetupWindowTest, TheSearchButtonFillsCodeAndNameAndLeavingABoxLooksItUp)
{
    PickSurgeryService picker;
    codeSearch.setPicker(&picker);
    QTest::mouseClick(child<QPushButton>("cmdSurgeryCode"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("txtSurgeryCode")->text(), QStringLiteral("31"));
    EXPECT_EQ(child<QLineEdit>("txtSurgeryDesc")->text(), QStringLiteral("ORTHOPEDICS"));
    EXPECT_EQ(setup.surgeryCode(), QStringLiteral("31"));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* newborn = child<QLineEdit>("txtNewBornCode");
    newborn->setFocus();
    newborn->selectAll();
    QTest::keyClicks(newborn, QStringLiteral("99"));
    child<QLineEdit>("txtSurgeryCode")->setFocus();
    EXPECT_EQ(child<QLineEdit>("txtNewbornDesc")->text(), QStringLiteral("<undefined>"));
}

} // namespace
