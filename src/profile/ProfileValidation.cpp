#include "profile/ProfileValidation.h"

#include <cmath>

namespace profile {

const QString V2ValidatedMessage =
    QStringLiteral("All information are successfully validated,proceed to saving.");
const QString V1ValidatedMessage =
    QStringLiteral("All information are completely validated,proceed to saving.");

namespace {

bool listEmpty(const ProfileEntries& e, int list)
{
    // Both -1 (no selection) and 0 ("Please select an item") count as empty.
    return e.positions[list] <= 0;
}

bool completeDate(const ProfileEntries& e, int date)
{
    // Only the length is checked: "ab/cd/efgh" passes, while the empty mask trims to four
    // characters and fails.
    return e.dates[date].trimmed().size() == 10;
}

} // namespace

QStringList v2Problems(const ProfileEntries& e)
{
    QStringList problems;
    const auto rule = [&](bool fails, const char* message) {
        if (fails) problems << QString::fromLatin1(message);
    };
    const int capability = e.positions[ServiceCapabilityList];
    const int ownership = e.positions[NatureOfOwnershipList];
    const int government = e.positions[GovernmentList];

    rule(listEmpty(e, ServiceCapabilityList), "No Service capability .");
    // A dependent list is required only when its parent choice opens it: capability 1 needs
    // General and capability 2 needs Specialty. Specialty 4 under capability 2 also needs the
    // specify text, which is not trimmed, so blanks count as filled.
    rule(capability == 1 && listEmpty(e, GeneralList), "No General classification.");
    rule(capability == 2 && listEmpty(e, SpecialtyList), "No Specialty classification .");
    rule(capability == 2 && e.positions[SpecialtyList] == 4 && e.specialtySpecify.isEmpty(),
         "No Specialty Others.");
    rule(listEmpty(e, TraumaCapabilityList), "No Trauma capability .");
    rule(listEmpty(e, NatureOfOwnershipList), "No Nature of ownership .");
    rule(ownership == 1 && listEmpty(e, GovernmentList), "No Nature of ownership under government .");
    // Government 1 needs National and government 2 needs Local. These share their message with the
    // government rule above, but only one of the two can fail at a time, because an empty
    // government list has position -1 or 0.
    if (ownership == 1 && government == 1)
        rule(listEmpty(e, NationalList), "No Nature of ownership under government .");
    else if (ownership == 1 && government == 2)
        rule(listEmpty(e, LocalList), "No Nature of ownership under government .");
    rule(ownership == 2 && listEmpty(e, PrivateList), "No Nature of ownership under private .");
    rule(listEmpty(e, QualityMgmtTypeList), "No Quality management Type .");
    rule(e.qmDescription.isEmpty(), "No Quality management - Description .");
    rule(e.qmCertifyingBody.isEmpty(), "No Quality management - Certifying body .");
    rule(listEmpty(e, PhilHealthAccreditationList), "No PHIC Accreditation .");
    // Bed boxes are checked only for emptiness here; text such as "abc" passes and is later
    // refused by the save.
    rule(e.authorizedBeds.isEmpty(), "No Authorized Beds .");
    rule(e.implementingBeds.isEmpty(), "No Implementing Beds .");
    rule(e.additionalBeds.isEmpty(), "No Additional Beds .");
    rule(e.isoCertified && !completeDate(e, ValidityFromDate),
         "Invalid Date. Please check ISO Certification validity from.");
    rule(e.isoCertified && !completeDate(e, ValidityToDate),
         "Invalid Date. Please check ISO Certification validity to.");
    rule(e.internationalAccreditation && !completeDate(e, InternationalFromDate),
         "Invalid Date.Please check International validity from.");
    rule(e.internationalAccreditation && !completeDate(e, InternationalToDate),
         "Invalid Date. Please check International validity to.");
    // The PhilHealth rules read the hidden code box; one that holds no number skips them.
    bool numeric = false;
    // Reads the hidden code text, not the list position. "3" requires both PhilHealth dates, "0"
    // or "-1" require none, and empty text is not a number, so it skips both rules.
    const int philHealth = e.itemIds[PhilHealthAccreditationList].trimmed().toInt(&numeric);
    if (numeric) {
        rule(philHealth > 0 && !completeDate(e, PhilHealthFromDate),
             "Invalid Date. Please check PHIC validity from.");
        rule(philHealth > 0 && !completeDate(e, PhilHealthToDate),
             "Invalid Date. Please check PHIC validity to.");
    }
    rule(e.pcaho && !completeDate(e, PcahoFromDate), "Invalid Date. Please check PCAHO validity from.");
    rule(e.pcaho && !completeDate(e, PcahoToDate), "Invalid Date. Please check PCAHO validity to.");
    return problems;
}

QString verifyText(const QStringList& problems)
{
    QString text;
    for (const QString& problem : problems)
        text += problem + QLatin1String("\r\n");
    return text;
}

bool isNumericText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value);
}

std::optional<V1Problem> v1Check(const QString& authorizedBed, const QString& actualBed,
                                 const QString& additionalBed)
{
    // Stops at the first failure in the order authorized, actual, additional; "x", "y", "1"
    // reports only the authorized bed.
    if (!isNumericText(authorizedBed))
        return V1Problem{V1Bed::Authorized, QStringLiteral("Authorized bed should be numeric.")};
    if (!isNumericText(actualBed))
        return V1Problem{V1Bed::Actual, QStringLiteral("Actual bed should be numeric.")};
    if (!isNumericText(additionalBed))
        return V1Problem{V1Bed::Additional, QStringLiteral("Additional bed should be numeric.")};
    return std::nullopt;
}

} // namespace profile
