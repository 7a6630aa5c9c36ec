/*
 * Tests that a db::Connection opened through ODBC returns the same results as the embedded
 * connection opened on the same copied data folder. The ODBC side uses a SQLite ODBC driver on an
 * in-memory database, with the project's SQL-function extension loaded into it. The fixture finds
 * the built extension, copies the demo folder, opens the ODBC connection, registers the procedures
 * on it, and then opens the embedded reference. The tests compare query rows, check that cursor
 * writes survive a transaction abandoned by an error, and check that a refused connection raises
 * db::Error whose text never holds the password. rowsOf flattens any result set into "|"-joined
 * texts, so both engines' results compare as plain string lists.
 */
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "support/DemoFixture.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// Our SQL functions as a SQLite extension, for the SQLite ODBC driver to load.
QString extensionPath()
{
    // Searches VELMAR_BUILD_DIR and every subdirectory below it for either of the two file names
    // the extension may be built under.
    QDirIterator it(qEnvironmentVariable("VELMAR_BUILD_DIR"),
                    {"libvelmar_tsql_extension.so", "velmar_tsql_extension.so"}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Returns the first match in iteration order. An empty result means nothing was found, and
    // SetUp turns that into a failed assertion.
    return it.hasNext() ? it.next() : QString();
}

// Every row of a query as one line of texts.
QStringList rowsOf(db::Connection& connection, const QString& sql)
{
    QStringList rows;
    auto rs = connection.query(sql);
    // Walks the whole result set with eof/moveNext, reading fields in column order, so two engines
    // agree only if both the order of rows and the order of columns match.
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << rs.text(i);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

class OdbcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString extension = extensionPath();
        // A fatal assertion in SetUp stops the fixture before any connection opens, so the test
        // body does not run.
        ASSERT_FALSE(extension.isEmpty()) << "the SQL function extension is not built";
        folder = testing_support::copyOfSmallDemo();
        db::OdbcSettings settings;
        // Turned on because the test queries use T-SQL forms such as database..table and WITH
        // (NOLOCK), which this connection passes on to a SQLite driver.
        settings.translate = true;
        // Database=:memory: gives every fixture a fresh, empty SQLite database. LoadExt names the
        // extension file found above, so the driver loads the project's functions into it.
        settings.connectionString =
            QStringLiteral("DRIVER={SQLite3};Database=:memory:;LoadExt=%1;").arg(extension);
        odbc = db::Connection::openOdbc(settings, folder);
        // Registered on the ODBC connection so that the BUILD_FILE..sp_Bui_Common_Load_tbCoService
        // call in the query list can run through it.
        his::registerProcedures(*odbc);
        // Opened on the same folder, so it serves as the reference that every ODBC result is
        // compared against.
        embedded = testing_support::openHospital(folder);
    }

    QString folder;
    std::unique_ptr<db::Connection> odbc;
    std::unique_ptr<db::Connection> embedded;
};

TEST_F(OdbcTest, QueriesThroughTheDriverManagerGiveTheEmbeddedResults)
{
    // Taken from the demo data so that the date ranges hit rows. For a year of 2023, the filters
    // read from '01/01/2023' up to, but not including, '01/01/2024'.
    const int year = testing_support::demoLastYear();
    const QString y = QString::number(year);
    const QString next = QString::number(year + 1);
    const QStringList queries{
        "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE (DcrDate >= '01/01/" +
            y + "' AND  DcrDate < '01/01/" + next + "') ",
        "SELECT SUM(DATEDIFF(dd,AdmDate,ISNULL(Dcrdate,getdate()))) RES FROM PATIENT_DATA..tbPatient A WITH "
        "(NOLOCK) "
        "WHERE (AdmDate >= '01/01/" +
            y + "' AND  AdmDate < '01/01/" + next + "')   ",
        "SELECT TOP 5 Patient.IDNum, Patient.AdmDate, Patient.DcrDate, Master.Birthdate FROM "
        "Patient_Data..tbPatient "
        "Patient WITH (NOLOCK) LEFT JOIN Patient_Data..tbMaster Master WITH (NOLOCK) ON Patient.HospNum = "
        "Master.HospNum WHERE Patient.DcrDate between CONVERT(DATETIME,'1/1/" +
            y + "') AND  CONVERT(DATETIME,'12/31/" + y + " 23:59:59.000') ORDER BY Patient.IDNum",
        "Select scCode,scDesc From Patient_Data..tbDOH_ServiceCapability  ORDER BY scCode asc",
        "BUILD_FILE..sp_Bui_Common_Load_tbCoService '13'",
    };
    for (const QString& sql : queries) {
        const QStringList expected = rowsOf(*embedded, sql);
        // Guards against a trivial pass: without it, two empty results would compare equal.
        EXPECT_FALSE(expected.isEmpty()) << sql.toStdString();
        EXPECT_EQ(rowsOf(*odbc, sql), expected) << sql.toStdString();
    }
}

