// Chapter 4's script gives the numbers of the built-in summary of patients, and both agree with a
// count of the demo hospital's admissions.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "annual/SummaryOfPatients.h"
#include "common/SqlDate.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// The eight measures counted from the rows, by their definitions.
QMap<QString, qint64> countSummary(const std::vector<Admission>& admissions, int year)
{
    // Admissions with no discharge count their bed days up to the run date, so TotalIbd for an
    // open admission grows with the calendar.
    const QDate today = QDate::currentDate();
    // Every measure is set to 0 before counting, so a measure no row matches still has a value.
    // The lookup in expectSameSummary defaults to -1, so only a column missing from this list
    // fails there.
    QMap<QString, qint64> m;
    for (const char* column : {"TotalInPatients", "TotalNewborn", "TotalDischarges", "TotalPad", "TotalIbd",
                               "TotalInPatientTransFrom", "TotalInpatientTransTo", "TotalPatientsRemaining"})
        m[QLatin1String(column)] = 0;
    // One admission can add to three groups: the measures of its discharge year, those of its
    // admission year, and the patients remaining from the year before.
    for (const Admission& a : admissions) {
        if (inYear(a.discharged, year)) {
            ++m["TotalInPatients"];
            if (a.serviceId == QLatin1String("13")) ++m["TotalNewborn"];
            // A row whose result is NULL still differs from "4" and counts as a discharge, but the
            // !resultNull check keeps it out of TotalInPatientTransFrom.
            if (a.resultId != QLatin1String("4")) ++m["TotalDischarges"];
            if (!a.resultNull && a.resultId != QLatin1String("4") && a.dispositionId == QLatin1String("2"))
                ++m["TotalInPatientTransFrom"];
        }
        if (inYear(a.admitted, year)) {
            // Only the calendar dates are compared, so 08:00 and 17:00 on the same day count as a
            // same-day patient.
            if (a.discharged && a.discharged->date() == a.admitted->date()) ++m["TotalPad"];
            // daysTo counts calendar days, for example 1 March to 4 March gives 3 and a same-day
            // stay gives 0.
            m["TotalIbd"] += a.admitted->date().daysTo(a.discharged ? a.discharged->date() : today);
            if (!a.referredTo.isEmpty()) ++m["TotalInpatientTransTo"];
        }
        // A patient admitted in the previous year counts as remaining if they had no discharge, or
        // were discharged at or after the start of the year; a 5 January discharge qualifies.
        if (inYear(a.admitted, year - 1) && (!a.discharged || *a.discharged >= yearStart(year)))
            ++m["TotalPatientsRemaining"];
    }
    return m;
}

// Three sources must agree on each measure: the chapter 4 script's single row, the built-in
// per-measure SQL, and the count made from the rows.
void expectSameSummary(db::Connection& hospital, int year)
{
    const ResultTable script = runChapter(hospital, 4, year);
    // In this void helper, ASSERT_EQ returns only from the helper; the calling test goes on.
    ASSERT_EQ(script.rows.size(), 1u);
    const QMap<QString, qint64> counted = countSummary(readAdmissions(hospital), year);
    for (const annual::SummaryMeasure& measure :
         annual::summaryOfPatientsQueries(year, QStringLiteral("13"))) {
        const ResultTable builtIn = queryAll(hospital, measure.sql);
        // An aggregate over no rows comes back NULL, so NULL is read as 0 to match the counter's
        // starting value.
        const qint64 expected = builtIn.rows.at(0).at(0).isNull() ? 0 : builtIn.rows.at(0).at(0).toLongLong();
        EXPECT_EQ(qint64(script.number(0, measure.column)), expected)
            << year << " " << measure.column.toStdString();
        EXPECT_EQ(counted.value(measure.column, -1), expected) << year << " " << measure.column.toStdString();
    }
}

TEST(SummaryOfPatientsScript, AgreesWithTheBuiltInSummaryAndTheRows)
{
    // This test only reads, so it uses the shared demo folder rather than a copy.
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    hospital->setDefaultDatabase(QStringLiteral("Patient_Data"));
    for (int year : {testing_support::demoLastYear(), testing_support::demoLastYear() - 1})
        expectSameSummary(*hospital, year);
}

TEST(SummaryOfPatientsScript, CountsTheBoundaryPatients)
{
    // Admitted 30 December, discharged 5 January: discharged in the year and remaining on
    // 1 January, not a same-day patient and no bed days of the year's admissions. Admitted and
    // discharged on 1 March: a same-day patient with 0 bed days.
    const int year = 1995;
    // This test inserts rows, so it works on a copy of the demo.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    hospital->execute(
        QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, ServiceID, "
                       "ResultID, DispositionID) "
                       "VALUES ('T-1', 'X1', '12/30/1994 10:00', '01/05/1995 09:00', '10', '1', '1')"));
    hospital->execute(
        QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, ServiceID, "
                       "ResultID, DispositionID) "
                       "VALUES ('T-2', 'X2', '03/01/1995 08:00', '03/01/1995 17:00', '13', '1', '2')"));
    const ResultTable script = runChapter(*hospital, 4, year);
    ASSERT_EQ(script.rows.size(), 1u);
    // Both inserted rows are discharged in 1995, and each expected value below is what those two
    // rows alone give.
    EXPECT_EQ(script.number(0, QStringLiteral("TotalInPatients")), 2);
    // Only T-2 has service "13".
    EXPECT_EQ(script.number(0, QStringLiteral("TotalNewborn")), 1);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDischarges")), 2);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalPad")), 1);
    // T-2 adds 0 days, and T-1 was admitted in 1994, so it is outside the year's admissions.
    EXPECT_EQ(script.number(0, QStringLiteral("TotalIbd")), 0);
    // T-2 has result "1" and disposition "2".
    EXPECT_EQ(script.number(0, QStringLiteral("TotalInPatientTransFrom")), 1);
    // Neither insert gives a referral.
    EXPECT_EQ(script.number(0, QStringLiteral("TotalInpatientTransTo")), 0);
    // T-1 was admitted in 1994 and discharged after 1 January 1995.
    EXPECT_EQ(script.number(0, QStringLiteral("TotalPatientsRemaining")), 1);
    // With the boundary rows added, the built-in queries and the row count must also agree.
    expectSameSummary(*hospital, year);
}

} // namespace
