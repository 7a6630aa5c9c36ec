/*
 * Checks the hospital configuration layer on copies of the small demo: the built-in catalogue of
 * default rows, the in-memory HospitalConfig keyed by section number, and the functions that
 * reset, fill, load and browse Reports..tbHospitalConfig. RecordingUserInterface captures what the
 * user is shown and MemoryLog captures log lines, so the tests can assert on exact texts and
 * counts. Most tests start from hospitalWithEmptyTable and add their own rows with addConfigRow
 * before calling writeDefaultConfig or loadHospitalConfig. The failure tests drop the table, store
 * a bad Section or add a refusing trigger to reach each error path. They then check what the table
 * and the loaded object hold afterwards.
 */
#include "common/RecordingUserInterface.h"
#include "config/BrowseHospitalConfig.h"
#include "config/ConfigStore.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/EmbeddedBackend.h"
#include "his/KorvalClasses.h"
#include "support/DemoFixture.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using common::MemoryLog;
using common::RecordingUserInterface;

// The repair hint that load failure messages end with, after the text that names the problem.
const QString hint = QStringLiteral(" Open Hospital Info (F2), DOH Settings tab, then click Reset DB.");

std::unique_ptr<db::Connection> writableHospital()
{
    return testing_support::openHospital(testing_support::copyOfSmallDemo());
}

// Returns the first column of the first row, and is used here only with COUNT queries.
qint64 count(db::Connection& connection, const QString& sql)
{
    db::Recordset rows = connection.query(sql);
    return rows.value(0).toLongLong();
}

// A hospital whose configuration table has just been created empty.
std::unique_ptr<db::Connection> hospitalWithEmptyTable()
{
    auto connection = writableHospital();
    RecordingUserInterface ui;
    MemoryLog log;
    // The ui and log are local, so whatever reset shows or logs here is discarded.
    config::resetConfigTable(*connection, ui, log);
    connection->execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig"));
    return connection;
}

// The catalogue is the fixed source of the 92 default rows, and its texts are compared byte for
// byte, trailing blanks included.
TEST(DefaultCatalogue, HoldsNinetyTwoRowsWithUniqueSectionsAndExactTexts)
{
    const auto rows = config::defaultCatalogue();
    ASSERT_EQ(rows.size(), 92u);
    QSet<int> sections;
    for (const auto& row : rows)
        sections.insert(row.section);
    // 92 distinct sections across 92 rows means no section appears twice.
    EXPECT_EQ(sections.size(), 92);

    EXPECT_EQ(rows.front().section, 5001);
    EXPECT_STREQ(rows.front().name, "5 Service type for Medicine ex: |10|11| ");
    EXPECT_EQ(rows.back().section, 22011);
    for (const auto& row : rows) {
        if (row.section == 17001) {
            EXPECT_STREQ(row.config, "17.ORCategory 1MajorOperation  ");
        }
        if (row.section == 13001) {
            EXPECT_STREQ(row.data, "   OpdStatus IN ('R')");
        }
        // Sections 12071 to 12073 must carry an empty Data text.
        if (row.section >= 12071 && row.section <= 12073) {
            EXPECT_STREQ(row.data, "");
        }
    }
}

TEST(DefaultCatalogue, MedicinesTakeTheDrugsGroupThatNonMedicalServicesExclude)
{
    QHash<int, QString> data;
    for (const auto& row : config::defaultCatalogue())
        data.insert(row.section, QString::fromLatin1(row.data));
    // Salaries are counted once, and the drugs group excluded from non-medical services is
    // counted under medicines.
    EXPECT_EQ(data.value(21003), QStringLiteral("IN ('EXP13')"));
    // The medicines filter must differ from section 21001's, and section 21006 must still mention
    // the same group.
    EXPECT_NE(data.value(21003), data.value(21001));
    EXPECT_TRUE(data.value(21006).contains(QStringLiteral("'EXP13'")));
}

// Valid numbers are 0 through 23000 inclusive. A number inside that range that was never set gives
// an empty string. Any number outside it throws SectionOutOfRange, from both the lookup and set,
// including the 16-bit extremes 32767 and -32768.
TEST(HospitalConfig, LooksUpEveryNumberFromZeroTo23000AndRefusesOthers)
{
    config::HospitalConfig hospitalConfig;
    hospitalConfig.set(0, QStringLiteral("zero"), QStringLiteral("first"));
    hospitalConfig.set(23000, QStringLiteral("last"), QStringLiteral("end"));
    EXPECT_EQ(config::getConfigData(hospitalConfig, 0), QStringLiteral("first"));
    EXPECT_EQ(config::getConfigData(hospitalConfig, 23000), QStringLiteral("end"));
    EXPECT_EQ(config::getConfigData(hospitalConfig, 7), QString());
    for (const int outside : {-1, 23001, 32767, -32768})
        EXPECT_THROW(config::getConfigData(hospitalConfig, outside), config::SectionOutOfRange) << outside;
    EXPECT_THROW(hospitalConfig.set(23001, {}, {}), config::SectionOutOfRange);
}

