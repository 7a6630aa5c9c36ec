/*
 * Drives the hospital configuration browse window offscreen through its named buttons and line
 * edits, and checks what reaches Reports..tbHospitalConfig. The fixture writes the default
 * configuration into a demo copy, then captures the BrowseProperties that browseHospitalConfig
 * hands to newbrowse. It opens a BrowseWindow on those properties itself. RecordingUserInterface
 * supplies queued answers to confirmations and collects shown messages. Further tests check that
 * BrowseOpener creates a window under a parent, opens none for an unreadable table, and that the
 * window hides the buttons for operations it is not given.
 */
#include "common/RecordingUserInterface.h"
#include "config/BrowseHospitalConfig.h"
#include "config/ConfigStore.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"
#include "ui/BrowseOpener.h"
#include "ui/BrowseWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using common::Answer;

QString dataOf(db::Connection& connection, const QString& section)
{
    db::Recordset r =
        connection.query(QStringLiteral("SELECT Data FROM Reports..tbHospitalConfig WHERE Section = '") +
                         section + QLatin1Char('\''));
    return r.eof() ? QStringLiteral("<none>") : r.text(0);
}

class BrowseWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests add, edit and delete rows, so each one gets its own copy.
        connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
        common::RecordingUserInterface setupUi;
        // The default configuration must exist before the window opens. The grid's 92 rows come
        // from it.
        ASSERT_TRUE(config::writeDefaultConfig(*connection, setupUi));
        // The override records the properties instead of opening anything, so the fixture can
        // build the window itself.
        struct Classes : his::KorvalClasses
        {
            void newbrowse(const his::BrowseProperties& p) override { properties = p; }
            his::BrowseProperties properties;
        } classes;
        config::browseHospitalConfig(classes, nullptr);
        window = std::make_unique<ui::BrowseWindow>(*connection, recording, classes.properties);
        ASSERT_TRUE(window->open());
        window->show();
    }

    // EXPECT_NE is used because ASSERT_* cannot appear in a function that returns a value. A
    // missing widget records a failure and yields null.
    template <typename T> T* child(const QString& name) const
    {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The row is found by the text in column 0. FAIL() ends only this helper, so the test
    // continues after a missing section.
    void selectSection(const QString& section)
    {
        QTableView* grid = window->grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == section) {
                grid->selectRow(row);
                return;
            }
        }
        FAIL() << "no row " << section.toStdString();
    }

    void type(const QString& box, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(box);
        // Selecting everything first makes the typed text replace the field's contents rather than
        // append to them.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    void click(const QString& name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    std::unique_ptr<db::Connection> connection;
    common::RecordingUserInterface recording;
    std::unique_ptr<ui::BrowseWindow> window;
};

TEST_F(BrowseWindowTest, ShowsTheTitleColumnsAndWidths)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DOH Hospital Config"));
    QTableView* grid = window->grid();
    EXPECT_EQ(grid->model()->columnCount(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 92);
    const double dpi = window->logicalDpiX();
    // 5500 twips are converted at the window's own logical DPI, so the check holds on any screen.
    EXPECT_EQ(grid->columnWidth(2), his::twipsToPixels(5500, dpi));
}