TEST_F(OdbcTest, WritesThroughTheDriverManagerAreTransactionalAndVisibleToTheEmbeddedEngine)
{
    // Clears any earlier 1999 row, so the final check can expect exactly one row.
    odbc->execute("DELETE FROM Reports..tbDohSummaryOfPatients WHERE ReportingYear = '1999'");
    {
        // The cursor lives in its own block, so it is gone before the transaction below starts.
        auto cursor =
            odbc->openUpdate("SELECT * FROM Reports..tbDohSummaryOfPatients WHERE ReportingYear = '1999'");
        cursor.addNew();
        cursor.setValue("ReportingYear", "1999");
        cursor.setValue("TotalInPatients", "12");
        cursor.update();
        // The second update() is called after setting another field on the same new record. The
        // test expects one row carrying both values, "12|3".
        cursor.setValue("TotalNewborn", "3");
        cursor.update();
    }
    try {
        db::Connection::Transaction transaction(*odbc);
        odbc->execute("DELETE FROM Reports..tbDohSummaryOfPatients WHERE ReportingYear = '1999'");
        // Selecting a column that does not exist makes execute throw db::Error. commit() is
        // therefore never reached, and the DELETE inside is expected to leave the row in place.
        odbc->execute("SELECT Missing FROM Reports..tbDohSummaryOfPatients");
        transaction.commit();
    } catch (const db::Error&) {
    }
    // Closes the ODBC connection before the embedded engine reads, so the check sees what the ODBC
    // side left once it was gone.
    odbc.reset();
    EXPECT_EQ(rowsOf(*embedded,
                     "SELECT TotalInPatients, TotalNewborn FROM Reports..tbDohSummaryOfPatients WHERE "
                     "ReportingYear = '1999'"),
              QStringList{"12|3"});
}

// Uses a driver that does not exist, so opening must fail. The test checks that the driver's text
// is passed on without the password.
TEST(OdbcOpen, RefusedConnectionIsAnErrorWithTheDriverText)
{
    db::OdbcSettings settings;
    settings.driver = QStringLiteral("NoSuchDriver");
    settings.server = QStringLiteral("nowhere");
    settings.user = QStringLiteral("u");
    settings.password = QStringLiteral("secret");
    try {
        db::Connection::openOdbc(settings);
        // Reached only if openOdbc returns instead of throwing.
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_FALSE(e.description().contains("secret"));
    }
}

} // namespace

#include "db/Secrets.h"

namespace {

// The password never reaches a message: not in the driver manager's text for a malformed
// connection string, not in a driver's refusal, not in the connection's description.
TEST(OdbcPassword, IsScrubbedFromEveryMessage)
{
    // In a connection string the value is enclosed in braces, and its "}" is doubled. So the
    // unescaped and escaped forms differ, and both have to be scrubbed.
    const QString secret = QStringLiteral("s3cr;et}Pw"); // written {s3cr;et}}Pw} in a connection string
    // Three ways to fail: the first has a DRIVER value whose brace is never closed, the second
    // names an .invalid host on port 1, and the third names an unknown driver.
    const QStringList connectionStrings{
        QStringLiteral("DRIVER={FreeTDS;SERVER=nohost;UID=sa;PWD={s3cr;et}}Pw};TDS_Version=7.4"),
        QStringLiteral("DRIVER={FreeTDS};SERVER=nohost.invalid;PORT=1;UID=sa;PWD={s3cr;et}}Pw};"),
        QStringLiteral("DRIVER={No Such Driver};PWD={s3cr;et}}Pw};UID=sa"),
    };
    for (const QString& connectionString : connectionStrings) {
        db::OdbcSettings settings;
        settings.connectionString = connectionString;
        // Keeps the unreachable-host case from waiting long before it gives up.
        settings.loginTimeoutSeconds = 2;
        try {
            db::Connection::openOdbc(settings);
            ADD_FAILURE() << "opened " << connectionString.toStdString();
        } catch (const db::Error& e) {
            EXPECT_FALSE(e.description().isEmpty());
            // Checks pieces of the secret as well, so that a partial quote of the password also
            // fails the test.
            for (const QString& part :
                 {QStringLiteral("s3cr"), QStringLiteral("et}}Pw"), QStringLiteral("Pw")})
                EXPECT_FALSE(e.description().contains(part)) << e.description().toStdString();
            // what() is checked as well as description(), since either may end up in a log or a
            // message box.
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(QStringLiteral("s3cr")));
        }
    }
    // Settings with a separate password: the effective string and any text quoting it.
    db::OdbcSettings settings;
    settings.server = QStringLiteral("host");
    settings.user = QStringLiteral("sa");
    settings.password = QStringLiteral("plain-pw");
    // Collects the secrets from both the effective connection string and the separately held
    // password.
    const QStringList secrets =
        db::connectionSecrets(settings.effectiveConnectionString(), settings.password);
    const QString scrubbed =
        db::withoutSecrets(QStringLiteral("login failed for sa with plain-pw: ") +
                               settings.effectiveConnectionString() + QStringLiteral(" Password = x2"),
                           secrets);
    EXPECT_FALSE(scrubbed.contains(QStringLiteral("plain-pw"))) << scrubbed.toStdString();
    // x2 is not the configured password, yet the test expects the value written after "Password ="
    // in free text to go too.
    EXPECT_FALSE(scrubbed.contains(QStringLiteral("x2"))) << scrubbed.toStdString();
    // The parts that are not secret, such as the user, must survive the scrubbing.
    EXPECT_TRUE(scrubbed.contains(QStringLiteral("UID=sa"))) << scrubbed.toStdString();
    // The one-argument call has only the connection string to go on, and must still find the
    // braced password inside it.
    EXPECT_FALSE(db::withoutSecrets(secret, db::connectionSecrets(connectionStrings[1])).contains("s3cr"));
}

} // namespace
