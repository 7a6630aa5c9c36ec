#include "support/DemoFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the built program; returns its standard error.
QString runVelmar(const QStringList& arguments, const QStringList& extraEnvironment = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VELMAR_LOG_SQL"));
    for (const QString& pair : extraEnvironment)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("VELMAR_BINARY"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardError());
}

TEST(StatementLog, CommandsPrintTheStatementsTheySendWhenAsked)
{
    const QString folder = testing_support::copyOfSmallDemo();
    runVelmar({QStringLiteral("config"), QStringLiteral("default"), QStringLiteral("--data"), folder});
    const QString statement = QStringLiteral("SQL: SELECT * FROM Reports..tbHospitalConfig WITH (NOLOCK)");
    const QStringList show{QStringLiteral("config"), QStringLiteral("show"), QStringLiteral("--data"),
                           folder};

    EXPECT_FALSE(runVelmar(show).contains(statement));
    EXPECT_TRUE(runVelmar(show + QStringList{QStringLiteral("--log-sql")}).contains(statement));
    EXPECT_TRUE(runVelmar(show, {QStringLiteral("VELMAR_LOG_SQL=1")}).contains(statement));
}

} // namespace
