#pragma once

#include "common/DateRange.h"

#include <QString>
#include <vector>

namespace common {
class Log;
}
namespace db {
class Connection;
}

namespace annual {

// One measure of the summary of patients: the target column and the query that counts it.
struct SummaryMeasure
{
    QString column;
    QString sql;
};

// The eight measures, in their order, for a year and the newborn service code.
std::vector<SummaryMeasure> summaryOfPatientsQueries(int year, const QString& newbornCode);
// The same measures over a date range (a year is 1 January to 31 December); the patients
// remaining are those admitted in the year before the range's first day and not discharged
// before it.
std::vector<SummaryMeasure> summaryOfPatientsQueries(const common::DateRange& range,
                                                     const QString& newbornCode);

// GetValueAndLog: the first column of the first row of a query as text (NULL read as empty);
// logs label + ": " + value and then the query. A failure is logged (description, value read so
// far, query), gives empty text and, with error, sets *error to the description.
QString getValueAndLog(db::Connection& connection, common::Log& log, const QString& sql, const QString& label,
                       QString* error = nullptr);

// ProcessSummaryOfPatients: computes the eight measures and writes them into the year's one row
// of Reports..tbDohSummaryOfPatients (added when missing, updated in place otherwise). Throws
// db::Error when the row cannot be written, or when a measure could not be computed: the row then
// keeps its previous figures rather than an empty one.
void processSummaryOfPatients(db::Connection& connection, common::Log& log, const QString& year,
                              const QString& newbornCode);

} // namespace annual
