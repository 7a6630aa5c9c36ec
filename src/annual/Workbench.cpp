#include "annual/Workbench.h"

#include "annual/HtmlReport.h"
#include "annual/ScriptFile.h"
#include "annual/ScriptRunner.h"
#include "annual/SummaryOfPatients.h"
#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"

#include <QDateTime>
#include <QFile>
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
    return ok;
}

bool Workbench::processSummaryOfPatients()
{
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
    try {
        processors_.at(n)(year_);
        return true;
    } catch (const db::Error& e) {
        services_.log.add(QStringLiteral("Chapter %1: ").arg(n) + e.description());
    } catch (const std::exception& e) {
        services_.log.add(QStringLiteral("Chapter %1: ").arg(n) + QString::fromStdString(e.what()));
    }
    return false;
}

Workbench::BatchResult Workbench::processAll()
{
    BatchResult result;
    stopRequested_ = false;
    batchRunning_ = true;
    const auto batchEnded = qScopeGuard([this] { batchRunning_ = false; });
    QDateTime start = QDateTime::currentDateTime();
    for (int n = 1; n <= ChapterCount; ++n) {
        services_.log.add(QStringLiteral("CHAPTER ") + QString::number(n));
        services_.ui.processEvents();
        if (currentChapter_ != n) {
            currentChapter_ = n;
            emit currentChapterChanged(n);
        }
        switch (definition(n).route) {
        case Route::Chapter5Processor:
        case Route::Chapter9Processor:
        case Route::Chapter12Processor:
            if (!hasChapterProcessor(n)) {
                logChapterUnavailable(n);
                result.unavailable << n;
            } else if (!runChapterProcessor(n)) {
                result.failed << n;
            }
            break;
        case Route::Script:
            if (n != 4 && definition(n).processEnabled && !processScript(n)) result.failed << n;
            break;
        case Route::FilledByChapter5:
        case Route::None:
            break;
        }
        display(n);
        services_.ui.processEvents();
        const QDateTime now = QDateTime::currentDateTime();
        services_.log.add(QString::number(start.secsTo(now)));
        start = now;
        result.lastChapter = n;
        if (stopRequested_) {
            result.stopped = true;
            break;
        }
        // Bar1 only: the log lines already show a batch's progress on a terminal.
        emit progressChanged(n);
    }
    services_.ui.message(QStringLiteral("Done."));
    return result;
}

QString Workbench::chapterQuery(int n) const
{
    return QStringLiteral("SELECT * FROM Reports..") + chapter(n).table +
           QStringLiteral(" WHERE ReportingYear = ") + db::quoted(year_);
}

void Workbench::display(int n)
{
    if (chapter(n).script.isEmpty()) return;
    try {
        grid_.setGrid(readGrid(services_.connection, chapterQuery(n)));
    } catch (const db::Error& e) {
        services_.log.add(e.description());
        grid_.clear();
    }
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
    reportFileName_ = site_.reportFileName(year_);
    const QString path = outputPath.isEmpty() ? site_.reportPath(year_) : outputPath;
    // The file is written chapter by chapter in append mode: the previous export of this file goes
    // first, so that it holds every chapter once.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        const QString text =
            QStringLiteral("Cannot replace %1: it may be open in another program.").arg(path);
        services_.log.add(text);
        services_.ui.message(text, {}, common::Icon::Critical);
        return {};
    }
    stopRequested_ = false;
    emit gridVisibleChanged(false);
    for (int n = 1; n <= ChapterCount; ++n) {
        emit progressChanged(n);
        services_.ui.progress(n, ChapterCount);
        services_.ui.processEvents();
        const GridData grid = chapterGrid(n);
        services_.ui.processEvents();
        QString error;
        if (!writeGridHtml(path, grid, true, chapterHeader(n), &error))
            services_.ui.message(error, {}, common::Icon::Critical);
        if (stopRequested_) break;
    }
    emit gridVisibleChanged(true);
    if (!QFileInfo::exists(path)) return {};
    emit reportReady(path);
    return path;
}

RegenResult Workbench::regen(int n)
{
    RegenResult result;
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
