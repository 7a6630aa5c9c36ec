#pragma once

#include "profile/ProfileEntries.h"

#include <QDate>
#include <QString>
#include <optional>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace profile {

// "Hospital Information was saved."
extern const QString ProfileSavedMessage;

// The date a masked box saves: 01/01/1900 for an incomplete box (trimmed text not ten characters
// long, or a blank left among the digits) or the empty mask; the date the box spells ("MM/dd/yyyy")
// otherwise; nothing when the ten characters are no real date.
std::optional<QDate> dateToSave(const QString& boxText);

// Save v2 ("&Save v2 EMR" after the validation, whatever it found): hidden code boxes holding "-1"
// or nothing become "0"; the facility code replaces hospitalCode at once; then the first row of
// PATIENT_DATA..tbDOH_HospitalInfo (created when the table has none) gets every column from the
// entries, in one transaction. A value that cannot be stored (a bed count that is not a whole
// number, a date that does not exist) is shown and nothing is written. Shows "Hospital
// Information was saved." and returns true when written.
bool saveHospitalInfo(db::Connection& connection, common::UserInterface& ui, ProfileEntries& entries,
                      QString& hospitalCode);

} // namespace profile
