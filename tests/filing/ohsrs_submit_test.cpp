/*
 * Tests submission to the local test server from end to end: every table of the demo year sent and
 * stored; the stored values of fields other callers get wrong; refusals, non-XML replies and
 * silence handled per table; unreachable endpoints; resubmission; dry runs into a folder; the
 * account test; and the command line. The fixture copies the processed demo, reads the hospital
 * code from its profile, and gives the account the server's key and credentials, so every call is
 * valid unless a test changes something. The Submission and its client are built on the first
 * submission() call, so a test adjusts the server or account before that call.
 */
#include "FilingFixture.h"
#include "OhsrsTestServer.h"
#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "filing/OhsrsClient.h"
#include "filing/Submission.h"
#include "profile/HospitalProfileRecord.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using filing::TableResult;
using namespace filing_testing;
using Status = TableResult::Status;

namespace {

// A computed demo year, the local service and a submission over them.
class OhsrsTest : public ::testing::Test
{
protected:
    OhsrsTest() : folder_(copyOfProcessedDemo()), connection_(testing_support::openHospital(folder_))
    {
        profile::HospitalInfoLoad profile;
        profile::loadDohHospitalInfo(*connection_, ui_, profile);
        code_ = profile.hospitalCode;
        // The server demands a key and the account carries it, so a request that dropped or
        // misplaced the key would be refused and recorded as a problem in calls.
        server_.requiredKey = QStringLiteral("KEY-7781");
        account_.endpoint = server_.endpoint();
        account_.accessKey = server_.requiredKey;
        account_.user = server_.user;
        account_.password = server_.password;
        account_.timeoutSeconds = 2;
    }

    filing::Submission& submission()
    {
        // Built from account_ as it is at the first call. Resetting submission_ makes the next
        // call build both the client and the submission again, from the changed account.
        if (!submission_) {
            client_ = std::make_unique<filing::OhsrsClient>(account_);
            submission_ = std::make_unique<filing::Submission>(
                filing::Submission::Services{
                    *connection_,
                    ui_,
                    log_,
                    code_,
                    {},
                    {QStringLiteral("M. Santos"), QStringLiteral("Statistician"), {}, {}}},
                *client_);
        }
        return *submission_;
    }

    const TableResult* result(const std::vector<TableResult>& results, int chapter,
                              const QString& operation = {})
    {
        // Returns the first result for the chapter, and for the operation when one is given.
        // Chapter 0 with submittedReports finds the closing call.
        for (const TableResult& r : results)
            if (r.chapter == chapter && (operation.isEmpty() || r.operation == operation)) return &r;
        return nullptr;
    }

    QString describe(const std::vector<TableResult>& results)
    {
        QStringList lines;
        for (const TableResult& r : results)
            lines << filing::resultLine(r);
        return lines.join(QLatin1Char('\n'));
    }

    // The query's %1 takes the demo year.
    QString sql(const QString& query) { return value(*connection_, query.arg(demoYear())); }

