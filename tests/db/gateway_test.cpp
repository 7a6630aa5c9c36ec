/*
 * Exercises db::Connection on a new embedded data folder: queries returning Recordsets, the
 * UpdateCursor that adds or changes rows, transactions, errors, statement counting and logging,
 * quoting, and registered procedures. The fixture creates Reports..tbSample in SQL Server syntax
 * and inserts three rows. Two of them have ReportingYear 2023, one of those all NULL, and one has
 * 2022; many assertions count these rows or read them in ID order. Values read through text come
 * back as strings, with NULL as an empty string and dates as yyyy-MM-dd HH:mm:ss.
 */
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fresh embedded data folder with one small table in Reports.
class GatewayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test stops before opening a connection on
        // it.
        ASSERT_TRUE(folder.isValid());
        connection = db::Connection::openEmbedded(folder.path(), true);
        connection->execute(
            QStringLiteral("CREATE TABLE Reports..tbSample ([ID] [bigint] IDENTITY(1,1) NOT NULL, "
                           "[Name] [varchar](50) NULL, [Qty] [int] NULL, [Seen] [datetime] NULL, "
                           "[ReportingYear] [varchar](4) NULL)"));
        connection->execute(
            QStringLiteral("INSERT INTO Reports..tbSample (Name, Qty, Seen, ReportingYear) VALUES "
                           "('alpha', 1, '01/02/2023 08:30:00', '2023')"));
        // Dates are given month first, so 01/02/2023 above reads back as 2023-01-02.
        connection->execute(
            QStringLiteral("INSERT INTO Reports..tbSample (Name, Qty, Seen, ReportingYear) VALUES "
                           "(NULL, NULL, NULL, '2023')"));
        connection->execute(
            QStringLiteral("INSERT INTO Reports..tbSample (Name, Qty, Seen, ReportingYear) VALUES "
                           "('gamma', 3, '12/31/2022 23:59:59', '2022')"));
    }

    // Collects one field's text from every row of sql, in the query's order.
    QStringList column(const QString& sql, const QString& field)
    {
        QStringList values;
        auto rs = connection->query(sql);
        for (; !rs.eof(); rs.moveNext())
            values << rs.text(field);
        return values;
    }

    QTemporaryDir folder;
    std::unique_ptr<db::Connection> connection;
};

TEST_F(GatewayTest, ReadsFieldsByNameAndPositionWithNullAsEmptyText)
{
    auto rs = connection->query(QStringLiteral("SELECT Name, Qty, Seen FROM Reports..tbSample WITH (NOLOCK) "
                                               "WHERE ReportingYear = '2023' ORDER BY ID"));
    ASSERT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldNames(), (QStringList{"Name", "Qty", "Seen"}));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("NAME"), "alpha"); // names compare case-insensitively
    EXPECT_EQ(rs.text(1), "1");
    EXPECT_EQ(rs.text("Seen"), "2023-01-02 08:30:00");
    rs.moveNext();
    // The second row is the all-NULL one: isNull tells NULL apart, while text gives an empty
    // string.
    EXPECT_TRUE(rs.isNull("Name"));
    EXPECT_EQ(rs.text("Name"), "");
    EXPECT_EQ(rs.text("Qty"), "");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Reading past the last row throws rather than returning an empty string.
    EXPECT_THROW(rs.text("Name"), db::Error);
}

TEST_F(GatewayTest, UnknownFieldIsAnError)
{
    auto rs = connection->query(QStringLiteral("SELECT Name FROM Reports..tbSample"));
    try {
        rs.text("Missing");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().startsWith("Item cannot be found in the collection")) << e.what();
    }
}

TEST_F(GatewayTest, RecordCountIsExactAndKeepsTheRowsReadable)
{
    auto rs = connection->query(QStringLiteral("SELECT Name FROM Reports..tbSample ORDER BY ID"));
    rs.moveNext(); // the count covers rows already passed too
    EXPECT_EQ(rs.recordCount(), 3);
    // After one move the cursor sits on the NULL row, so recordCount did not move it.
    EXPECT_EQ(rs.text(0), "");
    rs.moveNext();
    EXPECT_EQ(rs.text(0), "gamma");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // A query with no rows counts 0 rather than failing.
    EXPECT_EQ(connection->query(QStringLiteral("SELECT * FROM Reports..tbSample WHERE 1 = 0")).recordCount(),
              0);
}

TEST_F(GatewayTest, BareTableNameOpensTheWholeTable)
{
    // A table name alone opens the whole table, with all 3 rows and all 5 columns, ID included.
    auto rs = connection->query(QStringLiteral("Reports..tbSample"), db::CursorType::ForwardOnly);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldCount(), 5);
}

