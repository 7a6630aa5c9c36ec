#pragma once

#include <QString>

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace config {
class HospitalConfig;
}
namespace db {
class Connection;
}

namespace profile {

// The configuration buttons of the profile screen's maintenance tab. Every change of the table
// is followed by a reload of the in-memory configuration, so that the processors, the scripts
// and the script generator use it at once.
class ConfigMaintenance
{
public:
    // "All settings with be reset. Continue?"
    static const QString ResetQuestion;

    ConfigMaintenance(db::Connection& connection, common::UserInterface& ui, common::Log& log,
                      config::HospitalConfig& hospitalConfig)
        : connection_(connection), ui_(ui), log_(log), hospitalConfig_(hospitalConfig)
    {
    }

    // Reload Config: reads the table into memory (a failure is shown with its repair hint).
    bool reload();
    // Set default configuration: writes the default catalogue without asking, then reloads.
    bool setDefault();
    // Reset DB: asks; on Yes drops and recreates the table, writes the defaults and reloads.
    // "No" changes nothing and returns false.
    bool resetDb();

private:
    db::Connection& connection_;
    common::UserInterface& ui_;
    common::Log& log_;
    config::HospitalConfig& hospitalConfig_;
};

} // namespace profile
