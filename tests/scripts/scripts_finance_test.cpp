// Chapters 21 (expenses) and 22 (revenues): the ledger and billing sums by the configured groups
// and classes, added up again from the rows.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "common/SqlDate.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// Builds a set of Latin-1 strings, so the group lists below can be written as C string literals.
QSet<QString> set(std::initializer_list<const char*> codes)
{
    QSet<QString> s;
    for (const char* c : codes)
        s.insert(QLatin1String(c));
    return s;
}

// Amounts of the year's ledger lines by GL group.
QHash<QString, double> expensesByGroup(db::Connection& hospital, int year)
{
    // If an account code appears twice, the last GLGroup read wins.
    QHash<QString, QString> groupOf;
    for (const QVariantList& row :
         queryAll(hospital, QStringLiteral("SELECT AccountCode, GLGroup FROM Accounting_RUR..tbGLAccount"))
             .rows)
        groupOf.insert(row.at(0).toString(), row.at(1).toString());
    QHash<QString, double> amounts;
    db::Recordset rs = hospital.query(
        QStringLiteral("SELECT TransDate, AccountCode, Amount FROM Accounting_RUR..tbGLTransaction"));
    for (; !rs.eof(); rs.moveNext()) {
        // Transactions outside the year, or with a date that will not parse, are skipped.
        if (!inYear(common::sqldate::parse(rs.text(0)), year)) continue;
        const auto group = groupOf.constFind(rs.text(1));
        // Ledger lines whose account has no GLGroup entry add to no group and so to no total.
        if (group != groupOf.constEnd()) amounts[*group] += rs.value(2).toDouble();
    }
    return amounts;
}

// Adds every amount whose key passes the predicate; with no matching key the sum is 0.
double sumOf(const QHash<QString, double>& amounts, const std::function<bool(const QString&)>& take)
{
    double total = 0;
    for (auto it = amounts.begin(); it != amounts.end(); ++it)
        if (take(it.key())) total += it.value();
    return total;
}

void expectAmount(const ResultTable& script, const char* column, double expected)
{
    // A tolerance of 0.011 allows for a difference of about a cent, from summing doubles in a
    // different order than the database does.
    EXPECT_NEAR(script.number(0, QLatin1String(column)), expected, 0.011) << column;
}

class FinanceYear : public ::testing::TestWithParam<int>
{
protected:
    int year() const { return testing_support::demoLastYear() - GetParam(); }
};

TEST_P(FinanceYear, ExpensesAreTheLedgerSumsOfTheConfiguredGroups)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const QHash<QString, double> byGroup = expensesByGroup(*hospital, year());
    // Sums the amounts of the groups in the given set; groups that do not occur add nothing.
    auto in = [&](const QSet<QString>& groups) {
        return sumOf(byGroup, [&](const QString& g) { return groups.contains(g); });
    };
    // The default catalogue's groups (21001 to 21008).
    const QSet<QString> salaries = set({"EXP10", "EXP07"}), benefits = set({"EXP01", "EXP19"}),
                        medicines = set({"EXP13"}), supplies = set({"EXP03"}), utilities = set({"1", "2"}),
                        infrastructure = set({"ASF10", "ASF10-01"}), equipment = set({"ASF12"});
    // Personnel, medicine and supply groups are excluded from non-medical services, besides
    // utilities and capital outlay.
    const QSet<QString> notNonMedical = set({"EXP01", "EXP19", "EXP10", "EXP07", "EXP03", "EXP13"});
    // Non-medical services take every remaining group that has a name, so a group added to the
    // ledger lands here unless it is listed above.
    const double nonMedical = sumOf(byGroup, [&](const QString& g) {
        return !notNonMedical.contains(g) && !utilities.contains(g) && !infrastructure.contains(g) &&
               !equipment.contains(g) && !g.isEmpty();
    });
    // The demo year must have some unlisted group, or the catch-all column would only be compared
    // 0 against 0.
    ASSERT_GT(nonMedical, 0);
    // The three totals are built from the same parts as the columns, and GrandTotal is checked as
    // their sum.
    const double ps = in(salaries) + in(benefits);
    const double mooe = in(medicines) + in(supplies) + in(utilities) + nonMedical;
    const double co = in(infrastructure) + in(equipment);

    const ResultTable script = runChapter(*hospital, 21, year());
    ASSERT_EQ(script.rows.size(), 1u);
    expectAmount(script, "SalariesWages", in(salaries));
    expectAmount(script, "EmployeeBenefits", in(benefits));
    // No entry fills allowances, so the column must be 0.
    expectAmount(script, "Allowances", 0);
    expectAmount(script, "TotalPs", ps);
    expectAmount(script, "TotalAmountMedicine", in(medicines));
    expectAmount(script, "TotalAmountMedicalSupplies", in(supplies));
    expectAmount(script, "TotalAmountUtilities", in(utilities));
    expectAmount(script, "TotalAmountNonMedicalService", nonMedical);
    expectAmount(script, "TotalMooe", mooe);
    expectAmount(script, "AmountInfrastructure", in(infrastructure));
    expectAmount(script, "AmountEquipment", in(equipment));
    expectAmount(script, "TotalCo", co);
    expectAmount(script, "GrandTotal", ps + mooe + co);
}

