// Chapters 13 (emergency visits) and 14 (deaths), counted again from the rows.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// Each parameter counts back from the last demo year, so the values 0, 1 and 2 give the last three
// demo years.
class YearTest : public ::testing::TestWithParam<int>
{
protected:
    int year() const { return testing_support::demoLastYear() - GetParam(); }
};

TEST_P(YearTest, EmergencyVisitsAgreeWithTheVisits)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const QHash<QString, Patient> patients = readPatients(*hospital);
    QSet<QString> referredAdmissions; // ER numbers of admissions that name a referring facility
    for (const Admission& a : readAdmissions(*hospital))
        if (!a.erNum.isEmpty() && !a.referredFrom.isEmpty()) referredAdmissions.insert(a.erNum.toUpper());
    // The age limit for pediatric patients is fixed here, so it has to match the value that
    // configuration entry holds.
    const int pediaAge = 14; // configuration entry 5

    int visits = 0, adults = 0, pediatric = 0, sentOut = 0, referredIn = 0;
    for (const Visit& v : readVisits(*hospital)) {
        // Only visits with an ER number and a visit date in the year count; since inYear is false
        // for an empty stamp, v.seen holds a value below.
        if (v.erNum.isEmpty() || !inYear(v.seen, year())) continue;
        ++visits;
        // The chapter 9 processor's age: (days from birth to the visit + 1) / 365.25, rounded down.
        double age = 0;
        const auto patient = patients.constFind(v.hospNum);
        // A missing master record, a missing birth date, or a birth before 1900-01-02 leaves the
        // age at 0, which counts the visit as pediatric.
        if (patient != patients.constEnd() && patient->birth && patient->birth->date() >= QDate(1900, 1, 2))
            age = std::floor(double(patient->birth->date().daysTo(v.seen->date()) + 1) / 365.25);
        // The comparison is strictly greater, so a patient aged exactly 14 counts as pediatric.
        ++(age > pediaAge ? adults : pediatric);
        if (!v.referredTo.isEmpty()) ++sentOut;
        // A visit counts as referred in when its OPDStatus is R and either the visit itself names
        // a referring facility or an admission with the same ER number names one.
        if (v.opdStatus.toUpper() == QLatin1String("R") &&
            (!v.referredFrom.isEmpty() || referredAdmissions.contains(v.erNum.toUpper())))
            ++referredIn;
    }
    // These guards make sure the demo year actually has ER visits and outward referrals, so the
    // comparisons are not trivially zero against zero.
    ASSERT_GT(visits, 0);
    ASSERT_GT(sentOut, 0);
    const ResultTable script = runChapter(*hospital, 13, year());
    ASSERT_EQ(script.rows.size(), 1u);
    EXPECT_EQ(script.number(0, QStringLiteral("EmergencyVisits")), visits);
    EXPECT_EQ(script.number(0, QStringLiteral("EmergencyVisitsAdult")), adults);
    EXPECT_EQ(script.number(0, QStringLiteral("EmergencyVisitsPediatric")), pediatric);
    EXPECT_EQ(script.number(0, QStringLiteral("EvFromFacilityToAnother")), sentOut);
    EXPECT_EQ(script.number(0, QStringLiteral("EvToFacilityFromAnother")), referredIn);
}

double rate(double numerator, double denominator)
{
    // The result is a percentage rounded to two decimals: 3 of 7 gives 10000 * 3 / 7 = 4285.71,
    // which rounds to 4286 and becomes 42.86. A zero or negative denominator gives 0.
    return denominator > 0 ? std::round(10000.0 * numerator / denominator) / 100.0 : 0.0;
}