TEST_F(BrowseWindowTest, AddsEditsAndDeletesThroughTheForm)
{
    click(QStringLiteral("cmdAdd"));
    type(QStringLiteral("txtSection"), QStringLiteral("22999"));
    type(QStringLiteral("txtConfig"), QStringLiteral("Added"));
    type(QStringLiteral("txtData"), QStringLiteral("IN ('X')"));
    click(QStringLiteral("cmdSaveRecord"));
    EXPECT_EQ(dataOf(*connection, QStringLiteral("22999")), QStringLiteral("IN ('X')"));
    // The grid refreshes after the save: 92 default rows plus the added one.
    EXPECT_EQ(window->grid()->model()->rowCount(), 93);

    selectSection(QStringLiteral("12012"));
    click(QStringLiteral("cmdEdit"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("XR"));
    type(QStringLiteral("txtData"), QStringLiteral("XRAY"));
    click(QStringLiteral("cmdSaveRecord"));
    EXPECT_EQ(dataOf(*connection, QStringLiteral("12012")), QStringLiteral("XRAY"));

    selectSection(QStringLiteral("22999"));
    // The queued No answers the delete confirmation, so the row must survive.
    recording.answers = {Answer::No};
    click(QStringLiteral("cmdDelete"));
    EXPECT_EQ(dataOf(*connection, QStringLiteral("22999")), QStringLiteral("IN ('X')"));
    recording.answers = {Answer::Yes};
    click(QStringLiteral("cmdDelete"));
    EXPECT_EQ(dataOf(*connection, QStringLiteral("22999")), QStringLiteral("<none>"));
    // After the confirmed delete the grid is back to the 92 default rows.
    EXPECT_EQ(window->grid()->model()->rowCount(), 92);
    // Nothing in the whole add, edit and delete sequence may show a message.
    EXPECT_TRUE(recording.messages.empty());
}

// Section 5001 already holds "|10|". Saving "|99|" under it is refused with one message, the form
// stays visible, and the stored value is unchanged.
TEST_F(BrowseWindowTest, ARefusedRecordKeepsTheFormOpenWithAMessage)
{
    click(QStringLiteral("cmdAdd"));
    type(QStringLiteral("txtSection"), QStringLiteral("5001"));
    type(QStringLiteral("txtData"), QStringLiteral("|99|"));
    click(QStringLiteral("cmdSaveRecord"));
    ASSERT_EQ(recording.messages.size(), 1u);
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("txtSection"))->isVisible());
    EXPECT_EQ(dataOf(*connection, QStringLiteral("5001")), QStringLiteral("|10|"));
    // Cancel leaves the form and shows the grid again.
    click(QStringLiteral("cmdCancelRecord"));
    EXPECT_TRUE(window->grid()->isVisible());
}

TEST_F(BrowseWindowTest, FindNarrowsTheList)
{
    type(QStringLiteral("txtFind"), QStringLiteral("1201"));
    click(QStringLiteral("cmdFind"));
    EXPECT_EQ(window->grid()->model()->rowCount(), 3);
}

TEST(BrowseOpener, OpensAWindowOverTheParent)
{
    auto connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
    common::RecordingUserInterface recording;
    QWidget parent;
    ui::BrowseOpener opener(*connection, recording);
    // The opener's newbrowse creates the window as a child of the parent, which is why findChild
    // finds it there.
    config::browseHospitalConfig(opener, &parent);
    auto* window = parent.findChild<ui::BrowseWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DOH Hospital Config"));
}

} // namespace

namespace {

TEST(BrowseOpener, ATableThatCannotBeReadOpensNoWindow)
{
    // Nothing is written here, so the shared demo folder is enough.
    auto connection = testing_support::openHospital(testing_support::smallDemoFolder());
    common::RecordingUserInterface recording;
    QWidget parent;
    ui::BrowseOpener opener(*connection, recording);
    // The test starts from the opener's defaults and points them at a table that does not exist.
    his::BrowseProperties properties = opener.initBrowse();
    properties.table = QStringLiteral("tbMissing");
    properties.databaseName = QStringLiteral("Reports");
    properties.parentWindow = &parent;
    opener.newbrowse(properties);
    EXPECT_EQ(parent.findChild<ui::BrowseWindow*>(), nullptr);
    EXPECT_EQ(recording.messages.size(), 1u);
}

TEST(BrowseWindow, OffersOnlyTheOperationsItIsGiven)
{
    auto connection = testing_support::openHospital(testing_support::smallDemoFolder());
    common::RecordingUserInterface recording;
    his::BrowseProperties properties;
    properties.table = QStringLiteral("tbDOH_HospitalInfo");
    properties.databaseName = QStringLiteral("PATIENT_DATA");
    // All staff permissions are granted, yet with operation "E" only Edit is shown: the operation
    // limits the buttons on its own.
    properties.operation = QStringLiteral("E");
    properties.staffAllowAdd = properties.staffAllowEdit = properties.staffAllowDelete = true;
    ui::BrowseWindow window(*connection, recording, properties);
    ASSERT_TRUE(window.open());
    window.show();
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->isVisible());
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("cmdEdit"))->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->isVisible());
}

} // namespace
