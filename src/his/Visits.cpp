/*
 * Generates one year of demo out-patient and emergency visits. Each visit starts as a VisitPlan.
 * VisitWriter chooses the patient, status and diagnosis, and write() adds a tboutpatient row, zero
 * to two tbOutPatientHistory rows and an Encounter to the shared context. generateVisits first
 * writes a fixed set of June visits that cover each status, service, history and emergency
 * outcome. Then it draws the scale's number of random time slots, sorts them and writes one visit
 * per slot. Visit and ER numbers come from counters in the context, so they keep rising across
 * years.
 */
#include "his/Catalogues.h"
#include "his/DemoContext.h"
#include "his/DemoRandom.h"

#include <algorithm>

namespace his {

namespace {

// One out-patient or emergency visit before it is written. QVariant() stands for NULL.
struct VisitPlan
{
    Stamp seen;
    bool emergency = false;
    QVariant service;
    QString hospNum; // empty: the patient's; set for a visit whose master record is missing
    int person = -1;
    std::optional<QVariant> status; // none: N for a first visit, O after
    QVariant opdStatus;
    QVariant deathType;
    QVariant referredTo;
    QVariant referredFrom;
    // Decides which history rows write() adds: one with a diagnosis, one with an empty diagnosis,
    // none, or two.
    enum class History { Diagnosed, EmptyDiagnosis, None, TwoRows } history = History::Diagnosed;
    // When empty, write() draws a diagnosis by service through diagnosisFor.
    QString diagnosis;
};

struct ServiceWeight
{
    const char* id; // nullptr: NULL
    int weight;
};

const std::vector<ServiceWeight>& clinicServices()
{
    // The weights add up to 100, so each reads as a percentage. The last two entries give a NULL
    // and an empty service code.
    static const std::vector<ServiceWeight> list{{"10", 28}, {"14", 18},   {"23", 9}, {"16", 9}, {"53", 3},
                                                 {"13", 2},  {"9", 3},     {"28", 1}, {"11", 4}, {"12", 2},
                                                 {"20", 4},  {"30", 4},    {"31", 3}, {"35", 1}, {"150", 3},
                                                 {"PT", 2},  {nullptr, 2}, {"", 2}};
    return list;
}

const std::vector<ServiceWeight>& emergencyServices()
{
    static const std::vector<ServiceWeight> list{{"10", 45}, {"14", 25}, {"23", 25}, {"16", 5}};
    return list;
}

QVariant drawService(DemoRandom& random, const std::vector<ServiceWeight>& list)
{
    std::vector<int> weights;
    for (const ServiceWeight& s : list)
        weights.push_back(s.weight);
    // weighted() returns an index into weights, and that index matches list because both vectors
    // are built in the same order.
    const char* id = list[size_t(random.weighted(weights))].id;
    return id ? QVariant(QString::fromLatin1(id)) : QVariant();
}

class VisitWriter
{
public:
    VisitWriter(DemoContext& context, DemoRandom& random) : context_(context), random_(random) {}

    // Chooses the patient for a plan: someone already known when a fitting one turns up,
    // otherwise a new patient of a fitting age and sex.
    void choosePatient(VisitPlan& plan)
    {
        const QString service = plan.service.toString();
        // These defaults, ages 1 to 85 and either sex, apply to any service not named below,
        // including NULL and empty codes.
        int minAge = 1, maxAge = 85;
        bool female = false;
        if (service == QLatin1String("14")) {
            minAge = 0;
            maxAge = 14;
        } else if (service == QLatin1String("13")) {
            minAge = maxAge = 0;
        } else if (service == QLatin1String("16") || service == QLatin1String("53")) {
            female = true;
            minAge = 16;
            maxAge = 44;
        } else if (service == QLatin1String("9") || service == QLatin1String("28")) {
            female = true;
            minAge = 18;
            maxAge = 70;
        }
        const QDate day = plan.seen.date();
        // About 65% of visits first try an existing patient. If pickExisting finds no one fitting,
        // the code falls through and creates a new patient.
        if (random_.chance(0.65)) {
            plan.person = context_.persons.pickExisting(random_, day, minAge, maxAge, female);
            if (plan.person >= 0) return;
        }
        BirthRecord record = BirthRecord::Valid;
        // Only patients at least 15 years old can get a badly recorded birth date. Weights
        // 994/4/1/1 over Valid, Null, Empty and Invalid make that about 6 in 1000.
        if (minAge >= 15) record = BirthRecord(random_.weighted({994, 4, 1, 1}));
        const int age = random_.between(minAge, maxAge);
        // The new patient is female when the service demands it, otherwise with a 55% chance. The
        // visit day also serves as their registration date.
        plan.person = context_.persons.add(random_, female || random_.chance(0.55),
                                           birthForAge(random_, day, age), day, record);
    }