TEST_P(YearTest, DeathsAgreeWithTheDischargesAndVisits)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    QSet<QString> stillbirths; // admissions with a stillbirth outcome of delivery
    {
        db::Recordset rs = hospital->query(
            QStringLiteral("SELECT IDNum, DiagnosisID FROM Patient_Data..tbpatientDiagnosis"));
        const QStringList codes{QStringLiteral("Z37.1"), QStringLiteral("Z37.3"), QStringLiteral("Z37.4"),
                                QStringLiteral("Z37.6"), QStringLiteral("Z37.7")};
        for (; !rs.eof(); rs.moveNext())
            if (codes.contains(rs.text(1).trimmed(), Qt::CaseInsensitive))
                stillbirths.insert(rs.text(0).toUpper());
    }
    int discharges = 0, deaths = 0, below48 = 0, neonatal = 0, maternal = 0, newborn = 0, doa = 0,
        stillborn = 0;
    for (const Admission& a : readAdmissions(*hospital)) {
        // Admissions are selected by their discharge date, not their admission date; one without a
        // discharge date is never counted.
        if (!inYear(a.discharged, year())) continue;
        // Stillbirths are counted before the DOA check, so a stillbirth admission counts whatever
        // its death type.
        if (stillbirths.contains(a.idNum.toUpper())) ++stillborn;
        const bool died = a.resultId == QLatin1String("4");
        const bool deadOnArrival = a.deathType == QLatin1String("11");
        // Dead-on-arrival admissions (death type 11) are left out of discharges and of every later
        // death count; they add to doa only when the result is also death (4).
        if (deadOnArrival) {
            if (died) ++doa;
            continue;
        }
        ++discharges;
        if (!died) continue;
        ++deaths;
        // Calendar days are counted, not hours: admitted Monday 23:00 and died Wednesday 01:00
        // gives 2, so this 26-hour stay counts as 48 hours or more.
        if (dayBoundaries(*a.admitted, *a.discharged) < 2) ++below48;
        // Death types 3 to 6 all count as neonatal.
        if (QStringList{"3", "4", "5", "6"}.contains(a.deathType)) ++neonatal;
        if (a.deathType == QLatin1String("8")) ++maternal;
        if (a.serviceId == QLatin1String("13")) ++newborn;
    }
    int erDeaths = 0;
    // ER visits add to the same doa counter as admissions; a visit with type 11 is DOA even when
    // its OPDStatus is D, so it is never also an ER death.
    for (const Visit& v : readVisits(*hospital)) {
        if (v.erNum.isEmpty() || !inYear(v.seen, year())) continue;
        if (v.deathType == QLatin1String("11"))
            ++doa;
        else if (v.opdStatus.toUpper() == QLatin1String("D"))
            ++erDeaths;
    }
    // The demo year must have deaths on both sides of 48 hours and at least one DOA, so that every
    // split below is tested.
    ASSERT_GT(deaths, below48);
    ASSERT_GT(below48, 0);
    ASSERT_GT(doa, 0);

    const ResultTable script = runChapter(*hospital, 14, year());
    ASSERT_EQ(script.rows.size(), 1u);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDeaths")), deaths);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDeaths48Down")), below48);
    // Deaths at 48 hours or more are the rest of the deaths, so the two columns add up to
    // TotalDeaths.
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDeaths48Up")), deaths - below48);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalErDeaths")), erDeaths);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDoa")), doa);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalStillBirths")), stillborn);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalNeonatalDeaths")), neonatal);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalMaternalDeaths")), maternal);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDeathsNewborn")), newborn);
    EXPECT_EQ(script.number(0, QStringLiteral("TotalDischargeDeaths")), discharges);
    EXPECT_NEAR(script.number(0, QStringLiteral("GrossDeathRate")), rate(deaths, discharges), 1e-9);
    // Net death rate: (deaths - deaths under 48 hours) / (discharges - deaths under 48 hours).
    EXPECT_EQ(script.number(0, QStringLiteral("NdrNumerator")), deaths - below48);
    // The net rate removes deaths under 48 hours from both the numerator and the denominator
    // before rate() rounds.
    EXPECT_EQ(script.number(0, QStringLiteral("NdrDenominator")), discharges - below48);
    EXPECT_NEAR(script.number(0, QStringLiteral("NetDeathRate")),
                rate(deaths - below48, discharges - below48), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(DemoYears, YearTest, ::testing::Values(0, 1, 2));

} // namespace
