#pragma once

#include <QString>

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace db {
class Connection;
}

namespace config {

class HospitalConfig;

// The table the configuration lives in.
inline constexpr char ConfigTable[] = "Reports..tbHospitalConfig";

// Text added after the error of a failed load: where the user repairs the table.
inline constexpr char LoadRepairHint[] = " Open Hospital Info (F2), DOH Settings tab, then click Reset DB.";

// Empties hospitalConfig, then fills Config and Data of every row by its Section number (a later
// row with the same number overwrites an earlier one). The first failure (a Section that is not
// a whole number or lies outside 0..23000, a missing table) stops the load at that row, keeps the
// rows read before it and shows the error followed by the repair hint. Returns false then.
bool loadHospitalConfig(db::Connection& connection, HospitalConfig& hospitalConfig,
                        common::UserInterface& ui);

// Inserts one row; Name is the name, or the config text when the name is empty. A failure (a
// duplicate Section, for one) is shown and the row is not written; returns false then.
bool addConfigRow(db::Connection& connection, common::UserInterface& ui, const QString& section,
                  const QString& config, const QString& data, const QString& name);

// Deletes every row and writes the default catalogue, in one transaction: a row that fails is
// shown (the others are still tried, so that every refused row is reported) and then nothing is
// changed; a failing DELETE is shown and nothing is changed. Returns true when the catalogue
// replaced the rows.
bool writeDefaultConfig(db::Connection& connection, common::UserInterface& ui);

// Drops and recreates the table and its two unique indexes (by_ID, by_Config) in one transaction.
// A failing DROP (of a missing table, for one) goes to the log and the next statement runs; any
// later failure is logged and shown and the previous table stands. "Done." is shown when the table
// was recreated. Returns the number of statements that failed, -1 when nothing changed.
int resetConfigTable(db::Connection& connection, common::UserInterface& ui, common::Log& log);

// Reset DB: recreates the table and writes the default catalogue as one transaction, so that a
// failure or a kill at any point leaves the previous table. "Done." at the end; false (shown and
// logged) when nothing changed.
bool resetConfigWithDefaults(db::Connection& connection, common::UserInterface& ui, common::Log& log);

// Said after a reset or a default write that failed.
inline constexpr char NotChangedText[] =
    "The configuration table was not changed; the previous rows are kept.";

} // namespace config
