/*
 * Generates demo ancillary requests (laboratory, X-ray, ultrasound, CT, MRI, nuclear medicine and
 * cath lab) and writes each one as a row through the context's table writers. generateAncillaries
 * seeds its own DemoRandom from the options seed and the year, then walks every encounter in the
 * context. Each encounter gets randomRequests. The first inpatient, non-current encounter that
 * starts in that year also gets the fixed scripted set first. Request numbers come from a counter
 * kept in the context, so numbering carries on across calls. Each request is stamped with a time
 * inside its encounter and a random peso amount.
 */
#include "his/Catalogues.h"
#include "his/DemoContext.h"
#include "his/DemoRandom.h"

namespace his {

namespace {

// An exam code paired with its relative weight, as pickCode draws it.
struct CodeWeight
{
    const char* code;
    int weight;
};

class AncillaryWriter
{
public:
    AncillaryWriter(DemoContext& context, DemoRandom& random) : context_(context), random_(random) {}

    // Outpatients are stamped a random 10 to 90 minutes after start. Inpatients get a random
    // minute within the stay, which is counted as whole days times 1440 plus the seconds
    // difference in minutes. For example, day 5 at 36000 s to day 6 at 7200 s gives 1440 − 480 =
    // 960 minutes.
    Stamp timeWithin(const Encounter& e)
    {
        if (!e.inpatient) return e.start.plusMinutes(random_.between(10, 90));
        const qint64 span = (e.end.day - e.start.day) * 1440 + (e.end.seconds - e.start.seconds) / 60;
        // A span of 1 minute or less, including a negative one, puts the request at the start.
        return e.start.plusMinutes(span > 1 ? qint64(random_.below(quint32(span))) : 0);
    }

    QString requestNumber()
    {
        // The shared counter is incremented before formatting, so the first number is R000000001,
        // zero-padded to nine digits.
        return QStringLiteral("R%1").arg(++context_.requestCount, 9, 10, QLatin1Char('0'));
    }

    // Draws whole centavos between the bounds and divides by 100, so the amount has two decimals;
    // pesos(150, 1500) gives 150.00 to 1500.00.
    double pesos(int low, int high) { return random_.between(low * 100, high * 100) / 100.0; }

    void lab(const Encounter& e, const LabItem& item, const QVariant& status)
    {
        // Lab rows put section and item before status and time, while imaging rows put the code
        // before time and status.
        context_.writer("Laboratory", "tbLABMaster")
            .add({requestNumber(), e.idNum, e.hospNum, QStringLiteral("LB"), QLatin1String(item.section),
                  QLatin1String(item.item), status, timeWithin(e).iso(), pesos(150, 1500)});
    }

    void randomLab(const Encounter& e)
    {
        std::vector<int> weights;
        for (const LabItem& item : labItems())
            weights.push_back(item.weight);
        // The weights were pushed in labItems() order, so the index that weighted returns selects
        // the matching item.
        const LabItem& item = labItems()[size_t(random_.weighted(weights))];
        static const char* statuses[] = {"W", "C", "R", "X"};
        // Out of 100, statuses are W 90, C 4, R 4 and X 2.
        lab(e, item, QString::fromLatin1(statuses[random_.weighted({90, 4, 4, 2})]));
    }

    // An imaging request into table (of database) with the revenue code and an exam code.
    void imaging(const char* database, const char* table, const Encounter& e, const char* revenue,
                 const QString& code, const QVariant& status)
    {
        context_.writer(database, table)
            .add({requestNumber(), e.idNum, e.hospNum, QLatin1String(revenue), code, timeWithin(e).iso(),
                  status, pesos(400, 8000)});
    }

    QVariant randomFinish()
    {
        static const char* states[] = {"F", "C", "W", ""};
        // Weighted F 85, C 6, W 6; the remaining 3 in 100 give an empty string, not a null value.
        return QString::fromLatin1(states[random_.weighted({85, 6, 6, 3})]);
    }

    QString pickCode(const std::vector<CodeWeight>& codes)
    {
        std::vector<int> weights;
        for (const CodeWeight& c : codes)
            weights.push_back(c.weight);
        // Same index mapping as randomLab: weights follow the order of codes.
        return QLatin1String(codes[size_t(random_.weighted(weights))].code);
    }

    void cathLab(const Encounter& e, const QString& code, const QVariant& status)
    {
        // Cath lab requests use revenue CQ and are priced from 40000 to 250000 pesos.
        context_.writer("Clinical_Area", "tbCathLabMaster")
            .add({requestNumber(), e.idNum, e.hospNum, QStringLiteral("CQ"), code, status,
                  timeWithin(e).iso(), pesos(40000, 250000)});
    }

