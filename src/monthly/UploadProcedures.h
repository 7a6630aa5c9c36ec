#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace monthly {

// The monthly tables of Patient_Data (his::monthlyReportTables) that the demo hospital's upload
// procedure fills; none for a procedure it does not provide.
QStringList monthlyTablesOfProcedure(const QString& procedure);

// Registers the demo hospital's monthly upload procedures on an embedded connection. Each takes
// the start and end date ('mm/dd/yyyy'; the four of the old form also the upload version),
// computes its section over that range with the computations of the annual chapters, and
// replaces the range's rows of its monthly tables in one transaction. A computation that reports
// an error fails the call with that error and leaves the previous rows.
void registerUploadProcedures(db::Connection& connection);

// The stored rows of a monthly table for a range ('mm/dd/yyyy' dates), each row's values as text
// after a first row of column names (StartDate and EndDate left out). Throws db::Error.
std::vector<QStringList> storedRows(db::Connection& connection, const QString& table, const QString& start,
                                    const QString& end);

} // namespace monthly