    QString folder_;
    std::unique_ptr<db::Connection> connection_;
    common::RecordingUserInterface ui_;
    common::MemoryLog log_;
    QString code_;
    OhsrsTestServer server_;
    filing::OhsrsAccount account_;
    std::unique_ptr<filing::OhsrsClient> client_;
    std::unique_ptr<filing::Submission> submission_;
};

TEST_F(OhsrsTest, EveryRowOfEveryTableIsAcceptedAndTheYearMarkedSubmitted)
{
    ASSERT_FALSE(code_.isEmpty());
    const std::vector<TableResult> results = submission().submit(demoYear());

    // Every request the server received must have passed its contract check.
    for (const OhsrsTestServer::Call& call : server_.calls)
        EXPECT_TRUE(call.problem.isEmpty())
            << call.operation.toStdString() << ": " << call.problem.toStdString();
    int rows = 0;
    // Chapter 6 has no rows in the demo year and is reported Empty. Every other table must be
    // accepted.
    for (const TableResult& r : results) {
        if (r.chapter == 6)
            EXPECT_EQ(r.status, Status::Empty)
                << describe(results).toStdString(); // no other services this year
        else
            EXPECT_EQ(r.status, Status::Accepted) << describe(results).toStdString();
        // Chapter 0 is the closing submittedReports call, which carries no table rows.
        if (r.chapter > 0) rows += r.rows;
    }
    ASSERT_EQ(results.back().operation, QStringLiteral("submittedReports"));
    EXPECT_TRUE(server_.submittedYears.contains(code_ + QLatin1Char('/') + demoYear()));
    // There is one call per row plus the single submittedReports call; for instance, 40 rows give
    // 41 calls.
    EXPECT_EQ(int(server_.calls.size()), rows + 1);
    EXPECT_EQ(server_.stored["hospOptDischargesSpecialty"].size(),
              size_t(sql("SELECT COUNT(1) FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%1'")
                         .toInt()));

    // The log keeps every request, the access key and nothing else secret masked.
    EXPECT_EQ(sql("SELECT COUNT(1) FROM Reports..tbOhsrsSubmissionLog WHERE ReportingYear = '%1'").toInt(),
              rows + 1);
    EXPECT_EQ(sql("SELECT COUNT(1) FROM Reports..tbOhsrsSubmissionLog WHERE Status <> 'Accepted'").toInt(),
              0);
    // No logged request holds the access key; asterisks stand in its place.
    EXPECT_EQ(
        sql("SELECT COUNT(1) FROM Reports..tbOhsrsSubmissionLog WHERE Request LIKE '%KEY-7781%'").toInt(), 0);
    EXPECT_TRUE(sql("SELECT Request FROM Reports..tbOhsrsSubmissionLog WHERE Operation = 'expenses'")
                    .contains(QStringLiteral("<accesskey>********</accesskey>")));
    for (const QString& line : log_.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("KEY-7781")));

    // The service holds what is stored: nothing differs.
    const std::vector<filing::Difference> differences = submission().compare(demoYear());
    // Any difference between the local tables and what the service returns fails the test,
    // reported with its chapter and text.
    for (const filing::Difference& d : differences)
        ADD_FAILURE() << d.chapter << " " << d.text.toStdString();
}

// The mistakes other callers of the service are known for, each checked on what the service stored.
TEST_F(OhsrsTest, KnownMistakesOfOtherCallersAreNotRepeated)
{
    // Only the chapters these cases need are sent.
    submission().submit(demoYear(), {3, 5, 7, 14, 15});
    struct Case
    {
        const char* mistake;
        QString operation;
        QString keyPart; // a part of the stored row's key
        QString field;
        QString expected; // query of the stored value
    };
    const QString y = demoYear();
    const QString deathCode =
        sql("SELECT MIN(ICD10Code) FROM Reports..tbDohOperationsMortalityDeaths WHERE ReportingYear = '%1'");
    const std::vector<Case> cases{
        {"net death rate numerator filled from the denominator", "hospitalOperationsDeaths", y,
         "ndrnumerator",
         "SELECT NdrNumerator FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = '%1'"},
        {"missing f5to9", "hospOptDischargesMorbidity", "|A09.9|", "f5to9",
         "SELECT F5To9 FROM Reports..tbDohDischargesMorbidity WHERE ReportingYear = '%1' AND ICD10Code = "
         "'A09.9'"},
        {"missing f5to9 (mortality)", "hospitalOperationsMortalityDeaths", "|" + deathCode + "|", "f5to9",
         "SELECT F5To9 FROM Reports..tbDohOperationsMortalityDeaths WHERE ReportingYear = '%1' AND ICD10Code "
         "= '" +
             deathCode + "'"},
        {"implementing_beds for implementingbeds", "genInfoBedCapacity", y, "implementingbeds",
         "SELECT ImplementingBeds FROM Reports..tbDohBedCapacity WHERE ReportingYear = '%1'"},
        {"unimproved hard-coded to 0", "hospOptDischargesSpecialty", "|1", "unimproved",
         "SELECT UnImproved FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%1' AND "
         "TypeOfService = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mistake);
        const QMap<QString, QString>* row = nullptr;
        // Stored keys are matched by substring. When several keys match, the last one in key order
        // is used.
        for (const auto& [key, fields] : server_.stored[c.operation])
            if (key.contains(c.keyPart)) row = &fields;
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->contains(c.field));
        EXPECT_EQ(row->value(c.field), sql(c.expected));
    }
    // The figures that tell the mistakes apart differ in the demo year.
    EXPECT_NE(sql("SELECT NdrNumerator FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = '%1'"),
              sql("SELECT NdrDenominator FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = '%1'"));
    EXPECT_NE(sql("SELECT UnImproved FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%1' AND "
                  "TypeOfService = 1"),
              QStringLiteral("0"));
}