TEST(ConfigStore, DefaultsWriteNinetyTwoRowsThatLoadBack)
{
    auto connection = hospitalWithEmptyTable();
    RecordingUserInterface ui;
    // A stray row with section 99 is stored first, so the count of 92 below shows that
    // writeDefaultConfig replaces the table's rows rather than adding to them.
    config::addConfigRow(*connection, ui, QStringLiteral("99"), QStringLiteral("old"), QStringLiteral("gone"),
                         {});

    ASSERT_TRUE(config::writeDefaultConfig(*connection, ui));
    // A successful write shows the user nothing.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(count(*connection, QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig")), 92);
    EXPECT_EQ(
        count(*connection, QStringLiteral("SELECT COUNT(DISTINCT Section) FROM Reports..tbHospitalConfig")),
        92);

    // Name falls back to Config when the description is empty; blanks are kept.
    db::Recordset row = connection->query(
        QStringLiteral("SELECT Name, Config FROM Reports..tbHospitalConfig WHERE Section = '17001'"));
    EXPECT_EQ(row.text(QStringLiteral("Name")), QStringLiteral("17.ORCategory 1MajorOperation  "));
    row = connection->query(
        QStringLiteral("SELECT Name FROM Reports..tbHospitalConfig WHERE Section = '5001'"));
    EXPECT_EQ(row.text(QStringLiteral("Name")), QStringLiteral("5 Service type for Medicine ex: |10|11| "));

    config::HospitalConfig hospitalConfig;
    // A stale entry set before loading must be gone afterwards, so load clears the object before
    // it reads.
    hospitalConfig.set(99, QStringLiteral("stale"), QStringLiteral("stale"));
    ASSERT_TRUE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    EXPECT_EQ(config::getConfigData(hospitalConfig, 12011), QStringLiteral("Radiology..tbXRRequest"));
    EXPECT_EQ(config::getConfigData(hospitalConfig, 7), QString());
    EXPECT_EQ(config::getConfigData(hospitalConfig, 99), QString());
    // Data comes back with its leading blank intact.
    EXPECT_EQ(config::getConfigData(hospitalConfig, 6), QStringLiteral(" IN ('OR')"));
    // config() returns the Config column, while getConfigData returns Data.
    EXPECT_EQ(hospitalConfig.config(12032), QStringLiteral("CT-Scan Revenu Codee"));
    // Each of the 92 rows filled its own slot.
    EXPECT_EQ(hospitalConfig.filledCount(), 92);
}

// A Section text that load cannot accept, and the words its message must begin with.
struct BadSectionCase
{
    const char* section;
    const char* description;
};

class LoadStopsAtBadSection : public ::testing::TestWithParam<BadSectionCase>
{
};

TEST_P(LoadStopsAtBadSection, KeepsTheRowsBeforeItAndShowsTheRepairHint)
{
    auto connection = hospitalWithEmptyTable();
    RecordingUserInterface ui;
    // Three rows in ID order: a good one, the bad one, and a good one after it, so the test can
    // show loading stops at the bad row.
    config::addConfigRow(*connection, ui, QStringLiteral("5"), QStringLiteral("Pedia Age"),
                         QStringLiteral("14"), {});
    config::addConfigRow(*connection, ui, QString::fromLatin1(GetParam().section), QStringLiteral("bad"),
                         QStringLiteral("x"), {});
    config::addConfigRow(*connection, ui, QStringLiteral("6"), QStringLiteral("after"),
                         QStringLiteral("late"), {});
    // addConfigRow accepts each of these Section texts, so the fault only shows at load.
    ASSERT_TRUE(ui.messages.empty());

    config::HospitalConfig hospitalConfig;
    EXPECT_FALSE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message names the table and the row (its ID and the Section as stored).
    const QString row = QStringLiteral(" (Reports..tbHospitalConfig, row ID 2, Section \"%1\").")
                            .arg(QString::fromLatin1(GetParam().section));
    // For "abc" the full text is: Type mismatch (Reports..tbHospitalConfig, row ID 2, Section
    // "abc"). Open Hospital Info (F2), DOH Settings tab, then click Reset DB.
    EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(GetParam().description) + row + hint);
    // Section 5, read before the bad row, is kept; section 6, stored after it, is never read.
    EXPECT_EQ(config::getConfigData(hospitalConfig, 5), QStringLiteral("14"));
    EXPECT_EQ(config::getConfigData(hospitalConfig, 6), QString());
    // What was read before the bad row may not be used by any computation.
    EXPECT_FALSE(hospitalConfig.usable());
    // The failure text is kept on the object as well as shown.
    EXPECT_EQ(hospitalConfig.loadProblem(), ui.messages[0].text);
}

