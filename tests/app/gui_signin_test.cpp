// Sign-in of the current-user component: refusals, cancelling, the log, and the program itself
// ending without a window when sign-in is cancelled.
#include "app/CurrentUser.h"
#include "db/Error.h"
#include "gui_scripted_prompt.h"
#include "support/DemoFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using gui_test::folder;
using gui_test::ScriptedPrompt;

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(GuiSignIn, RefusedFolderIsAskedAgainWithTheReasonThenTheDemoFolderOpens)
{
    QTemporaryDir temp;
    app::CurrentUser user(temp.filePath(QStringLiteral("velmar.log")));
    ScriptedPrompt prompt;
    prompt.answers = {folder(temp.filePath(QStringLiteral("missing"))),
                      folder(testing_support::smallDemoFolder())};

    user.showMain(prompt, folder(QStringLiteral("/proposed")));

    ASSERT_TRUE(user.connected());
    ASSERT_EQ(prompt.errors.size(), 2);
    EXPECT_TRUE(prompt.errors.at(0).isEmpty());
    EXPECT_FALSE(prompt.errors.at(1).isEmpty());
    EXPECT_EQ(prompt.proposals.front().dataFolder, QStringLiteral("/proposed"));
    EXPECT_EQ(prompt.proposals.back().dataFolder, temp.filePath(QStringLiteral("missing")));
    db::Recordset rs =
        user.sqlconnection().query(QStringLiteral("SELECT COUNT(1) FROM Patient_Data..tbHospitalInfo"));
    EXPECT_EQ(rs.text(0), QStringLiteral("1"));
}

TEST(GuiSignIn, CancelledSignInLeavesTheUserSignedOut)
{
    app::CurrentUser user;
    ScriptedPrompt prompt;
    user.showMain(prompt, folder(testing_support::smallDemoFolder()));
    EXPECT_FALSE(user.connected());
    EXPECT_THROW(user.sqlconnection(), db::Error);
}

TEST(GuiSignIn, ThePasswordOfARefusedServerSignInIsNeitherLoggedNorShown)
{
    QTemporaryDir temp;
    const QString logFile = temp.filePath(QStringLiteral("velmar.log"));
    app::CurrentUser user(logFile);
    app::SignInRequest request;
    request.kind = app::SignInRequest::Kind::SqlServer;
    request.odbc.connectionString =
        QStringLiteral("DRIVER={No Such Driver};SERVER=nowhere;UID=records;PWD=Zq7-secret-Pw;");
    request.odbc.password = QStringLiteral("Zq7-secret-Pw");
    QString error;
    EXPECT_FALSE(user.signIn(request, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("Zq7-secret-Pw")));
    const QString written = readAll(logFile);
    EXPECT_TRUE(written.contains(QStringLiteral("Sign-in refused")));
    EXPECT_FALSE(written.contains(QStringLiteral("Zq7-secret-Pw")));
    EXPECT_TRUE(user.serverPassword().isEmpty());
}

TEST(GuiSignIn, AddlogWritesOneTimestampedLinePerCallToTheFileAndTheWindowList)
{
    QTemporaryDir temp;
    const QString logFile = temp.filePath(QStringLiteral("logs/velmar.log"));
    app::CurrentUser user(logFile);
    QStringList signalled;
    QObject::connect(&user, &app::CurrentUser::logged, [&](const QString& line) { signalled << line; });

    user.add(QStringLiteral("CHAPTER 1"));
    user.add(QStringLiteral("SELECT 1\r\nFROM x"), true);

    const QStringList lines = readAll(logFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "));
    EXPECT_TRUE(stamp.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("  CHAPTER 1")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("  SELECT 1 FROM x")));
    EXPECT_EQ(user.logLines().stringList(), lines);
    EXPECT_EQ(signalled, lines);
}

// The program started without arguments, its sign-in window cancelled: it ends with code 0
// instead of opening the workbench (which would keep it running).
TEST(GuiSignIn, ProgramExitsWithCodeZeroAndNoWindowWhenSignInIsCancelled)
{
    const QString binary = qEnvironmentVariable("VELMAR_BINARY");
    if (binary.isEmpty()) GTEST_SKIP() << "VELMAR_BINARY is not set";
    QTemporaryDir home;
    struct Case
    {
        const char* name;
        QStringList arguments;
    };
    const std::vector<Case> cases{
        {"no arguments", {}},
        {"refused data folder", {"--data", home.filePath(QStringLiteral("none"))}},
        {"refused server",
         {"--odbc", "DRIVER={No Such Driver};SERVER=nowhere;UID=records;PWD=Zq7-secret-Pw;"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VELMAR_SIGN_IN"), QStringLiteral("cancel"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(environment);
        program.start(binary, c.arguments);
        ASSERT_TRUE(program.waitForStarted());
        const bool finished = program.waitForFinished(120000);
        if (!finished) program.kill();
        ASSERT_TRUE(finished) << "the program kept running: a window stayed open";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
    // The refusals were logged in the user's data folder, never with the password.
    int logFiles = 0;
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = readAll(path);
        EXPECT_FALSE(text.contains(QStringLiteral("Zq7-secret-Pw"))) << path.toStdString();
        if (path.endsWith(QLatin1String("velmar.log")) && text.contains(QStringLiteral("Sign-in refused")))
            ++logFiles;
    }
    EXPECT_EQ(logFiles, 1);
}

} // namespace
