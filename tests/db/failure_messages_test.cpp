// The embedded engine's failures say what the person needs to know: which record holds a date that
// cannot be read, that another program holds the lock and how long we waited, and that a number is
// too large for its column (never stored as inf).
#include "db/Connection.h"
#include "db/EmbeddedBackend.h"
#include "db/Error.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Each test gets a new temporary data folder holding a visit table with one readable and one
// unreadable date, and an empty amounts table with decimal, money and int columns.
class FailureMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = db::Connection::openEmbedded(folder.path(), true);
        connection->execute(
            QStringLiteral("CREATE TABLE Patient_Data..tbVisit ([IDNum] [varchar](20) NOT NULL "
                           "PRIMARY KEY, [VisitDate] [datetime] NULL)"));
        connection->execute(QStringLiteral("CREATE TABLE Reports..tbAmounts ([Amount] [decimal](18,2) NULL, "
                                           "[Money] [money] NULL, [Number] [int] NULL)"));
        // P1's date goes through the program and can be read, so any date failure must come from
        // P2.
        connection->execute(QStringLiteral("INSERT INTO Patient_Data..tbVisit VALUES ('P1', '01/02/2023')"));
        // A value written by another program past the program's checks.
        auto& engine = dynamic_cast<db::EmbeddedBackend&>(connection->backend());
        // In plain SQLite syntax the folder's Patient_Data database is addressed as patient_data.
        ASSERT_EQ(sqlite3_exec(engine.handle(),
                               "INSERT INTO patient_data.tbVisit VALUES ('P2', '31/31/2023')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }

    // Runs call and returns the description of the db::Error it throws, or an empty string when
    // nothing is thrown; other exception types pass through.
    QString errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const db::Error& e) {
            return e.description();
        }
        return {};
    }

    QTemporaryDir folder;
    std::unique_ptr<db::Connection> connection;
};

TEST_F(FailureMessages, AnUnreadableDateNamesItsTableAndKey)
{
    const QString error = errorOf([&] {
        auto rs = connection->query(QStringLiteral(
            "SELECT IDNum FROM Patient_Data..tbVisit WHERE CONVERT(DATETIME, VisitDate) >= '01/01/2023'"));
        // Every row is stepped through, so the error is caught whether it arises at the query or
        // while moving.
        for (; !rs.eof(); rs.moveNext()) {
        }
    });
    // The engine's conversion text is followed by the bad value, the table, the key column with
    // its value, and the column name, here 31/31/2023, IDNum 'P2' and VisitDate.
    EXPECT_EQ(error.toStdString(),
              "Conversion failed when converting date and/or time from character string. "
              "The date '31/31/2023' that cannot be read is in Patient_Data..tbVisit, IDNum "
              "'P2' (column VisitDate).");
}

TEST_F(FailureMessages, NumbersTheirColumnCannotHoldAreAnOverflowNotInf)
{
    // Each case pairs a value for the decimal Amount column with the words the error must start
    // with; an empty start accepts any error.
    const struct
    {
        QVariant value;
        const char* error;
    } cases[] = {
        {QVariant(1e308 * 10), "Arithmetic overflow error"}, // inf from a sum
        {QVariant(1e308), "Arithmetic overflow error"},
        {QVariant(QStringLiteral("1e308")), "Arithmetic overflow error"},
        {QVariant(QStringLiteral("1e999")), ""}, // refused, whichever error
    };
    for (const auto& c : cases) {
        const QString error = errorOf([&] {
            db::UpdateCursor cursor = connection->openUpdate(QStringLiteral("Reports..tbAmounts"));
            cursor.addNew();
            cursor.setValue(QStringLiteral("Amount"), c.value);
            cursor.update();
        });
        // Every case must throw.
        EXPECT_FALSE(error.isEmpty()) << c.value.toString().toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error)))
            << c.value.toString().toStdString() << ": " << error.toStdString();
    }
    auto rs = connection->query(QStringLiteral("SELECT COUNT(*) FROM Reports..tbAmounts"));
    // No failed update left a row behind.
    EXPECT_EQ(rs.text(0), QStringLiteral("0")) << "nothing was stored";
    // Large amounts the columns hold are written as they are.
    db::UpdateCursor cursor = connection->openUpdate(QStringLiteral("Reports..tbAmounts"));
    cursor.addNew();
    // 9999999999999999.99 fits decimal(18,2) exactly: 16 digits before the point and 2 after make
    // 18.
    cursor.setValue(QStringLiteral("Amount"), QStringLiteral("9999999999999999.99"));
    // Just under the largest value the money type holds.
    cursor.setValue(QStringLiteral("Money"), 922337203685477.0);
    // 4000000000 exceeds the 32-bit int maximum of 2147483647, yet it is stored and read back
    // unchanged.
    cursor.setValue(QStringLiteral("Number"), qlonglong(4000000000));
    cursor.update();
    rs = connection->query(QStringLiteral("SELECT Number FROM Reports..tbAmounts"));
    EXPECT_EQ(rs.text(0), QStringLiteral("4000000000"));
}

TEST_F(FailureMessages, ALockHeldByAnotherProgramSaysSoAndHowLongWeWaited)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open(QDir(folder.path()).filePath(QStringLiteral("Reports.sqlite3")).toUtf8().constData(),
                     &other),
        SQLITE_OK);
    // A second SQLite connection opens the Reports file directly and holds its write lock with
    // BEGIN IMMEDIATE until the rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM tbAmounts;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString error = errorOf(
        [&] { connection->execute(QStringLiteral("INSERT INTO Reports..tbAmounts (Number) VALUES (1)")); });
    // The lock is released before the assertions so the retry at the end can go through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("database is locked: another program is writing to the data folder")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("waited 5.0 seconds"))) << error.toStdString();
    // Once the other program has finished, the same statement goes through.
    EXPECT_NO_THROW(
        connection->execute(QStringLiteral("INSERT INTO Reports..tbAmounts (Number) VALUES (1)")));
}

} // namespace
