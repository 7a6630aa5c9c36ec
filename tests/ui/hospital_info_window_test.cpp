#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "his/KorvalClasses.h"
#include "support/DemoFixture.h"
#include "ui/frmHospitalInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using common::Answer;

class RecordingBrowse : public his::KorvalClasses
{
public:
    void newbrowse(const his::BrowseProperties& properties) override { opened.push_back(properties); }
    std::vector<his::BrowseProperties> opened;
};

const QColor grey(0xE0, 0xE0, 0xE0), green(0xC0, 0xFF, 0xC0), pink(0xFF, 0xC0, 0xC0);

// The profile screen over a copy of the demo hospital, every box answered by a recorder.
class HospitalInfoWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
        ASSERT_TRUE(config::writeDefaultConfig(*connection, ui));
        ASSERT_TRUE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
        window = std::make_unique<ui::frmHospitalInfo>(
            ui::frmHospitalInfo::Services{ui, log, hospitalConfig, hospitalCode, &browse, true,
                                          [this] { ++dohSetupOpened; }, [this] { ++tableNamesReset; },
                                          [this] {
                                              ++scriptsRegenerated;
                                              return QStringLiteral("SELECT 1");
                                          },
                                          [this](const QString& code) { savedCodes << code; }});
        window->initializeForm(connection.get());
        window->loadForm();
        ui.messages.clear();
    }

    template <typename T> T* child(const char* name) const
    {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* list(const char* name) const { return child<QComboBox>(name); }
    QString itemId(int n) const
    {
        return window->findChild<QLineEdit*>(QStringLiteral("txtDOHItemID%1").arg(n))->text();
    }
    // Picks a position with the keyboard, as a person would, then moves the focus away.
    void choose(const char* name, int position)
    {
        QComboBox* box = list(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    QString value(const QString& sql) { return connection->query(sql).text(0); }
    QColor back(QWidget* w) const { return w->palette().color(QPalette::Button); }

    std::unique_ptr<db::Connection> connection;
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    config::HospitalConfig hospitalConfig;
    QString hospitalCode;
    RecordingBrowse browse;
    int dohSetupOpened = 0;
    int tableNamesReset = 0;
    int scriptsRegenerated = 0;
    QStringList savedCodes;
    std::unique_ptr<ui::frmHospitalInfo> window;
};

TEST_F(HospitalInfoWindowTest, LoadShowsTheTabsListsAndTheDemoProfile)
{
    QTabWidget* tabs = child<QTabWidget>("SSTab1");
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Hospital Information"));
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("Mapping Configuration"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hospital Information"));
    EXPECT_EQ(hospitalCode, QStringLiteral("DOH000000000004521"));
    EXPECT_EQ(child<QLineEdit>("txtDOHhfhudcode")->text(), hospitalCode);

    QComboBox* capability = list("cmbDOHServiceCapability");
    ASSERT_EQ(capability->count(), 4);
    EXPECT_EQ(capability->itemText(0), QStringLiteral("Please select an item"));
    EXPECT_EQ(capability->currentText(), QStringLiteral("General"));
    EXPECT_EQ(list("cmbDOHGeneral")->currentText(), QStringLiteral("Level 2 Hospital"));
    EXPECT_EQ(list("cmbDOHPrivate")->currentText(), QStringLiteral("Corporation"));
    EXPECT_EQ(itemId(8), QStringLiteral("3"));
    // General capability and private ownership disable the lists that do not apply, in grey.
    EXPECT_FALSE(list("cmbDOHSpecialty")->isEnabled());
    EXPECT_EQ(back(list("cmbDOHSpecialty")), grey);
    EXPECT_FALSE(list("cmbDOHGovernment")->isEnabled());
    EXPECT_TRUE(list("cmbDOHPrivate")->isEnabled());

    EXPECT_EQ(child<QLineEdit>("dtpValidityFrom")->displayText(), QStringLiteral("03/15/2021"));
    EXPECT_EQ(child<QLineEdit>("dtpValidityFromINTL")->displayText(), QStringLiteral("  /  /    "));
    EXPECT_EQ(child<QLineEdit>("dtpValidityToPHIC")->displayText(), QStringLiteral("12/31/2026"));
    EXPECT_TRUE(child<QCheckBox>("chkQMISO")->isChecked());
    EXPECT_TRUE(child<QLineEdit>("dtpValidityFrom")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("dtpValidityFromPCAHO")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtBCAuthorizedBeds")->text(), QStringLiteral("150"));

    // The v1 part is loaded but hidden until "Show V1".
    EXPECT_EQ(child<QLineEdit>("txtFacilityName")->text(),
              QStringLiteral("MABINI DEMO MEDICAL CENTER, INC."));
    EXPECT_FALSE(child<QLineEdit>("txtFacilityName")->isVisibleTo(window.get()));
    EXPECT_TRUE(child<QPushButton>("cmdSaveV1")->isHidden());
    child<QCheckBox>("chkShowV1")->click();
    EXPECT_TRUE(child<QLineEdit>("txtFacilityName")->isVisibleTo(window.get()));
    EXPECT_FALSE(child<QPushButton>("cmdVerifyV1")->isHidden());
    EXPECT_EQ(child<QComboBox>("cmbLocal")->currentText(), QStringLiteral("City"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HospitalInfoWindowTest, DependentListsFollowTheChoices)
{
    choose("cmbDOHGeneral", 2);
    EXPECT_EQ(itemId(1), QStringLiteral("2"));
    choose("cmbDOHServiceCapability", 2); // specialty
    EXPECT_EQ(list("cmbDOHGeneral")->currentIndex(), -1);
    EXPECT_FALSE(list("cmbDOHGeneral")->isEnabled());
    EXPECT_EQ(itemId(1), QStringLiteral("0"));
    EXPECT_TRUE(list("cmbDOHSpecialty")->isEnabled());
    EXPECT_EQ(back(list("cmbDOHSpecialty")), pink);

    QLineEdit* specify = child<QLineEdit>("txtDOHSpecialtySpecify");
    choose("cmbDOHSpecialty", 4);
    EXPECT_TRUE(specify->isEnabled());
    EXPECT_EQ(specify->palette().color(QPalette::Base), pink);
    specify->setText(QStringLiteral("Eye"));
    choose("cmbDOHSpecialty", 3);
    EXPECT_FALSE(specify->isEnabled());
    EXPECT_TRUE(specify->text().isEmpty());

    // Government after private: the private list is cleared and grey but keeps its code.
    choose("cmbDOHNatureOfOwnership", 1);
    EXPECT_TRUE(list("cmbDOHGovernment")->isEnabled());
    EXPECT_EQ(back(list("cmbDOHGovernment")), green);
    EXPECT_EQ(list("cmbDOHPrivate")->currentIndex(), -1);
    EXPECT_EQ(back(list("cmbDOHPrivate")), grey);
    EXPECT_EQ(itemId(8), QStringLiteral("3"));
    choose("cmbDOHGovernment", 2); // local
    EXPECT_TRUE(list("cmbDOHLocal")->isEnabled());
    EXPECT_FALSE(list("cmbDOHNational")->isEnabled());

    // "Please select an item" as ownership disables and clears all four and stores 0.
    choose("cmbDOHNatureOfOwnership", 0);
    for (const char* name : {"cmbDOHGovernment", "cmbDOHNational", "cmbDOHLocal", "cmbDOHPrivate"}) {
        EXPECT_FALSE(list(name)->isEnabled()) << name;
        EXPECT_EQ(list(name)->currentIndex(), -1) << name;
    }
    EXPECT_EQ(itemId(4), QStringLiteral("0"));
}

TEST_F(HospitalInfoWindowTest, VerifyListsTheProblemsAndSaveGoesOnWhateverTheyAre)
{
    child<QPushButton>("cmdVerifyV2")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("All information are successfully validated,proceed to saving."));

    ui.messages.clear();
    choose("cmbDOHTraumaCapability", 0);
    child<QLineEdit>("txtQMDescription")->clear();
    child<QLineEdit>("txtDOHhfhudcode")->setText(QStringLiteral("DOH'NEW"));
    child<QPushButton>("cmdVerifyV2")->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(child<QPlainTextEdit>("txtVerify")->toPlainText(),
              QStringLiteral("No Trauma capability .\nNo Quality management - Description .\n"));

    window->tabs()->setCurrentIndex(2);
    child<QPushButton>("cmdSave")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Hospital Information was saved."));
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT DOHTraumaCapability FROM Patient_Data..tbDOH_HospitalInfo")),
              QStringLiteral("0"));
    EXPECT_EQ(hospitalCode, QStringLiteral("DOH'NEW"));
    EXPECT_EQ(savedCodes, QStringList{QStringLiteral("DOH'NEW")});
    EXPECT_EQ(value(QStringLiteral("SELECT DOHhfhudcode FROM Patient_Data..tbDOH_HospitalInfo")),
              QStringLiteral("DOH'NEW"));
}

TEST_F(HospitalInfoWindowTest, LettersInAV1BedStopTheSaveWithTheFocusThere)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    child<QCheckBox>("chkShowV1")->click();
    QLineEdit* actual = child<QLineEdit>("txtActualBed");
    actual->setText(QStringLiteral("12a"));
    child<QLineEdit>("txtFacilityName")->setText(QStringLiteral("Changed"));
    child<QPushButton>("cmdSaveV1")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Actual bed should be numeric."));
    EXPECT_EQ(ui.messages[0].icon, common::Icon::Exclamation);
    EXPECT_EQ(QApplication::focusWidget(), actual);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT HealthFacilityName FROM Patient_Data..tbDOH_SectionI")),
              QStringLiteral("MABINI DEMO MEDICAL CENTER, INC."));

    actual->setText(QStringLiteral("121"));
    child<QPushButton>("cmdSaveV1")->click();
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Hospital Information was saved."));
    EXPECT_EQ(value(QStringLiteral("SELECT HealthFacilityName FROM Patient_Data..tbDOH_SectionI")),
              QStringLiteral("Changed"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HospitalInfoWindowTest, MaintenanceButtonsChangeAndReloadTheConfiguration)
{
    const QString rowCount = QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig");
    connection->execute(
        QStringLiteral("UPDATE Reports..tbHospitalConfig SET Data = 'site' WHERE Section = '12011'"));
    child<QPushButton>("cmdReloadConfig")->click();
    EXPECT_EQ(hospitalConfig.data(12011), QStringLiteral("site"));

    ui.answers = {Answer::No};
    child<QPushButton>("cmdResetDB")->click();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, QStringLiteral("All settings with be reset. Continue?"));
    EXPECT_EQ(hospitalConfig.data(12011), QStringLiteral("site"));
    EXPECT_EQ(value(QStringLiteral("SELECT Data FROM Reports..tbHospitalConfig WHERE Section = '12011'")),
              QStringLiteral("site"));

    child<QPushButton>("cmdDefaultConfig")->click();
    EXPECT_EQ(hospitalConfig.data(12011), QStringLiteral("Radiology..tbXRRequest"));

    connection->execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig WHERE Section = '5001'"));
    ui.answers = {Answer::Yes};
    child<QPushButton>("cmdResetDB")->click();
    EXPECT_EQ(value(rowCount), QStringLiteral("92"));
    EXPECT_FALSE(hospitalConfig.data(5001).isEmpty());

    // The configuration browse: its ID column is never written and closing it reloads the store.
    child<QPushButton>("cmdConfig")->click();
    ASSERT_EQ(browse.opened.size(), 1u);
    EXPECT_EQ(browse.opened[0].windowTitle, QStringLiteral("DOH Hospital Config"));
    EXPECT_TRUE(browse.opened[0].isReadOnly(QStringLiteral("ID")));
    connection->execute(
        QStringLiteral("UPDATE Reports..tbHospitalConfig SET Data = 'edited' WHERE Section = '12011'"));
    ASSERT_TRUE(browse.opened[0].closed);
    browse.opened[0].closed();
    EXPECT_EQ(hospitalConfig.data(12011), QStringLiteral("edited"));

    child<QPushButton>("cmdDOHSetup")->click();
    child<QPushButton>("cmdResetTableName")->click();
    child<QPushButton>("cmdGenerateScripts")->click();
    EXPECT_EQ(dohSetupOpened, 1);
    EXPECT_EQ(tableNamesReset, 1);
    EXPECT_EQ(scriptsRegenerated, 1);
    EXPECT_EQ(child<QPlainTextEdit>("txtSQL")->toPlainText(), QStringLiteral("SELECT 1"));

    child<QPushButton>("cmdCancel")->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HospitalInfoWindowTest, ATabPastTheLastOpensTheConfigurationTab)
{
    window->showTab(6);
    EXPECT_EQ(window->tabs()->currentIndex(), ui::frmHospitalInfo::ConfigurationTab);
}

} // namespace
