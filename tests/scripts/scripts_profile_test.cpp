// Chapters 1 to 3: the hospital's DOH profile (classification, quality management, beds) and the
// bed occupancy rate of the year.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

TEST(ClassificationScript, TurnsListPositionsIntoDohCodes)
{
    // The profile stores the position in each DOH list; renumbered lists show that the script
    // gives the code found at that position, and position 0 (nothing chosen) gives no code.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    hospital->execute(QStringLiteral(
        "UPDATE Patient_Data..tbDOH_ServiceCapability_General SET scgCode = scgCode * 10 + 5"));
    hospital->execute(
        QStringLiteral("UPDATE Patient_Data..tbDOH_NatureOfOwnership_Private SET nopCode = 100 - nopCode"));
    const ResultTable script = runChapter(*hospital, 1, testing_support::demoLastYear());
    ASSERT_EQ(script.rows.size(), 1u);
    // The demo profile: General (1), Level 2 (position 2), trauma receiving (2), private (2),
    // corporation (position 3), nothing chosen for specialty, government, national and local.
    EXPECT_EQ(script.number(0, QStringLiteral("ServiceCapability")), 1);
    EXPECT_EQ(script.number(0, QStringLiteral("General")), 25); // codes 15, 25, 35: the second
    EXPECT_TRUE(script.value(0, QStringLiteral("Specialty")).isNull());
    EXPECT_EQ(script.number(0, QStringLiteral("TraumaCapability")), 2);
    EXPECT_EQ(script.number(0, QStringLiteral("NatureOfOwnership")), 2);
    EXPECT_TRUE(script.value(0, QStringLiteral("Government")).isNull());
    EXPECT_TRUE(script.value(0, QStringLiteral("National")).isNull());
    EXPECT_TRUE(script.value(0, QStringLiteral("Local")).isNull());
    EXPECT_EQ(script.number(0, QStringLiteral("Private")), 95); // codes 93 .. 99: the third
    EXPECT_EQ(script.text(0, QStringLiteral("SpecialtySpecify")), QString());
    EXPECT_EQ(script.text(0, QStringLiteral("OwnershipOthers")), QString());
}

struct QualityCase
{
    const char* name;
    const char* update;            // applied to the demo profile first; empty for none
    std::vector<QStringList> rows; // QualityMgmtType, Description, CertifyingBody, PhilHealthAccreditation,
                                   // ValidityFrom, ValidityTo
};

class QualityManagementScript : public ::testing::TestWithParam<QualityCase>
{
};

TEST_P(QualityManagementScript, ListsEachRecognitionOfTheProfile)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    if (*GetParam().update) hospital->execute(QLatin1String(GetParam().update));
    const ResultTable script = runChapter(*hospital, 2, testing_support::demoLastYear());
    ASSERT_EQ(script.rows.size(), GetParam().rows.size());
    const QStringList columns{QStringLiteral("QualityMgmtType"), QStringLiteral("Description"),
                              QStringLiteral("CertifyingBody"),  QStringLiteral("PhilHealthAccreditation"),
                              QStringLiteral("ValidityFrom"),    QStringLiteral("ValidityTo")};
    for (int r = 0; r < int(script.rows.size()); ++r)
        for (int c = 0; c < columns.size(); ++c)
            EXPECT_EQ(script.text(r, columns[c]), GetParam().rows[std::size_t(r)][c])
                << "row " << r << " " << columns[c].toStdString();
}

const QString desc = QStringLiteral("PhilHealth accredited Level 2 hospital");
const QString body = QStringLiteral("Philippine Health Insurance Corporation");

INSTANTIATE_TEST_SUITE_P(
    Profiles, QualityManagementScript,
    ::testing::Values(
        // The demo: ISO certified (ticked) and PhilHealth accreditation (the chosen type, basic).
        QualityCase{"Demo",
                    "",
                    {{"1", "", "", "0", "03/15/2021", "03/14/2024"},
                     {"3", desc, body, "1", "01/01/2024", "12/31/2026"}}},
        // International accreditation chosen but not ticked, PCAHO ticked without dates (01/01/1900),
        // ISO no longer ticked, advanced PhilHealth participation.
        QualityCase{"ChosenTypeAndNoDates",
                    "UPDATE Patient_Data..tbDOH_HospitalInfo SET QMQualityMgmtType = 2, QMISOCertified = 0, "
                    "QMPCAHO = 1, QMPhilHealthAccreditation = 2, QMInternationalValidityFrom = '03/01/2022', "
                    "QMInternationalValidityTo = NULL",
                    {{"2", desc, body, "0", "03/01/2022", ""},
                     {"3", "", "", "2", "01/01/2024", "12/31/2026"},
                     {"4", "", "", "0", "", ""}}},
        // Nothing recognised.
        QualityCase{"None",
                    "UPDATE Patient_Data..tbDOH_HospitalInfo SET QMQualityMgmtType = 0, QMISOCertified = 0, "
                    "QMPhilHealthAccreditation = 0",
                    {}}),
    [](const ::testing::TestParamInfo<QualityCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(BedCapacityScript, OccupancyIsTheDailyCensusOverAuthorizedBedDays)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const std::vector<Admission> admissions = readAdmissions(*hospital);
    for (int year : {testing_support::demoLastYear(), testing_support::demoLastYear() - 1}) {
        // Patients in hospital at the end of each day, plus those admitted and discharged that day.
        qint64 serviceDays = 0;
        const QDate first(year, 1, 1);
        for (QDate day = first; day.year() == year; day = day.addDays(1)) {
            for (const Admission& a : admissions) {
                if (!a.admitted) continue;
                const QDate in = a.admitted->date();
                const bool stillIn = !a.discharged || a.discharged->date() > day;
                if (in <= day && stillIn) ++serviceDays;
                if (in == day && a.discharged && a.discharged->date() == day) ++serviceDays;
            }
        }
        ASSERT_GT(serviceDays, 0);
        const double bor = std::round(10000.0 * double(serviceDays) / (150.0 * first.daysInYear())) / 100.0;
        const ResultTable script = runChapter(*hospital, 3, year);
        ASSERT_EQ(script.rows.size(), 1u);
        EXPECT_EQ(script.number(0, QStringLiteral("Abc")), 150);
        EXPECT_EQ(script.number(0, QStringLiteral("ImplementingBeds")), 120);
        EXPECT_NEAR(script.number(0, QStringLiteral("Bor")), bor, 1e-9)
            << year << " service days " << serviceDays;
    }
}

TEST(BedCapacityScript, OccupancyIsZeroWithoutAuthorizedBeds)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    hospital->execute(QStringLiteral("UPDATE Patient_Data..tbDOH_HospitalInfo SET AuthorizedBeds = 0"));
    const ResultTable script = runChapter(*hospital, 3, testing_support::demoLastYear());
    ASSERT_EQ(script.rows.size(), 1u);
    EXPECT_EQ(script.number(0, QStringLiteral("Abc")), 0);
    EXPECT_EQ(script.number(0, QStringLiteral("Bor")), 0);
}

} // namespace