    void randomRequests(const Encounter& e)
    {
        static const std::vector<CodeWeight> xray{{"101", 50}, {"102", 5}, {"105", 10},
                                                  {"108", 20}, {"112", 6}, {"155", 4}};
        static const std::vector<CodeWeight> ultrasound{{"201", 60}, {"205", 40}};
        static const std::vector<CodeWeight> ct{{"301", 70}, {"305", 30}};
        static const std::vector<CodeWeight> nuclear{{"601", 50}, {"605", 30}, {"610", 20}};
        // Inpatients take a stay-based lab count between 1 and 12. Outpatients have a 12% chance
        // of 1 or 2 labs and otherwise get none.
        const int labs =
            e.inpatient ? random_.stayDays(1.0, 1, 12) : (random_.chance(0.12) ? random_.between(1, 2) : 0);
        for (int i = 0; i < labs; ++i)
            randomLab(e);
        // Outpatient imaging chances are scaled down; for example, X-ray 0.4 becomes 0.4 × 0.18 =
        // 0.072.
        const double scale = e.inpatient ? 1.0 : 0.18;
        if (random_.chance(0.4 * scale))
            imaging("Radiology", "tbXRRequest", e, "XR", pickCode(xray), randomFinish());
        if (random_.chance(0.1 * scale))
            imaging("Radiology", "tbULRequest", e, "US", pickCode(ultrasound), randomFinish());
        if (random_.chance(0.04 * scale))
            imaging("Radiology", "tbCTRequest", e, "CT", pickCode(ct), randomFinish());
        if (random_.chance(0.01 * scale))
            imaging("Radiology", "tbMRIRequest", e, "MI", QStringLiteral("401"), randomFinish());
        // Nuclear studies are inpatient-only. The revenue code follows the drawn exam: 601 → NM,
        // 605 → AG, anything else (610) → FL.
        if (e.inpatient && random_.chance(0.005)) {
            static const char* revenues[] = {"NM", "AG", "FL"};
            const QString code = pickCode(nuclear);
            imaging("Radiology", "tbnucmaster", e,
                    revenues[code == QLatin1String("601")   ? 0
                             : code == QLatin1String("605") ? 1
                                                            : 2],
                    code, randomFinish());
        }
        // Cath lab requests are inpatient-only at 0.5%, with code 501 70% of the time and status W
        // 90% of the time.
        if (e.inpatient && random_.chance(0.005))
            cathLab(e, random_.chance(0.7) ? QStringLiteral("501") : QStringLiteral("505"),
                    random_.chance(0.9) ? QStringLiteral("W") : QStringLiteral("C"));
    }

    // One request of every kind the testing chapter counts, done and cancelled.
    void scripted(const Encounter& e)
    {
        // Every lab item is written twice, once waiting (W) and once cancelled (C).
        for (const LabItem& item : labItems()) {
            lab(e, item, QStringLiteral("W"));
            lab(e, item, QStringLiteral("C"));
        }
        for (const char* code : {"101", "112", "155"}) {
            imaging("Radiology", "tbXRRequest", e, "XR", QLatin1String(code), QStringLiteral("F"));
            imaging("Radiology", "tbXRRequest", e, "XR", QLatin1String(code), QStringLiteral("C"));
        }
        imaging("Radiology", "tbULRequest", e, "US", QStringLiteral("201"), QStringLiteral("F"));
        imaging("Radiology", "tbULRequest", e, "US", QStringLiteral("205"), QStringLiteral("C"));
        imaging("Radiology", "tbCTRequest", e, "CT", QStringLiteral("301"), QStringLiteral("F"));
        imaging("Radiology", "tbCTRequest", e, "CT", QStringLiteral("305"), QStringLiteral("C"));
        imaging("Radiology", "tbMRIRequest", e, "MI", QStringLiteral("401"), QStringLiteral("F"));
        imaging("Radiology", "tbMRIRequest", e, "MI", QStringLiteral("401"), QStringLiteral("C"));
        imaging("Radiology", "tbnucmaster", e, "NM", QStringLiteral("601"), QStringLiteral("F"));
        imaging("Radiology", "tbnucmaster", e, "AG", QStringLiteral("605"), QStringLiteral("F"));
        cathLab(e, QStringLiteral("501"), QStringLiteral("W"));
        cathLab(e, QStringLiteral("505"), QStringLiteral("C"));
    }

private:
    DemoContext& context_;
    DemoRandom& random_;
};

} // namespace

// The 3000 + year salt gives ancillaries a different random stream from billing's 4000 + year for
// the same seed and year.
void generateAncillaries(DemoContext& context, int year)
{
    DemoRandom random(context.options.seed, quint32(3000 + year));
    AncillaryWriter writer(context, random);
    bool scripted = false;
    for (const Encounter& e : context.encounters) {
        // The flag limits the scripted set to one encounter per call. If no inpatient, finished
        // encounter starts in that year, no scripted set is written.
        if (!scripted && e.inpatient && !e.current && e.start.date().year() == year) {
            writer.scripted(e);
            scripted = true;
        }
        writer.randomRequests(e);
    }
}

} // namespace his
