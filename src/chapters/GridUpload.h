#pragma once

#include <QString>
#include <initializer_list>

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

namespace chapters {

class TextGrid;

// True for a reporting year: four digits, 1900 to 2100 (the year is joined into the statements).
bool isReportingYear(const QString& year);
// True for a table name that may be joined into a statement: letters, digits and underscores,
// optionally qualified by a database ("Radiology..tbXRRequest", "Reports.dbo.tbX").
bool isPlainTableName(const QString& table, bool allowDatabase = false);

// The message of a year that is not four digits, and of a table name that is not plain.
QString invalidYearText(const QString& year);
QString invalidTableText(const QString& table);

// Why a processor must not start: already running, a configuration that could not be loaded, a year
// outside 1900..2100, or a target table name that is not plain. Empty when it may start.
QString refusalReason(bool running, const QString& year, std::initializer_list<QString> tables,
                      const config::HospitalConfig* hospitalConfig = nullptr);

// UploadData: replaces the year's rows of Reports..table with one record per data row of the
// grid, in grid order. Each field named by the header row (row 0) gets the row's cell ("0" for
// an empty cell); hfhudcode is null and ReportingYear the year. The delete and the inserts are
// one transaction: on failure the error is shown and logged, and the year keeps its previous
// rows. Returns false then.
bool uploadGrid(db::Connection& connection, const QString& table, const QString& year, const TextGrid& grid,
                common::UserInterface& ui, common::Log& log);

} // namespace chapters
