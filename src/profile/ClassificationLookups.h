#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace profile {

// The first row of every classification list.
inline constexpr char PleaseSelectItem[] = "Please select an item";

// The DOH lookup table behind a classification list (ProfileList order).
struct LookupTable
{
    const char* codeColumn;
    const char* descriptionColumn;
    const char* table; // Patient_Data..
};
const LookupTable& lookupTable(int list);

// "Select scCode,scDesc From Patient_Data..tbDOH_ServiceCapability  ORDER BY scCode asc".
QString lookupQuery(int list);

// A list's rows: "Please select an item", then the descriptions in ascending code order (a NULL
// description gives an empty row), so that a row's position is what the profile stores.
// Throws db::Error.
QStringList loadLookup(db::Connection& connection, int list);

// The fixed lists of the Section I part: cmbLocal and cmbPhilAccreditation.
QStringList localChoices();
QStringList philAccreditationChoices();

} // namespace profile
