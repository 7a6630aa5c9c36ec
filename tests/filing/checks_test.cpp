/*
 * Tests the year checks against the processed demo data in three ways: the demo as shipped, the
 * demo with chapter 14's deaths aligned to chapter 5, and a table of planted inconsistencies. Each
 * planted case is written into its own fresh copy of the aligned demo and must raise one finding
 * with the expected chapters, level and figures. Expected figures may hold {SQL} pieces and %Y,
 * which expand() fills from the same connection after planting, so the test follows whatever
 * totals the demo holds instead of hard-coding them. The last test runs the annual check command
 * and reads its exit code and printed summary.
 */
#include "FilingFixture.h"
#include "db/Connection.h"
#include "filing/Checks.h"
#include "support/DemoFixture.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using filing::Finding;
using filing::Level;
using namespace filing_testing;

namespace {

// Collects the rules of error-level findings only. Warnings are left out, so a case whose only
// finding is a warning expects an empty set. A rule raised twice appears once.
QSet<QString> errorRules(const std::vector<Finding>& findings)
{
    QSet<QString> rules;
    for (const Finding& f : findings)
        if (f.level == Level::Error) rules << f.rule;
    return rules;
}

// Joins every finding, warnings included, as "rule: line" so that a failed expectation prints the
// whole list.
QString describe(const std::vector<Finding>& findings)
{
    QStringList lines;
    for (const Finding& f : findings)
        lines << f.rule + QStringLiteral(": ") + filing::findingLine(f);
    return lines.join(QLatin1Char('\n'));
}

// Replaces {SQL} in a text by the query's value and %Y by the year.
QString expand(db::Connection& connection, QString text, const QString& year)
{
    // The year goes in first so that the queries inside braces carry it when they run. Each pass
    // replaces the leftmost {…} with what value() returns for its inner text, then searches again
    // from the start. The loop ends once no brace pair is left.
    text.replace(QStringLiteral("%Y"), year);
    static const QRegularExpression query(QStringLiteral("\\{([^}]*)\\}"));
    QRegularExpressionMatch m;
    while ((m = query.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), value(connection, m.captured(1)));
    return text;
}

// Returns the first finding whose rule matches and whose figures contain the given text as a
// substring, so an expected figure can be just a fragment. Returns null when none matches. The
// pointer points into findings and is valid only while that vector lives.
const Finding* find(const std::vector<Finding>& findings, const QString& rule, const QString& figures)
{
    for (const Finding& f : findings)
        if (f.rule == rule && f.figures.contains(figures)) return &f;
    return nullptr;
}

TEST(DemoYearChecks, FindTheDeadOnArrivalDisagreementAndNoDoubledExpenseLine)
{
    auto connection = testing_support::openHospital(processedDemoFolder());
    const QString y = demoYear();
    const std::vector<Finding> findings = filing::checkYear(*connection, y);
    // The demo's chapter 14 leaves in-patients dead on arrival out of its deaths and discharges;
    // chapter 5 counts them. Nothing else disagrees.
    EXPECT_EQ(errorRules(findings), (QSet<QString>{"deaths-5-14", "discharges-14-5"}))
        << describe(findings).toStdString();
    // The expected figures are read from the database itself, so this check holds for whatever
    // totals the demo has.
    const QString deaths5 =
        expand(*connection,
               QStringLiteral(
                   "TotalDeaths (chapters 5 and 6): {SELECT SUM(TotalDeaths) FROM "
                   "Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%Y'}; TotalDeaths (chapter 14): "
                   "{SELECT TotalDeaths FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = '%Y'}"),
               y);
    const Finding* f = find(findings, QStringLiteral("deaths-5-14"), deaths5);
    ASSERT_NE(f, nullptr) << deaths5.toStdString() << "\n" << describe(findings).toStdString();
    // Chapters are compared as an ordered list, in the order the rule names them: 5, then 14.
    EXPECT_EQ(f->chapters, (QList<int>{5, 14}));
    // The default expense mapping books medicines under the drugs group, so salaries and medicines
    // no longer come out equal (they did while the default repeated the salary groups).
    EXPECT_EQ(find(findings, QStringLiteral("identical-lines"),
                   QStringLiteral("SalariesWages and TotalAmountMedicine")),
              nullptr);
}

TEST(DemoYearChecks, ChapterFourteenAlignedWithFiveLeavesNoError)
{
    // A copy is opened so that the change made below does not reach the processed folder that the
    // first test reads.
    const QString folder = copyOfProcessedDemo();
    auto connection = testing_support::openHospital(folder);
    alignDeathsWithChapter5(*connection, demoYear());
    const std::vector<Finding> findings = filing::checkYear(*connection, demoYear());
    EXPECT_FALSE(filing::hasError(findings)) << describe(findings).toStdString();
}

// One planted inconsistency: the statements that break the data, the finding they must raise, and
// the full set of error rules the year must then show.
struct Planted
{
    const char* name;
    QStringList plant;    // statements, %Y the year
    const char* rule;     // the finding expected
    QList<int> chapters;  // its chapters
    QString figures;      // a part of its figures ({SQL} and %Y expanded after planting)
    QSet<QString> errors; // every error rule expected (empty: none)
    // Error unless given. The warning cases also leave errors empty, since a warning alone must
    // raise no error.
    Level level = Level::Error;
};

const QString ch4 = QStringLiteral("Reports..tbDohSummaryOfPatients");
const QString ch5 = QStringLiteral("Reports..tbDohDischargesSpecialty");
// Builds an UPDATE restricted to the checked year's row. %Y stays in the text and is replaced just
// before the statement runs.
QString upd(const QString& table, const QString& set)
{
    return QStringLiteral("UPDATE %1 SET %2 WHERE ReportingYear = '%Y'").arg(table, set);
}

std::vector<Planted> plantedCases()
{
    // sum5 and deaths5 are chapter 5 totals written as {SQL} pieces, expanded only after planting.
    // top7 selects the morbidity row with the largest GrandTotal.
    const QString sum5 =
        QStringLiteral("{SELECT SUM(NoPatients) FROM Reports..tbDohDischargesSpecialty WHERE "
                       "ReportingYear = '%Y'}");
    const QString deaths5 =
        QStringLiteral("{SELECT SUM(TotalDeaths) FROM Reports..tbDohDischargesSpecialty WHERE "
                       "ReportingYear = '%Y'}");
    const QString top7 =
        QStringLiteral("GrandTotal = (SELECT MAX(GrandTotal) FROM Reports..tbDohDischargesMorbidity "
                       "WHERE ReportingYear = '%Y')");
    // Worked figures: lowering TotalDischarges by 3 raises TotalInPatients - TotalDischarges by 3,
    // so it parts from chapter 5's deaths. The ventilator case stores ResultVap 1.5 against 3 /
    // 200 x 1000 = 15. The leading-cause case adds 1000 to M70Over, MSubtotal and GrandTotal
    // together, so only the comparison with chapter 5 fails. The revenue case moves GrandTotal by
    // 2469.12, the sum of both new amounts, less the old ones, so only the identical-lines warning
    // is raised.
    return {
        {"census",
         {upd(ch4, "TotalPatientsRemaining = 100")},
         "census",
         {4},
         "100 remaining at the start (chapter 4)",
         {"census"}},
        {"deaths 4 against 5",
         {upd(ch4, "TotalDischarges = TotalDischarges - 3")},
         "deaths-4-5",
         {4, 5},
         "TotalInPatients - TotalDischarges (chapter 4): {SELECT TotalInPatients - TotalDischarges FROM "
         "Reports..tbDohSummaryOfPatients WHERE ReportingYear = '%Y'}; TotalDeaths (chapters 5 and 6): " +
             deaths5,
         {"deaths-4-5"}},
        {"discharges 4 against 5",
         {upd(ch4, "TotalInPatients = TotalInPatients + 2, TotalDischarges = TotalDischarges + 2")},
         "discharges-4-5",
         {4, 5},
         "TotalInPatients (chapter 4): {SELECT TotalInPatients FROM Reports..tbDohSummaryOfPatients WHERE "
         "ReportingYear = '%Y'}; NoPatients (chapters 5 and 6): " +
             sum5,
         {"discharges-4-5", "census"}},
        {"newborns 4 against 5",
         {upd(ch4, "TotalNewborn = 0")},
         "newborn-4-5",
         {4, 5},
         "TotalNewborn (chapter 4): 0; NoPatients of types 8 and 9 (chapter 5): {SELECT SUM(NoPatients) FROM "
         "Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%Y' AND TypeOfService IN (8, 9)}",
         {"newborn-4-5"}},
        {"deaths 5 against 14",
         {upd("Reports..tbDohOperationsDeaths",
              "TotalDeaths = TotalDeaths + 1, TotalDeaths48Up = TotalDeaths48Up + 1, "
              "NdrNumerator = NdrNumerator + 1")},
         "deaths-5-14",
         {5, 14},
         "TotalDeaths (chapters 5 and 6): " + deaths5 +
             "; TotalDeaths (chapter 14): {SELECT "
             "TotalDeaths FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = '%Y'}",
         {"deaths-5-14", "rate"}},
        {"discharges 16 against 5",
         {upd("Reports..tbDohOperationsHAI", "NumDischarges = 5000")},
         "discharges-16-5",
         {16, 5},
         "NumDischarges (chapter 16): 5000; NoPatients (chapters 5 and 6): " + sum5,
         {"discharges-16-5", "rate"}},
        {"net death numerator from the denominator",
         {upd("Reports..tbDohOperationsDeaths", "NdrNumerator = NdrDenominator")},
         "total",
         {14},
         "NdrNumerator {SELECT NdrDenominator FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = "
         "'%Y'}; "
         "{SELECT TotalDeaths FROM Reports..tbDohOperationsDeaths WHERE ReportingYear = '%Y'} - ",
         {"total", "rate"}},
        {"gross death rate",
         {upd("Reports..tbDohOperationsDeaths", "GrossDeathRate = 9.99")},
         "rate",
         {14},
         "GrossDeathRate 9.99; ",
         {"rate"}},
        {"infection rate",
         {upd("Reports..tbDohOperationsHAI", "InfectionRate = 5")},
         "rate",
         {16},
         "InfectionRate 5; ",
         {"rate"}},
        {"ventilator rate per 1000 days",
         {upd("Reports..tbDohOperationsHAI",
              "PatientNumVap = 3, TotalVentilatorDays = 200, ResultVap = 1.5")},
         "rate",
         {16},
         "ResultVap 1.50; 3 / 200 x 1000 = 15",
         {"rate"}},
        {"bed occupancy",
         {upd("Reports..tbDohBedCapacity", "Bor = 40")},
         "bed-occupancy",
         {3, 5},
         "Bor 40 (chapter 3)",
         {},
         Level::Warning},
        {"deliveries above obstetric discharges",
         {upd("Reports..tbDohDischargesNumberDeliveries",
              "TotalIfDelivery = 500, TotalOtherDelivery = 500 - TotalLbvDelivery - TotalLbcDelivery")},
         "deliveries-obstetric",
         {8, 5},
         "TotalIfDelivery: 500; obstetric discharges (chapter 5, type 2): {SELECT NoPatients FROM "
         "Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%Y' AND TypeOfService = 2}",
         {},
         Level::Warning},
        {"deliveries by kind",
         {upd("Reports..tbDohDischargesNumberDeliveries", "TotalLbvDelivery = TotalLbvDelivery + 1")},
         "total",
         {8},
         "TotalIfDelivery {SELECT TotalIfDelivery FROM Reports..tbDohDischargesNumberDeliveries WHERE "
         "ReportingYear = '%Y'}, the parts add up to",
         {"total"}},
        {"leading cause above the discharges",
         {"UPDATE Reports..tbDohDischargesMorbidity SET M70Over = M70Over + 1000, MSubtotal = MSubtotal + "
          "1000, "
          "GrandTotal = GrandTotal + 1000 WHERE ReportingYear = '%Y' AND " +
          top7},
         "leading-cause-above-total",
         {7, 5},
         "; discharges (chapters 5 and 6): " + sum5,
         {"leading-cause-above-total", "leading-causes-above-total"}},
        {"morbidity subtotal",
         {"UPDATE Reports..tbDohDischargesMorbidity SET MUnder1 = MUnder1 + 1 WHERE ReportingYear = '%Y' "
          "AND " +
          top7},
         "total",
         {7},
         "MSubtotal ",
         {"total"}},
        {"consultations above visits",
         {upd("Reports..tbDohDischargesOPV", "NewPatient = 0, Revisit = 0")},
         "leading-causes-above-total",
         {10, 9},
         "; NewPatient + Revisit (chapter 9): 0",
         {"leading-cause-above-total", "leading-causes-above-total"}},
        {"missing chapter",
         {"DELETE FROM Reports..tbDohDischargesEV WHERE ReportingYear = '%Y'"},
         "chapter-missing",
         {13},
         "Reports..tbDohDischargesEV: no row for %Y",
         {"chapter-missing"}},
        {"empty list",
         {"DELETE FROM Reports..tbDohOperationsMajorOpt WHERE ReportingYear = '%Y'"},
         "chapter-empty",
         {17},
         "Reports..tbDohOperationsMajorOpt: no row for %Y",
         {},
         Level::Warning},
        {"duplicated row",
         {"INSERT INTO Reports..tbDohBedCapacity SELECT * FROM Reports..tbDohBedCapacity WHERE ReportingYear "
          "= '%Y'"},
         "chapter-duplicated",
         {3},
         "Reports..tbDohBedCapacity: 2 rows for %Y",
         {"chapter-duplicated"}},
        {"unreadable table",
         {"DROP TABLE Reports..tbDohDischargesOPV"},
         "table-unreadable",
         {9},
         "Reports..tbDohDischargesOPV: ",
         {"table-unreadable"}},
        {"discharge totals of a service",
         {"UPDATE Reports..tbDohDischargesSpecialty SET NPHTotal = NPHTotal + 1 WHERE ReportingYear = '%Y' "
          "AND "
          "TypeOfService = 1"},
         "total",
         {5},
         "NPHTotal {SELECT NPHTotal FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = '%Y' "
         "AND TypeOfService = 1}, the parts add up to",
         {"total"}},
        {"expense subtotal",
         {upd("Reports..tbDohExpenses", "TotalMooe = TotalMooe + 100, GrandTotal = GrandTotal + 100")},
         "total",
         {21},
         "TotalMooe ",
         {"total"}},
        {"revenue lines equal to the cent",
         {upd("Reports..tbDohRevenues",
              "GrandTotal = GrandTotal - AmountFromDonor - AmountFromLgu + 2469.12, "
              "AmountFromDonor = 1234.56, AmountFromLgu = 1234.56")},
         "identical-lines",
         {22},
         "AmountFromLgu and AmountFromDonor are both 1234.56",
         {},
         Level::Warning},
    };
}

// Each case gets its own copy of the demo, aligned first so that the demo's own deaths
// disagreement drops out and the planted statements are the only cause of error. Figures are
// expanded after planting, so their {SQL} reads the changed data.
TEST(PlantedInconsistencies, EachIsCaughtWithItsFigures)
{
    const QString y = demoYear();
    for (const Planted& c : plantedCases()) {
        SCOPED_TRACE(c.name);
        const QString folder = copyOfProcessedDemo();
        auto connection = testing_support::openHospital(folder);
        alignDeathsWithChapter5(*connection, y);
        // sql is a copy for each statement, so replacing %Y leaves the case list untouched.
        for (QString sql : c.plant)
            connection->execute(sql.replace(QStringLiteral("%Y"), y));
        const std::vector<Finding> findings = filing::checkYear(*connection, y);
        const QString figures = expand(*connection, c.figures, y);
        const Finding* f = find(findings, QString::fromLatin1(c.rule), figures);
        ASSERT_NE(f, nullptr) << "expected " << c.rule << " with \"" << figures.toStdString() << "\" in\n"
                              << describe(findings).toStdString();
        EXPECT_EQ(f->chapters, c.chapters);
        EXPECT_EQ(f->level, c.level);
        // The whole error set is compared, so a planted change that also trips an unlisted rule
        // fails the case.
        EXPECT_EQ(errorRules(findings), c.errors) << describe(findings).toStdString();
    }
}

// The command exits with 1 when the year has an error and 0 when it has none, and its summary line
// counts the errors. The demo as shipped has the two errors named in the first test.
TEST(AnnualCheckCommand, PrintsFindingsAndFailsOnAnError)
{
    const QString y = demoYear();
    const Outcome demo =
        runVelmar({QStringLiteral("annual"), QStringLiteral("check"), QStringLiteral("--year"), y,
                   QStringLiteral("--data"), processedDemoFolder()});
    EXPECT_EQ(demo.exitCode, 1) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.contains(
        QStringLiteral("error: chapters 5, 14: Deaths of chapter 5 equal those of chapter 14")))
        << demo.out.toStdString();
    EXPECT_TRUE(demo.out.contains(QStringLiteral("2 error(s)"))) << demo.out.toStdString();

    // The connection used for aligning is a temporary, released at the end of this statement,
    // before the command opens the same folder.
    const QString folder = copyOfProcessedDemo();
    alignDeathsWithChapter5(*testing_support::openHospital(folder), y);
    const Outcome clean = runVelmar({QStringLiteral("annual"), QStringLiteral("check"),
                                     QStringLiteral("--year"), y, QStringLiteral("--data"), folder});
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    EXPECT_TRUE(clean.out.contains(QStringLiteral("0 error(s)"))) << clean.out.toStdString();
}

} // namespace