// 23001 and -1 lie just outside 0 through 23000, while abc and the empty string are not numbers.
INSTANTIATE_TEST_SUITE_P(Cases, LoadStopsAtBadSection,
                         ::testing::Values(BadSectionCase{"23001", "Subscript out of range"},
                                           BadSectionCase{"-1", "Subscript out of range"},
                                           BadSectionCase{"abc", "Type mismatch"},
                                           BadSectionCase{"", "Type mismatch"}));

TEST(ConfigStore, LoadWithoutTheTableShowsTheEngineErrorAndTheHint)
{
    auto connection = writableHospital();
    connection->execute(QStringLiteral("DROP TABLE Reports..tbHospitalConfig"));
    RecordingUserInterface ui;
    config::HospitalConfig hospitalConfig;
    // The preset value must be cleared even though the load fails at its first statement.
    hospitalConfig.set(5, QStringLiteral("Pedia Age"), QStringLiteral("14"));
    EXPECT_FALSE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.endsWith(hint));
    // Some text comes before the hint, namely the engine's own error.
    EXPECT_GT(ui.messages[0].text.size(), hint.size());
    EXPECT_EQ(config::getConfigData(hospitalConfig, 5), QString()); // emptied before reading
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Reports..tbHospitalConfig")));
    EXPECT_FALSE(hospitalConfig.usable());
}

TEST(ConfigStore, AnEmptyTableIsAFailedLoadAndALaterGoodLoadClearsIt)
{
    auto connection = hospitalWithEmptyTable();
    RecordingUserInterface ui;
    config::HospitalConfig hospitalConfig;
    EXPECT_FALSE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    // An empty table gets its own message: the table name, "has no rows.", then the hint.
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Reports..tbHospitalConfig has no rows.") + hint);
    EXPECT_FALSE(hospitalConfig.usable());

    ASSERT_TRUE(config::writeDefaultConfig(*connection, ui));
    // A good load after a failed one makes the object usable again.
    EXPECT_TRUE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    EXPECT_TRUE(hospitalConfig.usable());
}

