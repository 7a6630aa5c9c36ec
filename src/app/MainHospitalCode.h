#pragma once

#include <QString>

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace db {
class Connection;
}

namespace app {

// The hospital's DOH facility code (HospitalCode) from the hospital profile record; empty when the
// record or its code is missing. A failed read is logged and shown, and gives an empty code.
QString loadHospitalCode(db::Connection& connection, common::UserInterface& ui, common::Log& log);

} // namespace app