// Charges of the year by the class of their bill, and by class and revenue code.
struct Charges
{
    // Keys are bill classes, upper-cased when read.
    QHash<QString, double> byClass;
    // A key such as "DOH|SD" holds one class's charges under one revenue code.
    QHash<QString, double> byClassAndRevenue; // class + "|" + revenue code
};

Charges chargesOfYear(db::Connection& hospital, int year)
{
    // Classes are upper-cased so that lower-case bill classes fall in the same bucket.
    QHash<QString, QString> classOf;
    for (const QVariantList& row :
         queryAll(hospital, QStringLiteral("SELECT BillNum, CLASS FROM Billing..tbBillMaster")).rows)
        classOf.insert(row.at(0).toString(), row.at(1).toString().toUpper());
    Charges charges;
    db::Recordset rs = hospital.query(
        QStringLiteral("SELECT BillNum, RevenueID, TransDate, Amount FROM Billing..tbBillDetail"));
    for (; !rs.eof(); rs.moveNext()) {
        if (!inYear(common::sqldate::parse(rs.text(2)), year)) continue;
        const auto billClass = classOf.constFind(rs.text(0));
        // Detail lines whose bill has no master row are dropped from both maps.
        if (billClass == classOf.constEnd()) continue;
        charges.byClass[*billClass] += rs.value(3).toDouble();
        // Revenue codes are upper-cased as well, so "sf" and "SF" share a key.
        charges.byClassAndRevenue[*billClass + QLatin1Char('|') + rs.text(1).toUpper()] +=
            rs.value(3).toDouble();
    }
    return charges;
}

TEST_P(FinanceYear, RevenuesAreTheChargesOfTheConfiguredClasses)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const Charges charges = chargesOfYear(*hospital, year());
    auto of = [&](const char* billClass) { return charges.byClass.value(QLatin1String(billClass)); };
    // Other sources: classes outside I, R, H (22003) and outside DOH, LG, PRIVATEDONATION, DONOR
    // (22004 to 22007), charged under revenue codes SD and SF (22011).
    const QSet<QString> named = set({"I", "R", "H", "DOH", "LG", "PRIVATEDONATION", "DONOR"});
    double others = 0;
    // Walks the combined keys, because other sources depend on both the class and the revenue
    // code.
    for (auto it = charges.byClassAndRevenue.begin(); it != charges.byClassAndRevenue.end(); ++it) {
        // For the key "X|SF", the class is "X" and the revenue code is "SF".
        const QString billClass = it.key().section(QLatin1Char('|'), 0, 0);
        const QString revenue = it.key().section(QLatin1Char('|'), 1);
        // Bills with an empty class are not counted as other sources.
        if (!named.contains(billClass) && !billClass.isEmpty() &&
            (revenue == QLatin1String("SD") || revenue == QLatin1String("SF")))
            others += it.value();
    }
    ASSERT_GT(others, 0);
    // Class R must have charges, and it adds to no column below, so the test shows that GrandTotal
    // leaves it out.
    ASSERT_GT(of("R"), 0); // HMO bills: no entry takes them

    const ResultTable script = runChapter(*hospital, 22, year());
    ASSERT_EQ(script.rows.size(), 1u);
    expectAmount(script, "AmountFromDoh", of("DOH"));
    expectAmount(script, "AmountFromLgu", of("LG"));
    expectAmount(script, "AmountFromDonor", of("DONOR"));
    expectAmount(script, "AmountFromPrivateOrg", of("PRIVATEDONATION"));
    expectAmount(script, "AmountFromPhilhealth", of("H"));
    expectAmount(script, "AmountFromPatient", of("I"));
    // No entry fills reimbursements, so the column must be 0.
    expectAmount(script, "AmountFromReimbursement", 0);
    expectAmount(script, "AmountFromOtherSources", others);
    expectAmount(script, "GrandTotal",
                 of("DOH") + of("LG") + of("DONOR") + of("PRIVATEDONATION") + of("H") + of("I") + others);
}

INSTANTIATE_TEST_SUITE_P(DemoYears, FinanceYear, ::testing::Values(0, 2));

// Each run overrides one catalogue entry's Data, and the result must follow the override rather
// than the default.
TEST(FinanceScripts, FollowTheConfiguration)
{
    // A site that counts medical supplies with its medicines and HMO bills (class R) as patients'
    // payments changes two configuration entries; the scripts follow without an edit.
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const int year = testing_support::demoLastYear();
    // Entry 21003 is given an IN list of two groups, so the medicine column has to equal the
    // ledger sums of EXP13 and EXP03 together.
    const ResultTable expenses =
        runChapter(*hospital, 21, year, {{21003, QStringLiteral("IN ('EXP13','EXP03')")}});
    const QHash<QString, double> byGroup = expensesByGroup(*hospital, year);
    EXPECT_NEAR(expenses.number(0, QStringLiteral("TotalAmountMedicine")),
                byGroup.value(QStringLiteral("EXP13")) + byGroup.value(QStringLiteral("EXP03")), 0.011);
    const ResultTable revenues =
        runChapter(*hospital, 22, year, {{22002, QStringLiteral("A.CLASS IN ('I','R')")}});
    const Charges charges = chargesOfYear(*hospital, year);
    EXPECT_NEAR(revenues.number(0, QStringLiteral("AmountFromPatient")),
                charges.byClass.value(QStringLiteral("I")) + charges.byClass.value(QStringLiteral("R")),
                0.011);
}

} // namespace
