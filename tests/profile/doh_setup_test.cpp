/*
 * Tests the DOH report setup screen model against a fresh copy of the small demo hospital
 * database, covering how it loads, validates, saves and cancels three values: a pediatric age
 * limit, a newborn service code and a surgery service code. Each test binds the setup to its own
 * copy in SetUp, then a helper puts the setup table and the hospital master table into a
 * first-time or previously saved state before loadRecord runs. RecordingUserInterface keeps every
 * message and question shown and replays queued answers, so tests can check exact wording and
 * drive the Yes/No/Cancel paths. Direct SELECT helpers read both tables back to prove what was or
 * was not written.
 */
#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "his/CodeSearch.h"
#include "profile/DemoSettings.h"
#include "profile/DohSetup.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

using common::Answer;
using common::RecordingUserInterface;
using profile::DohSetup;

// One result row compared field by field; the defaulted operator== lets EXPECT_EQ compare whole
// vectors of rows, including their order and count.
struct Row
{
    QString first;
    QString second;
    QString third;
    bool operator==(const Row&) const = default;
};

// Reads up to three text columns from every row of sql. Columns past the recordset's field count
// become empty strings, so the two-column hospital query yields rows like {"15", "13", ""}.
std::vector<Row> rows(db::Connection& connection, const QString& sql)
{
    std::vector<Row> result;
    for (db::Recordset r = connection.query(sql); !r.eof(); r.moveNext())
        result.push_back({r.text(0), r.fieldCount() > 1 ? r.text(1) : QString(),
                          r.fieldCount() > 2 ? r.text(2) : QString()});
    return result;
}

// Every setup-table row in the order age, newborn, surgery; a duplicate row would show up as a
// longer vector and fail the single-row expectations.
std::vector<Row> setupRows(db::Connection& connection)
{
    return rows(connection,
                QStringLiteral(
                    "SELECT PediaAge, NewbornCode, SurgeryCode FROM Patient_Data..tbMedNewDOHReportSetup"));
}

// Only two columns are selected, so the third field of each row is always empty.
std::vector<Row> hospitalRows(db::Connection& connection)
{
    return rows(connection,
                QStringLiteral("SELECT PediaAgeLimit, NewbornServiceID FROM Patient_Data..tbhospitalinfo"));
}

class DohSetupTest : public ::testing::Test
{
protected:
    // A new copy per test keeps one test's writes from reaching the next. initializeForm runs
    // before any state helper, so the later loadRecord reads whatever the helper left in the
    // tables.
    void SetUp() override
    {
        connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
        setup.initializeForm(connection.get());
    }

    // Nothing saved yet: no setup row, no values in the hospital master table.
    void makeFirstTime()
    {
        // Both state helpers clear the setup table first, so at most one setup row exists
        // afterwards.
        connection->execute(QStringLiteral("DELETE FROM Patient_Data..tbMedNewDOHReportSetup"));
        connection->execute(QStringLiteral(
            "UPDATE Patient_Data..tbhospitalinfo SET PediaAgeLimit = NULL, NewbornServiceID = NULL"));
    }

    // A setting saved earlier: both tables hold 12 / 13 / 23.
    void makeSaved()
    {
        connection->execute(QStringLiteral("DELETE FROM Patient_Data..tbMedNewDOHReportSetup"));
        connection->execute(
            QStringLiteral("INSERT INTO Patient_Data..tbMedNewDOHReportSetup (PediaAge, NewbornCode, "
                           "SurgeryCode) VALUES ('12', '13', '23')"));
        connection->execute(QStringLiteral(
            "UPDATE Patient_Data..tbhospitalinfo SET PediaAgeLimit = '12', NewbornServiceID = '13'"));
    }

    // Members are destroyed in reverse order, so ui and setup go before the connection whose raw
    // pointer setup holds.
    std::unique_ptr<db::Connection> connection;
    DohSetup setup;
    RecordingUserInterface ui;
};

// With no setup row and NULL master columns, the load falls back to 14/13/23 and marks itself
// changed, so a later cancel will ask about saving; no message is shown for this case.
TEST_F(DohSetupTest, FirstTimeLoadFillsTheDefaultsAndSaysSoInTheCaption)
{
    makeFirstTime();
    ASSERT_TRUE(setup.loadRecord(ui));
    EXPECT_EQ(setup.caption(), QStringLiteral("DOH Setup (First-Time Load)"));
    EXPECT_EQ(setup.pediaAge(), QStringLiteral("14"));
    EXPECT_EQ(setup.newbornCode(), QStringLiteral("13"));
    EXPECT_EQ(setup.surgeryCode(), QStringLiteral("23"));
    EXPECT_EQ(setup.newbornDescription(), QStringLiteral("NEWBORN"));
    EXPECT_EQ(setup.surgeryDescription(), QStringLiteral("SURGERY"));
    EXPECT_TRUE(setup.isFirstTimeLoad());
    EXPECT_TRUE(setup.isChanged());
    EXPECT_TRUE(ui.messages.empty());
}

