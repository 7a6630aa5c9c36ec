#pragma once

namespace db {
class Connection;
}

namespace profile {

// Writes the settings of a typical hospital into a new data folder: the configuration table
// (created when missing) with the default catalogue, and the DOH setup (pedia age 14, newborn
// service 13, surgery service 23) in both tbMedNewDOHReportSetup and tbhospitalinfo.
// Throws db::Error when a write fails.
void writeDemoSettings(db::Connection& connection);

} // namespace profile
