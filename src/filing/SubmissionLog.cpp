/*
 * Keeps one log table in the Reports database where each request of a submission run is a row.
 * ensureSubmissionLog creates that table, addSubmissionLogEntry appends one row per request, and
 * latestTableState reads the rows back to give a table's state in its latest run. On a database
 * without the table, ensureSubmissionLog has to run before the other two.
 */
#include "filing/SubmissionLog.h"

#include "db/Connection.h"
#include "db/Quote.h"

namespace filing {

void ensureSubmissionLog(db::Connection& connection)
{
    // The OBJECT_ID guard lets this run on every start: the table is created only when absent, and
    // an existing table is left as it is, whatever its columns.
    connection.execute(QStringLiteral(
        "IF OBJECT_ID('Reports..tbOhsrsSubmissionLog', 'U') IS NULL "
        "CREATE TABLE Reports..tbOhsrsSubmissionLog (LogID int IDENTITY(1,1) NOT NULL, RunID varchar(40), "
        "ReportingYear varchar(4), hfhudcode varchar(50), ChapterNo int, TableName varchar(100), "
        "Operation varchar(100), RowNo int, SentAt datetime, Endpoint varchar(250), Request text, "
        "Status varchar(20), ResponseCode varchar(20), ResponseDesc varchar(1000), Reply text)"));
}

void addSubmissionLogEntry(db::Connection& connection, const SubmissionLogEntry& e)
{
    // The fourteen placeholders bind the entry's fields in column order. LogID comes from
    // IDENTITY, so it rises with each insert, and latestTableState relies on that to find the
    // newest run.
    connection.run(
        QStringLiteral(
            "INSERT INTO Reports..tbOhsrsSubmissionLog (RunID, ReportingYear, hfhudcode, "
            "ChapterNo, TableName, Operation, RowNo, SentAt, Endpoint, Request, Status, "
            "ResponseCode, ResponseDesc, Reply) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {e.runId, e.year, e.hospitalCode, e.chapter, e.table, e.operation, e.row, e.sentAt, e.endpoint,
         e.request, e.status, e.responseCode, e.responseDesc, e.reply});
}

std::optional<TableState> latestTableState(db::Connection& connection, const QString& year,
                                           const QString& operation)
{
    // LogID DESC reads newest first, so the first row's RunID names the latest run for this year
    // and operation.
    db::Recordset rs = connection.query(
        QStringLiteral("SELECT RunID, Status, Reply, SentAt, RowNo FROM Reports..tbOhsrsSubmissionLog WHERE "
                       "ReportingYear = %1 AND Operation = %2 ORDER BY LogID DESC")
            .arg(db::quoted(year), db::quoted(operation)));
    if (rs.eof()) return std::nullopt;
    TableState state;
    state.runId = rs.text(QStringLiteral("RunID"));
    // Rows that were accepted never change status, so a run with every row accepted stays
    // Accepted.
    state.status = QStringLiteral("Accepted");
    // The loop stops at the first row of an older run. sentAt ends as the oldest row of the latest
    // run. For example, with LogIDs 10 Accepted, 11 Refused and 12 Failed, it reads 12, 11, 10 and
    // gives Refused with 10's time.
    for (; !rs.eof() && rs.text(QStringLiteral("RunID")) == state.runId; rs.moveNext()) {
        state.sentAt = rs.value(QStringLiteral("SentAt")).toDateTime();
        if (rs.text(QStringLiteral("Status")) != QLatin1String("Accepted")) {
            // Rows are read newest first: the last one read is the run's first problem.
            state.status = rs.text(QStringLiteral("Status"));
            state.message = rs.text(QStringLiteral("Reply"));
        }
    }
    return state;
}

} // namespace filing
