/*
 * Generates demo bills and charge lines for every encounter in the context. generateBilling seeds
 * its own DemoRandom from the options seed and the year. It sends inpatients to admission and
 * outpatients to visit. bill writes a tbBillMaster row numbered from the context's shared bill
 * counter. charge then adds tbBillDetail rows against that number, each at a random minute of the
 * encounter.
 */
#include "his/DemoContext.h"
#include "his/DemoRandom.h"

namespace his {

namespace {

class BillWriter
{
public:
    BillWriter(DemoContext& context, DemoRandom& random) : context_(context), random_(random) {}

    // A bill of that class for the encounter; returns its number.
    QString bill(const Encounter& e, const QString& billClass)
    {
        // The counter is pre-incremented, so numbers start at B000000001.
        const QString number = QStringLiteral("B%1").arg(++context_.billCount, 9, 10, QLatin1Char('0'));
        // The last column is the encounter end, left null while the encounter is still current.
        context_.writer("Billing", "tbBillMaster")
            .add({number, e.idNum, e.hospNum, billClass,
                  e.inpatient ? QStringLiteral("I") : QStringLiteral("O"),
                  e.current ? QVariant() : QVariant(e.end.iso())});
        return number;
    }

    void charge(const QString& bill, const Encounter& e, const char* revenue, int lowPesos, int highPesos)
    {
        // Same stay-length arithmetic as the ancillary times; spans of 1 minute or less stamp the
        // charge at the encounter start.
        const qint64 span = (e.end.day - e.start.day) * 1440 + (e.end.seconds - e.start.seconds) / 60;
        const Stamp when = e.start.plusMinutes(span > 1 ? qint64(random_.below(quint32(span))) : 0);
        context_.writer("Billing", "tbBillDetail")
            .add({bill, e.idNum, QLatin1String(revenue), when.iso(),
                  random_.between(lowPesos * 100, highPesos * 100) / 100.0});
    }

    void admission(const Encounter& e)
    {
        // At least one day is billed, so a 3-day stay charges room and board between 3600 and
        // 9000.
        const int days = std::max(1, e.days);
        const QString main = bill(e, e.hmo ? QStringLiteral("R") : QStringLiteral("I"));
        charge(main, e, "RB", 1200 * days, 3000 * days);
        charge(main, e, "SD", 800, 25000);
        if (random_.chance(0.4)) charge(main, e, "SF", 1000, 15000);
        if (random_.chance(0.3)) charge(main, e, "LB", 300, 6000);
        if (e.operated) charge(main, e, "OR", 15000, 90000);
        // A PhilHealth patient gets a second bill of class H with one charge.
        if (e.philHealth) {
            const QString share = bill(e, QStringLiteral("H"));
            charge(share, e, random_.chance(0.6) ? "RB" : "SD", 3000, 20000);
        }
        struct Other
        {
            const char* billClass;
            double chance;
        };
        // Each assistance class is drawn independently, so one admission can get several extra
        // bills.
        for (const Other& other : {Other{"DOH", 0.08}, Other{"LG", 0.05}, Other{"PRIVATEDONATION", 0.015},
                                   Other{"DONOR", 0.015}, Other{"S", 0.03}}) {
            if (!random_.chance(other.chance)) continue;
            const QString assistance = bill(e, QLatin1String(other.billClass));
            charge(assistance, e, random_.chance(0.5) ? "SD" : "SF", 1000, 20000);
        }
    }

    void visit(const Encounter& e)
    {
        // Only 6% of visits are billed, and 15% of those as class H.
        if (!random_.chance(0.06)) return;
        const QString number = bill(e, random_.chance(0.15) ? QStringLiteral("H") : QStringLiteral("I"));
        charge(number, e, "CF", 300, 800);
        if (random_.chance(0.4)) charge(number, e, "LB", 150, 2500);
    }

private:
    DemoContext& context_;
    DemoRandom& random_;
};

} // namespace

void generateBilling(DemoContext& context, int year)
{
    DemoRandom random(context.options.seed, quint32(4000 + year));
    BillWriter writer(context, random);
    for (const Encounter& e : context.encounters) {
        if (e.inpatient) {
            writer.admission(e);
        } else {
            writer.visit(e);
        }
    }
}

} // namespace his
