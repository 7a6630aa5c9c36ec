// velmar sql: the console a site administrator tests T-SQL with, run as the built program.
#include "support/DemoFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ConsoleRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ConsoleRun sql(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QStringList args{QStringLiteral("sql"), QStringLiteral("--data"), testing_support::smallDemoFolder()};
    args << arguments;
    process.start(qEnvironmentVariable("VELMAR_BINARY"), args);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(SqlConsole, PrintsEveryResultSetAligned)
{
    const ConsoleRun run =
        sql({QStringLiteral("SELECT 'a' AS Letter, NULL AS Nothing; SELECT 12 AS Number, 'xyz' AS Text")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "Letter  Nothing\n"
                                     "------  -------\n"
                                     "a       NULL\n"
                                     "(1 row)\n"
                                     "\n"
                                     "Number  Text\n"
                                     "------  ----\n"
                                     "12      xyz\n"
                                     "(1 row)\n");
}

TEST(SqlConsole, ReadsAFileOrStandardInputAndPrintsTabSeparatedRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chapter.sql"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A chapter script's year placeholder, replaced as Process replaces it.
    file.write("SELECT COUNT(*) AS Admitted, '<YEAR>' AS Yr FROM tbPatient WHERE AdmDate < '20000101'");
    file.close();
    const ConsoleRun fromFile =
        sql({QStringLiteral("--file"), path, QStringLiteral("--database"), QStringLiteral("Patient_Data"),
             QStringLiteral("--year"), QStringLiteral("2023"), QStringLiteral("--tsv")});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    EXPECT_EQ(fromFile.out.toStdString(), "Admitted\tYr\n0\t2023\n");

    const ConsoleRun fromInput = sql({QStringLiteral("--tsv")}, "SELECT NULL AS a, 'x' AS b");
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
    EXPECT_EQ(fromInput.out.toStdString(), "a\tb\n\tx\n");
}

TEST(SqlConsole, TranslatePrintsTheSqliteTextAndErrorsExitNonZero)
{
    const ConsoleRun translated =
        sql({QStringLiteral("--translate"),
             QStringLiteral("SELECT TOP 2 IDNum FROM Patient_Data..tbPatient WITH (NOLOCK)")});
    EXPECT_EQ(translated.exitCode, 0) << translated.err.toStdString();
    EXPECT_EQ(translated.out.toStdString(), "SELECT IDNum FROM patient_data.\"tbPatient\" LIMIT 2;\n");

    const ConsoleRun refused = sql({QStringLiteral("SELECT * FROM Patient_Data..tbPatient FOR XML AUTO")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_EQ(refused.err.toStdString(),
              "velmar sql: The embedded database does not support the T-SQL construct FOR XML.\n");

    const ConsoleRun failed = sql({QStringLiteral("SELECT 1/0")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.toStdString(), "velmar sql: Divide by zero error encountered.\n");
}

} // namespace
