#pragma once

#include "his/Schema.h"

#include <QString>
#include <vector>

namespace his {

// A section computed by an annual chapter's script over a date range: its rows go into a monthly
// table with the chapter's annual table's columns.
struct MonthlyScriptChapter
{
    int chapter;
    const char* annualTable;  // in Reports
    const char* monthlyTable; // in Patient_Data
};
const std::vector<MonthlyScriptChapter>& monthlyScriptChapters();

// The monthly section tables of Patient_Data that the upload procedures fill: StartDate and
// EndDate, then the section's columns; one index on (StartDate, EndDate). Part of hospitalTables().
const std::vector<TableDef>& monthlyReportTables();

// The text of resources/sql/monthly_tables.sql: the T-SQL script that creates, on a site's SQL
// Server, every monthly table and its index that does not exist yet.
QString monthlyTablesScript();

} // namespace his
