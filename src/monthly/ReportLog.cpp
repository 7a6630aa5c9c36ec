/*
 * Executes the log statements from ReportCatalogue and turns their rows into LoggedRun values. It
 * then matches those runs to titles by section code to fill the Last Updated column.
 */
#include "monthly/ReportLog.h"

#include "common/SqlDate.h"
#include "db/Connection.h"
#include "monthly/ReportCatalogue.h"
#include "monthly/ReportingPeriod.h"

namespace monthly {

void updateReportLog(db::Connection& connection, const QString& code, const QString& start,
                     const QString& end)
{
    connection.execute(logUpdateCall(code, start, end));
}

std::vector<LoggedRun> searchReportLog(db::Connection& connection, const QString& start, const QString& end)
{
    std::vector<LoggedRun> runs;
    db::Recordset rs = connection.query(logSearchCall(start, end), db::CursorType::ForwardOnly,
                                        db::LockType::ReadOnly, db::CursorLocation::Client);
    for (; !rs.eof(); rs.moveNext()) {
        LoggedRun run;
        run.reportId = rs.text(QStringLiteral("ReportID"));
        const QVariant time = rs.value(QStringLiteral("LastUpdatedDate"));
        // The column can arrive as a date-time or as text. Text that sqldate::parse rejects leaves
        // lastUpdated invalid, which formatLastUpdated turns into an empty string.
        if (time.typeId() == QMetaType::QDateTime)
            run.lastUpdated = time.toDateTime();
        else if (const auto parsed = common::sqldate::parse(time.toString()))
            run.lastUpdated = *parsed;
        runs.push_back(run);
    }
    rs.close();
    return runs;
}

bool isReportSetupDone(db::Connection& connection)
{
    db::Recordset rs = connection.query(setupSearchCall(), db::CursorType::ForwardOnly,
                                        db::LockType::ReadOnly, db::CursorLocation::Client);
    // A recordset at eof right after opening has no rows, so any row at all counts as done.
    const bool done = !rs.eof();
    rs.close();
    return done;
}

QStringList lastUpdatedTexts(const QStringList& titles, const std::vector<LoggedRun>& runs)
{
    QStringList texts;
    texts.reserve(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i)
        texts << QString();
    // Runs are scanned in database order, so a later run of the same code replaces an earlier
    // text. getSectionCode is recomputed for every run and title pair.
    for (const LoggedRun& run : runs)
        for (qsizetype i = 0; i < titles.size(); ++i)
            if (run.reportId == getSectionCode(titles[i])) texts[i] = formatLastUpdated(run.lastUpdated);
    return texts;
}

} // namespace monthly
