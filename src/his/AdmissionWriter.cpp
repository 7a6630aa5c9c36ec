/*
 * Draws random in-patient admissions and writes each as rows of several tables. randomPlan fills
 * an AdmissionPlan in a fixed order (service, patient, outcome, payment, diagnoses, operation)
 * because later steps read earlier ones: the paediatric death type reads the patient's birth date,
 * and the delivery and pregnancy operations read the first diagnosis. write numbers the admission,
 * emits its rows through DemoContext writers and records an Encounter. Visit, emergency and
 * operation counters live in the shared DemoContext, while the admission sequence belongs to each
 * writer.
 */
#include "his/AdmissionPlan.h"
#include "his/Catalogues.h"

namespace his {

namespace {

// A null pointer becomes a null QVariant, which the table writers store as NULL; any other pointer
// becomes a Latin-1 string.
QVariant text(const char* value)
{
    return value ? QVariant(QString::fromLatin1(value)) : QVariant();
}

// weight is relative to the other entries of outcomes(). The weights of the list add up to 893.
struct Outcome
{
    const char* result;
    const char* disposition;
    int weight;
};

// Outcomes of patients who did not die, as a records section codes them (nullptr: NULL).
const std::vector<Outcome>& outcomes()
{
    static const std::vector<Outcome> list{
        {"1", "1", 400}, {"2", "1", 300}, {"3", "1", 20},     {"1", "4", 20},     {"2", "4", 10},
        {"1", "5", 30},  {"2", "5", 10},  {nullptr, "1", 10}, {"1", nullptr, 10}, {nullptr, nullptr, 5},
        {"1", "2", 15},  {"2", "2", 15},  {"3", "2", 5},      {"1", "3", 5},      {"2", "3", 3},
        {"5", "1", 20},  {"5", "5", 3},   {"6", "1", 5},      {"6", "6", 2},      {"3", "3", 2},
        {"3", "4", 3}};
    return list;
}

// Only used as referredTo when the surviving outcome's disposition is "2".
const std::vector<const char*>& facilities()
{
    static const std::vector<const char*> list{
        "TARLAC PROVINCIAL HOSPITAL", "JOSE B. LINGAD MEMORIAL REGIONAL HOSPITAL", "PHILIPPINE HEART CENTER",
        "NATIONAL KIDNEY AND TRANSPLANT INSTITUTE"};
    return list;
}

// Drawn for referredFrom on about 4% of random plans.
const std::vector<const char*>& referringUnits()
{
    static const std::vector<const char*> list{"RHU CONCEPCION", "RHU CAPAS", "GERONA DISTRICT HOSPITAL",
                                               "PRIVATE CLINIC"};
    return list;
}

// Probability handed to chance() at the start of drawOutcome and, for newborns, also in newbornOf.
// The final return is reached only for a value outside the enum.
double deathRate(PatientKind kind)
{
    switch (kind) {
    case PatientKind::Medicine:
        return 0.06;
    case PatientKind::Pediatrics:
        return 0.02;
    case PatientKind::Surgery:
        return 0.02;
    case PatientKind::Gynecology:
        return 0.005;
    case PatientKind::Delivery:
        return 0.002;
    case PatientKind::Pregnancy:
        return 0.005;
    case PatientKind::Newborn:
        return 0.015;
    case PatientKind::Other:
        return 0.03;
    }
    return 0.02;
}

// Passed to stayDays as its first argument in both branches of drawOutcome.
double meanStay(PatientKind kind)
{
    switch (kind) {
    case PatientKind::Medicine:
        return 4.5;
    case PatientKind::Surgery:
        return 4.0;
    case PatientKind::Delivery:
        return 1.0;
    case PatientKind::Newborn:
        return 1.0;
    default:
        return 3.0;
    }
}

// Delivery and Newborn patients in the surviving branch get at least one day, so they are never
// discharged on the day of admission through that path.
int minimumStay(PatientKind kind)
{
    return kind == PatientKind::Delivery || kind == PatientKind::Newborn ? 1 : 0;
}

// Only these kinds can take the 40% emergency-room route in randomPlan.
bool isEmergencyKind(PatientKind kind)
{
    return kind == PatientKind::Medicine || kind == PatientKind::Pediatrics || kind == PatientKind::Surgery ||
           kind == PatientKind::Other;
}

} // namespace

// Each kind has one fixed code, except Gynecology (70% one code, otherwise another) and Other (one
// of eight picked at random). The trailing return is only reached for a value outside the enum.
QString serviceOf(PatientKind kind, DemoRandom& random)
{
    switch (kind) {
    case PatientKind::Medicine:
        return QStringLiteral("10");
    case PatientKind::Pediatrics:
        return QStringLiteral("14");
    case PatientKind::Surgery:
        return QStringLiteral("23");
    case PatientKind::Gynecology:
        return random.chance(0.7) ? QStringLiteral("9") : QStringLiteral("28");
    case PatientKind::Delivery:
    case PatientKind::Pregnancy:
        return QStringLiteral("16");
    case PatientKind::Newborn:
        return QStringLiteral("13");
    case PatientKind::Other: {
        static const std::vector<const char*> others{"11", "12", "20", "30", "31", "35", "150", "PT"};
        return QLatin1String(random.pick(others));
    }
    }
    return QStringLiteral("10");
}

AdmissionWriter::AdmissionWriter(DemoContext& context, DemoRandom& random, int year)
    : context_(context), random_(random), year_(year)
{
}

int AdmissionWriter::newPatientAged(const Stamp& on, int age, bool female, BirthRecord record)
{
    const QDate day = on.date();
    // The birth date is drawn by birthForAge so the person is exactly `age` on the admission day.
    return context_.persons.add(random_, female, birthForAge(random_, day, age), day, record);
}

int AdmissionWriter::newPatient(const AdmissionPlan& plan)
{
    bool female = random_.chance(0.5);
    // The default window is 18 to 90 years; the switch narrows it per kind. Surgery lowers only
    // the minimum (10% chance of 1, else 15) and keeps the maximum of 90.
    int minAge = 18, maxAge = 90;
    switch (plan.kind) {
    case PatientKind::Pediatrics:
        minAge = 0;
        maxAge = 14;
        break;
    case PatientKind::Surgery:
        minAge = random_.chance(0.1) ? 1 : 15;
        break;
    case PatientKind::Gynecology:
        female = true;
        break;
    case PatientKind::Delivery:
    case PatientKind::Pregnancy:
        female = true;
        minAge = 16;
        maxAge = 44;
        break;
    case PatientKind::Newborn:
        minAge = 0;
        maxAge = 0;
        break;
    case PatientKind::Other:
        minAge = 1;
        break;
    case PatientKind::Medicine:
        break;
    }
    if (plan.kind == PatientKind::Newborn) {
        const QDate day = plan.admitted.date();
        // Newborns always get a fresh person whose birth date lies 0 to a few days before
        // admission, so they are never matched to an existing patient.
        return context_.persons.add(random_, female, day.addDays(-int(random_.below(4))), day);
    }
    // One plan in four tries to reuse a stored person in the age window, limited to women for the
    // obstetric and gynaecological kinds. A negative result falls through to a new patient.
    if (random_.chance(0.25)) {
        const int existing = context_.persons.pickExisting(random_, plan.admitted.date(), minAge, maxAge,
                                                           plan.kind == PatientKind::Gynecology ||
                                                               plan.kind == PatientKind::Delivery ||
                                                               plan.kind == PatientKind::Pregnancy);
        if (existing >= 0) return existing;
    }
    BirthRecord record = BirthRecord::Valid;
    // Only windows that start at 15 years or more can draw a non-default birth record. The roll is
    // cast straight to BirthRecord, so the four weights map onto its first four values in order,
    // and index 0 carries 994 of the 1000.
    if (minAge >= 15) {
        const int roll = random_.weighted({994, 4, 1, 1});
        record = BirthRecord(roll);
    }
    // Age is drawn across the whole inclusive window; for Pediatrics 0 to 14 this is below(15).
    const int age = minAge + int(random_.below(quint32(maxAge - minAge + 1)));
    return newPatientAged(plan.admitted, age, female, record);
}

void AdmissionWriter::dischargeAfterDays(AdmissionPlan& plan, int days)
{
    Stamp out;
    // A same-day discharge falls in a later hour of the admission day. From 22:00 on, only hour 23
    // would remain, so the discharge moves to 06 to 11 the next morning. For example, an admission
    // at 14:30 leaves between 15:00 and 23:59.
    if (days <= 0) {
        const int startHour = plan.admitted.hour();
        if (startHour >= 22) {
            out = Stamp::at(plan.admitted.date().addDays(1), random_.between(6, 11), random_.between(0, 59));
        } else {
            out = Stamp::at(plan.admitted.date(), random_.between(startHour + 1, 23), random_.between(0, 59));
        }
    } else {
        // Stays of one day or more end in the 08 to 17 hour window on admission date plus `days`.
        out = Stamp::at(plan.admitted.date().addDays(days), random_.between(8, 17), random_.between(0, 59));
    }
    // A discharge at or after the end of the data is dropped, so the patient counts as still
    // admitted.
    if (out < context_.endOfData()) {
        plan.discharged = out;
    } else {
        plan.discharged.reset();
    }
}

void AdmissionWriter::drawOutcome(AdmissionPlan& plan)
{
    // Death branch: result "4" with a disposition that is NULL half the time. The death type
    // depends on the kind and, for paediatrics, on whether the patient is under one on the
    // admission day.
    if (random_.chance(deathRate(plan.kind))) {
        plan.result = QStringLiteral("4");
        plan.disposition = random_.chance(0.5) ? QVariant() : QVariant(QStringLiteral("1"));
        if (plan.kind == PatientKind::Newborn) {
            static const std::vector<const char*> neonatal{"3", "4", "5", "6"};
            plan.deathType = QString::fromLatin1(random_.pick(neonatal));
        } else if (plan.kind == PatientKind::Delivery || plan.kind == PatientKind::Pregnancy) {
            plan.deathType = QStringLiteral("8");
        } else if (plan.kind == PatientKind::Pediatrics && plan.person >= 0 &&
                   ageOn(context_.persons.at(plan.person).birth, plan.admitted.date()) == 0) {
            plan.deathType = QStringLiteral("7");
        } else {
            plan.deathType = random_.chance(0.65) ? QVariant(QStringLiteral("13")) : QVariant();
        }
        // 40% of deaths happen 1 to 47 hours after admission, to the minute, and bypass
        // dischargeAfterDays. The rest stay at least 3 days.
        if (random_.chance(0.4)) {
            const Stamp out = plan.admitted.plusMinutes(random_.between(60, 47 * 60));
            plan.discharged = out;
            if (!(out < context_.endOfData())) plan.discharged.reset();
        } else {
            dischargeAfterDays(plan, std::max(3, random_.stayDays(meanStay(plan.kind), 3)));
        }
    } else {
        std::vector<int> weights;
        for (const Outcome& o : outcomes())
            weights.push_back(o.weight);
        // The weights vector is built in the same order as outcomes(), so the returned index
        // addresses the matching entry.
        const Outcome& o = outcomes()[size_t(random_.weighted(weights))];
        plan.result = text(o.result);
        plan.disposition = text(o.disposition);
        dischargeAfterDays(plan, random_.stayDays(meanStay(plan.kind), minimumStay(plan.kind)));
        // Referral to another facility is only set for disposition "2"; randomPlan may later give
        // other plans an empty-text referral.
        if (plan.disposition.toString() == QLatin1String("2"))
            plan.referredTo = QLatin1String(random_.pick(facilities()));
    }
}

void AdmissionWriter::drawPayment(AdmissionPlan& plan)
{
    // Five pay classes with weights adding to 100. The chance of a membership row defaults to 0.65
    // and is lowered to 0.3 or 0.4 for the two company classes.
    const int kind = random_.weighted({55, 12, 13, 15, 5});
    double philHealth = 0.65;
    switch (kind) {
    case 0:
        plan.hospPlan = QStringLiteral("P");
        break;
    case 1: {
        plan.hospPlan = QStringLiteral("C");
        if (random_.chance(0.7)) plan.company = QLatin1String(random_.pick(companies()).accountNum);
        philHealth = 0.3;
        break;
    }
    case 2: {
        plan.hospPlan = QStringLiteral("I");
        // below(5) picks among the first five entries of companies(), so that list must hold at
        // least five.
        plan.company = QLatin1String(companies()[random_.below(5)].accountNum); // the HMO companies
        philHealth = 0.4;
        break;
    }
    case 3:
        plan.hospPlan = QStringLiteral("S");
        break;
    default:
        // The fifth class leaves the plan NULL but can still get a membership row.
        plan.hospPlan = QVariant();
        break;
    }
    if (random_.chance(philHealth)) {
        static const std::vector<const char*> types{"1", "2", "3", "4", "5", "6", "7", "8"};
        // The index into types comes from eight weights, so both lists must stay the same length.
        plan.memberType = QString::fromLatin1(types[size_t(random_.weighted({25, 12, 4, 20, 5, 6, 15, 13}))]);
    }
}

void AdmissionWriter::drawDiagnoses(AdmissionPlan& plan)
{
    // The first code added becomes the primary diagnosis in write; later ones are written as
    // secondary.
    auto add = [&plan](const char* code) { plan.diagnoses.push_back(QString::fromLatin1(code)); };
    switch (plan.kind) {
    case PatientKind::Medicine:
    case PatientKind::Other:
        add(random_.pick(dx::medicine()));
        if (random_.chance(0.4)) add(random_.pick(dx::medicine()));
        break;
    case PatientKind::Pediatrics:
        add(random_.pick(dx::pediatrics()));
        break;
    case PatientKind::Surgery:
        add(random_.pick(dx::surgery()));
        break;
    case PatientKind::Gynecology:
        add(random_.pick(dx::gynecology()));
        break;
    case PatientKind::Pregnancy:
        add(random_.pick(dx::pregnancyWithoutDelivery()));
        break;
    case PatientKind::Delivery:
        add(random_.chance(0.3) ? "O82.0" : "O80.0");
        // A second code of Z37.1 is what generateAdmissions checks to skip writing a newborn for
        // the delivery.
        add(random_.chance(0.02) ? "Z37.1" : "Z37.0");
        break;
    case PatientKind::Newborn:
        add(random_.pick(dx::newbornPathologic()));
        break;
    }
}

void AdmissionWriter::drawOperation(AdmissionPlan& plan)
{
    const auto& ops = operations();
    // Linear search by code in operations(). A code missing from that list yields -1, which leaves
    // the plan without an operation.
    auto indexOf = [&ops](const char* code) {
        for (size_t i = 0; i < ops.size(); ++i) {
            if (qstrcmp(ops[i].code, code) == 0) return int(i);
        }
        return -1;
    };
    switch (plan.kind) {
    case PatientKind::Surgery:
        if (random_.chance(0.85)) {
            static const std::vector<const char*> surgical{"47.09", "51.23", "53.00", "79.32",
                                                           "85.41", "38.59", "13.41", "28.3",
                                                           "86.04", "86.59", "86.22", "64.0"};
            plan.operation = indexOf(random_.pick(surgical));
        }
        break;
    case PatientKind::Delivery:
        // Depends on drawDiagnoses having run: a delivery whose first diagnosis is O82.0 always
        // gets 74.1; the rest get 66.32 one time in ten.
        if (!plan.diagnoses.empty() && plan.diagnoses.front() == QLatin1String("O82.0")) {
            plan.operation = indexOf("74.1");
        } else if (random_.chance(0.1)) {
            plan.operation = indexOf("66.32");
        }
        break;
    case PatientKind::Gynecology:
        if (random_.chance(0.5)) {
            static const std::vector<const char*> gyn{"68.49", "65.29", "69.09"};
            plan.operation = indexOf(random_.pick(gyn));
        }
        break;
    case PatientKind::Pregnancy:
        if (!plan.diagnoses.empty() && plan.diagnoses.front() == QLatin1String("O03.9"))
            plan.operation = indexOf("69.09");
        break;
    default:
        if (random_.chance(0.04)) plan.operation = indexOf(random_.chance(0.5) ? "86.04" : "86.59");
        break;
    }
    // Thanks to &&, the 1% draw happens only for operated plans, and only those can lose the
    // category in the operation row.
    plan.operationWithoutCategory = plan.operation >= 0 && random_.chance(0.01);
}

AdmissionPlan AdmissionWriter::randomPlan(PatientKind kind, const Stamp& admitted)
{
    AdmissionPlan plan;
    plan.kind = kind;
    plan.admitted = admitted;
    plan.serviceId = serviceOf(kind, random_);
    // newPatient must run before drawOutcome, which may read the person's birth date, and
    // drawDiagnoses before drawOperation, which reads the first diagnosis.
    plan.person = newPatient(plan);
    drawOutcome(plan);
    drawPayment(plan);
    drawDiagnoses(plan);
    drawOperation(plan);
    if (kind == PatientKind::Newborn) plan.wellBaby = 0;
    plan.viaEmergencyRoom = isEmergencyKind(kind) && random_.chance(0.4);
    // About 5% of plans without a referral get an empty string, which writes as empty text rather
    // than NULL.
    if (!plan.referredTo.isValid() && random_.chance(0.05)) plan.referredTo = QString(QLatin1String(""));
    if (random_.chance(0.04)) plan.referredFrom = QLatin1String(random_.pick(referringUnits()));
    return plan;
}

AdmissionPlan AdmissionWriter::newbornOf(const AdmissionPlan& mother, const QString& motherIdNum)
{
    AdmissionPlan baby;
    baby.kind = PatientKind::Newborn;
    baby.serviceId = QStringLiteral("13");
    // The baby is admitted 30 to 600 minutes after the mother and is born on its own admission
    // date.
    baby.admitted = mother.admitted.plusMinutes(random_.between(30, 600));
    baby.person =
        context_.persons.add(random_, random_.chance(0.49), baby.admitted.date(), baby.admitted.date());
    baby.motherIdNum = motherIdNum;
    // Payment fields are copied from the mother, so the baby shares her account and membership
    // row.
    baby.hospPlan = mother.hospPlan;
    baby.company = mother.company;
    baby.memberType = mother.memberType;
    const bool caesarean = !mother.diagnoses.empty() && mother.diagnoses.front() == QLatin1String("O82.0");
    const bool pathologic = random_.chance(0.12);
    if (pathologic) {
        baby.wellBaby = 0;
        baby.diagnoses.push_back(QLatin1String(random_.pick(dx::newbornPathologic())));
        baby.diagnoses.push_back(caesarean ? QStringLiteral("O82.0") : QStringLiteral("Z38.0"));
    } else {
        baby.wellBaby = random_.chance(0.95) ? QVariant(1) : QVariant();
        static const std::vector<std::vector<const char*>> vaginal{{"Z38.0"}, {"O80.0"}, {"Z37.0"},
                                                                   {"Z37.9"}, {},        {"Z38.0", "O82.0"}};
        static const std::vector<std::vector<const char*>> abdominal{
            {"O82.0"}, {"Z38.0"}, {"Z37.0"}, {"Z37.9"}, {"O82.0", "Z38.0"}, {"Z38.0", "O82.0"}, {}};
        // The weight lists have 7 and 6 entries to match the abdominal and vaginal sets; an empty
        // set writes no diagnosis.
        const auto& sets = caesarean ? abdominal : vaginal;
        const int pickIndex =
            caesarean ? random_.weighted({45, 25, 5, 3, 7, 5, 5}) : random_.weighted({55, 20, 5, 3, 8, 2});
        for (const char* code : sets[size_t(pickIndex)])
            baby.diagnoses.push_back(QLatin1String(code));
    }
    if (random_.chance(deathRate(PatientKind::Newborn))) {
        // drawOutcome rolls the newborn death rate again, so a death here has a chance of about
        // 0.015 × 0.015.
        drawOutcome(baby); // may be a death or any outcome
    } else {
        baby.result = QStringLiteral("1");
        baby.disposition = QStringLiteral("1");
        if (pathologic) {
            dischargeAfterDays(baby, random_.stayDays(4.0, 2));
        } else if (mother.discharged && baby.admitted.plusMinutes(360) < *mother.discharged) {
            baby.discharged = mother.discharged;
        } else {
            dischargeAfterDays(baby, 1);
        }
    }
    // A baby still admitted at the end of the data carries no outcome.
    if (!baby.discharged) {
        baby.result = QVariant();
        baby.disposition = QVariant();
        baby.deathType = QVariant();
    }
    return baby;
}

void AdmissionWriter::writeEmergencyVisit(const AdmissionPlan& plan, const QString& hospNum,
                                          const QString& erNum)
{
    // visitCount lives in the context, so visit numbers are unique across every writer; visit 42
    // gives OP00000042.
    const quint32 number = ++context_.visitCount;
    const QString idNum = QStringLiteral("OP%1").arg(number, 8, 10, QLatin1Char('0'));
    PersonRegistry::Person& person = context_.persons.at(plan.person);
    // "N" for a person's first visit and "O" afterwards; 30% of visits are overridden to "R"
    // regardless.
    QVariant status = person.hasVisit ? QStringLiteral("O") : QStringLiteral("N");
    if (random_.chance(0.3)) status = QStringLiteral("R");
    person.hasVisit = true;
    // The emergency visit is placed 45 to 240 minutes before admission.
    const Stamp seen = plan.admitted.plusMinutes(-random_.between(45, 240));
    context_.writer("Patient_Data", "tboutpatient")
        .add({idNum, hospNum, seen.iso(), status, erNum, plan.serviceId, QStringLiteral("R"), QVariant(),
              QVariant(), QVariant()});
    // Only the first diagnosis goes into the outpatient history.
    if (!plan.diagnoses.empty())
        context_.writer("Patient_Data", "tbOutPatientHistory")
            .add({idNum, plan.diagnoses.front(), QVariant()});
}

void AdmissionWriter::writeSurveillance(const AdmissionPlan& plan, const QString& idNum,
                                        const QString& hospNum)
{
    TableWriter& writer = context_.writer("Patient_Data", "tbInfectionSurveillance");
    // Every operated admission gets a SURGERY row 3 hours after admission, with about 3% marked
    // SSI.
    if (plan.operation >= 0) {
        writer.add({idNum, hospNum, plan.admitted.plusMinutes(180).iso(), QStringLiteral("SURGERY"), 0,
                    random_.chance(0.03) ? QStringLiteral("SSI") : QString(QLatin1String(""))});
    }
    if (!plan.discharged) return;
    // Difference of the stored day values: an admission on day 100 discharged on day 106 gives 6,
    // so the device is used 2 to 6 days.
    const qint64 days = plan.discharged->day - plan.admitted.day;
    // Device rows only for discharged Medicine or Surgery stays of 5 days or more, and then only
    // one time in five.
    if ((plan.kind != PatientKind::Medicine && plan.kind != PatientKind::Surgery) || days < 5 ||
        !random_.chance(0.2))
        return;
    static const std::vector<const char*> devices{"VENTILATOR", "CENTRAL LINE", "URINARY CATHETER"};
    static const std::vector<const char*> infections{"VAP", "BSI", "UTI"};
    // rates, devices and infections are indexed by the same weighted draw, so they must stay
    // parallel.
    static const double rates[] = {0.15, 0.08, 0.10};
    const int device = random_.weighted({30, 30, 40});
    writer.add({idNum, hospNum, plan.admitted.plusDays(1).iso(), QLatin1String(devices[size_t(device)]),
                random_.between(2, int(days)),
                random_.chance(rates[device]) ? QString::fromLatin1(infections[size_t(device)])
                                              : QString(QLatin1String(""))});
}

QString AdmissionWriter::write(AdmissionPlan& plan)
{
    // A plan built by hand without a person gets one drawn here.
    if (plan.person < 0) plan.person = newPatient(plan);
    // The sequence is per writer; the seventh admission of year Y becomes Y-000007.
    const QString idNum = QStringLiteral("%1-%2").arg(year_).arg(++sequence_, 6, 10, QLatin1Char('0'));
    const QString hospNum = PersonRegistry::hospNum(plan.person);
    // The patient's own hospital number is the account unless a company was drawn.
    const QString account = plan.company.isEmpty() ? hospNum : plan.company;
    QVariant erNum;
    if (plan.viaEmergencyRoom) {
        // Uses the admission's calendar year and the context-wide erCount, so emergency numbers
        // stay unique across all writers.
        erNum = QStringLiteral("ER%1-%2")
                    .arg(plan.admitted.date().year())
                    .arg(++context_.erCount, 6, 10, QLatin1Char('0'));
        writeEmergencyVisit(plan, hospNum, erNum.toString());
    }
    QVariant dischargedText;
    if (plan.discharged) {
        dischargedText = plan.discharged->iso();
    } else {
        // Changes the caller's plan: a patient still admitted keeps no result, disposition or
        // death type.
        plan.result = QVariant();
        plan.disposition = QVariant();
        plan.deathType = QVariant();
    }
    // A death type is only kept with result "4".
    if (plan.result.toString() != QLatin1String("4")) plan.deathType = QVariant();
    context_.writer("Patient_Data", "tbPatient")
        .add({idNum, hospNum, account, plan.hospPlan, plan.admitted.iso(), dischargedText, plan.serviceId,
              plan.result, plan.disposition, plan.deathType,
              plan.wellBaby.isValid() ? plan.wellBaby : QVariant(), plan.motherIdNum, erNum, plan.referredTo,
              plan.referredFrom});

    TableWriter& diagnoses = context_.writer("Patient_Data", "tbpatientDiagnosis");
    bool first = true;
    for (const QString& code : plan.diagnoses) {
        diagnoses.add({idNum, code, first ? QStringLiteral("P") : QStringLiteral("S")});
        first = false;
    }
    if (plan.memberType) {
        context_.writer("Medicare", "tbMedActual")
            .add({idNum, hospNum,
                  QStringLiteral("01-%1-%2").arg(100000000 + plan.person).arg(plan.person % 10),
                  *plan.memberType});
    }
    if (plan.operation >= 0) {
        const OperationEntry& op = operations()[size_t(plan.operation)];
        // The operation falls 1 to 20 hours after admission and is moved to 30 minutes in when
        // that would not be before the discharge.
        Stamp when = plan.admitted.plusMinutes(random_.between(60, 20 * 60));
        if (plan.discharged && !(when < *plan.discharged)) when = plan.admitted.plusMinutes(30);
        context_.writer("Patient_Data", "tbORMasterFile")
            .add({QStringLiteral("OR%1").arg(++context_.operationCount, 7, 10, QLatin1Char('0')), idNum,
                  hospNum, when.iso(),
                  plan.operationWithoutCategory ? QVariant() : QVariant(QLatin1String(op.category)),
                  QLatin1String(op.code), QLatin1String(op.name)});
    }
    writeSurveillance(plan, idNum, hospNum);

    Encounter encounter;
    encounter.idNum = idNum;
    encounter.hospNum = hospNum;
    encounter.start = plan.admitted;
    encounter.current = !plan.discharged;
    // A current stay ends one second before the end of the data, so its day count runs up to the
    // last day of the data.
    encounter.end = plan.discharged ? *plan.discharged : context_.endOfData().plusSeconds(-1);
    encounter.inpatient = true;
    encounter.days = int(encounter.end.day - encounter.start.day);
    encounter.philHealth = plan.memberType.has_value();
    encounter.hmo = plan.hospPlan.toString() == QLatin1String("I");
    // HMO is flagged by the pay plan "I" or by a company whose class is "I", whichever plan it was
    // written under.
    for (const CompanyEntry& c : companies()) {
        if (plan.company == QLatin1String(c.accountNum) && qstrcmp(c.companyClass, "I") == 0)
            encounter.hmo = true;
    }
    encounter.operated = plan.operation >= 0;
    context_.encounters.push_back(encounter);
    return idNum;
}

} // namespace his