TEST_F(OhsrsTest, RefusedUnreadableAndSilentTablesDoNotStopTheOthersAndNothingIsMarked)
{
    // One table is refused, one is answered with non-XML text, and one is never answered. The
    // timeout is cut to 1 s so that the silent call fails quickly.
    server_.refuse.insert(QStringLiteral("hospOptDischargesSpecialty"),
                          QStringLiteral("105 Invalid typeofservice"));
    server_.garbage << QStringLiteral("genInfoBedCapacity");
    server_.silent << QStringLiteral("expenses");
    account_.timeoutSeconds = 1;
    const std::vector<TableResult> results = submission().submit(demoYear());

    const TableResult* refused = result(results, 5);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->status, Status::Refused);
    EXPECT_EQ(refused->message, QStringLiteral("row 1: 105 Invalid typeofservice (2026-01-15 10:00:00)"));
    // Eight rows were still sent even though row 1 was refused, and the message names the refused
    // row.
    EXPECT_EQ(refused->rows, 8) << "the other rows of the table are still sent";
    const TableResult* garbled = result(results, 3);
    EXPECT_EQ(garbled->status, Status::Failed);
    EXPECT_TRUE(garbled->message.contains(QStringLiteral("not XML"))) << garbled->message.toStdString();
    EXPECT_TRUE(garbled->message.contains(QStringLiteral("Allowed memory size exhausted")));
    const TableResult* silent = result(results, 21);
    EXPECT_EQ(silent->status, Status::Failed);
    EXPECT_TRUE(silent->message.contains(QStringLiteral("within 1 s"))) << silent->message.toStdString();
    // The tables that were not disturbed are still accepted.
    for (int n : {1, 2, 4, 7, 14, 22})
        EXPECT_EQ(result(results, n)->status, Status::Accepted) << n;

    const TableResult* marked = result(results, 0, QStringLiteral("submittedReports"));
    ASSERT_NE(marked, nullptr);
    EXPECT_FALSE(marked->status == Status::Accepted);
    // The closing call is not accepted, and its message lists the chapters that did not go
    // through: 3, 5 and 21.
    EXPECT_TRUE(marked->message.contains(QStringLiteral("3, 5, 21"))) << marked->message.toStdString();
    EXPECT_TRUE(server_.submittedYears.isEmpty());
    EXPECT_EQ(
        sql("SELECT COUNT(1) FROM Reports..tbOhsrsSubmissionLog WHERE Operation = 'expenses' AND Status = "
            "'Failed'")
            .toInt(),
        1);
}

TEST_F(OhsrsTest, NetworkFailureIsReportedPerTable)
{
    // Port 1 on the loopback address, where the test expects nothing to be listening.
    account_.endpoint = QStringLiteral("http://127.0.0.1:1/ahsr/webservice/index.php");
    const std::vector<TableResult> results = submission().submit(demoYear(), {3, 4});
    // Two tables plus the closing call. Both tables fail as unreachable, and the year is not
    // marked.
    ASSERT_EQ(results.size(), 3u) << describe(results).toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[size_t(i)].status, Status::Failed);
        EXPECT_TRUE(results[size_t(i)].message.contains(QStringLiteral("could not be reached")))
            << results[size_t(i)].message.toStdString();
    }
    EXPECT_NE(results[2].status, Status::Accepted);
}