    QString diagnosisFor(const VisitPlan& plan)
    {
        const QString service = plan.service.toString();
        // Emergency visits take an emergency diagnosis whatever their service code.
        if (plan.emergency) return QLatin1String(random_.pick(dx::emergency()));
        if (service == QLatin1String("16")) return QStringLiteral("Z34.9");
        if (service == QLatin1String("53")) return QStringLiteral("Z39.2");
        if (service == QLatin1String("13"))
            return random_.chance(0.7) ? QStringLiteral("Z00.1") : QStringLiteral("P59.9");
        if (service == QLatin1String("14")) return QLatin1String(random_.pick(dx::pediatrics()));
        return QLatin1String(random_.pick(dx::outpatient()));
    }

    void write(VisitPlan& plan)
    {
        // A plan with a preset hospNum keeps it and gets no registry patient. Otherwise a patient
        // is chosen here.
        if (plan.person < 0 && plan.hospNum.isEmpty()) choosePatient(plan);
        QString hospNum = plan.hospNum;
        QVariant status;
        if (plan.person >= 0) {
            PersonRegistry::Person& person = context_.persons.at(plan.person);
            hospNum = PersonRegistry::hospNum(plan.person);
            // The status is N for the patient's first written visit and O afterwards. The flag is
            // set here, so the order of write() calls decides which visit counts as first.
            status = person.hasVisit ? QStringLiteral("O") : QStringLiteral("N");
            person.hasVisit = true;
        } else {
            status = QStringLiteral("N");
        }
        // A plan's status overrides the derived one, even when it holds a NULL QVariant or an
        // empty string.
        if (plan.status) status = *plan.status;
        // Eight-digit zero-padded counter: the 42nd visit gives OP00000042. The counter lives in
        // the context, so it continues across years.
        const QString idNum = QStringLiteral("OP%1").arg(++context_.visitCount, 8, 10, QLatin1Char('0'));
        QVariant erNum;
        if (plan.emergency) {
            // Year plus six-digit counter, e.g. ER2023-000007. The counter is shared across years
            // and is not reset.
            erNum = QStringLiteral("ER%1-%2")
                        .arg(plan.seen.date().year())
                        .arg(++context_.erCount, 6, 10, QLatin1Char('0'));
        }
        context_.writer("Patient_Data", "tboutpatient")
            .add({idNum, hospNum, plan.seen.iso(), status, erNum, plan.service, plan.opdStatus,
                  plan.deathType, plan.referredTo, plan.referredFrom});

        TableWriter& history = context_.writer("Patient_Data", "tbOutPatientHistory");
        const QString diagnosis = plan.diagnosis.isEmpty() ? diagnosisFor(plan) : plan.diagnosis;
        switch (plan.history) {
        case VisitPlan::History::Diagnosed:
            // About 3% of diagnosed visits also get a second outpatient diagnosis in the third
            // column; the rest get NULL there.
            history.add({idNum, diagnosis,
                         random_.chance(0.03) ? QVariant(QLatin1String(random_.pick(dx::outpatient())))
                                              : QVariant()});
            break;
        case VisitPlan::History::EmptyDiagnosis:
            // Writes an empty string, not NULL, as the diagnosis.
            history.add({idNum, QString(QLatin1String("")), QVariant()});
            break;
        case VisitPlan::History::TwoRows:
            history.add({idNum, diagnosis, QVariant()});
            history.add({idNum, QLatin1String(random_.pick(dx::outpatient())), QVariant()});
            break;
        case VisitPlan::History::None:
            break;
        }

        // Every visit, emergency or not, is recorded as an encounter lasting exactly two hours.
        Encounter encounter;
        encounter.idNum = idNum;
        encounter.hospNum = hospNum;
        encounter.start = plan.seen;
        encounter.end = plan.seen.plusMinutes(120);
        context_.encounters.push_back(encounter);
    }

