/*
 * Runs the monthly generation over the checked sections and collects what failed.
 * generateMonthlyData walks request.checkedTitles in order. For each title it writes the log row
 * for the title's section code and shows its progress; when the catalogue gives the title a
 * procedure, it also executes the upload call. Every db::Error goes through the fail lambda, which
 * records a SectionFailure and shows the error at once, so one failed step never stops the rest.
 * The result's failures feed failedTitles, which chooses the closing message.
 */
#include "monthly/MonthlyGeneration.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "monthly/ReportCatalogue.h"
#include "monthly/ReportLog.h"
#include "monthly/ReportingPeriod.h"

namespace monthly {

QStringList GenerationResult::failedTitles() const
{
    // Keeps failure order and lists each title once, so a section whose log update and upload both
    // failed appears only once. The refresh failure's empty title is left out.
    QStringList titles;
    for (const SectionFailure& failure : failures)
        if (!failure.title.isEmpty() && !titles.contains(failure.title)) titles << failure.title;
    return titles;
}

QString generationErrorText(const QString& description, const QString& step)
{
    return description + QStringLiteral("\r\nin Pelmora.frmNewDOHBuildFile.GenerateMonthlyData at line ") +
           step;
}

GenerationResult generateMonthlyData(db::Connection& connection, common::UserInterface& ui,
                                     GenerationProgress& progress, const GenerationRequest& request,
                                     const std::function<void()>& refreshLastUpdated)
{
    GenerationResult result;
    const auto fail = [&](const QString& title, const db::Error& e, const QString& step) {
        result.failures.push_back({title, e.description(), step});
        ui.message(generationErrorText(e.description(), step), QStringLiteral("Application Error"),
                   common::Icon::Exclamation);
    };

    ui.setBusy(true);
    const int count = int(request.checkedTitles.size());
    // The maximum is one more than the number of titles because the bar starts at 1 and advances
    // once per title. For example, three titles give a maximum of 4, reached after the third
    // advance.
    if (count > 0) progress.start(count + 1);
    for (const QString& title : request.checkedTitles) {
        ++result.processed;
        const QString code = getSectionCode(title);
        // The log is written before the section's data, also for a section without a procedure.
        try {
            updateReportLog(connection, code, getPeriodStartDate(request.period, request.year),
                            getPeriodEndDate(request.period, request.year));
        } catch (const db::Error& e) {
            fail(title, e, generationStep::LogUpdate);
        }
        progress.section(QStringLiteral("Processing ") + title + QStringLiteral("..."));
        ui.processEvents();
        const CatalogueEntry* entry = findCatalogueEntry(title);
        progress.advance();
        // A title missing from the catalogue, or the one entry without a procedure, still counts
        // as processed and already had its log row written above.
        if (!entry || !entry->procedure) continue;
        try {
            connection.execute(uploadCall(*entry, getPeriodStartDate(request.period, request.year),
                                          getPeriodEndDate(request.period, request.year),
                                          request.uploadVersion));
        } catch (const db::Error& e) {
            fail(title, e, generationStep::Upload);
        }
    }
    if (count > 0) progress.finish();
    ui.setBusy(false);

    // processed ends equal to the number of checked titles, so the refresh and the closing message
    // run only when at least one title was checked.
    if (result.processed > 0) {
        if (refreshLastUpdated) {
            try {
                refreshLastUpdated();
            } catch (const db::Error& e) {
                // This failure is recorded with an empty title, so failedTitles leaves it out and
                // the message box above is its only report.
                fail(QString(), e, generationStep::Refresh);
            }
        }
        const QStringList failed = result.failedTitles();
        if (failed.isEmpty()) {
            ui.message(SavedText, QStringLiteral("Notification"), common::Icon::Information);
        } else {
            // A section that failed is not reported as saved.
            ui.message(QStringLiteral("Summarized Monthly Data was not saved for these sections:\n") +
                           failed.join(QLatin1Char('\n')),
                       QStringLiteral("Notification"), common::Icon::Exclamation);
        }
    }
    return result;
}

} // namespace monthly
