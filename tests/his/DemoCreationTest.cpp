/*
 * Tests demo hospital creation: the same seed gives the same rows, a second run replaces an
 * earlier demo, a folder of other databases is refused and kept, and the summary and size names
 * parse as expected. contents() turns every table into comparable text lines. createAndRead()
 * builds a demo in a temporary folder and reads it back. DemoRandom's first draws are pinned so
 * that a seed yields the same hospital on any standard library.
 */
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "his/DemoRandom.h"
#include "his/Schema.h"
#include "support/DemoFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every row of every table of the demo, as text, in the order the rows were written.
QStringList contents(db::Connection& connection)
{
    QStringList lines;
    // Tables are visited in the order allTables() gives them, and each table name is pushed before
    // its rows, so two dumps line up line by line.
    for (const his::TableDef* table : his::allTables()) {
        db::Recordset rows =
            connection.query(QStringLiteral("SELECT * FROM %1..%2")
                                 .arg(QLatin1String(table->database), QLatin1String(table->name)));
        lines << QLatin1String(table->name);
        for (; !rows.eof(); rows.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rows.fieldCount(); ++i)
                fields << (rows.isNull(i) ? QStringLiteral("<NULL>") : rows.text(i));
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// Builds a demo with the given seed and the shared test last year into folder, then dumps it. The
// folder must outlive the call, so the caller owns it.
QStringList createAndRead(quint32 seed, QTemporaryDir& folder)
{
    his::DemoOptions options;
    options.seed = seed;
    options.lastYear = testing_support::demoLastYear();
    his::createDemoHospital(folder.path(), options);
    auto connection = his::openEmbeddedHospital(folder.path());
    return contents(*connection);
}

TEST(DemoCreation, SameSeedGivesTheSameDataAndAnotherSeedOtherData)
{
    // The shared small demo has to match a fresh seed-1 build with the same last year, so this
    // equality holds only while the fixture is built that way.
    auto fixture = testing_support::openHospital(testing_support::smallDemoFolder());
    const QStringList first = contents(*fixture);
    QTemporaryDir again;
    const QStringList second = createAndRead(1, again);
    ASSERT_EQ(first.size(), second.size());
    // Comparing line by line reports the first differing line instead of one huge list mismatch.
    for (qsizetype i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "line " << i;

    QTemporaryDir other;
    EXPECT_NE(first, createAndRead(2, other));
}

TEST(DemoCreation, CreatingAgainReplacesTheEarlierHospital)
{
    QTemporaryDir folder;
    his::DemoOptions options;
    // The first build covers only 2020. The second covers only 2022, so any admission before 2021
    // could only be left over from the first build.
    options.lastYear = 2020;
    options.years = 1;
    his::createDemoHospital(folder.path(), options);
    options.lastYear = 2022;
    his::createDemoHospital(folder.path(), options);
    auto connection = his::openEmbeddedHospital(folder.path());
    db::Recordset rows = connection->query(
        QStringLiteral("SELECT COUNT(1) FROM Patient_Data..tbPatient WHERE AdmDate < '01/01/2021'"));
    EXPECT_EQ(rows.text(0), QStringLiteral("0"));
    db::Recordset info =
        connection->query(QStringLiteral("SELECT COUNT(1) FROM Patient_Data..tbHospitalInfo"));
    // Exactly one hospital info row shows that the second run replaced the data instead of
    // appending to it.
    EXPECT_EQ(info.text(0), QStringLiteral("1"));
}

TEST(DemoCreation, RefusesToReplaceDatabasesThatAreNotADemo)
{
    // A folder of hospital databases made by something else (here: an empty embedded engine with
    // one row of real-looking data) is never deleted by a demo creation.
    QTemporaryDir folder;
    {
        auto connection = db::Connection::openEmbedded(folder.path(), true);
        connection->execute(QStringLiteral("CREATE TABLE Patient_Data..tbKeep ([Name] [varchar](20) NULL)"));
        connection->execute(QStringLiteral("INSERT INTO Patient_Data..tbKeep (Name) VALUES ('real')"));
    }
    his::DemoOptions options;
    options.years = 1;
    try {
        his::createDemoHospital(folder.path(), options);
        FAIL() << "the folder was replaced";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("not a demo hospital"))) << e.what();
    }
    // Reopening after the refusal shows that the table and its row survived.
    auto connection = db::Connection::openEmbedded(folder.path());
    EXPECT_EQ(connection->query(QStringLiteral("SELECT Name FROM Patient_Data..tbKeep")).text(0), "real");
}

TEST(DemoCreation, SummaryCountsRowsAndYears)
{
    auto connection = testing_support::openHospital(testing_support::smallDemoFolder());
    const QString summary = his::summarize(*connection);
    const int last = testing_support::demoLastYear();
    EXPECT_TRUE(summary.contains(QStringLiteral("tbPatient: "))) << summary.toStdString();
    // The small demo spans the last year and the two years before it, and the summary should name
    // each of them.
    for (int year = last - 2; year <= last; ++year) {
        EXPECT_TRUE(summary.contains(QString::number(year))) << year;
    }
    EXPECT_FALSE(summary.contains(QStringLiteral("not readable"))) << summary.toStdString();
}

TEST(DemoCreation, SizeNames)
{
    struct Case
    {
        const char* text;
        bool ok;
        his::DemoSize size;
    };
    // Parsing ignores case and surrounding spaces, and rejects unknown or empty text. size is only
    // checked when parsing succeeds.
    for (const Case& c :
         {Case{"small", true, his::DemoSize::Small}, Case{"Medium", true, his::DemoSize::Medium},
          Case{" large ", true, his::DemoSize::Large}, Case{"huge", false, his::DemoSize::Small},
          Case{"", false, his::DemoSize::Small}}) {
        his::DemoSize size = his::DemoSize::Small;
        EXPECT_EQ(his::parseDemoSize(QLatin1String(c.text), &size), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.text;
        }
    }
}

} // namespace

namespace {

// The generator draws from std::mt19937 (the same sequence on every standard library) through its
// own distributions; these values pin them, so that a seed gives the same hospital everywhere.
TEST(DemoRandom, DrawsTheSameNumbersEverywhere)
{
    his::DemoRandom random(1, 0);
    QStringList drawn;
    for (int i = 0; i < 4; ++i)
        drawn << QString::number(random.below(100));
    for (int i = 0; i < 3; ++i)
        drawn << QString::number(random.between(-5, 5));
    drawn << QString::number(random.weighted({1, 0, 3}));
    drawn << QString::number(random.stayDays(3.0, 1));
    // Any change to the distributions or the draw order changes these numbers and, with them,
    // every seeded demo.
    EXPECT_EQ(drawn.join(QLatin1Char(' ')).toStdString(), "2 66 6 69 0 -1 -3 2 7");
}

// On a folder without demo tables, summarize reports each table as not readable and still lists
// the others rather than stopping at the first one.
TEST(DemoCreation, SummaryOfAFolderWithoutTablesSaysSoAndGoesOn)
{
    QTemporaryDir folder;
    auto connection = db::Connection::openEmbedded(folder.path(), true);
    const QString summary = his::summarize(*connection);
    EXPECT_TRUE(summary.contains(QStringLiteral("tbPatient: not readable"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("tbDohRevenues: not readable")));
}

} // namespace
