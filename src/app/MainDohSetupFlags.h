#pragma once

#include "app/ProcessState.h"

namespace db {
class Connection;
}

namespace app {

// LoadDOHSetupFlags: the switches of the first row of Patient_Data..tbDOHSetup (all off when the
// table is empty; a NULL reads as off), the fixed report switches, and IsAllowDOHVer9 set again
// (the column's value never survives). Throws db::Error when the table or a column is missing or
// a value is not a truth value.
void loadDohSetupFlags(db::Connection& connection, DohSetupFlags& flags, ReportSwitches& switches);

// A column value as a truth value: a number (non-zero is true), "True" or "False"; NULL and empty
// are false. Throws db::Error for any other text.
bool truthValue(const QVariant& value, const QString& column);

} // namespace app
