#pragma once

#include <QString>

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace db {
class Connection;
}

namespace chapters {

class TextGrid;

// The hospital's services as the others grid names them.
inline constexpr char ServicesQuery[] = "Select ServiceID,Service FROM BUILD_FILE..tbCoService WITH (NOLOCK)";

// GetKORVALService: names the rows of the others grid (Grid3) after the hospital's services and
// drops the rows without patients. A numeric service code names the row of its value ("UROLOGY"
// is written "UROLOGIC"); a code above 100 is logged and skipped, and one below 1 is skipped (its
// row would be the header). Another code names the first row whose first column equals it. Then
// every data row whose NoPatients is 0 or empty is removed. A failure shows "GetKORVALService "
// + the error + " part: " + the step + " " + the row + " KORVALService : " + the code and ends
// the naming. Returns false then.
bool nameOtherServices(TextGrid& grid3, db::Connection& connection, common::UserInterface& ui,
                       common::Log& log);

} // namespace chapters
