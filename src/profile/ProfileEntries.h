#pragma once

#include "profile/HospitalProfileRecord.h"

#include <QString>
#include <array>

namespace profile {

// The eleven classification pick lists, in the order of their hidden code boxes txtDOHItemID(0..10).
enum ProfileList : int {
    ServiceCapabilityList = 0,
    GeneralList,
    SpecialtyList,
    TraumaCapabilityList,
    NatureOfOwnershipList,
    GovernmentList,
    NationalList,
    LocalList,
    PrivateList,
    QualityMgmtTypeList,
    PhilHealthAccreditationList,
};
inline constexpr int ProfileListCount = 11;

// The eight masked date boxes.
enum ProfileDate : int {
    ValidityFromDate = 0, // dtpValidityFrom (ISO certification)
    ValidityToDate,
    InternationalFromDate, // dtpValidityFromINTL
    InternationalToDate,
    PhilHealthFromDate, // dtpValidityFromPHIC
    PhilHealthToDate,
    PcahoFromDate, // dtpValidityFromPCAHO
    PcahoToDate,
};
inline constexpr int ProfileDateCount = 8;

// Back colours of the classification controls: grey for a disabled one, green for the list an
// ownership choice opens, pink for the list or box a service-capability or specialty choice opens.
enum class BackColour { Default, Grey, Green, Pink };

struct ControlState
{
    bool enabled = true;
    BackColour colour = BackColour::Default;
    bool operator==(const ControlState&) const = default;
};

// What the v2 part of the profile screen holds between load and save: the lists' positions (-1 for
// no selection, 0 for "Please select an item"), the hidden code boxes that carry each position to
// the save, the boxes as typed and the enabled state and colour of the dependent controls. The
// screen copies its controls into this and back; the validation and the save read only this.
struct ProfileEntries
{
    std::array<int, ProfileListCount> positions{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<QString, ProfileListCount> itemIds; // txtDOHItemID(0..10)
    std::array<ControlState, ProfileListCount> lists;
    QString specialtySpecify;
    ControlState specifyBox; // txtDOHSpecialtySpecify
    QString ownershipOthers;
    QString qmDescription;
    QString qmCertifyingBody;
    bool isoCertified = false;
    bool internationalAccreditation = false;
    bool pcaho = false;
    std::array<QString, ProfileDateCount> dates;
    QString authorizedBeds;
    QString implementingBeds;
    QString additionalBeds;
    QString facilityCode; // txtDOHhfhudcode
    int focus = -1;       // the list the last choice moved the focus to, -1 for none
};

// The record as the screen shows it after a load: positions and boxes from the record, the
// hidden code boxes as the load filled them, disabled dependent controls grey.
ProfileEntries entriesFromLoad(const HospitalInfoLoad& load);

// The column of tbDOH_HospitalInfo behind each list and each date box.
const char* listColumn(int list);
const char* dateColumn(int date);

} // namespace profile
