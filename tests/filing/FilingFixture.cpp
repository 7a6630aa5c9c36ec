/*
 * Supplies what the filing tests share. The demo data is processed once per test process by
 * running the built program twice on a copy. Further copies and temporary folders stay alive until
 * the process ends because a static vector keeps them. runVelmar starts the program as a child
 * process and keeps this process's event loop running until the child exits, so that in-process
 * servers can answer it. Finally, one helper rewrites the chapter 14 death figures from chapter
 * 5's sums.
 */
#include "FilingFixture.h"

#include "db/Connection.h"
#include "profile/DemoSettings.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace filing_testing {

namespace {

// The function-local static holds every temporary directory until the process exits, so the paths
// handed out stay valid for every test. Nothing is removed before then.
std::vector<std::unique_ptr<QTemporaryDir>>& folders()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> kept;
    return kept;
}

QString newFolder()
{
    folders().push_back(std::make_unique<QTemporaryDir>());
    return folders().back()->path();
}

QString copyFolder(const QString& source)
{
    const QString target = newFolder();
    for (const QString& name : QDir(source).entryList(QDir::Files)) {
        // Write-ahead and shared-memory files are skipped, so the copy opens from the main
        // database files alone.
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"))) continue;
        QFile::copy(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name);
    }
    return target;
}

} // namespace

QString demoYear()
{
    return QString::number(testing_support::demoLastYear());
}

// Each "NAME=value" entry is split at its first '=', so "A=b=c" sets A to "b=c". The child gets
// the system environment plus these entries, and the function waits at most 600000 ms (ten
// minutes) for it.
Outcome runVelmar(const QStringList& args, const QStringList& environment)
{
    const QString binary = qEnvironmentVariable("VELMAR_BINARY");
    EXPECT_FALSE(binary.isEmpty()) << "VELMAR_BINARY names the built program";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    // Events keep running while the program works, so that a server of this process can answer it.
    QEventLoop loop;
    // A local event loop is used instead of waitForFinished, so signals and sockets of this
    // process stay served while it waits. Whichever comes first, the finish or the timer, ends the
    // loop.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    process.start(binary, args);
    // If the program fails to start, or has already exited, the loop is skipped and the exit code
    // and output are read at once.
    if (process.waitForStarted() && process.state() != QProcess::NotRunning) loop.exec();
    EXPECT_EQ(process.state(), QProcess::NotRunning) << args.join(' ').toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString processedDemoFolder()
{
    // Built on the first call only; later calls return the same path. Failures are reported with
    // EXPECT because an ASSERT cannot return from a lambda that returns a value.
    static const QString folder = [] {
        const QString data = testing_support::copyOfSmallDemo();
        // The configuration and DOH setup rows that velmar demo create writes.
        profile::writeDemoSettings(*testing_support::openHospital(data));
        const QString site = newFolder();
        const QStringList common{QStringLiteral("--year"), demoYear(), QStringLiteral("--data"), data,
                                 QStringLiteral("--site"), site,       QStringLiteral("--quiet")};
        // Both runs share the same year, data folder and site folder: first --all, then chapter 4
        // on its own.
        const Outcome all = runVelmar(
            QStringList{QStringLiteral("annual"), QStringLiteral("process"), QStringLiteral("--all")} +
            common);
        EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
        const Outcome four = runVelmar(QStringList{QStringLiteral("annual"), QStringLiteral("process"),
                                                   QStringLiteral("--chapter"), QStringLiteral("4")} +
                                       common);
        EXPECT_EQ(four.exitCode, 0) << four.err.toStdString();
        return data;
    }();
    return folder;
}

QString copyOfProcessedDemo()
{
    return copyFolder(processedDemoFolder());
}

QString value(db::Connection& connection, const QString& sql)
{
    db::Recordset rs = connection.query(sql);
    return rs.eof() ? QString() : rs.text(0);
}

void alignDeathsWithChapter5(db::Connection& connection, const QString& year)
{
    const QString where =
        QStringLiteral(" FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%1'").arg(year);
    const double deaths = value(connection, QStringLiteral("SELECT SUM(TotalDeaths)") + where).toDouble();
    const double below48 = value(connection, QStringLiteral("SELECT SUM(DeathsBelow48)") + where).toDouble();
    const double discharges = value(connection, QStringLiteral("SELECT SUM(NoPatients)") + where).toDouble();
    // Gives a percentage rounded to two decimals, or 0 when the denominator is zero. For example,
    // 3 over 250 gives round(120) / 100 = 1.2.
    const auto rate = [](double n, double d) { return d == 0 ? 0.0 : std::round(10000.0 * n / d) / 100.0; };
    // Deaths above 48 hours fill both TotalDeaths48Up and NdrNumerator. The net rate leaves deaths
    // below 48 hours out of both numerator and denominator. For example, 10 deaths, 4 of them
    // below 48 hours, and 200 discharges give 6 above, a gross rate of 5, and a net rate of 6/196,
    // which is 3.06.
    connection.execute(
        QStringLiteral("UPDATE Reports..tbDohOperationsDeaths SET TotalDeaths = %1, "
                       "TotalDeaths48Down = %2, TotalDeaths48Up = %3, TotalDischargeDeaths = %4, "
                       "GrossDeathRate = %5, NdrNumerator = %3, NdrDenominator = %6, "
                       "NetDeathRate = %7 WHERE ReportingYear = '%8'")
            .arg(deaths)
            .arg(below48)
            .arg(deaths - below48)
            .arg(discharges)
            .arg(rate(deaths, discharges))
            .arg(discharges - below48)
            .arg(rate(deaths - below48, discharges - below48))
            .arg(year));
}

} // namespace filing_testing
