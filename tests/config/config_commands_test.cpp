/*
 * Drives the config and setup command-line entry points the way a shell would, with the program
 * name and subcommand word joined in the first argument and the data folder passed through --data.
 * Each test works on its own copy of the small demo. The two helpers open a fresh connection for
 * every check, so they read what the command stored. Bad input is a table of cases run against
 * whichever entry point each case names. The other tests run several subcommands in sequence on
 * one folder, so each later step depends on the rows an earlier one wrote.
 */
#include "app/ConfigCommands.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

// Reads the first column of the first row, so sql must be a single-value query such as COUNT(*).
qint64 count(const QString& folder, const QString& sql)
{
    auto connection = testing_support::openHospital(folder);
    return connection->query(sql).value(0).toLongLong();
}

QString setupRow(const QString& folder)
{
    auto connection = testing_support::openHospital(folder);
    db::Recordset r = connection->query(QStringLiteral(
        "SELECT PediaAge, NewbornCode, SurgeryCode FROM Patient_Data..tbMedNewDOHReportSetup"));
    return r.eof() ? QStringLiteral("<none>")
                   : r.text(0) + QLatin1Char('/') + r.text(1) + QLatin1Char('/') + r.text(2);
}

const QString configRows = QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig");

// One refused command line: the entry point to call, the arguments after the command word, and the
// exit code the case expects.
struct BadInput
{
    const char* command;
    std::vector<const char*> args;
    int exitCode;
};

class CommandsRefuseBadInput : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(CommandsRefuseBadInput, WithANonZeroExitAndNothingWritten)
{
    const QString folder = testing_support::copyOfSmallDemo();
    // The first element carries both the program name and the command word, as in "velmar config";
    // the case's arguments follow, then --data and the folder.
    QStringList args{QStringLiteral("velmar ") + QLatin1String(GetParam().command)};
    for (const char* a : GetParam().args)
        args << QString::fromLatin1(a);
    args << QStringLiteral("--data") << folder;
    // Counted before the call so the check below can show the refused command wrote no
    // configuration rows.
    const qint64 rowsBefore = count(folder, configRows);

    ::testing::internal::CaptureStderr();
    // Any command other than config goes to the setup entry point.
    const int exitCode = QLatin1String(GetParam().command) == QLatin1String("config")
                             ? app::runConfigCommand(args)
                             : app::runSetupCommand(args);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, GetParam().exitCode);
    // A refusal must explain itself on stderr, not only through its exit code.
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(count(folder, configRows), rowsBefore);
    EXPECT_EQ(setupRow(folder), QStringLiteral("<none>"));
}

// The cases before the last two expect exit code 2, for example show with 23001 or 12x, or set
// with no option. The last two set cases, --newborn 99 and an empty --surgery, expect 1 instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandsRefuseBadInput,
    ::testing::Values(BadInput{"config", {"frob"}, 2}, BadInput{"config", {"show", "23001"}, 2},
                      BadInput{"config", {"show", "12x"}, 2}, BadInput{"config", {"default", "5"}, 2},
                      BadInput{"setup", {"set"}, 2}, BadInput{"setup", {"set", "--pedia-age", "ten"}, 2},
                      BadInput{"setup", {"show", "--surgery", "23"}, 2},
                      BadInput{"setup", {"set", "--newborn", "99"}, 1},
                      BadInput{"setup", {"set", "--surgery", ""}, 1}));

TEST(ConfigCommand, ResetWritesTheDefaultsAndShowPrintsAnEntry)
{
    const QString folder = testing_support::copyOfSmallDemo();
    const QStringList data{QStringLiteral("--data"), folder};
    // The demo's own row count, which reset's output must quote before replacing the rows with the
    // 92 defaults.
    const qint64 before = count(folder, configRows);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app::runConfigCommand(QStringList{"velmar config", "reset"} + data), 0);
    // It asks nothing and says what it replaced.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                  QStringLiteral("its %1 rows were replaced by the default configuration (92 rows)")
                      .arg(before)
                      .toStdString()),
              std::string::npos);
    EXPECT_EQ(count(folder, configRows), 92);

    ::testing::internal::CaptureStdout();
    // show prints only the Data text of the section, followed by a newline.
    EXPECT_EQ(app::runConfigCommand(QStringList{"velmar config", "show", "12011"} + data), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Radiology..tbXRRequest\n");

    ::testing::internal::CaptureStdout();
    // reload reads the table back, and its count matches the 92 rows that reset wrote.
    EXPECT_EQ(app::runConfigCommand(QStringList{"velmar config", "reload"} + data), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Configuration loaded: 92 entries.\n");
}

TEST(ConfigCommand, DefaultWithoutTheTableFails)
{
    const QString folder = testing_support::copyOfSmallDemo();
    // With the table dropped, default fails with exit code 1, not the 2 given for bad arguments.
    testing_support::openHospital(folder)->execute(QStringLiteral("DROP TABLE Reports..tbHospitalConfig"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::runConfigCommand({QStringLiteral("velmar config"), QStringLiteral("default"),
                                     QStringLiteral("--data"), folder}),
              1);
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

TEST(SetupCommand, SetWritesBothTablesAndShowReadsThemBack)
{
    const QString folder = testing_support::copyOfSmallDemo();
    const QStringList data{QStringLiteral("--data"), folder};
    ::testing::internal::CaptureStdout();
    // --newborn is not given, yet the row reads 15/13/31 below, so set stores 13 for the option
    // left out.
    EXPECT_EQ(app::runSetupCommand(
                  QStringList{"velmar setup", "set", "--pedia-age", "15", "--surgery", "31"} + data),
              0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(setupRow(folder), QStringLiteral("15/13/31"));

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app::runSetupCommand(QStringList{"velmar setup", "show"} + data), 0);
    const std::string shown = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("Pedia Age <= 15 yrs. old"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Surgery code: 31  ORTHOPEDICS"), std::string::npos) << shown;
    // The printout for these values must not contain First-Time.
    EXPECT_EQ(shown.find("First-Time"), std::string::npos) << shown;
}

} // namespace
