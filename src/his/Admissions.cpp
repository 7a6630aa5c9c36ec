#include "his/AdmissionPlan.h"
#include "his/Catalogues.h"

#include <algorithm>

namespace his {

namespace {

// The (ResultID, DispositionID) pairs the discharge classification tells apart; "" is an empty
// or NULL code, written once as each.
const std::vector<std::pair<const char*, const char*>>& outcomePairs()
{
    static const std::vector<std::pair<const char*, const char*>> pairs{
        {"", ""},
        {"", "1"},
        {"1", ""},
        {"1", "1"},
        {"1", "4"},
        {"2", ""},
        {"2", "1"},
        {"2", "4"},
        {"5", ""},
        {"5", "1"},
        {"", "5"},
        {"", "6"},
        {"1", "5"},
        {"1", "6"},
        {"2", "5"},
        {"2", "6"},
        {"3", "5"},
        {"3", "6"},
        {"5", "5"},
        {"5", "4"},
        {"5", "6"},
        {"6", "3"},
        {"6", "5"},
        {"6", "6"},
        {"6", "1"},
        {"", "2"},
        {"1", "2"},
        {"2", "2"},
        {"3", "2"},
        {"5", "2"},
        {"6", "2"},
        {"", "3"},
        {"1", "3"},
        {"2", "3"},
        {"5", "3"},
        {"3", ""},
        {"3", "1"},
        {"3", "3"},
        {"3", "4"},
        // outside the table: counted by no outcome column
        {"6", "4"},
        {"7", "1"},
        {"4", "2"}};
    return pairs;
}

QVariant code(const char* value, bool asNull)
{
    if (*value) return QString::fromLatin1(value);
    return asNull ? QVariant() : QVariant(QString(QLatin1String("")));
}

PatientKind randomKind(DemoRandom& random)
{
    static const std::vector<int> weights{38, 15, 14, 5, 12, 3, 1, 7};
    return PatientKind(random.weighted(weights));
}

// The fixed cases every full year holds, so that each rule of the computations meets its data
// whatever the seed and size.
void writeScriptedYear(AdmissionWriter& w, int year)
{
    DemoRandom& random = w.random();
    auto at = [year](int month, int day, int hour, int minute) {
        return Stamp::at(QDate(year, month, day), hour, minute);
    };
    auto medicine = [&](const Stamp& admitted) {
        AdmissionPlan plan = w.randomPlan(PatientKind::Medicine, admitted);
        plan.viaEmergencyRoom = false;
        return plan;
    };
    auto adultAged = [&](AdmissionPlan& plan, int age, bool female, BirthRecord record = BirthRecord::Valid) {
        plan.person = w.newPatientAged(plan.admitted, age, female, record);
    };

    // Every outcome pair, the empty code once as NULL and once as empty text.
    int n = 0;
    for (const auto& [result, disposition] : outcomePairs()) {
        for (int asNull = 0; asNull < ((*result && *disposition) ? 1 : 2); ++asNull) {
            AdmissionPlan plan = medicine(at(3, 1 + n % 27, 9, 0));
            adultAged(plan, 40 + n % 30, n % 2 == 0);
            w.dischargeAfterDays(plan, 3);
            plan.result = code(result, asNull == 1);
            plan.disposition = code(disposition, asNull == 1);
            plan.deathType = qstrcmp(result, "4") == 0 ? QVariant(QStringLiteral("13")) : QVariant();
            plan.referredTo = qstrcmp(disposition, "2") == 0
                                  ? QVariant(QStringLiteral("TARLAC PROVINCIAL HOSPITAL"))
                                  : QVariant();
            w.write(plan);
            ++n;
        }
    }

    // Deaths across midnights: 23:00 to 01:00 two days later (26 hours, two day boundaries) and
    // 00:05 to 23:55 the next day (47 h 50 min, one boundary).
    {
        AdmissionPlan plan = medicine(at(4, 10, 23, 0));
        adultAged(plan, 67, false);
        plan.discharged = at(4, 12, 1, 0);
        plan.result = QStringLiteral("4");
        plan.disposition = QVariant();
        plan.deathType = QStringLiteral("13");
        w.write(plan);
    }
    {
        AdmissionPlan plan = medicine(at(4, 15, 0, 5));
        adultAged(plan, 72, true);
        plan.discharged = at(4, 16, 23, 55);
        plan.result = QStringLiteral("4");
        plan.disposition = QStringLiteral("1");
        plan.deathType = QVariant();
        w.write(plan);
    }
    // Deaths of every kind the death chapter tells apart.
    const char* neonatal[] = {"3", "4", "5", "6"};
    for (int i = 0; i < 4; ++i) {
        AdmissionPlan plan = w.randomPlan(PatientKind::Newborn, at(5, 2 + i, 10, 0));
        plan.person = w.newPatientAged(plan.admitted, 0, i % 2 == 0);
        w.context().persons.at(plan.person).birth = plan.admitted.date();
        plan.wellBaby = 0;
        plan.diagnoses = {QStringLiteral("P22.0")};
        w.dischargeAfterDays(plan, 1 + i);
        plan.result = QStringLiteral("4");
        plan.deathType = QString::fromLatin1(neonatal[i]);
        w.write(plan);
    }
    {
        AdmissionPlan plan = w.randomPlan(PatientKind::Pediatrics, at(5, 10, 14, 0));
        adultAged(plan, 0, true);
        w.dischargeAfterDays(plan, 5);
        plan.result = QStringLiteral("4");
        plan.deathType = QStringLiteral("7");
        w.write(plan);
    }
    {
        AdmissionPlan plan = w.randomPlan(PatientKind::Pregnancy, at(5, 12, 3, 30));
        adultAged(plan, 31, true);
        plan.diagnoses = {QStringLiteral("O14.1")};
        w.dischargeAfterDays(plan, 2);
        plan.result = QStringLiteral("4");
        plan.deathType = QStringLiteral("8");
        w.write(plan);
    }
    {
        AdmissionPlan plan = medicine(at(6, 1, 14, 0)); // dead on arrival
        adultAged(plan, 58, false);
        plan.discharged = at(6, 1, 14, 30);
        plan.result = QStringLiteral("4");
        plan.deathType = QStringLiteral("11");
        w.write(plan);
    }

    // Service codes as hospitals write them: with a leading zero or blank, letters after the
    // digits, above 100, not numeric, not mapped, empty and NULL.
    const char* spellings[] = {"010", " 10", "10A", "150", "PT", "12", "11", "", nullptr};
    n = 0;
    for (const char* spelling : spellings) {
        AdmissionPlan plan = medicine(at(6, 5 + n++, 10, 0));
        plan.serviceId = spelling ? QVariant(QString::fromLatin1(spelling)) : QVariant();
        w.write(plan);
    }

    // Ages at the paediatric limit: exactly 14 on the day of admission, and 15.
    for (const auto& [kind, age] :
         {std::pair{PatientKind::Surgery, 14}, std::pair{PatientKind::Surgery, 15},
          std::pair{PatientKind::Medicine, 14}, std::pair{PatientKind::Pediatrics, 14}}) {
        AdmissionPlan plan = w.randomPlan(kind, at(7, 3 + age, 11, 0));
        const QDate day = plan.admitted.date();
        plan.person = w.context().persons.add(random, age % 2 == 0, day.addYears(-age), day);
        w.write(plan);
    }
    // Birth dates missing, empty and impossible.
    for (BirthRecord record : {BirthRecord::Null, BirthRecord::Empty, BirthRecord::Invalid}) {
        AdmissionPlan plan = medicine(at(7, 25 + int(record), 9, 30));
        adultAged(plan, 50, int(record) % 2 == 0, record);
        w.write(plan);
    }

    // Deliveries with the newborn diagnoses in each order the delivery count tells apart.
    const std::vector<std::vector<const char*>> newbornDiagnoses{
        {"Z38.0", "O82.0"}, {"O82.0", "Z38.0"}, {}, {"Z37.0"}, {"Z37.9"}, {"O80.0"}, {"Z38.0"}};
    n = 0;
    for (const auto& diagnoses : newbornDiagnoses) {
        AdmissionPlan mother = w.randomPlan(PatientKind::Delivery, at(8, 1 + n, 6, 0));
        mother.result = QStringLiteral("1");
        mother.disposition = QStringLiteral("1");
        w.dischargeAfterDays(mother, 2);
        const QString motherId = w.write(mother);
        AdmissionPlan baby = w.newbornOf(mother, motherId);
        baby.diagnoses.clear();
        for (const char* c : diagnoses)
            baby.diagnoses.push_back(QString::fromLatin1(c));
        baby.wellBaby = n == 2 ? QVariant() : QVariant(n % 3 == 0 ? 0 : 1);
        baby.result = QStringLiteral("1");
        baby.disposition = QStringLiteral("1");
        baby.discharged = mother.discharged;
        w.write(baby);
        ++n;
    }
    // Obstetric patients without a baby.
    for (int i = 0; i < 2; ++i) {
        AdmissionPlan plan = w.randomPlan(PatientKind::Pregnancy, at(8, 20 + i, 13, 0));
        plan.diagnoses = {QStringLiteral("O20.0")};
        plan.result = QStringLiteral("2");
        plan.disposition = QStringLiteral("1");
        w.dischargeAfterDays(plan, 1);
        w.write(plan);
    }

    // Pay classes: HMO plan with a PhilHealth row, company accounts of class I and another class,
    // a company plan on the patient's own account, personal plans with every member type.
    auto payCase = [&](int day, const char* hospPlan, const char* company, const char* memberType) {
        AdmissionPlan plan = medicine(at(9, day, 10, 0));
        plan.hospPlan = hospPlan ? QVariant(QString::fromLatin1(hospPlan)) : QVariant();
        plan.company = company ? QString::fromLatin1(company) : QString();
        plan.memberType.reset();
        if (memberType) plan.memberType = QString::fromLatin1(memberType);
        plan.result = QStringLiteral("1");
        plan.disposition = QStringLiteral("1");
        plan.deathType = QVariant();
        w.dischargeAfterDays(plan, 2);
        w.write(plan);
    };
    payCase(1, "I", "C0002", "1");
    payCase(2, "C", "C0001", nullptr);
    payCase(3, "C", "C0006", nullptr);
    payCase(4, "C", nullptr, nullptr);
    payCase(5, "P", nullptr, nullptr);
    const char* memberTypes[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < 8; ++i)
        payCase(6 + i, "P", nullptr, memberTypes[i]);
    payCase(15, nullptr, nullptr, "4");

    // Admitted and discharged the same day; transferred to another facility.
    {
        AdmissionPlan plan = medicine(at(10, 1, 8, 0));
        plan.discharged = at(10, 1, 17, 0);
        plan.result = QStringLiteral("1");
        plan.disposition = QStringLiteral("1");
        w.write(plan);
    }
    // Admitted in the last days of the year: discharged in January (or still admitted at the end
    // of the data).
    {
        AdmissionPlan plan = medicine(at(12, 29, 10, 0));
        plan.result = QStringLiteral("2");
        plan.disposition = QStringLiteral("1");
        w.dischargeAfterDays(plan, 6);
        w.write(plan);
        AdmissionPlan stays = medicine(at(12, 30, 15, 0));
        w.dischargeAfterDays(stays, 40);
        w.write(stays);
    }
}

} // namespace

void generateAdmissions(DemoContext& context, int year, bool priorDecemberOnly)
{
    DemoRandom random(context.options.seed, quint32(1000 + year));
    AdmissionWriter writer(context, random, year);
    if (priorDecemberOnly) {
        // A patient admitted before the first year of data and discharged in it.
        AdmissionPlan plan = writer.randomPlan(PatientKind::Medicine, Stamp::at(QDate(year, 12, 28), 10, 0));
        plan.result = QStringLiteral("1");
        plan.disposition = QStringLiteral("1");
        plan.deathType = QVariant();
        writer.dischargeAfterDays(plan, 6);
        writer.write(plan);
    } else {
        writeScriptedYear(writer, year);
    }

    // The admissions of the year (or of its last three weeks), in order of admission.
    const QDate first = priorDecemberOnly ? QDate(year, 12, 10) : QDate(year, 1, 1);
    const int days = int(first.daysTo(QDate(year + 1, 1, 1)));
    const int episodes = int(double(context.scale.admissions) / 1.1 * days / 365.0);
    std::vector<Stamp> times;
    times.reserve(size_t(episodes));
    for (int i = 0; i < episodes; ++i) {
        times.push_back(Stamp::at(first.addDays(random.below(quint32(days))), random.between(0, 23),
                                  random.between(0, 59)));
    }
    std::sort(times.begin(), times.end());
    for (const Stamp& admitted : times) {
        const PatientKind kind = randomKind(random);
        AdmissionPlan plan = writer.randomPlan(kind, admitted);
        const QString idNum = writer.write(plan);
        const bool stillbirth = plan.diagnoses.size() > 1 && plan.diagnoses[1] == QLatin1String("Z37.1");
        if (kind == PatientKind::Delivery && !stillbirth) {
            AdmissionPlan baby = writer.newbornOf(plan, idNum);
            writer.write(baby);
        }
    }
}

} // namespace his
