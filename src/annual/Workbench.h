#pragma once

#include "annual/ChapterTable.h"
#include "annual/GridModel.h"
#include "annual/ScriptGenerator.h"
#include "annual/SiteFolder.h"
#include "common/Settings.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>

class QTimer;

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace config {
class HospitalConfig;
}
namespace db {
class Connection;
}

namespace annual {

// The editable state of one chapter: txtSQL(n), txtDB(n), txtTableName(n), txtChapterName(n).
struct ChapterState
{
    QString script;
    QString database;
    QString table;
    QString title;
};

// A chapter processor (chapters 5, 9 and 12): computes and stores the year's rows of its tables.
// Throws (db::Error or std::exception) on failure.
using ChapterProcessor = std::function<void(const QString& year)>;

// The logic of the annual report workbench (frmDOHReports) without its widgets: the 22 chapters'
// scripts, databases, tables and titles, the reporting year, the script route, the summary of
// patients, the chapter grid and its totals, the HTML export, Process ALL with Stop, and the
// script generator. The window shows this state and forwards its buttons here; the command line
// drives the same object.
class Workbench : public QObject
{
    Q_OBJECT
public:
    // What the workbench borrows; all must outlive it.
    struct Services
    {
        db::Connection& connection;
        common::UserInterface& ui;
        common::Log& log;
        common::Settings& settings;                   // per-user settings (KORVAL/VELMAR in the program)
        const config::HospitalConfig& hospitalConfig; // for the script generator
        std::function<QString()> newbornCode;         // the DOH setup's newborn service code
    };

    static const QString LoadErrorMessage;      // "Error loading Script files.  Re-generate ..."
    static const QString NoHospitalCodeMessage; // "No DOHhfhud Code, enter in Hospital Info."
    static constexpr int ProfileScriptTab = 6;  // the profile screen's tab with the script generator

    Workbench(Services services, SiteFolder site, QObject* parent = nullptr);
    ~Workbench() override;

    const SiteFolder& site() const { return site_; }
    // What the workbench borrows (the filing windows use its connection and log).
    const Services& services() const { return services_; }

    // Chapter n = 1..22.
    const ChapterDefinition& definition(int n) const { return chapterDefinition(n); }
    const ChapterState& chapter(int n) const;
    void setScript(int n, const QString& text);       // the script box edited (Show SQL)
    void setDatabase(int n, const QString& database); // txtDB(n) change: stored in the user settings
    void setTitle(int n, const QString& title);

    QString year() const { return year_; }
    void setYear(const QString& year); // txtYear; does not display by itself
    // The current date minus one year, as four digits.
    static QString defaultYear(const QDate& today);

    QString hospitalCode() const { return hospitalCode_; }
    // txtHospCode; an empty code logs NoHospitalCodeMessage.
    void setHospitalCode(const QString& code);

    // The chapter of the selected tab (1..22); selecting a chapter displays it.
    int currentChapter() const { return currentChapter_; }
    void selectChapter(int n);

    // First use of the site folder: copies the installed templates it lacks and generates the
    // scripts that are missing from their templates. False with *error set on failure.
    bool prepareSite(QString* error = nullptr);

    // Window load steps: scripts, hospital code, stored databases, year (today minus a year),
    // then displays the current chapter.
    void load(const QString& hospitalCode, const QDate& today = QDate::currentDate());

    // LoadSQLFiles / LoadSQLFile. On a load error: the message box LoadErrorMessage, the
    // remaining chapters are not loaded, and one second later profileScreenRequested(6).
    bool loadSqlFiles();
    bool loadSqlFile(int n);
    // LoadDBSettings: stored "txtDB<n>" values replace the defaults.
    void loadDbSettings();
    // "Reset Table Names": databases of 1..18 "Patient_Data", 21 "Accounting", 22 "Billing".
    void resetTableNames();

