#include "common/RecordingUserInterface.h"
#include "common/SqlDate.h"
#include "config/ConfigStore.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The program on the small demo hospital, with its own site folder and settings folder.
class AnnualCliTest : public ::testing::Test
{
protected:
    AnnualCliTest()
        : data_(testing_support::copyOfSmallDemo()), year_(QString::number(testing_support::demoLastYear()))
    {
    }

    Outcome velmar(QStringList args)
    {
        const QString binary = qEnvironmentVariable("VELMAR_BINARY");
        EXPECT_FALSE(binary.isEmpty()) << "VELMAR_BINARY names the built program";
        args << QStringLiteral("--data") << data_ << QStringLiteral("--site") << site_.path();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_.path());
        env.insert(QStringLiteral("HOME"), settings_.path());
        process.setProcessEnvironment(env);
        process.start(binary, args);
        EXPECT_TRUE(process.waitForFinished(600000)) << args.join(' ').toStdString();
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    void writeSiteFile(const QString& relative, const QByteArray& text)
    {
        const QString path = site_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString independent(const QString& sql)
    {
        auto connection = testing_support::openHospital(data_);
        db::Recordset rs = connection->query(sql);
        return rs.eof() ? QString() : rs.text(0);
    }

    QString data_;
    QString year_;
    QTemporaryDir site_;
    QTemporaryDir settings_;
};

TEST_F(AnnualCliTest, ProcessShowExportAndRegenOnTheDemoHospital)
{
    writeSiteFile(QStringLiteral("SCR/3.sql"),
                  "/* Beds */\r\nSELECT 25 AS Abc, NULL AS ImplementingBeds, 0.5 AS Bor\r\n");
    writeSiteFile(QStringLiteral("SCR/BASE/2.sql"), "QM\r\nSELECT '<<<9001>>>' AS QMDescription\r\n");
    {
        // The configuration entry the template's marker names (unless the hospital has it already).
        auto connection = testing_support::openHospital(data_);
        common::RecordingUserInterface ui;
        config::addConfigRow(*connection, ui, QStringLiteral("9001"), QStringLiteral("Test"),
                             QStringLiteral("OPD-9001"), QStringLiteral("Test"));
    }

    // The built-in summary of patients, and a script chapter with a NULL column.
    Outcome run =
        velmar({"annual", "process", "--year", year_, "--chapter", "4", "--chapter", "3", "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Chapter 4: 1 rows for ") + year_)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Chapter 3: 1 rows for ") + year_)) << run.out.toStdString();

    run = velmar({"annual", "show", "--year", year_, "--chapter", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    const QStringList header = lines[0].split(QLatin1Char('\t'));
    const QStringList row = lines[1].split(QLatin1Char('\t'));
    // The same two measures counted here from the patients' dates.
    int discharged = 0;
    int sameDay = 0;
    {
        auto connection = testing_support::openHospital(data_);
        db::Recordset rs =
            connection->query(QStringLiteral("SELECT AdmDate, DcrDate FROM Patient_Data..tbPatient"));
        for (; !rs.eof(); rs.moveNext()) {
            const auto adm = common::sqldate::parse(rs.text(0));
            const auto dcr = common::sqldate::parse(rs.text(1));
            if (dcr && dcr->date().year() == year_.toInt()) ++discharged;
            if (adm && dcr && adm->date().year() == year_.toInt() && adm->date() == dcr->date()) ++sameDay;
        }
    }
    EXPECT_GT(discharged, 0);
    EXPECT_EQ(row.value(header.indexOf(QStringLiteral("TotalInPatients"))), QString::number(discharged));
    EXPECT_EQ(row.value(header.indexOf(QStringLiteral("TotalPad"))), QString::number(sameDay));
    EXPECT_EQ(row.value(header.indexOf(QStringLiteral("ReportingYear"))), year_);

    run = velmar({"annual", "show", "--year", year_, "--chapter", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              QStringLiteral("hfhudcode\tAbc\tImplementingBeds\tBor\tReportingYear\n\t25\t0\t0.5\t%1\n")
                  .arg(year_));

    const QString report = site_.filePath(QStringLiteral("report.html"));
    run = velmar({"annual", "export", "--year", year_, "--out", report, "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), report);
    QFile html(report);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray text = html.readAll();
    EXPECT_EQ(text.count("<TABLE border=1 cellspacing= 0  cellpadding= 3   bordercolor=silver >\r\n"), 22);
    EXPECT_TRUE(text.contains("<TD >" + QByteArray::number(discharged) + "</TD>"));

    // A template of the site with a configuration marker.
    run = velmar({"scripts", "regen", "2", "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile script(site_.filePath(QStringLiteral("SCR/2.sql")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString configured =
        independent(QStringLiteral("SELECT Data FROM Reports..tbHospitalConfig WHERE Section = '9001'"));
    EXPECT_EQ(script.readAll(),
              QStringLiteral("QM\r\nSELECT '%1' AS QMDescription\r\n\r\n").arg(configured).toLatin1());
}

TEST_F(AnnualCliTest, MistakesGiveClearErrorsAndNonZeroExit)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"annual", "process", "--year", "23", "--chapter", "4"}, 2, "four-digit year"},
        {{"annual", "process", "--year", year_}, 2, "--all or one or more --chapter"},
        {{"annual", "process", "--year", year_, "--chapter", "30"}, 2, "from 1 to 22"},
        {{"annual", "process", "--year", year_, "--chapter", "19", "--quiet"}, 1, "chapter 19 has no table"},
        {{"annual", "process", "--year", year_, "--chapter", "6", "--quiet"}, 1, "generated with chapter 5"},
        {{"annual", "frobnicate"}, 2, "say process, show, export or print"},
        {{"annual", "print", "--year", year_, "--out", "report.doc"}, 2, "ending in .pdf, .xlsx or .rtf"},
        {{"annual", "print", "--year", year_}, 2, "ending in .pdf, .xlsx or .rtf"},
        {{"scripts", "regen", "23"}, 2, "from 1 to 22"},
    };
    for (const Case& c : cases) {
        const Outcome run = velmar(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n"
                                            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
    }
}

} // namespace