TEST_F(OhsrsTest, ResubmittingReplacesAndTheLogKeepsBothRuns)
{
    const QString y = demoYear();
    // The first run stores abc as 150 on the service.
    EXPECT_EQ(submission().submit(y, {3}).front().status, Status::Accepted);
    connection_->execute(
        QStringLiteral("UPDATE Reports..tbDohBedCapacity SET Abc = 175 WHERE ReportingYear = '%1'").arg(y));
    // Before the second run the read-back shows the change.
    const std::vector<filing::Difference> before = submission().compare(y);
    bool seen = false;
    for (const filing::Difference& d : before)
        if (d.chapter == 3) {
            EXPECT_EQ(d.text, QStringLiteral("the row: abc is 175 here, 150 on the service."));
            seen = true;
        }
    EXPECT_TRUE(seen);
    EXPECT_EQ(submission().submit(y, {3}).front().status, Status::Accepted);

    // The second run replaces the stored row instead of adding one beside it. The log keeps both
    // runs under distinct RunIDs, and the earliest request still holds 150.
    ASSERT_EQ(server_.stored["genInfoBedCapacity"].size(), 1u);
    EXPECT_EQ(server_.stored["genInfoBedCapacity"].begin()->second.value("abc"), QStringLiteral("175"));
    EXPECT_EQ(sql("SELECT COUNT(DISTINCT RunID) FROM Reports..tbOhsrsSubmissionLog WHERE Operation = "
                  "'genInfoBedCapacity' AND ReportingYear = '%1'")
                  .toInt(),
              2);
    EXPECT_TRUE(
        sql("SELECT Request FROM Reports..tbOhsrsSubmissionLog WHERE Operation = 'genInfoBedCapacity' "
            "ORDER BY LogID")
            .contains(QStringLiteral("<abc>150</abc>")));
}