    // cmdProcess_Click(n): the script route, then displays chapter n. False when it did nothing or
    // failed (the failure is logged; the year's previous rows stay).
    bool processScript(int n);
    // ProcessSummaryOfPatients, then displays chapter 4. False on failure (shown and logged).
    bool processSummaryOfPatients();
    // cmdProcessV2(n): 4 summary of patients, 9 and 12 their processor; then displays n.
    bool processV2(int n);
    // The chapter 5, 9 and 12 processors; without one the chapter says it is not available.
    void setChapterProcessor(int n, ChapterProcessor processor);
    bool hasChapterProcessor(int n) const;
    // Runs chapter n's processor (5, 9, 12); false when there is none or it failed (logged).
    bool runChapterProcessor(int n);
    // "The chapter <n> processor is not available."
    static QString chapterUnavailableText(int n);
    // One chapter of a Process ALL run.
    struct ChapterRun
    {
        enum class Status { Done, Failed, Unavailable, NotRun };
        int chapter = 0;
        qint64 milliseconds = 0;
        Status status = Status::NotRun;
    };
    static QString statusText(ChapterRun::Status status);
    // What Process ALL did.
    struct BatchResult
    {
        QList<ChapterRun> runs; // the chapters the batch computes, in order
        QList<int> failed;      // chapters whose script or processor failed (logged)
        QList<int> unavailable; // chapters whose processor is not available
        QList<int> notRun;      // chapters the batch computes but did not reach (Stop)
        int lastChapter = 0;    // the last chapter run (22 unless stopped)
        bool stopped = false;
        QString refused; // why the batch did not start (configuration, year); empty when it ran
        // True when every chapter the batch computes was written.
        bool complete() const
        {
            return refused.isEmpty() && failed.isEmpty() && unavailable.isEmpty() && notRun.isEmpty();
        }
    };
    // Process ALL: every chapter in order (4, 6, 8, 19, 20 skipped), Stop after the current one,
    // then the summary: "Done." when every chapter was written, otherwise the chapters that failed,
    // were not available or were not reached (shown and logged).
    BatchResult processAll();
    // The text Process ALL ends with.
    static QString batchSummary(const BatchResult& result);
    // True for the chapters Process ALL computes (not 4, 6, 8, 19 and 20).
    static bool computedByBatch(int n);
    // Why no computation may start now (a configuration that could not be loaded, a year outside
    // 1900..2100); empty when one may.
    QString computationRefusal() const;
    // True while Process ALL runs: a processor screen it opens is closed after its run.
    bool batchRunning() const { return batchRunning_; }

    // cmdStop.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    // Display chapter n in the grid (nothing when its script is empty); errors are logged.
    void display(int n);
    // The chapter's ShowData button: display(n), but a year that is not a reporting year is
    // shown to the person (and logged) and nothing is read.
    void showData(int n);
    GridModel* grid() { return &grid_; }
    GridModel* totals() { return &totals_; }
    // The stored rows of chapter n for the year, whether or not it has a script: what the export
    // writes (an empty grid for a chapter without table or when the read fails, logged).
    GridData chapterGrid(int n);
    // Total Grid Data.
    void computeTotals();

    // ReportFileName: "DOH_RPT_<year>.html" of the last export (empty before the first).
    QString reportFileName() const { return reportFileName_; }
    // Export all chapters to one HTML file (the site folder's DOH_RPT_<year>.html, or outputPath),
    // honouring Stop; emits reportReady with the file. The file is written beside the target and
    // renamed over it when complete, so a failure leaves the previous report; a target that is not
    // a regular file is refused. Returns the file's path, empty on failure (shown and logged).
    QString exportAll(const QString& outputPath = {});

    // cmdRegen: regenerates chapter n's script, then reloads it.
    RegenResult regen(int n);
    // "Re-generate Scripts": Regen 1..22, LoadSQLFiles, "Done.".
    bool regenerateScripts();

signals:
    void chapterChanged(int n); // script, database, table or title of chapter n
    void yearChanged(const QString& year);
    void hospitalCodeChanged(const QString& code);
    void currentChapterChanged(int n);         // select tab n - 1, lblChapter = n
    void loadingChanged(bool visible);         // lblLoading
    void progressChanged(int value);           // Bar1, 0..22
    void gridVisibleChanged(bool visible);     // Grid1 hidden during the export
    void profileScreenRequested(int tabIndex); // open the hospital profile screen on that tab
    void reportReady(const QString& path);     // open the file in the user's browser
    // Process ALL starts chapter n, the index-th of the count chapters it computes.
    void batchChapterStarted(int n, int index, int count);

private:
    ChapterState& state(int n);
    // Shows and logs computationRefusal(); false when a computation must not start.
    bool mayCompute();
    void logChapterUnavailable(int n);
    QString chapterQuery(int n) const;

    Services services_;
    SiteFolder site_;
    std::array<ChapterState, ChapterCount> chapters_;
    std::map<int, ChapterProcessor> processors_;
    GridModel grid_;
    GridModel totals_;
    QTimer* showInfoTimer_ = nullptr; // tmrShowInfo, child of this object
    QString year_;
    QString hospitalCode_;
    QString reportFileName_;
    int currentChapter_ = 1;
    bool stopRequested_ = false;
    bool batchRunning_ = false;
};

} // namespace annual
