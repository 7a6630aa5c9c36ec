#pragma once

#include "his/DemoContext.h"
#include "his/DemoRandom.h"

#include <QVariant>
#include <optional>
#include <vector>

namespace his {

// The kinds of in-patient the demo hospital admits.
enum class PatientKind { Medicine, Pediatrics, Surgery, Gynecology, Delivery, Pregnancy, Newborn, Other };

// Everything about one admission before it is written. QVariant() stands for NULL.
struct AdmissionPlan
{
    PatientKind kind = PatientKind::Medicine;
    QVariant serviceId;
    int person = -1;
    Stamp admitted;
    std::optional<Stamp> discharged; // none: still admitted
    QVariant result;
    QVariant disposition;
    QVariant deathType;
    QVariant wellBaby;
    QVariant hospPlan;
    QString company;                   // AccountNum of the paying company; empty: the patient's own account
    std::optional<QString> memberType; // a PhilHealth membership row with this member type
    std::vector<QString> diagnoses;
    QVariant motherIdNum;
    QVariant referredTo;
    QVariant referredFrom;
    bool viaEmergencyRoom = false;
    int operation = -1; // index into operations()
    bool operationWithoutCategory = false;
};

// Draws and writes the admissions of one year.
class AdmissionWriter
{
public:
    AdmissionWriter(DemoContext& context, DemoRandom& random, int year);

    // A plan of this kind admitted at that time, with everything drawn at random.
    AdmissionPlan randomPlan(PatientKind kind, const Stamp& admitted);
    // The newborn of a delivery plan (mother already written under motherIdNum).
    AdmissionPlan newbornOf(const AdmissionPlan& mother, const QString& motherIdNum);
    // A new patient of the plan's kind, aged at random for it.
    int newPatient(const AdmissionPlan& plan);
    int newPatientAged(const Stamp& on, int age, bool female, BirthRecord record = BirthRecord::Valid);
    // Sets the discharge `days` calendar days after admission (0: the same day), or leaves the
    // patient admitted when that falls after the data.
    void dischargeAfterDays(AdmissionPlan& plan, int days);
    // Writes the plan and returns its admission number.
    QString write(AdmissionPlan& plan);

    DemoRandom& random() { return random_; }
    DemoContext& context() { return context_; }

private:
    void drawOutcome(AdmissionPlan& plan);
    void drawPayment(AdmissionPlan& plan);
    void drawDiagnoses(AdmissionPlan& plan);
    void drawOperation(AdmissionPlan& plan);
    void writeEmergencyVisit(const AdmissionPlan& plan, const QString& hospNum, const QString& erNum);
    void writeSurveillance(const AdmissionPlan& plan, const QString& idNum, const QString& hospNum);

    DemoContext& context_;
    DemoRandom& random_;
    int year_;
    int sequence_ = 0;
};

QString serviceOf(PatientKind kind, DemoRandom& random);

} // namespace his