TEST_F(OhsrsTest, DryRunWritesRequestsTheServiceWouldTakeAndSendsNothing)
{
    QTemporaryDir dry;
    // The third argument names a folder that the requests are written to instead of being sent.
    const std::vector<TableResult> results = submission().submit(demoYear(), {}, dry.path());
    EXPECT_TRUE(server_.calls.empty());
    const QStringList files = QDir(dry.path()).entryList(QDir::Files, QDir::Name);
    int written = 0;
    for (const TableResult& r : results)
        written += r.rows;
    // One file is written per row, named chapter-operation-row number.
    EXPECT_EQ(files.size(), written);
    ASSERT_TRUE(files.contains(QStringLiteral("14-hospitalOperationsDeaths-001.xml")));
    for (const QString& name : files) {
        QFile file(dry.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        EXPECT_FALSE(body.contains("KEY-7781")) << name.toStdString();
        // A fresh server is used only for validate(). Its required key is set to the mask, so each
        // written request must carry the masked key in the right place.
        OhsrsTestServer checker; // the contract, with the key masked as written
        checker.requiredKey = QStringLiteral("********");
        QString operation;
        QMap<QString, QString> fields;
        EXPECT_EQ(checker.validate(body, &operation, &fields).toStdString(), "") << name.toStdString();
        EXPECT_EQ(fields.value(QStringLiteral("hfhudcode")), code_);
    }
    // Dates of the quality-management table go as yyyy-mm-dd.
    QFile qm(dry.filePath(QStringLiteral("02-genInfoQualityManagement-002.xml")));
    ASSERT_TRUE(qm.open(QIODevice::ReadOnly));
    EXPECT_TRUE(qm.readAll().contains("<validityfrom>2024-01-01</validityfrom>"));
}

TEST_F(OhsrsTest, AccountTestTellsAGoodPasswordFromABadOne)
{
    // The right password gives Accepted. A wrong one is reported as Refused with the service's
    // code and text, not as Failed.
    EXPECT_EQ(submission().testAccount().status, Status::Accepted);
    account_.password = QStringLiteral("wrong");
    submission_.reset();
    const TableResult bad = submission().testAccount();
    EXPECT_EQ(bad.status, Status::Refused);
    EXPECT_EQ(bad.message, QStringLiteral("102 Invalid username or password (2026-01-15 10:00:00)"));
}

// The command line, with the account in the environment only.
TEST_F(OhsrsTest, CommandLineReportsEachRefusalAndKeepsTheKeyOutOfItsOutput)
{
    server_.refuse.insert(QStringLiteral("hospOptDischargesOPV"),
                          QStringLiteral("110 Facility not registered"));
    // The account comes from the environment only.
    const QStringList env{QStringLiteral("VELMAR_OHSRS_KEY=KEY-7781"),
                          QStringLiteral("VELMAR_OHSRS_USER=") + server_.user,
                          QStringLiteral("VELMAR_OHSRS_PASSWORD=") + server_.password};
    const QStringList base{
        QStringLiteral("--year"),     demoYear(),         QStringLiteral("--data"), folder_,
        QStringLiteral("--endpoint"), server_.endpoint(), QStringLiteral("--quiet")};
    const Outcome submit =
        runVelmar(QStringList{"ohsrs", "submit", "--chapter", "9", "--chapter", "3"} + base, env);
    // A refusal makes the exit code 1 and is printed to standard error. Accepted chapters are
    // printed to standard output.
    EXPECT_EQ(submit.exitCode, 1);
    EXPECT_TRUE(submit.err.contains(
        QStringLiteral("Chapter 9 (hospOptDischargesOPV): Refused, 1 row(s): 110 Facility not registered")))
        << submit.err.toStdString();
    EXPECT_TRUE(submit.out.contains(QStringLiteral("Chapter 3 (genInfoBedCapacity): Accepted")))
        << submit.out.toStdString();
    EXPECT_FALSE((submit.out + submit.err).contains(QStringLiteral("KEY-7781")));
    EXPECT_FALSE((submit.out + submit.err).contains(server_.password));

    const Outcome accepted = runVelmar(QStringList{"ohsrs", "submit", "--chapter", "3"} + base, env);
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();

    const Outcome test = runVelmar(QStringList{"ohsrs", "test"} + base, env);
    EXPECT_EQ(test.exitCode, 0) << test.out.toStdString() << test.err.toStdString();
    const Outcome wrong =
        runVelmar(QStringList{"ohsrs", "test"} + base,
                  {QStringLiteral("VELMAR_OHSRS_KEY=KEY-7781"), QStringLiteral("VELMAR_OHSRS_USER=x"),
                   QStringLiteral("VELMAR_OHSRS_PASSWORD=y")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.out.contains(QStringLiteral("Invalid username or password")));

    const Outcome compare = runVelmar(QStringList{"ohsrs", "compare"} + base, env);
    // Only chapter 3 has been accepted so far, so other chapters differ and compare exits with 1.
    // Chapter 3 itself matches and is not listed.
    EXPECT_EQ(compare.exitCode, 1) << "chapters never sent differ";
    EXPECT_TRUE(compare.out.contains(
        QStringLiteral("Chapter 4 (hospOptSummaryOfPatients): the row is stored but not on "
                       "the service.")))
        << compare.out.toStdString();
    EXPECT_FALSE(compare.out.contains(QStringLiteral("Chapter 3 ")));

    // A password given as an option is rejected with exit code 2.
    const Outcome noPassword = runVelmar(QStringList{"ohsrs", "submit", "--password", "x"} + base, env);
    EXPECT_EQ(noPassword.exitCode, 2) << "no secret is taken on the command line";
}

} // namespace