// The setup table says 12 but the master table says 18; the loaded age is 18, and a normal load is
// not flagged as changed.
TEST_F(DohSetupTest, HospitalMasterValuesWinOverTheSetupTable)
{
    makeSaved();
    connection->execute(QStringLiteral("UPDATE Patient_Data..tbhospitalinfo SET PediaAgeLimit = '18'"));
    ASSERT_TRUE(setup.loadRecord(ui));
    EXPECT_EQ(setup.pediaAge(), QStringLiteral("18"));
    EXPECT_EQ(setup.caption(), QStringLiteral("DOH Setup"));
    EXPECT_FALSE(setup.isFirstTimeLoad());
    EXPECT_FALSE(setup.isChanged());
}

// serviceName works after initializeForm alone, without loadRecord. An unknown code gives
// "<undefined>" with found false, while a blank code gives an empty name.
TEST_F(DohSetupTest, AnUnknownCodeIsUndefined)
{
    EXPECT_EQ(setup.serviceName(QStringLiteral("99")).name, QStringLiteral("<undefined>"));
    EXPECT_FALSE(setup.serviceName(QStringLiteral("99")).found);
    EXPECT_TRUE(setup.serviceName(QStringLiteral("14")).found);
    EXPECT_EQ(setup.serviceName(QStringLiteral("  ")).name, QString());
    // A quote in the code is a character of the code, not the end of the SQL text.
    EXPECT_FALSE(setup.serviceName(QStringLiteral("13' OR '1'='1")).found);
}

// Raw inputs for the three boxes and the exact notification text expected; an empty messages
// string means the input is valid.
struct ValidationCase
{
    const char* pediaAge;
    const char* newborn;
    const char* surgery;
    const char* messages;
};

class DohSetupValidation : public DohSetupTest, public ::testing::WithParamInterface<ValidationCase>
{
};

// validate returns true exactly when no text is expected. Otherwise every problem goes into one
// message joined by CRLF, in the order age, newborn, surgery.
TEST_P(DohSetupValidation, JoinsEveryProblemInOneNotification)
{
    const ValidationCase c = GetParam();
    makeSaved();
    setup.loadRecord(ui);
    setup.setPediaAge(QString::fromLatin1(c.pediaAge));
    setup.setNewbornCode(QString::fromLatin1(c.newborn));
    setup.setSurgeryCode(QString::fromLatin1(c.surgery));
    const QString expected = QString::fromLatin1(c.messages);

    EXPECT_EQ(setup.validate(ui), expected.isEmpty());
    if (expected.isEmpty()) {
        EXPECT_TRUE(ui.messages.empty());
    } else {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, expected);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Notification"));
    }
}

// " 15 " passes, so surrounding spaces are tolerated, while "-3" and "1.5" fail, so only
// non-negative whole numbers count. A blank code such as "  " is "required" and an unknown one
// such as "99" is "invalid".
INSTANTIATE_TEST_SUITE_P(
    Cases, DohSetupValidation,
    ::testing::Values(ValidationCase{"14", "13", "23", ""}, ValidationCase{" 15 ", "13", "23", ""},
                      ValidationCase{"abc", "", "23",
                                     "Pedia Age should be numeric.\r\nNewborn code is required."},
                      ValidationCase{"", "13", "23", "Pedia Age should be numeric."},
                      ValidationCase{"-3", "13", "23", "Pedia Age should be numeric."},
                      ValidationCase{"1.5", "13", "23", "Pedia Age should be numeric."},
                      ValidationCase{"14", "99", "23", "Newborn code is invalid."},
                      ValidationCase{"14", "13", "  ", "Surgery code is required."},
                      ValidationCase{"14", "13", "XX", "Surgery code is invalid."},
                      ValidationCase{"x", "99", "",
                                     "Pedia Age should be numeric.\r\nNewborn code is invalid.\r\nSurgery "
                                     "code is required."}));

