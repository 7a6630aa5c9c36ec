// Chapters 16 to 18: infections, and the major and minor operations of the year, counted again
// from the rows.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "common/SqlDate.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// One row of the operating-room master file, with its date parsed by common::sqldate.
struct Operation
{
    QString code;
    QString name;
    QString category;
    Stamp when;
};

std::vector<Operation> readOperations(db::Connection& hospital)
{
    std::vector<Operation> list;
    db::Recordset rs = hospital.query(QStringLiteral(
        "SELECT OperationCode, Operation, Category, OperationDate FROM Patient_Data..tbORMasterFile"));
    // The category is trimmed so that it compares equal to catalogue values such as "3".
    for (; !rs.eof(); rs.moveNext())
        list.push_back({rs.text(0), rs.text(1), rs.text(2).trimmed(), common::sqldate::parse(rs.text(3))});
    return list;
}

struct OperationCase
{
    int chapter;
    QStringList categories; // the default catalogue: 17001 major = 3, 4; 18001 minor = 1, 2
    int yearsBack;
};

class OperationsScript : public ::testing::TestWithParam<OperationCase>
{
};

// The expected list counts the year's operations in the case's categories by code, ranks them by
// count with ties in code order, keeps ten, and then compares the script row by row.
TEST_P(OperationsScript, ListsTheTenMostFrequentOperationsOfItsCategories)
{
    const OperationCase c = GetParam();
    const int year = testing_support::demoLastYear() - c.yearsBack;
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    QMap<QString, int> counts; // by code, in code order
    QMap<QString, QString> names;
    for (const Operation& op : readOperations(*hospital)) {
        if (!inYear(op.when, year) || !c.categories.contains(op.category)) continue;
        ++counts[op.code];
        // When one code appears under several names, the largest by QString order is expected;
        // "appendectomy" beats "Appendectomy" because lowercase letters sort after uppercase ones.
        names[op.code] = std::max(names.value(op.code), op.name);
    }
    std::vector<std::pair<QString, int>> ranked(counts.keyValueBegin(), counts.keyValueEnd());
    // Descending by count; the pairs arrive in code order, so stable_sort leaves equal counts in
    // ascending code order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (ranked.size() > 10) ranked.resize(10);
    // The chosen year must have at least three qualifying codes.
    ASSERT_GE(ranked.size(), 3u);

    const ResultTable script = runChapter(*hospital, c.chapter, year);
    ASSERT_EQ(script.rows.size(), ranked.size());
    for (std::size_t r = 0; r < ranked.size(); ++r) {
        EXPECT_EQ(script.text(int(r), QStringLiteral("OperationCode")), ranked[r].first) << "row " << r;
        EXPECT_EQ(script.text(int(r), QStringLiteral("SurgicalOperation")), names.value(ranked[r].first));
        EXPECT_EQ(script.number(int(r), QStringLiteral("Number")), ranked[r].second);
    }
}

// Chapter 17 takes major categories 3 and 4, for the last year and one back; chapter 18 takes
// minor categories 1 and 2, for the last year and two back.
INSTANTIATE_TEST_SUITE_P(Chapters, OperationsScript,
                         ::testing::Values(OperationCase{17, {"3", "4"}, 0}, OperationCase{17, {"3", "4"}, 1},
                                           OperationCase{18, {"1", "2"}, 0},
                                           OperationCase{18, {"1", "2"}, 2}));

// per × numerator / denominator, rounded to two decimals, or 0 when the denominator is not
// positive; rate(100, 3, 250) gives round(120) / 100 = 1.2.
double rate(double per, double numerator, double denominator)
{
    return denominator > 0 ? std::round(100.0 * per * numerator / denominator) / 100.0 : 0.0;
}

TEST(InfectionsScript, RatesAreInfectionsPerDischargeDeviceDayAndOperation)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    for (int year : {testing_support::demoLastYear(), testing_support::demoLastYear() - 1}) {
        QMap<QString, int> infections, deviceDays;
        int all = 0;
        db::Recordset rs =
            hospital->query(QStringLiteral("SELECT TransDate, DeviceType, DeviceDays, InfectionType FROM "
                                           "Patient_Data..tbInfectionSurveillance"));
        for (; !rs.eof(); rs.moveNext()) {
            if (!inYear(common::sqldate::parse(rs.text(0)), year)) continue;
            // Device days are summed per upper-cased device type for every row of the year,
            // including rows that record no infection.
            deviceDays[rs.text(1).toUpper()] += rs.value(2).toInt();
            const QString infection = rs.text(3).trimmed().toUpper();
            // A blank infection type adds device days but no infection.
            if (infection.isEmpty()) continue;
            ++infections[infection];
            ++all;
        }
        int discharges = 0;
        for (const Admission& a : readAdmissions(*hospital))
            discharges += inYear(a.discharged, year) ? 1 : 0;
        int operations = 0;
        for (const Operation& op : readOperations(*hospital))
            operations += inYear(op.when, year) ? 1 : 0;
        // The year must have at least one infection for the rate checks to matter.
        ASSERT_GT(all, 0);

        const ResultTable s = runChapter(*hospital, 16, year);
        ASSERT_EQ(s.rows.size(), 1u);
        EXPECT_EQ(s.number(0, QStringLiteral("NumHai")), all);
        EXPECT_EQ(s.number(0, QStringLiteral("NumDischarges")), discharges);
        // The overall rate is infections per 100 discharges of the year.
        EXPECT_NEAR(s.number(0, QStringLiteral("InfectionRate")), rate(100, all, discharges), 1e-9);
        const struct
        {
            const char* count;
            const char* days;
            const char* result;
            const char* infection;
            const char* device;
        } devices[] = {{"PatientNumVap", "TotalVentilatorDays", "ResultVap", "VAP", "VENTILATOR"},
                       {"PatientNumBsi", "TotalNumCentralLine", "ResultBsi", "BSI", "CENTRAL LINE"},
                       {"PatientNumUti", "TotalCatheterDays", "ResultUti", "UTI", "URINARY CATHETER"}};
        for (const auto& d : devices) {
            const int n = infections.value(QLatin1String(d.infection));
            const int days = deviceDays.value(QLatin1String(d.device));
            EXPECT_EQ(s.number(0, QLatin1String(d.count)), n) << d.count;
            EXPECT_EQ(s.number(0, QLatin1String(d.days)), days) << d.days;
            // Device-associated rates are per 1000 device days.
            EXPECT_NEAR(s.number(0, QLatin1String(d.result)), rate(1000, n, days), 1e-9) << d.result;
        }
        EXPECT_EQ(s.number(0, QStringLiteral("NumSsi")), infections.value(QStringLiteral("SSI")));
        EXPECT_EQ(s.number(0, QStringLiteral("TotalProceduresDone")), operations);
        // The surgical-site rate is per 100 operations of the year, whatever their category.
        EXPECT_NEAR(s.number(0, QStringLiteral("ResultSsi")),
                    rate(100, infections.value(QStringLiteral("SSI")), operations), 1e-9);
    }
}

} // namespace
