#include "chapters/OutpatientVisits.h"

#include "chapters/ChapterDates.h"
#include "chapters/ServiceTypes.h"
#include "common/UserInterface.h"
#include "config/HospitalConfig.h"

namespace chapters {

namespace {
const QString antenatalList = QStringLiteral("|16|");
const QString postnatalList = QStringLiteral("|53|");
} // namespace

VisitCounter::VisitCounter(const config::HospitalConfig& hospitalConfig, double pediaAgeLimit,
                           common::Log& log)
    : medicine_(config::getConfigData(hospitalConfig, MedicineKey)),
      pediatrics_(config::getConfigData(hospitalConfig, PediatricsKey)),
      surgery_(config::getConfigData(hospitalConfig, SurgeryKey)),
      newborn_(config::getConfigData(hospitalConfig, NewbornKey)), pediaAgeLimit_(pediaAgeLimit), log_(log)
{
}

VisitCounted VisitCounter::count(const VisitRecord& visit)
{
    const QString key = QLatin1Char('|') + visit.serviceId1 + QLatin1Char('|');
    if (visit.masHospNum.isEmpty()) {
        log_.add(QStringLiteral("Master record not found") + visit.hospNum);
        return VisitCounted::Skipped;
    }
    VisitCounted result = VisitCounted::Counted;
    if (visit.patientStatus == QLatin1String("O")) {
        ++counts_.revisit;
    } else if (visit.patientStatus == QLatin1String("N")) {
        ++counts_.newPatient;
    } else {
        log_.add(QStringLiteral("!PatientStatus") + visit.patientStatus);
        result = VisitCounted::StatusPending;
    }
    // An empty age counts as 0: a visit without a birth date is pediatric.
    const int age = visit.birthdate.isEmpty() ? 0 : computeAge(visit.birthdate, visit.admDate);
    if (age <= pediaAgeLimit_) {
        ++counts_.pediatric;
    } else {
        ++counts_.adult;
        if (listContains(medicine_, key)) ++counts_.adultGeneralMedicine;
    }
    if (!listContains(medicine_, key) && !listContains(pediatrics_, key) && !listContains(surgery_, key) &&
        !listContains(newborn_, key))
        ++counts_.specialtyNonSurgical;
    if (listContains(surgery_, key)) ++counts_.surgical;
    if (listContains(antenatalList, key)) ++counts_.antenatal;
    if (listContains(postnatalList, key)) ++counts_.postNatal;
    return result;
}

void VisitCounter::countStatus(bool hasEarlierVisit)
{
    if (hasEarlierVisit)
        ++counts_.revisit;
    else
        ++counts_.newPatient;
}

} // namespace chapters