// With both tables emptied, save inserts one row into each. Afterwards the setup releases its
// connection but keeps the typed age of 15.
TEST_F(DohSetupTest, SaveCreatesTheMissingRowsOfBothTables)
{
    makeFirstTime();
    connection->execute(QStringLiteral("DELETE FROM Patient_Data..tbhospitalinfo"));
    setup.loadRecord(ui);
    setup.setPediaAge(QStringLiteral("15"));
    ASSERT_TRUE(setup.save(ui));
    EXPECT_EQ(setupRows(*connection), (std::vector<Row>{{"15", "13", "23"}}));
    EXPECT_EQ(hospitalRows(*connection), (std::vector<Row>{{"15", "13", ""}}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Setting was updated."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(setup.connection(), nullptr); // unloaded
    EXPECT_EQ(setup.pediaAge(), QStringLiteral("15"));
}

// The existing single rows are rewritten rather than joined by new ones; the master row takes the
// new newborn code 53, but the surgery code goes only to the setup table.
TEST_F(DohSetupTest, SaveUpdatesTheExistingRowsInPlace)
{
    makeSaved();
    setup.loadRecord(ui);
    setup.setNewbornCode(QStringLiteral("53"));
    setup.setSurgeryCode(QStringLiteral("31"));
    ASSERT_TRUE(setup.save(ui));
    EXPECT_EQ(setupRows(*connection), (std::vector<Row>{{"12", "53", "31"}}));
    EXPECT_EQ(hospitalRows(*connection), (std::vector<Row>{{"12", "53", ""}}));
}

// Save validates first; on failure neither table changes, and the connection stays held so the
// user can correct the value and try again.
TEST_F(DohSetupTest, AFailedValidationWritesNothing)
{
    makeSaved();
    setup.loadRecord(ui);
    setup.setPediaAge(QStringLiteral("old"));
    EXPECT_FALSE(setup.save(ui));
    EXPECT_EQ(setupRows(*connection), (std::vector<Row>{{"12", "13", "23"}}));
    EXPECT_EQ(setup.connection(), connection.get()); // still open
}

// firstTime chooses the state helper, edit changes the age to 16, answers are replayed in order,
// questions is the expected dialog count, and written says whether either table must differ
// afterwards.
struct CancelCase
{
    bool firstTime;
    bool edit;
    std::vector<Answer> answers;
    size_t questions;
    DohSetup::CloseAction action;
    bool written;
};

class DohSetupCancel : public DohSetupTest, public ::testing::WithParamInterface<CancelCase>
{
};

// Snapshots of both tables are taken after the edit and before cancel, so any write made by cancel
// shows up as a difference.
TEST_P(DohSetupCancel, AsksAsTheChangesRequire)
{
    const CancelCase& c = GetParam();
    if (c.firstTime)
        makeFirstTime();
    else
        makeSaved();
    setup.loadRecord(ui);
    if (c.edit) setup.setPediaAge(QStringLiteral("16"));
    const auto before = std::make_pair(setupRows(*connection), hospitalRows(*connection));
    ui.answers.assign(c.answers.begin(), c.answers.end());

    EXPECT_EQ(setup.cancel(ui), c.action);
    ASSERT_EQ(ui.questions.size(), c.questions);
    if (c.questions >= 1) {
        EXPECT_EQ(ui.questions[0].text, QStringLiteral("Do you want to save changes?"));
        EXPECT_EQ(ui.questions[0].title, QStringLiteral("Verification"));
    }
    if (c.questions == 2) {
        EXPECT_EQ(ui.questions[1].text,
                  QStringLiteral("You really need to save the setup for this program to run "
                                 "properly.\r\nDo you want to save changes?"));
    }
    const auto after = std::make_pair(setupRows(*connection), hospitalRows(*connection));
    EXPECT_EQ(after != before, c.written);
}

// Unchanged saved data closes with no question. After an edit, Yes saves, No discards and Cancel
// stays. On a first-time load, the first No triggers a second warning question: No there closes
// without writing, and Yes writes. Cancel at the first question stays without asking again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DohSetupCancel,
    ::testing::Values(
        CancelCase{false, false, {}, 0, DohSetup::CloseAction::Close, false},
        CancelCase{false, true, {Answer::Yes}, 1, DohSetup::CloseAction::Close, true},
        CancelCase{false, true, {Answer::No}, 1, DohSetup::CloseAction::Close, false},
        CancelCase{false, true, {Answer::Cancel}, 1, DohSetup::CloseAction::Stay, false},
        CancelCase{true, false, {Answer::No, Answer::No}, 2, DohSetup::CloseAction::Close, false},
        CancelCase{true, false, {Answer::No, Answer::Yes}, 2, DohSetup::CloseAction::Close, true},
        CancelCase{true, false, {Answer::Cancel}, 1, DohSetup::CloseAction::Stay, false}));

// Answering No closes the screen and puts back the stored age of 12, so later computations use the
// saved setting rather than the discarded 40.
TEST_F(DohSetupTest, ClosingWithoutSavingKeepsTheStoredValuesForTheComputations)
{
    makeSaved();
    setup.loadRecord(ui);
    setup.setPediaAge(QStringLiteral("40"));
    ui.answers = {Answer::No};
    ASSERT_EQ(setup.cancel(ui), DohSetup::CloseAction::Close);
    EXPECT_EQ(setup.pediaAge(), QStringLiteral("12"));
    EXPECT_FALSE(setup.isChanged());
}

// Yes starts a save that fails validation on "XX", so the screen stays open, nothing is written
// and the typed code survives for correction.
TEST_F(DohSetupTest, YesWithInvalidValuesStaysOnTheScreen)
{
    makeSaved();
    setup.loadRecord(ui);
    setup.setSurgeryCode(QStringLiteral("XX"));
    ui.answers = {Answer::Yes};
    EXPECT_EQ(setup.cancel(ui), DohSetup::CloseAction::Stay);
    EXPECT_EQ(setupRows(*connection), (std::vector<Row>{{"12", "13", "23"}}));
    EXPECT_EQ(setup.surgeryCode(), QStringLiteral("XX"));
}

// Applies its filter to the offered list and returns the first matching entry. An empty filter or
// no match returns nothing, which acts like the user closing the search without picking.
class PickFirstMatching : public his::CodePicker
{
public:
    explicit PickFirstMatching(QString filter) : filter_(std::move(filter)) {}
    std::optional<his::CodeEntry> pick(his::CodeListModel& list) override
    {
        list.setFilter(filter_);
        if (filter_.isEmpty() || list.rowCount() == 0) return std::nullopt;
        return list.entry(0);
    }

private:
    QString filter_;
};

// With true, searchService opens the code search. If nothing is picked it returns false and leaves
// the code and the changed flag alone; a pick of ORTHO fills code 31 and its name and marks the
// setup changed.
TEST_F(DohSetupTest, TheServiceSearchFillsCodeAndNameOnAPickOnly)
{
    makeSaved();
    setup.loadRecord(ui);
    his::CodeSearch codeSearch;
    codeSearch.setSearchMode(true);
    codeSearch.initializeClasses();
    codeSearch.setConnection(connection.get());

    PickFirstMatching none{QString()};
    codeSearch.setPicker(&none);
    EXPECT_FALSE(setup.searchService(DohSetup::ServiceBox::Surgery, true, codeSearch, ui));
    EXPECT_EQ(setup.surgeryCode(), QStringLiteral("23"));
    EXPECT_FALSE(setup.isChanged());

    PickFirstMatching ortho{QStringLiteral("ORTHO")};
    codeSearch.setPicker(&ortho);
    EXPECT_TRUE(setup.searchService(DohSetup::ServiceBox::Surgery, true, codeSearch, ui));
    EXPECT_EQ(setup.surgeryCode(), QStringLiteral("31"));
    EXPECT_EQ(setup.surgeryDescription(), QStringLiteral("ORTHOPEDICS"));
    EXPECT_TRUE(setup.isChanged());

    // Leaving the code box looks the typed code up.
    setup.setNewbornCode(QStringLiteral("99"));
    // With false, no list is opened: the typed code is looked up directly, and an unknown 99 still
    // returns true with the description "<undefined>".
    EXPECT_TRUE(setup.searchService(DohSetup::ServiceBox::Newborn, false, codeSearch, ui));
    EXPECT_EQ(setup.newbornDescription(), QStringLiteral("<undefined>"));
}

// writeDemoSettings fills 92 hospital configuration entries and a saved setup of 14/13/23. A fresh
// setup bound to the same connection then loads it as a normal load, with no message.
TEST(DemoSettings, WriteTheCatalogueAndASavedSetup)
{
    auto connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
    profile::writeDemoSettings(*connection);

    RecordingUserInterface ui;
    config::HospitalConfig hospitalConfig;
    ASSERT_TRUE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    EXPECT_EQ(hospitalConfig.filledCount(), 92);
    EXPECT_EQ(setupRows(*connection), (std::vector<Row>{{"14", "13", "23"}}));

    DohSetup setup;
    setup.initializeForm(connection.get());
    ASSERT_TRUE(setup.loadRecord(ui));
    EXPECT_FALSE(setup.isFirstTimeLoad());
    EXPECT_EQ(setup.values().surgeryCode, QStringLiteral("23"));
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
