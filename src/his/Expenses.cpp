/*
 * Writes one year of general-ledger journal entries, month by month, for each account in
 * glAccounts(). Amounts scale with the demo size's moneyFactor. Draws come from a random stream of
 * their own for each year, so the same seed and year always give the same entries.
 */
#include "his/Catalogues.h"
#include "his/DemoContext.h"
#include "his/DemoRandom.h"

namespace his {

namespace {
const char* const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
} // namespace

void generateExpenses(DemoContext& context, int year)
{
    // A stream of its own for each year, so one year's entries don't depend on how many draws
    // another year used.
    DemoRandom random(context.options.seed, quint32(5000 + year));
    TableWriter& journal = context.writer("Accounting_RUR", "tbGLTransaction");
    int voucher = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        for (const GlAccount& account : glAccounts()) {
            // Capital accounts, whose group starts with ASF, get one entry in about 30% of months,
            // at three times their monthly amount; every other account gets two entries each
            // month.
            const bool capital = QLatin1String(account.group).startsWith(QLatin1String("ASF"));
            // Capital outlays come now and then; expenses twice a month.
            const int entries = capital ? (random.chance(0.3) ? 1 : 0) : 2;
            const double monthly = account.monthlyPesos * context.scale.moneyFactor * (capital ? 3.0 : 1.0);
            for (int i = 0; i < entries; ++i) {
                // Each entry gets its share of the month, varied by ±20% and truncated to whole
                // centavos. 10,000 pesos a month at factor 1.0 gives two entries of 4,000 to 6,000
                // pesos each.
                const qint64 centavos =
                    qint64(monthly / std::max(entries, 1) * (0.8 + 0.4 * random.unit()) * 100.0);
                // The first entry falls between the 6th and the 15th, the second on the last day
                // of the month.
                const QDate day = first.addDays(i == 0 ? random.between(5, 14) : first.daysInMonth() - 1);
                // Vouchers count up through the year with five digits: JV<year>-00001,
                // JV<year>-00002, and so on.
                journal.add(
                    {QStringLiteral("JV%1-%2").arg(year).arg(++voucher, 5, 10, QLatin1Char('0')),
                     isoDate(day), QLatin1String(account.code), double(centavos) / 100.0,
                     QStringLiteral("%1 - %2").arg(
                         QLatin1String(account.title),
                         QStringLiteral("%1 %2").arg(QLatin1String(monthNames[month - 1])).arg(year))});
            }
        }
    }
}

} // namespace his
