#include "annual/Workbench.h"

#include "annual/HtmlReport.h"
#include "annual/ScriptFile.h"
#include "annual/ScriptRunner.h"
#include "annual/SummaryOfPatients.h"
#include "common/ReportingYear.h"
#include "common/UserInterface.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <stdexcept>

namespace annual {

const QString Workbench::LoadErrorMessage =
    QStringLiteral("Error loading Script files.  Re-generate scripts in Hosptial Info settings.");
const QString Workbench::NoHospitalCodeMessage = QStringLiteral("No DOHhfhud Code, enter in Hospital Info.");

namespace {

// Keeps the busy pointer on for the life of a computation.
class BusyPointer
{
public:
    explicit BusyPointer(common::UserInterface& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyPointer() { ui_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    common::UserInterface& ui_;
};

} // namespace

Workbench::Workbench(Services services, SiteFolder site, QObject* parent)
    : QObject(parent), services_(std::move(services)), site_(std::move(site)), grid_(this), totals_(this),
      showInfoTimer_(new QTimer(this))
{
    for (const ChapterDefinition& d : chapterDefinitions()) {
        ChapterState& s = chapters_[std::size_t(d.number - 1)];
        s.database = d.database;
        s.table = d.table;
        s.title = d.initialTitle;
    }
    showInfoTimer_->setSingleShot(true);
    showInfoTimer_->setInterval(1000);
    connect(showInfoTimer_, &QTimer::timeout, this,
            [this] { emit profileScreenRequested(ProfileScriptTab); });
}

Workbench::~Workbench() = default;

ChapterState& Workbench::state(int n)
{
    chapterDefinition(n); // range check
    return chapters_[std::size_t(n - 1)];
}

const ChapterState& Workbench::chapter(int n) const
{
    chapterDefinition(n);
    return chapters_[std::size_t(n - 1)];
}

void Workbench::setScript(int n, const QString& text)
{
    ChapterState& s = state(n);
    if (s.script == text) return;
    s.script = text;
    emit chapterChanged(n);
}

void Workbench::setDatabase(int n, const QString& database)
{
    ChapterState& s = state(n);
    services_.settings.setChapterDatabase(n, database);
    if (s.database == database) return;
    s.database = database;
    emit chapterChanged(n);
}

void Workbench::setTitle(int n, const QString& title)
{
    ChapterState& s = state(n);
    if (s.title == title) return;
    s.title = title;
    emit chapterChanged(n);
}

void Workbench::setYear(const QString& year)
{
    if (year_ == year) return;
    year_ = year;
    emit yearChanged(year_);
}

QString Workbench::defaultYear(const QDate& today)
{
    return today.addYears(-1).toString(QStringLiteral("yyyy"));
}

void Workbench::setHospitalCode(const QString& code)
{
    hospitalCode_ = code;
    emit hospitalCodeChanged(code);
    if (code.isEmpty()) services_.log.add(NoHospitalCodeMessage);
}

void Workbench::selectChapter(int n)
{
    chapterDefinition(n);
    if (currentChapter_ != n) {
        currentChapter_ = n;
        emit currentChapterChanged(n);
    }
    totals_.clear(); // the totals belong to the chapter they were added up on
    display(n);
}

void Workbench::load(const QString& hospitalCode, const QDate& today)
{
    loadSqlFiles();
    setHospitalCode(hospitalCode);
    loadDbSettings();
    setYear(defaultYear(today));
    display(currentChapter_);
}

bool Workbench::prepareSite(QString* error)
{
    if (!site_.prepare(error)) return false;
    if (!services_.hospitalConfig.usable()) return true; // missing scripts wait for a usable configuration
    for (int n = 1; n <= ChapterCount; ++n) {
        if (QFileInfo::exists(site_.scriptPath(n)) || !QFileInfo::exists(site_.templatePath(n))) continue;
        const RegenResult result = regenerateScript(site_, n, services_.hospitalConfig);
        if (!result.ok()) {
            services_.log.add(result.error);
            if (error) *error = result.error;
            return false;
        }
    }
    return true;
}

bool Workbench::loadSqlFiles()
{
    BusyPointer busy(services_.ui);
    services_.ui.processEvents();
    for (int n = 1; n <= ChapterCount; ++n) {
        if (!loadSqlFile(n)) return false;
    }
    return true;
}

bool Workbench::loadSqlFile(int n)
{
    ChapterState& s = state(n);
    try {
        const std::optional<ScriptFile> file = readScriptFile(site_.scriptPath(n));
        if (!file) return true; // a missing script leaves the box as it was
        const bool changed = s.script != file->text || (s.title.isEmpty() && s.title != file->title);
        s.script = file->text;
        if (s.title.isEmpty()) s.title = file->title;
        if (changed) emit chapterChanged(n);
        return true;
    } catch (const std::exception& e) {
        services_.log.add(QString::fromStdString(e.what()));
        services_.ui.message(LoadErrorMessage);
        showInfoTimer_->start();
        return false;
    }
}

void Workbench::loadDbSettings()
{
    for (int n = 1; n <= ChapterCount; ++n) {
        const QString stored = services_.settings.chapterDatabase(n);
        if (stored.isEmpty()) continue;
        ChapterState& s = state(n);
        if (s.database != stored) {
            s.database = stored;
            emit chapterChanged(n);
        }
    }
}

void Workbench::resetTableNames()
{
    for (int n = 1; n <= 18; ++n)
        setDatabase(n, QStringLiteral("Patient_Data"));
    setDatabase(21, QStringLiteral("Accounting"));
    setDatabase(22, QStringLiteral("Billing"));
}

bool Workbench::processScript(int n)
{
    const ChapterDefinition& d = definition(n);
    const ChapterState& s = chapter(n);
    if (!d.processVisible || s.table.isEmpty()) return false;
    if (!mayCompute()) return false;
    emit loadingChanged(true);
    bool ok = false;
    {
        BusyPointer busy(services_.ui);
        services_.ui.processEvents();
        ok = runChapterScript(services_.connection, services_.log, {s.script, s.database, s.table, year_}) >=
             0;
    }
    if (ok) display(n);
    emit loadingChanged(false);
    if (!ok && !batchRunning_) {
        // The script's own error is in the log; the person is told that nothing changed.
        services_.ui.message(QStringLiteral("Chapter %1 failed; the year's previous rows are kept. The log "
                                            "has the error.")
                                 .arg(n),
                             {}, common::Icon::Exclamation);
    }
    return ok;
}

bool Workbench::processSummaryOfPatients()
{
    if (!mayCompute()) return false;
    bool ok = true;
    {
        BusyPointer busy(services_.ui);
        try {
            const QString newborn = services_.newbornCode ? services_.newbornCode() : QString();
            annual::processSummaryOfPatients(services_.connection, services_.log, year_, newborn);
        } catch (const db::Error& e) {
            services_.log.add(e.description());
            services_.ui.message(e.description(), {}, common::Icon::Critical);
            ok = false;
        }
    }
    display(4);
    return ok;
}

bool Workbench::processV2(int n)
{
    bool ok = false;
    switch (definition(n).route) {
    case Route::Script:
        if (n != 4) return false;
        return processSummaryOfPatients();
    case Route::Chapter9Processor:
    case Route::Chapter12Processor:
        if (!hasChapterProcessor(n)) {
            logChapterUnavailable(n);
            services_.ui.message(chapterUnavailableText(n), QStringLiteral("Notification"),
                                 common::Icon::Information);
            return false;
        }
        ok = runChapterProcessor(n);
        break;
    default:
        return false;
    }
    display(n);
    return ok;
}

void Workbench::setChapterProcessor(int n, ChapterProcessor processor)
{
    processors_[n] = std::move(processor);
}

bool Workbench::hasChapterProcessor(int n) const
{
    const auto it = processors_.find(n);
    return it != processors_.end() && bool(it->second);
}

QString Workbench::chapterUnavailableText(int n)
{
    return QStringLiteral("The chapter %1 processor is not available.").arg(n);
}

void Workbench::logChapterUnavailable(int n)
{
    services_.log.add(chapterUnavailableText(n));
}

bool Workbench::runChapterProcessor(int n)
{
    if (!hasChapterProcessor(n)) {
        logChapterUnavailable(n);
        return false;
    }
    if (!batchRunning_ && !mayCompute()) return false;
    QString text;
    try {
        processors_.at(n)(year_);
        return true;
    } catch (const db::Error& e) {
        text = QStringLiteral("Chapter %1: ").arg(n) + e.description();
    } catch (const std::exception& e) {
        text = QStringLiteral("Chapter %1: ").arg(n) + QString::fromStdString(e.what());
    }
    services_.log.add(text);
    // Process ALL names the failed chapters in its summary; a single run says so at once.
    if (!batchRunning_) services_.ui.message(text, {}, common::Icon::Exclamation);
    return false;
}

QString Workbench::computationRefusal() const
{
    if (!services_.hospitalConfig.usable()) return config::unusableConfigText(services_.hospitalConfig);
    if (!common::isReportingYear(year_)) return common::invalidYearText(year_);
    return {};
}

bool Workbench::mayCompute()
{
    const QString refusal = computationRefusal();
    if (refusal.isEmpty()) return true;
    services_.log.add(refusal);
    services_.ui.message(refusal, {}, common::Icon::Critical);
    return false;
}

bool Workbench::computedByBatch(int n)
{
    const ChapterDefinition& d = chapterDefinition(n);
    switch (d.route) {
    case Route::Chapter5Processor:
    case Route::Chapter9Processor:
    case Route::Chapter12Processor:
        return true;
    case Route::Script:
        return n != 4 && d.processEnabled;
    case Route::FilledByChapter5:
    case Route::None:
        return false;
    }
    return false;
}

namespace {

QString chapterList(const QList<int>& chapters)
{
    QStringList numbers;
    for (int n : chapters)
        numbers << QString::number(n);
    return (chapters.size() == 1 ? QStringLiteral("chapter ") : QStringLiteral("chapters ")) +
           numbers.join(QStringLiteral(", "));
}

} // namespace

QString Workbench::batchSummary(const BatchResult& result)
{
    if (!result.refused.isEmpty()) return QStringLiteral("Process ALL did not start. ") + result.refused;
    if (result.complete()) return QStringLiteral("Done.");
    QStringList lines{QStringLiteral("Process ALL did not complete.")};
    if (!result.failed.isEmpty())
        lines << QStringLiteral("Failed, the year's previous rows are kept: ") + chapterList(result.failed) +
                     QLatin1Char('.');
    if (!result.unavailable.isEmpty())
        lines << QStringLiteral("Processor not available, nothing written: ") +
                     chapterList(result.unavailable) + QLatin1Char('.');
    if (!result.notRun.isEmpty())
        lines << QStringLiteral("Stopped after chapter %1; not processed: ").arg(result.lastChapter) +
                     chapterList(result.notRun) + QLatin1Char('.');
    return lines.join(QLatin1Char('\n'));
}

QString Workbench::statusText(ChapterRun::Status status)
{
    switch (status) {
    case ChapterRun::Status::Done:
        return QStringLiteral("done");
    case ChapterRun::Status::Failed:
        return QStringLiteral("FAILED");
    case ChapterRun::Status::Unavailable:
        return QStringLiteral("not available");
    case ChapterRun::Status::NotRun:
        break;
    }
    return QStringLiteral("not run");
}

Workbench::BatchResult Workbench::processAll()
{
    BatchResult result;
    stopRequested_ = false;
    result.refused = computationRefusal();
    if (!result.refused.isEmpty()) {
        const QString summary = batchSummary(result);
        services_.log.add(summary);
        services_.ui.message(summary, {}, common::Icon::Critical);
        return result;
    }
    batchRunning_ = true;
    const auto batchEnded = qScopeGuard([this] { batchRunning_ = false; });
    int count = 0;
    for (int n = 1; n <= ChapterCount; ++n)
        if (computedByBatch(n)) ++count;
    int index = 0;
    QElapsedTimer clock;
    for (int n = 1; n <= ChapterCount; ++n) {
        clock.start();
        services_.log.add(QStringLiteral("CHAPTER ") + QString::number(n));
        const bool computed = computedByBatch(n);
        if (computed) emit batchChapterStarted(n, ++index, count);
        services_.ui.processEvents();
        if (currentChapter_ != n) {
            currentChapter_ = n;
            emit currentChapterChanged(n);
        }
        ChapterRun run{n, 0, ChapterRun::Status::Done};
        switch (definition(n).route) {
        case Route::Chapter5Processor:
        case Route::Chapter9Processor:
        case Route::Chapter12Processor:
            if (!hasChapterProcessor(n)) {
                logChapterUnavailable(n);
                result.unavailable << n;
                run.status = ChapterRun::Status::Unavailable;
            } else if (!runChapterProcessor(n)) {
                result.failed << n;
                run.status = ChapterRun::Status::Failed;
            }
            break;
        case Route::Script:
            if (computed && !processScript(n)) {
                result.failed << n;
                run.status = ChapterRun::Status::Failed;
            }
            break;
        case Route::FilledByChapter5:
        case Route::None:
            break;
        }
        display(n);
        services_.ui.processEvents();
        run.milliseconds = clock.elapsed();
        if (computed) result.runs << run;
        services_.log.add(QString::number(run.milliseconds / 1000));
        result.lastChapter = n;
        if (stopRequested_) {
            result.stopped = true;
            for (int later = n + 1; later <= ChapterCount; ++later)
                if (computedByBatch(later)) {
                    result.notRun << later;
                    result.runs << ChapterRun{later, 0, ChapterRun::Status::NotRun};
                }
            break;
        }
        // Bar1 only: the log lines already show a batch's progress on a terminal.
        emit progressChanged(n);
    }
    const QString summary = batchSummary(result);
    if (result.complete()) {
        services_.ui.message(summary);
    } else {
        services_.log.add(summary);
        services_.ui.message(summary, {}, common::Icon::Exclamation);
    }
    return result;
}

QString Workbench::chapterQuery(int n) const
{
    return QStringLiteral("SELECT * FROM Reports..") + chapter(n).table +
           QStringLiteral(" WHERE ReportingYear = ") + db::quoted(year_);
}

void Workbench::display(int n)
{
    if (chapter(n).table.isEmpty()) {
        // Chapters 19 and 20 have no table: an empty grid, not the previous chapter's rows.
        grid_.clear();
        totals_.clear();
        return;
    }
    if (chapter(n).script.isEmpty()) return;
    totals_.clear(); // totals of rows no longer shown would mislead
    if (!common::isReportingYear(year_)) {
        grid_.clear(); // a year being typed, or one outside 1900..2100: nothing to read
        return;
    }
    try {
        grid_.setGrid(readGrid(services_.connection, chapterQuery(n)));
    } catch (const db::Error& e) {
        services_.log.add(e.description());
        grid_.clear();
    }
}

void Workbench::showData(int n)
{
    if (!common::isReportingYear(year_)) {
        const QString text = common::invalidYearText(year_);
        services_.log.add(text);
        services_.ui.message(text, {}, common::Icon::Exclamation);
        grid_.clear();
        totals_.clear();
        return;
    }
    display(n);
}

GridData Workbench::chapterGrid(int n)
{
    // A chapter without a script still exports its table; one without a table exports an empty
    // table under its header.
    if (chapter(n).table.isEmpty()) return {};
    try {
        return readGrid(services_.connection, chapterQuery(n));
    } catch (const db::Error& e) {
        services_.log.add(e.description());
        return {};
    }
}

void Workbench::computeTotals()
{
    totals_.setGrid(gridTotals(grid_.grid()));
}

QString Workbench::exportAll(const QString& outputPath)
{
    const QString path = outputPath.isEmpty() ? site_.reportPath(year_) : outputPath;
    const auto fail = [this](const QString& reason) {
        const QString text = QStringLiteral("The report was not written: ") + reason +
                             QStringLiteral(" Any previous report is unchanged.");
        services_.log.add(text);
        services_.ui.message(text, {}, common::Icon::Critical);
        return QString();
    };
    if (!common::isReportingYear(year_)) return fail(common::invalidYearText(year_));
    reportFileName_ = site_.reportFileName(year_);
    // The chapters go into a temporary file beside the report, which replaces it only when complete.
    HtmlReportFile file(path);
    QString error;
    if (!file.open(&error)) return fail(error);
    stopRequested_ = false;
    emit gridVisibleChanged(false);
    for (int n = 1; n <= ChapterCount; ++n) {
        emit progressChanged(n);
        services_.ui.progress(n, ChapterCount);
        services_.ui.processEvents();
        const GridData grid = chapterGrid(n);
        services_.ui.processEvents();
        file.append(grid, chapterHeader(n));
        if (stopRequested_) break;
    }
    emit gridVisibleChanged(true);
    if (!file.commit(&error)) return fail(error);
    emit reportReady(path);
    return path;
}

RegenResult Workbench::regen(int n)
{
    RegenResult result;
    if (!services_.hospitalConfig.usable()) {
        // Scripts generated from a configuration that could not be loaded would lose its values.
        result.status = RegenResult::Status::Failed;
        result.error = config::unusableConfigText(services_.hospitalConfig);
        services_.log.add(result.error);
        services_.ui.message(result.error, {}, common::Icon::Critical);
        return result;
    }
    {
        BusyPointer busy(services_.ui);
        services_.ui.processEvents();
        result =
            regenerateScript(site_, n, services_.hospitalConfig, [this] { services_.ui.processEvents(); });
    }
    if (result.ok()) {
        services_.log.add(QStringLiteral("Done."));
    } else {
        services_.log.add(result.error);
        services_.ui.message(result.error, {}, common::Icon::Exclamation);
    }
    loadSqlFile(n);
    return result;
}

bool Workbench::regenerateScripts()
{
    if (!services_.hospitalConfig.usable()) {
        const QString text = config::unusableConfigText(services_.hospitalConfig);
        services_.log.add(text);
        services_.ui.message(text, {}, common::Icon::Critical);
        return false;
    }
    bool ok = true;
    {
        BusyPointer busy(services_.ui);
        QStringList errors;
        for (int n = 1; n <= ChapterCount; ++n) {
            const RegenResult result = regenerateScript(site_, n, services_.hospitalConfig,
                                                        [this] { services_.ui.processEvents(); });
            if (result.ok()) {
                services_.log.add(QStringLiteral("Done."));
            } else {
                services_.log.add(result.error);
                errors << result.error;
            }
        }
        if (!errors.isEmpty()) {
            services_.ui.message(errors.join(QLatin1Char('\n')), {}, common::Icon::Exclamation);
            ok = false;
        }
    }
    loadSqlFiles();
    services_.ui.message(QStringLiteral("Done."));
    return ok;
}

} // namespace annual
