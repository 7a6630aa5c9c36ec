/*
 * Runs the profile command-line entry point end to end on a copy of the demo data folder,
 * capturing its exit code, stdout and stderr. Exit code 0 means success, 1 means validation
 * problems or a save the record rejected, and 2 means bad input with nothing written. Results are
 * checked by reading tbDOH_HospitalInfo columns through a separate connection after each run.
 */
#include "app/ProfileCommands.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

struct Result
{
    int exitCode;
    std::string out;
    std::string err;
};

// The program name comes first and "--data folder" is appended after the caller's arguments.
// stderr is read before stdout, and each capture must be started before the call to catch its
// output.
Result run(const QString& folder, const QStringList& args)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int exitCode = app::runProfileCommand(QStringList{QStringLiteral("velmar profile")} + args +
                                                QStringList{QStringLiteral("--data"), folder});
    Result r{exitCode, {}, {}};
    r.err = ::testing::internal::GetCapturedStderr();
    r.out = ::testing::internal::GetCapturedStdout();
    return r;
}

// Opens a new connection on each call and returns the first column of the first row. The name is
// spliced into the select list, so "COUNT(*)" returns the row count.
QString column(const QString& folder, const char* name)
{
    return testing_support::openHospital(folder)
        ->query(QStringLiteral("SELECT %1 FROM Patient_Data..tbDOH_HospitalInfo").arg(QLatin1String(name)))
        .text(0);
}

// The complete demo validates silently with exit 0. set accepts an incomplete profile, also
// exiting 0, but warns "Still to complete:" on stderr. The next validate exits 1 and prints one
// line per problem: blanking QMDescription and turning on PCAHO without dates yields four lines.
TEST(ProfileCommand, ValidateExitsOneWithTheProblemsAndZeroWhenNone)
{
    const QString folder = testing_support::copyOfSmallDemo();
    Result r = run(folder, {QStringLiteral("validate")});
    // The demo profile is complete.
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "");

    r = run(folder, {QStringLiteral("set"), QStringLiteral("DOHNatureOfOwnerShip=1"),
                     QStringLiteral("QMDescription="), QStringLiteral("QMPCAHO=1")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Still to complete:"), std::string::npos);

    r = run(folder, {QStringLiteral("validate")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "No Nature of ownership under government .\n"
                     "No Quality management - Description .\n"
                     "Invalid Date. Please check PCAHO validity from.\n"
                     "Invalid Date. Please check PCAHO validity to.\n");
}

// set applies choices in dependent order: capability 2 with specialty 4 resets DOHGeneral from 2
// to 0. Apostrophes in values are stored as typed. show prints "name: value" lines, adds a label
// after coded choices and leaves an empty date blank.
TEST(ProfileCommand, SetGoesThroughTheDependentChoicesAndShowPrintsTheResult)
{
    const QString folder = testing_support::copyOfSmallDemo();
    ASSERT_EQ(column(folder, "DOHGeneral"), QStringLiteral("2"));
    Result r =
        run(folder, {QStringLiteral("set"), QStringLiteral("DOHServiceCapability=2"),
                     QStringLiteral("dohspecialty=4"), QStringLiteral("DOHSpecialtySpecify=Children's eye"),
                     QStringLiteral("QMPCAHOValidityFrom=01/15/2024"), QStringLiteral("DOHhfhudcode=DOH'9")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Hospital Information was saved."), std::string::npos);
    // Choosing specialty clears the general class and resets its code, as on the screen.
    EXPECT_EQ(column(folder, "DOHGeneral"), QStringLiteral("0"));
    EXPECT_EQ(column(folder, "DOHSpecialty"), QStringLiteral("4"));
    EXPECT_EQ(column(folder, "DOHSpecialtySpecify"), QStringLiteral("Children's eye"));

    r = run(folder, {QStringLiteral("show")});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("DOHhfhudcode: DOH'9\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DOHSpecialty: 4 (Others)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("QMPCAHOValidityFrom: 01/15/2024\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("QMPCAHOValidityTo: \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("AuthorizedBeds: 150\n"), std::string::npos) << r.out;
}

// Each bad invocation exits 2 with text on stderr: an unknown subcommand, set without pairs, show
// with arguments, a non-number, an out-of-range choice, February 30, a non-numeric flag, an
// unknown field or a pair without "=". The case pairing a valid AuthorizedBeds=5 with a bad
// capability proves no partial write happens.
TEST(ProfileCommand, BadInputExitsTwoAndWritesNothing)
{
    const QString folder = testing_support::copyOfSmallDemo();
    const QString before = column(folder, "DOHServiceCapability") + column(folder, "AuthorizedBeds");
    const std::vector<QStringList> cases{
        {QStringLiteral("frob")},
        {QStringLiteral("set")},
        {QStringLiteral("show"), QStringLiteral("AuthorizedBeds=1")},
        {QStringLiteral("set"), QStringLiteral("AuthorizedBeds=12a")},
        {QStringLiteral("set"), QStringLiteral("AuthorizedBeds=5"), QStringLiteral("DOHServiceCapability=9")},
        {QStringLiteral("set"), QStringLiteral("QMValidityFrom=02/30/2024")},
        {QStringLiteral("set"), QStringLiteral("QMPCAHO=yes")},
        {QStringLiteral("set"), QStringLiteral("NoSuchField=1")},
        {QStringLiteral("set"), QStringLiteral("AuthorizedBeds")},
    };
    for (const QStringList& args : cases) {
        const Result r = run(folder, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.empty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(column(folder, "DOHServiceCapability") + column(folder, "AuthorizedBeds"), before);
}

// With the profile row deleted, validate reports service capability as its first problem. A set
// missing the implementing and additional bed counts exits 1 and still creates no row. Only a set
// that supplies all three bed counts inserts the row, with DOHGeneral stored as 0.
TEST(ProfileCommand, AHospitalWithoutAProfileGetsOneFromSet)
{
    const QString folder = testing_support::copyOfSmallDemo();
    testing_support::openHospital(folder)->execute(
        QStringLiteral("DELETE FROM Patient_Data..tbDOH_HospitalInfo"));
    Result r = run(folder, {QStringLiteral("validate")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "No Service capability .");
    EXPECT_NE(r.out.find("No Authorized Beds ."), std::string::npos);

    // The bed counts must be given before a first save can store them.
    r = run(folder, {QStringLiteral("set"), QStringLiteral("DOHServiceCapability=1"),
                     QStringLiteral("AuthorizedBeds=25")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE((r.out + r.err).find("Implementing Beds must be a whole number"), std::string::npos) << r.err;
    EXPECT_EQ(column(folder, "COUNT(*)"), QStringLiteral("0"));

    r = run(folder, {QStringLiteral("set"), QStringLiteral("DOHServiceCapability=1"),
                     QStringLiteral("AuthorizedBeds=25"), QStringLiteral("ImplementingBeds=20"),
                     QStringLiteral("AdditionalBeds=0")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(column(folder, "DOHServiceCapability"), QStringLiteral("1"));
    EXPECT_EQ(column(folder, "AuthorizedBeds"), QStringLiteral("25"));
    EXPECT_EQ(column(folder, "DOHGeneral"), QStringLiteral("0"));
}

} // namespace
