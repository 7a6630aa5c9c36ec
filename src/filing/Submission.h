#pragma once

#include "filing/OhsrsTables.h"
#include "filing/SoapMessages.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace common {
class Log;
class Settings;
class UserInterface;
} // namespace common
namespace db {
class Connection;
}

namespace filing {

class OhsrsClient;
class YearTables;

// What became of one table (or of the submittedReports call, chapter 0).
struct TableResult
{
    enum class Status { Accepted, Refused, Failed, Empty, Written, Stopped };
    int chapter = 0;
    QString table;
    QString operation;
    int rows = 0; // requests sent (or written)
    Status status = Status::Failed;
    QString message; // the refusal, failure or note

    bool ok() const
    {
        return status == Status::Accepted || status == Status::Empty || status == Status::Written;
    }
};
QString statusText(TableResult::Status status);
// "Chapter 5 (hospOptDischargesSpecialty): Refused: 105 Invalid ...".
QString resultLine(const TableResult& result);

// One difference between the stored rows and what the service holds.
struct Difference
{
    int chapter = 0;
    QString operation;
    QString text;
};

// The elements of one stored row of a table, in the operation's order, as the service takes them.
// Throws std::runtime_error naming the first element the stored table has no column for.
Fields rowFields(const OhsrsTable& table, const YearTables& tables, int row, const QString& hospitalCode);

// Who files the report, as submittedReports names them.
struct Reporter
{
    QString name;
    QString designation;
    QString section;
    QString department;

    // From the settings (OhsrsReportedBy, OhsrsDesignation, OhsrsSection, OhsrsDepartment).
    static Reporter fromSettings(const common::Settings& settings);
};

// Files a year's tables with the DOH's online report, one request per stored row, and keeps every
// request and reply in the submission log. A refused or failed table does not stop the others.
class Submission
{
public:
    struct Services
    {
        db::Connection& connection;
        common::UserInterface& ui; // progress
        common::Log& log;
        QString hospitalCode;       // hfhudcode
        std::function<bool()> stop; // Stop pressed
        Reporter reporter = {};
        std::function<void(const TableResult&)> tableDone = {}; // each table's result as it comes
    };
    Submission(Services services, OhsrsClient& client);

    // Sends the chapters' tables (every table when chapters is empty); with dryRunFolder set,
    // writes each request to a file there instead and sends nothing. After a real run the year is
    // marked submitted (submittedReports, the last result) when every table's latest run was
    // accepted. Throws db::Error when the tables or the log cannot be read or written.
    std::vector<TableResult> submit(const QString& year, const QList<int>& chapters = {},
                                    const QString& dryRunFolder = {});

    // Reads back every table with getDataTable and compares it field by field with the stored
    // rows. Failures of the read-back are differences too.
    std::vector<Difference> compare(const QString& year);

    // authenticationTest with the account's user and password: the reply or the failure.
    TableResult testAccount();

    // Why nothing can be sent (no facility code); empty when ready.
    QString notReady() const;

private:
    TableResult sendTable(const OhsrsTable& table, const YearTables& tables, const QString& runId,
                          const QString& dryRunFolder);
    TableResult markSubmitted(const QString& year, const QString& runId);

    Services services_;
    OhsrsClient& client_;
};

} // namespace filing
