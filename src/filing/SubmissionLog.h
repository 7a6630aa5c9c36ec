#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace filing {

// One request of a submission run as Reports..tbOhsrsSubmissionLog keeps it: what was sent (the
// access key masked), when, to where, and the reply. Every run is kept; the latest run of a table
// is its current state.
struct SubmissionLogEntry
{
    QString runId;
    QString year;
    QString hospitalCode;
    int chapter = 0; // 0 for submittedReports
    QString table;
    QString operation;
    int row = 0; // 1-based row of the table; 0 when the request carries no row
    QDateTime sentAt;
    QString endpoint;
    QString request;
    QString status; // Accepted, Refused or Failed
    QString responseCode;
    QString responseDesc;
    QString reply; // the reply's summary, or the failure
};

inline const QString SubmissionLogTable = QStringLiteral("tbOhsrsSubmissionLog");

// Creates the log table when the Reports database lacks it. Throws db::Error.
void ensureSubmissionLog(db::Connection& connection);
// Adds one entry. Throws db::Error.
void addSubmissionLogEntry(db::Connection& connection, const SubmissionLogEntry& entry);

// The state of a table for a year in its latest run: Accepted when every request of that run was
// accepted; the first refusal or failure otherwise. Nothing when it was never sent.
struct TableState
{
    QString runId;
    QString status;
    QString message;
    QDateTime sentAt;
};
std::optional<TableState> latestTableState(db::Connection& connection, const QString& year,
                                           const QString& operation);

} // namespace filing