TEST(ConfigStore, ResetWithoutTheTableLogsTheDropErrorCreatesItAndSaysDone)
{
    auto connection = writableHospital();
    connection->execute(QStringLiteral("DROP TABLE Reports..tbHospitalConfig"));
    RecordingUserInterface ui;
    MemoryLog log;

    // The return value matches the number of log lines in both reset tests: 1 here with the DROP
    // failing, 0 below.
    EXPECT_EQ(config::resetConfigTable(*connection, ui, log), 1);
    ASSERT_EQ(log.lines.size(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Done."));

    ASSERT_TRUE(config::writeDefaultConfig(*connection, ui));
    EXPECT_EQ(count(*connection, QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig")), 92);

    // The unique index on Section refuses a second row with an existing Section.
    EXPECT_FALSE(config::addConfigRow(*connection, ui, QStringLiteral("12011"), QStringLiteral("again"),
                                      QStringLiteral("x"), {}));
    // The refusal adds exactly one message after reset's Done.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(count(*connection, QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig")), 92);
}

// The statement log sees the exact text of each statement sent. That fixes reset's DROP, CREATE
// TABLE and two CREATE INDEX statements, then load's SELECT, in order and with spacing.
TEST(ConfigStore, ResetAndLoadSendTheirStatementsAsWritten)
{
    auto connection = writableHospital();
    QStringList sent;
    connection->setStatementLog([&sent](const QString& sql) { sent << sql; });
    RecordingUserInterface ui;
    MemoryLog log;
    config::resetConfigTable(*connection, ui, log);
    config::HospitalConfig hospitalConfig;
    config::loadHospitalConfig(*connection, hospitalConfig, ui);
    connection->setStatementLog({});

    // The by_Config index is built on SECTION, and it is what keeps sections unique in the later
    // tests.
    const QStringList expected{"DROP TABLE Reports.[dbo].[tbHospitalConfig] ",
                               "    CREATE TABLE Reports.[dbo].[tbHospitalConfig](        [ID] [bigint] "
                               "IDENTITY(1,1) NOT NULL,        "
                               "[Name] [varchar](250) NULL,        [Section] [varchar](50) NULL,        "
                               "[Config] [varchar](250) NULL,        "
                               "[Data] [varchar](255) NULL    ) ON [PRIMARY]",
                               "    CREATE UNIQUE NONCLUSTERED INDEX [by_ID] ON  "
                               "Reports.[dbo].[tbHospitalConfig]    (        [ID] Asc    )",
                               "    CREATE UNIQUE NONCLUSTERED INDEX [by_Config] ON  "
                               "Reports.[dbo].[tbHospitalConfig]    (        [SECTION]    )",
                               "SELECT * FROM Reports..tbHospitalConfig WITH (NOLOCK)  "};
    EXPECT_EQ(sent, expected);
}

TEST(ConfigStore, ResetOverAnExistingTableEmptiesItWithoutErrors)
{
    auto connection = hospitalWithEmptyTable();
    RecordingUserInterface ui;
    MemoryLog log;
    config::addConfigRow(*connection, ui, QStringLiteral("5"), QStringLiteral("Pedia Age"),
                         QStringLiteral("14"), {});
    // Reset over an existing table reports 0 and logs nothing, and the row added above is gone.
    EXPECT_EQ(config::resetConfigTable(*connection, ui, log), 0);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(count(*connection, QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig")), 0);
}

TEST(ConfigStore, DefaultsWhenTheDeleteFailsShowTheErrorAndWriteNothing)
{
    auto connection = writableHospital();
    connection->execute(QStringLiteral("DROP TABLE Reports..tbHospitalConfig"));
    RecordingUserInterface ui;
    // With the table gone the first statement fails, so the write stops there instead of trying
    // all 92 rows.
    EXPECT_FALSE(config::writeDefaultConfig(*connection, ui));
    ASSERT_EQ(ui.messages.size(), 1u); // one message, not one per catalogue row
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
}

TEST(ConfigStore, AFailingRowIsReportedAndNothingChanges)
{
    auto connection = hospitalWithEmptyTable();
    // A trigger that refuses one Section stands for any row the database turns down.
    auto& engine = dynamic_cast<db::EmbeddedBackend&>(connection->backend());
    ASSERT_EQ(sqlite3_exec(engine.handle(),
                           "CREATE TRIGGER reports.refuse_5005 BEFORE INSERT ON tbHospitalConfig "
                           "WHEN NEW.Section = '5005' BEGIN SELECT RAISE(ABORT, 'row refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    RecordingUserInterface ui;
    // The one existing row must still be there after the failed write.
    ASSERT_TRUE(config::addConfigRow(*connection, ui, QStringLiteral("5"), QStringLiteral("old"),
                                     QStringLiteral("14"), {}));
    EXPECT_FALSE(config::writeDefaultConfig(*connection, ui));
    // The refused row, then that nothing changed: the write is all or nothing.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("row refused")));
    // The second message is the fixed NotChangedText.
    EXPECT_EQ(ui.messages[1].text, QLatin1String(config::NotChangedText));
    // Only the row stored before remains, so the rows inserted before section 5005 was refused
    // were undone.
    EXPECT_EQ(count(*connection, QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig")), 1);
}

// Records each newbrowse request so the test can inspect the properties passed.
class RecordingClasses : public his::KorvalClasses
{
public:
    void newbrowse(const his::BrowseProperties& properties) override { opened.push_back(properties); }
    std::vector<his::BrowseProperties> opened;
};

TEST(BrowseHospitalConfig, OpensTheEditorOnTheConfigurationTable)
{
    RecordingClasses classes;
    QObject parentWindow;
    config::browseHospitalConfig(classes, &parentWindow);
    ASSERT_EQ(classes.opened.size(), 1u);
    const his::BrowseProperties& p = classes.opened[0];
    EXPECT_EQ(p.qualifiedTable(), QStringLiteral("Reports..tbHospitalConfig"));
    EXPECT_EQ(p.windowTitle, QStringLiteral("DOH Hospital Config"));
    EXPECT_EQ(p.fieldList, QStringLiteral("Section,Config,Data"));
    EXPECT_EQ(p.fieldSizes, QStringLiteral("800,3000,5500"));
    EXPECT_EQ(p.fieldNameId, QStringLiteral("Section"));
    EXPECT_EQ(p.findField1, QStringLiteral("Section"));
    EXPECT_EQ(p.findField2, QStringLiteral("Config"));
    // The editor must permit add, edit and delete, and must list rows without asking for a find
    // first.
    EXPECT_TRUE(p.allowsAdd() && p.allowsEdit() && p.allowsDelete());
    EXPECT_FALSE(p.findBeforeListing);
    // The parent window pointer is passed through unchanged.
    EXPECT_EQ(p.parentWindow.data(), &parentWindow);
}

} // namespace
