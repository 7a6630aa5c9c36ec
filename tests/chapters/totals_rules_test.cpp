// Totals, deliveries, diagnosis ranking and out-patient counting, each as a table of cases.
#include "QtPrinting.h"
#include "chapters/DiagnosisRanking.h"
#include "chapters/DischargeTotals.h"
#include "chapters/OutpatientVisits.h"
#include "common/RecordingUserInterface.h"
#include "config/HospitalConfig.h"

#include <gtest/gtest.h>

using namespace chapters;

TEST(Deliveries, FirstTellingDiagnosisDecides)
{
    struct Case
    {
        QStringList codes;
        DeliveryKind kind;
    } cases[] = {
        {{"Z38.0", "O82.9"}, DeliveryKind::Lbv}, // the first matching diagnosis decides
        {{"O82.9", "Z38.0"}, DeliveryKind::Lbc},
        {{"P07.3", "Z38.0"}, DeliveryKind::Lbv}, // diagnoses that say nothing are passed over
        {{"Z37.0"}, DeliveryKind::Lbc},          // the LBC rule is tested first
        {{"Z37.9"}, DeliveryKind::Lbc},
        {{"Z37.1"}, DeliveryKind::Lbv},
        {{"O80"}, DeliveryKind::Lbv},
        {{"z38.0", "o82"}, DeliveryKind::Other}, // comparisons are case-sensitive
        {{}, DeliveryKind::Other},               // no diagnosis rows
        {{"", "P59.9"}, DeliveryKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deliveryKindOf(c.codes), c.kind) << c.codes.join(QLatin1Char(',')).toStdString();

    DeliveryCounts counts;
    for (const Case& c : cases)
        counts.add(deliveryKindOf(c.codes));
    EXPECT_EQ(counts.total, counts.lbv + counts.lbc + counts.other);
    EXPECT_EQ(counts.total, 10);
}

TEST(TotalsGrid, SetupAddRemoveRowSevenAndSums)
{
    TextGrid grid;
    grid.setRowCount(totals::ServiceGridRows);
    setupTotalsGrid(grid, QStringLiteral("2023"));
    EXPECT_EQ(grid.row(0), totalsHeaders());
    EXPECT_EQ(grid.text(9, 0), QLatin1String("9"));
    EXPECT_EQ(grid.text(9, 21), QLatin1String("2023"));

    ServiceTotals totals;
    ClassifiedDischarge a;
    a.dohService = '6';
    a.lengthWritten = true;
    a.lengthOfStay = 4;
    a.payFlagsWritten = true;
    a.payFlag = grid1::PhicIndigent - grid1::NonPhicPay;
    a.setOutcome(grid1::Recovered);
    ClassifiedDischarge b = a;
    b.lengthOfStay = 1;
    b.payFlag = 0;
    b.outcomes = 0;
    b.setOutcome(grid1::DiedLte48);
    ClassifiedDischarge c = b;
    c.dohService = '9';
    totals.add(a);
    totals.add(b);
    totals.add(c);
    totals.writeInto(grid);
    removeTypeSevenRow(grid);
    makeSum(grid);

    ASSERT_EQ(grid.rowCount(), 9);
    QStringList codes;
    for (int r = 1; r < grid.rowCount(); ++r)
        codes << grid.text(r, 0);
    EXPECT_EQ(codes.join(QLatin1Char(',')), QLatin1String("1,2,3,4,5,6,8,9"));
    // row of code 6: two discharges, stays 5, one non-PhilHealth paying, one PhilHealth service
    const QStringList six = grid.row(6);
    EXPECT_EQ(six.mid(1, 20).join(QLatin1Char('|')), QLatin1String("2|5|1|0|1|0|1|1|0|0|1|0|0|0|0|1|0|1|2|"));
    // a row no discharge reached: empty counts, zero sums
    EXPECT_EQ(grid.row(1).mid(1, 20).join(QLatin1Char('|')), QLatin1String("||||0|||0||||||||||0|0|"));
    EXPECT_EQ(grid.text(8, totals::TotalDischarges), QLatin1String("1"));
}

TEST(DiagnosisRanking, MostFrequentFirstNumberedFromZeroTiesByCode)
{
    DiagnosisTally tally;
    tally.clear();
    for (const char* code : {"J18.9", "A09", "J18.9", "I10", "A09", "J18.9", "a09", "I10X"})
        tally.add(QLatin1String(code));
    QStringList looked;
    tally.rank([&](const QString& key) {
        looked << key;
        return QStringLiteral("desc ") + key;
    });
    const TextGrid& g = tally.grid();
    ASSERT_EQ(g.rowCount(), 5);
    QStringList rows;
    for (int r = 0; r < g.rowCount(); ++r)
        rows << g.row(r).mid(0, 4).join(QLatin1Char('|'));
    // equal counts by code as the database orders codes (letter case ignored)
    EXPECT_EQ(rows, QStringList({"J18.9|3|0|desc J18", "A09|2|1|desc A09", "a09|1|2|desc a09",
                                 "I10|1|3|desc I10", "I10X|1|4|desc I10"}));
}

TEST(VisitCounter, CountsByStatusAgeAndServiceLists)
{
    config::HospitalConfig cfg;
    cfg.set(5001, {}, QStringLiteral("|10|"));
    cfg.set(5004, {}, QStringLiteral("|14|"));
    cfg.set(5005, {}, QStringLiteral("|23|16|"));
    cfg.set(5008, {}, QStringLiteral("|13|"));
    common::MemoryLog log;
    auto visit = [](const char* status, const char* birth, const char* service) {
        VisitRecord v;
        v.idNum = QStringLiteral("V");
        v.admDate = QStringLiteral("2018-01-01 09:00:00");
        v.patientStatus = QLatin1String(status);
        v.hospNum = v.masHospNum = QStringLiteral("H1");
        v.birthdate = QLatin1String(birth);
        v.serviceId1 = QLatin1String(service);
        return v;
    };
    struct Case
    {
        VisitRecord visit;
        OutpatientCounts
            counts; // new, revisit, adult, pedia, adultGM, nonSurgical, surgical, antenatal, postnatal
        VisitCounted counted;
    } cases[] = {
        // listed under 5005 and 16: surgical and antenatal, not non-surgical
        {visit("N", "1980-01-01", "16"), {1, 0, 1, 0, 0, 0, 1, 1, 0}, VisitCounted::Counted},
        // adult in medicine
        {visit("O", "1980-01-01", "10"), {0, 1, 1, 0, 1, 0, 0, 0, 0}, VisitCounted::Counted},
        // pediatric in medicine: only pediatric among the age counters
        {visit("O", "2010-01-01", "10"), {0, 1, 0, 1, 0, 0, 0, 0, 0}, VisitCounted::Counted},
        // 2 Jan 2000 on 1 Jan 2018 is 18: adult with the limit 14; postnatal is non-surgical
        {visit("N", "2000-01-02 00:00:00", "53"), {1, 0, 1, 0, 0, 1, 0, 0, 1}, VisitCounted::Counted},
        // no birth date: pediatric; an unusual status waits for the earlier-visit check
        {visit("X", "", "14"), {0, 0, 0, 1, 0, 0, 0, 0, 0}, VisitCounted::StatusPending},
        {visit("", "", ""), {0, 0, 0, 1, 0, 1, 0, 0, 0}, VisitCounted::StatusPending},
        {visit("o", "1980-01-01", "13"), {0, 0, 1, 0, 0, 0, 0, 0, 0}, VisitCounted::StatusPending},
    };
    for (const Case& c : cases) {
        VisitCounter counter(cfg, 14, log);
        EXPECT_EQ(counter.count(c.visit), c.counted) << c.visit.patientStatus.toStdString();
        const OutpatientCounts& n = counter.counts();
        EXPECT_EQ(n, c.counts) << c.visit.patientStatus.toStdString() << " "
                               << c.visit.serviceId1.toStdString() << " got " << n.newPatient << n.revisit
                               << n.adult << n.pediatric << n.adultGeneralMedicine << n.specialtyNonSurgical
                               << n.surgical << n.antenatal << n.postNatal;
    }
    VisitCounter counter(cfg, 14, log);
    VisitRecord orphan = visit("N", "", "10");
    orphan.masHospNum.clear();
    orphan.hospNum = QStringLiteral("H9");
    EXPECT_EQ(counter.count(orphan), VisitCounted::Skipped);
    EXPECT_EQ(counter.counts(), OutpatientCounts{});
    EXPECT_EQ(log.lines.last(), QLatin1String("Master record not found") + QStringLiteral("H9"));
    counter.countStatus(true);
    counter.countStatus(false);
    EXPECT_EQ(counter.counts().revisit, 1);
    EXPECT_EQ(counter.counts().newPatient, 1);
}