    // A visit with everything drawn at random.
    VisitPlan randomPlan(const Stamp& seen, bool emergency)
    {
        VisitPlan plan;
        plan.seen = seen;
        plan.emergency = emergency;
        plan.service = drawService(random_, emergency ? emergencyServices() : clinicServices());
        // About 0.3% of visits get an unregistered number: "9" followed by seven zero-padded
        // digits.
        if (random_.chance(0.003)) {
            // A visit whose patient has no master record (a registration error).
            plan.hospNum = QStringLiteral("9%1").arg(random_.below(10000000), 7, 10, QLatin1Char('0'));
        }
        // Weights sum to 1000. 95% keep the derived N/O status, 2% get F, and 1% each get NULL, R
        // or an empty string.
        switch (random_.weighted({950, 20, 10, 10, 10})) {
        case 1:
            plan.status = QVariant(QStringLiteral("F"));
            break;
        case 2:
            plan.status = QVariant();
            break;
        case 3:
            plan.status = QVariant(QStringLiteral("R"));
            break;
        case 4:
            plan.status = QVariant(QString(QLatin1String("")));
            break;
        default:
            break;
        }
        if (emergency) {
            // Emergency outcomes: H 88%, T 6% with a referral out, D 2%, A 4%.
            switch (random_.weighted({88, 6, 2, 4})) {
            case 0:
                plan.opdStatus = QStringLiteral("H");
                break;
            case 1:
                plan.opdStatus = QStringLiteral("T");
                plan.referredTo = QStringLiteral("JOSE B. LINGAD MEMORIAL REGIONAL HOSPITAL");
                break;
            case 2: {
                plan.opdStatus = QStringLiteral("D");
                // Among deaths, 40% get type 11, 40% get type 13 and 20% get NULL.
                const int kind = random_.weighted({40, 40, 20});
                plan.deathType = kind == 0   ? QVariant(QStringLiteral("11"))
                                 : kind == 1 ? QVariant(QStringLiteral("13"))
                                             : QVariant();
                break;
            }
            default:
                plan.opdStatus = QStringLiteral("A");
                break;
            }
            if (random_.chance(0.05)) plan.referredFrom = QStringLiteral("RHU CONCEPCION");
        } else if (random_.chance(0.02)) {
            plan.referredTo = QStringLiteral("PHILIPPINE HEART CENTER");
        }
        // History weights over 1000: 88% diagnosed, 5% empty diagnosis, 5% no history, 2% two
        // rows.
        const int history = random_.weighted({880, 50, 50, 20});
        plan.history = history == 0   ? VisitPlan::History::Diagnosed
                       : history == 1 ? VisitPlan::History::EmptyDiagnosis
                       : history == 2 ? VisitPlan::History::None
                                      : VisitPlan::History::TwoRows;
        return plan;
    }

private:
    DemoContext& context_;
    DemoRandom& random_;
};

// The fixed visits of every year: each status, service and diagnosis case the out-patient
// computations tell apart.
void writeScriptedVisits(VisitWriter& w, int year)
{
    // Every scripted visit falls in June of the year, at quarter past the given hour.
    auto at = [year](int day, int hour) { return Stamp::at(QDate(year, 6, day), hour, 15); };
    int day = 1;
    const std::vector<std::optional<QVariant>> statuses{QVariant(QStringLiteral("N")),
                                                        QVariant(QStringLiteral("O")),
                                                        QVariant(QStringLiteral("F")),
                                                        QVariant(QStringLiteral("R")),
                                                        QVariant(),
                                                        QVariant(QString(QLatin1String("")))};
    for (const auto& status : statuses) {
        // Starts from a random plan so that unrelated fields still vary. The field under test is
        // then pinned, and hospNum is cleared so a registry patient is used.
        VisitPlan plan = w.randomPlan(at(day++, 9), false);
        plan.service = QStringLiteral("10");
        plan.hospNum.clear();
        plan.status = status;
        plan.history = VisitPlan::History::Diagnosed;
        w.write(plan);
    }
    for (const char* service :
         {"16", "53", "23", "14", "13", "150", "PT", "", static_cast<const char*>(nullptr)}) {
        // day++ % 28 + 1 keeps the day within 1..28, so the June date is always valid. With day at
        // 7 it gives June 8.
        VisitPlan plan = w.randomPlan(at(day++ % 28 + 1, 10), false);
        plan.service = service ? QVariant(QString::fromLatin1(service)) : QVariant();
        plan.hospNum.clear();
        // reset() rather than QVariant(), so the status is derived from the patient's earlier
        // visits.
        plan.status.reset();
        w.write(plan);
    }
    for (auto history :
         {VisitPlan::History::EmptyDiagnosis, VisitPlan::History::None, VisitPlan::History::TwoRows}) {
        VisitPlan plan = w.randomPlan(at(day++ % 28 + 1, 11), false);
        plan.hospNum.clear();
        plan.history = history;
        w.write(plan);
    }
    {
        // With hospNum set and person at -1, write() skips choosePatient and the status comes out
        // N unless randomPlan pinned one.
        VisitPlan plan = w.randomPlan(at(20, 14), false);
        plan.hospNum = QStringLiteral("99999999"); // no master record
        plan.person = -1;
        w.write(plan);
    }
    // Emergency visits: transferred out, died (dead on arrival and other), left against advice,
    // referred in.
    struct Er
    {
        const char* opdStatus;
        const char* deathType;
        bool referredTo;
        bool referredFrom;
    };
    for (const Er& er :
         {Er{"T", nullptr, true, false}, Er{"D", "11", false, false}, Er{"D", "13", false, false},
          Er{"A", nullptr, false, false}, Er{"H", nullptr, false, true}}) {
        // Forced to emergency. Each entry overrides the outcome, death type and referrals that
        // randomPlan drew.
        VisitPlan plan = w.randomPlan(at(day++ % 28 + 1, 22), true);
        plan.hospNum.clear();
        plan.opdStatus = QString::fromLatin1(er.opdStatus);
        plan.deathType = er.deathType ? QVariant(QString::fromLatin1(er.deathType)) : QVariant();
        plan.referredTo = er.referredTo ? QVariant(QStringLiteral("TARLAC PROVINCIAL HOSPITAL")) : QVariant();
        plan.referredFrom = er.referredFrom ? QVariant(QStringLiteral("RHU CAPAS")) : QVariant();
        w.write(plan);
    }
}

} // namespace

void generateVisits(DemoContext& context, int year)
{
    // The random stream is built from the options' seed and 2000 plus the year, so each year gets
    // its own stream.
    DemoRandom random(context.options.seed, quint32(2000 + year));
    VisitWriter writer(context, random);
    // Scripted visits are written before any random ones, so they take the lowest visit numbers of
    // the year and claim first-visit N statuses early.
    writeScriptedVisits(writer, year);

    const QDate first(year, 1, 1);
    const int days = first.daysInYear();
    const int total = context.scale.visits;
    struct Slot
    {
        Stamp seen;
        bool emergency;
        bool operator<(const Slot& other) const { return seen < other.seen; }
    };
    std::vector<Slot> schedule;
    schedule.reserve(size_t(total));
    for (int i = 0; i < total; ++i) {
        // About 15% of slots are emergency visits.
        const bool emergency = random.chance(0.15);
        QDate day = first.addDays(random.below(quint32(days)));
        if (!emergency && day.dayOfWeek() == Qt::Sunday) day = day.addDays(1); // the clinics close on Sundays
        // Only reachable when Dec 31 is a Sunday and the shift moved it to Jan 1. Stepping back
        // two days lands on Saturday Dec 30, still within the year.
        if (day.year() != year) day = day.addDays(-2);
        // Emergency visits can fall at any hour; clinic visits fall between hours 7 and 16.
        const Stamp seen = emergency ? Stamp::at(day, random.between(0, 23), random.between(0, 59))
                                     : Stamp::at(day, random.between(7, 16), random.between(0, 59));
        schedule.push_back({seen, emergency});
    }
    // Sorted by time, so a patient's earlier random visit is written first and gets N. stable_sort
    // keeps the draw order for equal stamps.
    std::stable_sort(schedule.begin(), schedule.end());
    for (const Slot& slot : schedule) {
        VisitPlan plan = writer.randomPlan(slot.seen, slot.emergency);
        writer.write(plan);
    }
}

} // namespace his
