// The rules within one chapter: totals that add their parts, rates recomputed from their parts,
// and lines that should not be equal.

#include "filing/CheckSupport.h"

namespace filing::detail {

namespace {

// The label is added only when the chapter holds more than one row. Rows are 0-based here and
// shown 1-based, so row 2 of a three-row chapter gives " (row 3)".
QString rowLabel(const YearTables& t, int n, int row)
{
    return t.chapter(n).rowCount() > 1 ? QStringLiteral(" (row %1)").arg(row + 1) : QString();
}

// total = the sum of parts, in one row of chapter n.
void sumRule(const YearTables& t, Findings& out, int n, int row, const QString& total,
             const QStringList& parts)
{
    // Every part is read from the same row as the total. For example, TotalDeaths 10 with parts 4
    // and 5 gives "TotalDeaths 10, the parts add up to 9".
    double sum = 0;
    for (const QString& p : parts)
        sum += t.number(n, row, p);
    const double stored = t.number(n, row, total);
    if (same(stored, sum)) return;
    out.add(Level::Error, {n}, "total",
            QStringLiteral("%1 = %2").arg(total, parts.join(QLatin1String(" + "))),
            QStringLiteral("%1 %2, the parts add up to %3%4")
                .arg(total, figure(stored), figure(sum), rowLabel(t, n, row)));
}

// rate = numerator / denominator x base, two decimals, in the first row of chapter n.
void rateRule(const YearTables& t, Findings& out, int n, const QString& rateColumn, const QString& numerator,
              const QString& denominator, double base)
{
    // Only the first row is read. The tolerance of just over a hundredth leaves room for the
    // stored rate being rounded to two decimals.
    const double num = t.first(n, numerator);
    const double den = t.first(n, denominator);
    const double stored = t.first(n, rateColumn);
    const double expected = rate(num, den, base);
    if (same(stored, expected, 0.0101)) return;
    out.add(Level::Error, {n}, "rate",
            QStringLiteral("%1 = %2 / %3 x %4").arg(rateColumn, numerator, denominator, figure(base)),
            QStringLiteral("%1 %2; %3 / %4 x %5 = %6")
                .arg(rateColumn, figure(stored), figure(num), figure(den), figure(base), figure(expected)));
}

// part = whole - less, in the first row of chapter n.
void differenceRule(const YearTables& t, Findings& out, int n, const QString& part, const QString& whole,
                    const QString& less)
{
    // All three values come from the first row. For example, TotalDeaths 10 less TotalDeaths48Down
    // 4 expects NdrNumerator 6.
    const double stored = t.first(n, part);
    const double expected = t.first(n, whole) - t.first(n, less);
    if (same(stored, expected)) return;
    out.add(Level::Error, {n}, "total", QStringLiteral("%1 = %2 - %3").arg(part, whole, less),
            QStringLiteral("%1 %2; %3 - %4 = %5")
                .arg(part, figure(stored), figure(t.first(n, whole)), figure(t.first(n, less)),
                     figure(expected)));
}

void deaths(const YearTables& t, Findings& out)
{
    // A chapter with no rows is skipped, so a chapter that was never filled gives no errors.
    if (!t.hasRows(14)) return;
    sumRule(t, out, 14, 0, QStringLiteral("TotalDeaths"),
            {QStringLiteral("TotalDeaths48Down"), QStringLiteral("TotalDeaths48Up")});
    rateRule(t, out, 14, QStringLiteral("GrossDeathRate"), QStringLiteral("TotalDeaths"),
             QStringLiteral("TotalDischargeDeaths"), 100);
    differenceRule(t, out, 14, QStringLiteral("NdrNumerator"), QStringLiteral("TotalDeaths"),
                   QStringLiteral("TotalDeaths48Down"));
    differenceRule(t, out, 14, QStringLiteral("NdrDenominator"), QStringLiteral("TotalDischargeDeaths"),
                   QStringLiteral("TotalDeaths48Down"));
    // The net rate is checked against the stored NdrNumerator and NdrDenominator, not the values
    // just expected. A wrong numerator is therefore reported by differenceRule above, and this
    // rule only checks the stored rate against those stored parts.
    rateRule(t, out, 14, QStringLiteral("NetDeathRate"), QStringLiteral("NdrNumerator"),
             QStringLiteral("NdrDenominator"), 100);
}

void infections(const YearTables& t, Findings& out)
{
    if (!t.hasRows(16)) return;
    // InfectionRate and ResultSsi use a base of 100. The VAP, BSI and UTI results use 1000.
    rateRule(t, out, 16, QStringLiteral("InfectionRate"), QStringLiteral("NumHai"),
             QStringLiteral("NumDischarges"), 100);
    rateRule(t, out, 16, QStringLiteral("ResultVap"), QStringLiteral("PatientNumVap"),
             QStringLiteral("TotalVentilatorDays"), 1000);
    rateRule(t, out, 16, QStringLiteral("ResultBsi"), QStringLiteral("PatientNumBsi"),
             QStringLiteral("TotalNumCentralLine"), 1000);
    rateRule(t, out, 16, QStringLiteral("ResultUti"), QStringLiteral("PatientNumUti"),
             QStringLiteral("TotalCatheterDays"), 1000);
    rateRule(t, out, 16, QStringLiteral("ResultSsi"), QStringLiteral("NumSsi"),
             QStringLiteral("TotalProceduresDone"), 100);
}

void discharges(const YearTables& t, Findings& out, int n)
{
    // There is no hasRows guard: with no rows the loop does not run. Every row of chapters 5 and 6
    // is checked on its own.
    for (int r = 0; r < t.chapter(n).rowCount(); ++r) {
        sumRule(t, out, n, r, QStringLiteral("NPHTotal"),
                {QStringLiteral("NpPay"), QStringLiteral("NPHServiceCharity")});
        sumRule(t, out, n, r, QStringLiteral("PHTotal"),
                {QStringLiteral("PHPay"), QStringLiteral("PHService")});
        sumRule(t, out, n, r, QStringLiteral("TotalDeaths"),
                {QStringLiteral("DeathsBelow48"), QStringLiteral("DeathsOver48")});
        // TotalDischarges counts the stored TotalDeaths as one part, so a wrong death total can
        // also show up here.
        sumRule(t, out, n, r, QStringLiteral("TotalDischarges"),
                {QStringLiteral("RecoveredImproved"), QStringLiteral("Transferred"), QStringLiteral("HAMA"),
                 QStringLiteral("Absconded"), QStringLiteral("UnImproved"), QStringLiteral("TotalDeaths")});
        const double patients = t.number(n, r, QStringLiteral("NoPatients"));
        const double withOutcome = t.number(n, r, QStringLiteral("TotalDischarges"));
        // This is a Warning, not an Error: a patient count that differs from the outcomes does not
        // break any sum.
        if (!same(patients, withOutcome))
            out.add(Level::Warning, {n}, "outcome-missing",
                    QStringLiteral("Every discharge has an outcome (NoPatients = TotalDischarges)"),
                    QStringLiteral("NoPatients %1, TotalDischarges %2%3")
                        .arg(figure(patients), figure(withOutcome), rowLabel(t, n, r)));
    }
}

void causesBySexAndAge(const YearTables& t, Findings& out, int n)
{
    // The sixteen age bands are built once and shared by both chapters and every row.
    static const QStringList bands{
        QStringLiteral("Under1"), QStringLiteral("1To4"),   QStringLiteral("5To9"),
        QStringLiteral("10To14"), QStringLiteral("15To19"), QStringLiteral("20To24"),
        QStringLiteral("25To29"), QStringLiteral("30To34"), QStringLiteral("35To39"),
        QStringLiteral("40To44"), QStringLiteral("45To49"), QStringLiteral("50To54"),
        QStringLiteral("55To59"), QStringLiteral("60To64"), QStringLiteral("65To69"),
        QStringLiteral("70Over")};
    QStringList male, female;
    for (const QString& b : bands) {
        // Column names are the band with a sex prefix, for example "M1To4" and "F1To4".
        male << QLatin1Char('M') + b;
        female << QLatin1Char('F') + b;
    }
    for (int r = 0; r < t.chapter(n).rowCount(); ++r) {
        sumRule(t, out, n, r, QStringLiteral("MSubtotal"), male);
        sumRule(t, out, n, r, QStringLiteral("FSubtotal"), female);
        // The grand total is checked against the stored subtotals, so a wrong subtotal is reported
        // once by its own rule.
        sumRule(t, out, n, r, QStringLiteral("GrandTotal"),
                {QStringLiteral("MSubtotal"), QStringLiteral("FSubtotal")});
    }
}

// Two different lines equal to the cent (and not zero) are almost always one account mapped twice.
void identicalLines(const YearTables& t, Findings& out, int n, const QStringList& lines)
{
    if (!t.hasRows(n)) return;
    // Each pair is compared once because j starts past i, so nine lines give 36 pairs. Only the
    // first row is compared.
    for (int i = 0; i < lines.size(); ++i)
        for (int j = i + 1; j < lines.size(); ++j) {
            const double a = t.first(n, lines[i]);
            // Zero amounts are skipped so that lines left empty raise no warnings.
            if (a == 0 || !same(a, t.first(n, lines[j]))) continue;
            out.add(Level::Warning, {n}, "identical-lines",
                    QStringLiteral("Different lines do not hold the same amount"),
                    QStringLiteral("%1 and %2 are both %3").arg(lines[i], lines[j], figure(a)));
        }
}

void finances(const YearTables& t, Findings& out)
{
    const QStringList ps{QStringLiteral("SalariesWages"), QStringLiteral("EmployeeBenefits"),
                         QStringLiteral("Allowances")};
    const QStringList mooe{
        QStringLiteral("TotalAmountMedicine"), QStringLiteral("TotalAmountMedicalSupplies"),
        QStringLiteral("TotalAmountUtilities"), QStringLiteral("TotalAmountNonMedicalService")};
    const QStringList co{QStringLiteral("AmountInfrastructure"), QStringLiteral("AmountEquipment")};
    if (t.hasRows(21)) {
        sumRule(t, out, 21, 0, QStringLiteral("TotalPs"), ps);
        sumRule(t, out, 21, 0, QStringLiteral("TotalMooe"), mooe);
        sumRule(t, out, 21, 0, QStringLiteral("TotalCo"), co);
        sumRule(t, out, 21, 0, QStringLiteral("GrandTotal"),
                {QStringLiteral("TotalPs"), QStringLiteral("TotalMooe"), QStringLiteral("TotalCo")});
        // Only the nine part lines are compared with each other. The subtotals and GrandTotal are
        // left out, as they may equal a single part.
        identicalLines(t, out, 21, ps + mooe + co);
    }
    const QStringList sources{
        QStringLiteral("AmountFromDoh"),           QStringLiteral("AmountFromLgu"),
        QStringLiteral("AmountFromDonor"),         QStringLiteral("AmountFromPrivateOrg"),
        QStringLiteral("AmountFromPhilhealth"),    QStringLiteral("AmountFromPatient"),
        QStringLiteral("AmountFromReimbursement"), QStringLiteral("AmountFromOtherSources")};
    // Chapters 21 and 22 are guarded separately, so either can be checked without the other.
    if (t.hasRows(22)) {
        sumRule(t, out, 22, 0, QStringLiteral("GrandTotal"), sources);
        identicalLines(t, out, 22, sources);
    }
}

} // namespace

void tableChecks(const YearTables& t, Findings& out)
{
    deaths(t, out);
    infections(t, out);
    discharges(t, out, 5);
    discharges(t, out, 6);
    // Chapter 8 is guarded here, and its sum is checked in the first row only.
    if (t.hasRows(8))
        sumRule(t, out, 8, 0, QStringLiteral("TotalIfDelivery"),
                {QStringLiteral("TotalLbvDelivery"), QStringLiteral("TotalLbcDelivery"),
                 QStringLiteral("TotalOtherDelivery")});
    // causesBySexAndAge has no guard, like discharges: a chapter with no rows simply runs no
    // rules.
    causesBySexAndAge(t, out, 7);
    causesBySexAndAge(t, out, 15);
    finances(t, out);
}

} // namespace filing::detail
