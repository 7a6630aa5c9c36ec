/*
 * Applies the cascade of the classification lists when one loses the focus: the list's position is
 * copied to its hidden code, then the handler for that list enables, colours and clears the lists
 * under it. Enabled lists of the service group turn pink and those of the ownership group green;
 * disabled ones turn grey. Positions 3 and 0 both disable the dependent lists, and any other
 * position, including -1 for no selection, leaves them as they were.
 */
#include "profile/DependentChoices.h"

namespace profile {

namespace {

// Position meaning no selection in a list; it is written as "-1" into a hidden code, except for
// the private list.
constexpr int kNone = -1;

void set(ProfileEntries& e, int list, bool enabled, BackColour colour)
{
    e.lists[list] = {enabled, colour};
}

void serviceCapabilityChosen(ProfileEntries& e)
{
    switch (e.positions[ServiceCapabilityList]) {
    case 1: // general
        set(e, GeneralList, true, BackColour::Pink);
        set(e, SpecialtyList, false, BackColour::Grey);
        e.specifyBox = {false, BackColour::Grey};
        e.specialtySpecify.clear();
        // The disabled list's code is forced to "0" so the hidden code no longer carries an
        // earlier pick, and its position is cleared to show no row.
        e.itemIds[SpecialtyList] = QStringLiteral("0");
        e.positions[SpecialtyList] = kNone;
        e.focus = GeneralList;
        break;
    case 2: // specialty
        set(e, GeneralList, false, BackColour::Grey);
        set(e, SpecialtyList, true, BackColour::Pink);
        e.specifyBox = {false, BackColour::Grey};
        e.itemIds[GeneralList] = QStringLiteral("0");
        e.positions[GeneralList] = kNone;
        e.focus = SpecialtyList;
        break;
    case 3:
    case 0:
        set(e, GeneralList, false, BackColour::Grey);
        set(e, SpecialtyList, false, BackColour::Grey);
        e.specifyBox = {false, BackColour::Grey};
        e.specialtySpecify.clear();
        e.itemIds[GeneralList] = QStringLiteral("0");
        e.itemIds[SpecialtyList] = QStringLiteral("0");
        // Only the specialty position is cleared here; the general list keeps its shown row
        // although its code becomes "0".
        e.positions[SpecialtyList] = kNone;
        break;
    default:
        break;
    }
}

void specialtyChosen(ProfileEntries& e)
{
    // Position 4 of the specialty list is the one that opens the specify box; any other choice
    // also empties its text.
    if (e.positions[SpecialtyList] == 4) {
        e.specifyBox = {true, BackColour::Pink};
    } else {
        e.specifyBox = {false, BackColour::Grey};
        e.specialtySpecify.clear();
    }
}

void ownershipChosen(ProfileEntries& e)
{
    switch (e.positions[NatureOfOwnershipList]) {
    case 1: // government
        set(e, GovernmentList, true, BackColour::Green);
        set(e, NationalList, false, BackColour::Grey);
        set(e, LocalList, false, BackColour::Grey);
        set(e, PrivateList, false, BackColour::Grey);
        e.positions[PrivateList] = kNone;
        e.focus = GovernmentList;
        break;
    case 2: // private
        set(e, GovernmentList, false, BackColour::Grey);
        set(e, NationalList, false, BackColour::Grey);
        set(e, LocalList, false, BackColour::Grey);
        set(e, PrivateList, true, BackColour::Green);
        e.positions[GovernmentList] = kNone;
        e.positions[NationalList] = kNone;
        e.positions[LocalList] = kNone;
        e.focus = PrivateList;
        break;
    case 3:
    case 0:
        for (int list : {GovernmentList, NationalList, LocalList, PrivateList}) {
            set(e, list, false, BackColour::Grey);
            e.positions[list] = kNone;
        }
        // Unlike the other choices, 0 or 3 here also resets the ownership list's own code to "0",
        // though its position stays.
        e.itemIds[NatureOfOwnershipList] = QStringLiteral("0");
        break;
    default:
        break;
    }
}

void governmentChosen(ProfileEntries& e)
{
    switch (e.positions[GovernmentList]) {
    case 1: // national
        set(e, NationalList, true, BackColour::Green);
        set(e, LocalList, false, BackColour::Grey);
        e.positions[LocalList] = kNone;
        e.focus = NationalList;
        break;
    case 2: // local
        set(e, NationalList, false, BackColour::Grey);
        set(e, LocalList, true, BackColour::Green);
        e.positions[NationalList] = kNone;
        e.focus = LocalList;
        break;
    case 3:
    case 0:
        set(e, NationalList, false, BackColour::Grey);
        set(e, LocalList, false, BackColour::Grey);
        e.itemIds[GovernmentList] = QStringLiteral("0");
        e.positions[NationalList] = kNone;
        e.positions[LocalList] = kNone;
        break;
    default:
        break;
    }
}

} // namespace

void listLostFocus(ProfileEntries& e, int list)
{
    // The focus is cleared first, so entries.focus stays -1 unless the chosen row names a list to
    // move to.
    e.focus = -1;
    const int position = e.positions[list];
    // E.g. no selection in the private list gives "0" and in any other list "-1"; position 2 gives
    // "2".
    e.itemIds[list] =
        list == PrivateList && position == kNone ? QStringLiteral("0") : QString::number(position);
    switch (list) {
    case ServiceCapabilityList:
        serviceCapabilityChosen(e);
        break;
    case SpecialtyList:
        specialtyChosen(e);
        break;
    case NatureOfOwnershipList:
        ownershipChosen(e);
        break;
    case GovernmentList:
        governmentChosen(e);
        break;
    default:
        break;
    }
}

} // namespace profile
