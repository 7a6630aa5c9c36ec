#pragma once

#include <QString>

namespace common {
class Log;
}
namespace config {
class HospitalConfig;
}

namespace chapters {

// The fields of one row of the visit query that the count reads, as text (null read as empty).
struct VisitRecord
{
    QString idNum;
    QString admDate;
    QString patientStatus;
    QString hospNum;
    QString masHospNum;
    QString birthdate;
    QString serviceId1;
};

// The run-wide counters of the out-patient summary, named as the target columns.
struct OutpatientCounts
{
    qint32 newPatient = 0;
    qint32 revisit = 0;
    qint32 adult = 0;
    qint32 pediatric = 0;
    qint32 adultGeneralMedicine = 0;
    qint32 specialtyNonSurgical = 0;
    qint32 surgical = 0;
    qint32 antenatal = 0;
    qint32 postNatal = 0;
    bool operator==(const OutpatientCounts&) const = default;
};

// What counting a visit left to decide.
enum class VisitCounted {
    Skipped,       // no master record: logged, not counted
    Counted,       // counted as a new patient or a revisit by its status
    StatusPending, // status other than "O" and "N": new or revisit by its earlier visits
};

// Counts out-patient visits: new or revisit by status, adult or pediatric by age, and the kinds
// of service by the service lists 5001 (medicine), 5004 (pediatrics), 5005 (surgery), 5008
// (newborn) read when the counter is made, and the fixed lists "|16|" (antenatal) and "|53|"
// (postnatal).
class VisitCounter
{
public:
    VisitCounter(const config::HospitalConfig& hospitalConfig, double pediaAgeLimit, common::Log& log);

    // Counts one visit, except its new/revisit count when StatusPending (see countStatus).
    // Throws StepError when its date cannot be read.
    VisitCounted count(const VisitRecord& visit);
    // The new/revisit count of a visit whose status did not decide it.
    void countStatus(bool hasEarlierVisit);

    const OutpatientCounts& counts() const { return counts_; }

private:
    QString medicine_;
    QString pediatrics_;
    QString surgery_;
    QString newborn_;
    double pediaAgeLimit_;
    common::Log& log_;
    OutpatientCounts counts_;
};

} // namespace chapters