TEST_F(GatewayTest, UpdateCursorAddsRowsOnABareTableName)
{
    auto cursor = connection->openUpdate(QStringLiteral("Reports..tbSample"));
    // The count covers the rows already in the table, before any are added.
    EXPECT_EQ(cursor.recordCount(), 3);
    cursor.addNew();
    cursor.setValue("Name", QStringLiteral("delta"));
    cursor.setValue("Qty", QStringLiteral("4"));
    // Values come in as text and are converted to the column types: Qty 4 is stored as a number,
    // and Seen 03/01/2024 becomes 2024-03-01 00:00:00.
    cursor.setValue("Seen", QStringLiteral("03/01/2024"));
    cursor.setValue("ReportingYear", QStringLiteral("2024"));
    cursor.update();
    cursor.close();
    // Name = 'DELTA' finds delta, so this comparison ignores case.
    auto rs =
        connection->query(QStringLiteral("SELECT Qty, Seen FROM Reports..tbSample WHERE Name = 'DELTA'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value("Qty").toLongLong(), 4); // stored as a number in the int column
    EXPECT_EQ(rs.text("Seen"), "2024-03-01 00:00:00");
}

TEST_F(GatewayTest, UpdateCursorChangesTheRowsOfItsSelectInPlace)
{
    {
        // The cursor holds the two 2023 rows in ID order, and its changes go to the table rows
        // they came from.
        auto cursor = connection->openUpdate(
            QStringLiteral("SELECT * FROM Reports..tbSample WHERE ReportingYear = '2023' ORDER BY ID"));
        ASSERT_EQ(cursor.recordCount(), 2);
        cursor.moveNext(); // the row of NULLs
        cursor.setValue("Name", QStringLiteral("beta"));
        cursor.update();
        cursor.setValue("Qty", 7); // a second change to the same row finds it again
        cursor.update();
    }
    EXPECT_EQ(column("SELECT Name FROM Reports..tbSample ORDER BY ID", "Name"),
              (QStringList{"alpha", "beta", "gamma"}));
    EXPECT_EQ(column("SELECT Qty FROM Reports..tbSample ORDER BY ID", "Qty"), (QStringList{"1", "7", "3"}));

    // A row added through the cursor can be changed again through it.
    auto cursor = connection->openUpdate(
        QStringLiteral("SELECT * FROM Reports..tbSample WHERE ReportingYear = '2030'"));
    // The selection is empty, yet addNew still works.
    EXPECT_TRUE(cursor.eof());
    cursor.addNew();
    cursor.setValue("ReportingYear", QStringLiteral("2030"));
    cursor.setValue("Name", QStringLiteral("x"));
    cursor.update();
    // The second update changes the added row instead of inserting another, leaving one row named
    // y.
    cursor.setValue("Name", QStringLiteral("y"));
    cursor.update();
    EXPECT_EQ(column("SELECT Name FROM Reports..tbSample WHERE ReportingYear = '2030'", "Name"),
              (QStringList{"y"}));
}

TEST_F(GatewayTest, UpdateCursorRefusesFieldsItDoesNotHaveAndValuesTheColumnRefuses)
{
    auto cursor =
        connection->openUpdate(QStringLiteral("SELECT Name, Qty FROM Reports..tbSample WHERE 1 = 0"));
    cursor.addNew();
    // ReportingYear is outside this cursor's select list, and abc cannot go in the int column, so
    // both throw.
    EXPECT_THROW(cursor.setValue("ReportingYear", QStringLiteral("2023")), db::Error);
    EXPECT_THROW(cursor.setValue("Qty", QStringLiteral("abc")), db::Error);
    cursor.setValue("Qty", QStringLiteral("")); // SQL Server reads '' as 0 in an int column
    EXPECT_EQ(cursor.value("Qty").toLongLong(), 0);
    // A select over two tables cannot be opened for update.
    EXPECT_THROW(
        connection->openUpdate(QStringLiteral("SELECT * FROM Reports..tbSample A, Reports..tbSample B")),
        db::Error);
}

TEST_F(GatewayTest, RolledBackTransactionLeavesTheOldRows)
{
    try {
        db::Connection::Transaction transaction(*connection);
        connection->execute(QStringLiteral("DELETE FROM Reports..tbSample WHERE ReportingYear = '2023'"));
        // The insert into a missing table throws inside the transaction, so commit is never
        // reached and the transaction is destroyed uncommitted.
        connection->execute(QStringLiteral("INSERT INTO Reports..tbNoSuchTable (A) VALUES (1)"));
        transaction.commit();
        FAIL() << "the insert should fail";
    } catch (const db::Error&) {
    }
    // The DELETE made before the failure was undone, so both 2023 rows remain.
    EXPECT_EQ(
        connection->query(QStringLiteral("SELECT * FROM Reports..tbSample WHERE ReportingYear = '2023'"))
            .recordCount(),
        2);

    db::Connection::Transaction transaction(*connection);
    connection->execute(QStringLiteral("DELETE FROM Reports..tbSample WHERE ReportingYear = '2022'"));
    transaction.commit();
    // The committed delete removes only the 2022 row, leaving 2.
    EXPECT_EQ(connection->query(QStringLiteral("SELECT * FROM Reports..tbSample")).recordCount(), 2);
}

TEST_F(GatewayTest, ErrorsCarryTheEngineDescriptionAndTheStatement)
{
    const QString sql = QStringLiteral("SELECT Nope FROM Reports..tbSample");
    try {
        connection->query(sql);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        // The error carries the engine's text, which names the bad column, along with the exact
        // statement.
        EXPECT_TRUE(e.description().contains("Nope")) << e.what();
        EXPECT_EQ(e.sql(), sql);
    }
    // Only a database the folder has can become the default: Accounting throws, while REPORTS is
    // accepted and kept as Reports.
    EXPECT_THROW(connection->setDefaultDatabase(QStringLiteral("Accounting")), db::Error);
    connection->setDefaultDatabase(QStringLiteral("REPORTS"));
    EXPECT_EQ(connection->defaultDatabase(), "Reports");
    // With a default database set, a bare table name resolves into it.
    EXPECT_EQ(connection->query(QStringLiteral("SELECT COUNT(1) AS N FROM tbSample")).text("N"), "3");
}

TEST_F(GatewayTest, CountsAndLogsEveryStatement)
{
    QStringList logged;
    // Counting restarts from zero here, so 2 means one for the query and one for the execute.
    connection->resetStatementCount();
    connection->setStatementLog([&](const QString& sql) { logged << sql; });
    connection->query(QStringLiteral("SELECT 1 AS One"));
    connection->execute(QStringLiteral("DELETE FROM Reports..tbSample WHERE 1 = 0"));
    EXPECT_EQ(connection->statementCount(), 2);
    EXPECT_EQ(logged, (QStringList{"SELECT 1 AS One", "DELETE FROM Reports..tbSample WHERE 1 = 0"}));
}

TEST_F(GatewayTest, QuotedValuesCannotBreakOutOfTheirLiteral)
{
    // A quote, a semicolon and a comment marker in one value; if it left its literal, the DELETE
    // would run.
    const QString hostile = QStringLiteral("x'; DELETE FROM Reports..tbSample; --");
    connection->execute(QStringLiteral("INSERT INTO Reports..tbSample (Name) VALUES (") +
                        db::quoted(hostile) + QLatin1Char(')'));
    // quoted gives a whole literal, quotes included, while escaped gives only its inside for use
    // between quotes written by hand.
    EXPECT_EQ(connection
                  ->query(QStringLiteral("SELECT Name FROM Reports..tbSample WHERE Name = '") +
                          db::escaped(hostile) + QLatin1Char('\''))
                  .text("Name"),
              hostile);
    // Four rows, the three from SetUp plus the inserted one, so no DELETE ran.
    EXPECT_EQ(connection->query(QStringLiteral("SELECT * FROM Reports..tbSample")).recordCount(), 4);
}

TEST_F(GatewayTest, RegisteredProceduresRunWithTheirArgumentsAndResult)
{
    QVariantList received;
    // The handler receives the parsed arguments and returns SQL whose rows become the call's
    // result.
    connection->procedures().add("Patient_Data", "sp_Echo", [&](db::Connection&, const QVariantList& args) {
        received = args;
        return std::optional<QString>(QStringLiteral("SELECT Name FROM Reports..tbSample WHERE Qty = ") +
                                      QString::number(args.value(1).toLongLong()));
    });
    // The database name matches regardless of case, 'it''s' arrives as it's, and 3 becomes the Qty
    // in the returned query, selecting gamma.
    auto rs = connection->query(QStringLiteral("PATIENT_DATA..sp_Echo 'it''s',3"));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].toString(), "it's");
    EXPECT_EQ(rs.text("Name"), "gamma");
    // A procedure that was never registered throws.
    EXPECT_THROW(connection->execute(QStringLiteral("Patient_Data..sp_Missing 'a'")), db::Error);
}

TEST(GatewayOpen, MissingDataFolderFilesAreAClearError)
{
    QTemporaryDir empty;
    try {
        // Opening an empty folder with false as the second argument throws, and the message points
        // to velmar demo create.
        db::Connection::openEmbedded(empty.path(), false);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains("velmar demo create")) << e.what();
    }
}

} // namespace
