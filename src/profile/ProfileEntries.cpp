/*
 * Turns a loaded hospital profile into the state the v2 screen edits, and names the table column
 * behind each pick list and date box. entriesFromLoad copies the classification positions, hidden
 * code box texts, typed boxes, checkbox flags, date texts and bed counts from the load into
 * ProfileEntries, and turns each dependent-list flag into an enabled or grey ControlState.
 * listColumn and dateColumn map the ProfileList and ProfileDate indexes to column names, which the
 * save uses both for writing and for its messages.
 */
#include "profile/ProfileEntries.h"

#include <algorithm>

namespace profile {

namespace {

// A disabled control is also grey, and an enabled one keeps the default colour, so a load never
// produces green or pink.
ControlState startState(bool enabled)
{
    return enabled ? ControlState{} : ControlState{false, BackColour::Grey};
}

} // namespace

ProfileEntries entriesFromLoad(const HospitalInfoLoad& load)
{
    const HospitalProfileRecord& r = load.record;
    ProfileEntries e;
    // Position i lines up with itemIds[i] and listColumn(i) because classificationValues returns
    // the values in ProfileList order. Lists missing from DependentListState, such as service
    // capability, keep the default enabled state.
    const std::array<qint16, 11> values = classificationValues(r);
    std::copy(values.begin(), values.end(), e.positions.begin());
    e.itemIds = load.itemIds;
    e.lists[GeneralList] = startState(load.lists.general);
    e.lists[SpecialtyList] = startState(load.lists.specialty);
    e.lists[GovernmentList] = startState(load.lists.government);
    e.lists[NationalList] = startState(load.lists.national);
    e.lists[LocalList] = startState(load.lists.local);
    e.lists[PrivateList] = startState(load.lists.privateOwnership);
    e.specifyBox = startState(load.lists.specialtySpecify);
    e.specialtySpecify = r.specialtySpecify;
    e.ownershipOthers = r.ownershipOthers;
    e.qmDescription = r.qmDescription;
    e.qmCertifyingBody = r.qmCertifyingBody;
    // Only a stored 1 ticks a checkbox; 0, 2 or -1 all leave it unticked.
    e.isoCertified = r.isoCertified == 1;
    e.internationalAccreditation = r.internationalAccreditation == 1;
    e.pcaho = r.pcaho == 1;
    // The order must follow the ProfileDate enum: ISO from/to, international, PhilHealth, then
    // PCAHO.
    e.dates = {r.validityFrom,     r.validityTo,     r.internationalValidityFrom, r.internationalValidityTo,
               r.phicValidityFrom, r.phicValidityTo, r.pcahoValidityFrom,         r.pcahoValidityTo};
    // A bed count of 0 becomes "0", so a record that was never filled still passes the v2
    // empty-bed rules.
    e.authorizedBeds = QString::number(r.authorizedBeds);
    e.implementingBeds = QString::number(r.implementingBeds);
    e.additionalBeds = QString::number(r.additionalBeds);
    e.facilityCode = load.hospitalCode;
    return e;
}

// list must lie in 0 to ProfileListCount - 1; the index is not checked.
const char* listColumn(int list)
{
    static const char* const columns[ProfileListCount] = {"DOHServiceCapability",
                                                          "DOHGeneral",
                                                          "DOHSpecialty",
                                                          "DOHTraumaCapability",
                                                          "DOHNatureOfOwnerShip",
                                                          "DOHGovernment",
                                                          "DOHNational",
                                                          "DOHLocal",
                                                          "DOHPrivate",
                                                          "QMQualityMgmtType",
                                                          "QMPhilHealthAccreditation"};
    return columns[list];
}

// date must lie in 0 to ProfileDateCount - 1; the index is not checked.
const char* dateColumn(int date)
{
    static const char* const columns[ProfileDateCount] = {
        "QMValidityFrom",     "QMValidityTo",     "QMInternationalValidityFrom", "QMInternationalValidityTo",
        "QMPHICValidityFrom", "QMPHICValidityTo", "QMPCAHOValidityFrom",         "QMPCAHOValidityTo"};
    return columns[date];
}

} // namespace profile
