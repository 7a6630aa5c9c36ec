#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace monthly {

// One run of a section code over a period, as the log search returns it.
struct LoggedRun
{
    QString reportId;
    QDateTime lastUpdated; // invalid when the database returned no readable time
};

// Records a run of a section code for a period. Throws db::Error.
void updateReportLog(db::Connection& connection, const QString& code, const QString& start,
                     const QString& end);
// The runs logged for a period, in the order the database returns them. Throws db::Error.
std::vector<LoggedRun> searchReportLog(db::Connection& connection, const QString& start, const QString& end);
// IsReportSetupDone: the DOH report setup has at least one row. Throws db::Error.
bool isReportSetupDone(db::Connection& connection);

// The "Last Updated" text of every title: the formatted time of the run logged under its section
// code (a later run of a code overwrites an earlier one; one run of "II." fills every "II." title);
// empty for a title never generated for the period.
QStringList lastUpdatedTexts(const QStringList& titles, const std::vector<LoggedRun>& runs);

} // namespace monthly
