#include "app/AnnualCommands.h"

#include "annual/GridData.h"
#include "annual/Workbench.h"
#include "app/ChapterCommands.h"
#include "app/CliSupport.h"
#include "common/Settings.h"
#include "common/UserInterface.h"
#include "config/ConfigStore.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "printing/AnnualReport.h"
#include "printing/Exporter.h"
#include "profile/DohSetup.h"
#include "profile/HospitalProfileRecord.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace app {

namespace {

const QString kSite = QStringLiteral("site");

void addSiteOption(QCommandLineParser& parser)
{
    parser.addOption(
        {kSite,
         QStringLiteral("Site folder holding the chapter scripts (SCR), their templates (SCR/BASE) "
                        "and the HTML reports (default %1).")
             .arg(annual::SiteFolder::defaultPath()),
         QStringLiteral("DIR")});
}

// Everything a command needs to drive the workbench logic.
class Session
{
public:
    Session(const QCommandLineParser& parser, bool quiet)
        : ui_(common::Answer::Yes, quiet), connection_(openConnection(parser)), settings_()
    {
        configLoaded_ = config::loadHospitalConfig(*connection_, hospitalConfig_, ui_);
        const QString site = parser.isSet(kSite) ? parser.value(kSite) : annual::SiteFolder::defaultPath();
        workbench_ = std::make_unique<annual::Workbench>(
            annual::Workbench::Services{*connection_, ui_, ui_, settings_, hospitalConfig_,
                                        [this] { return newbornCode(); }},
            annual::SiteFolder(QFileInfo(site).absoluteFilePath()));
        chapters_ = std::make_unique<CommandLineChapters>(
            *connection_, hospitalConfig_, [this] { return pediaAge(); }, ui_, ui_);
        for (const int n : {5, 9, 12})
            workbench_->setChapterProcessor(n, chapters_->processor(n, workbench_.get()));
    }

    annual::Workbench& workbench() { return *workbench_; }
    ConsoleUserInterface& ui() { return ui_; }
    db::Connection& connection() { return *connection_; }
    bool configLoaded() const { return configLoaded_; }

    // Prepares the site folder and loads the scripts and the stored databases, as the window does.
    bool open(const QString& year)
    {
        QString error;
        if (!workbench_->prepareSite(&error))
            err() << "velmar: site folder " << workbench_->site().path() << ": " << error << "\n"
                  << Qt::flush;
        if (!workbench_->loadSqlFiles()) return false;
        workbench_->loadDbSettings();
        workbench_->setYear(year);
        return true;
    }

private:
    // The DOH setup values the computations read (newborn service, pediatric age limit), loaded once.
    void loadDohSetup()
    {
        if (newborn_) return;
        profile::DohSetup setup;
        setup.initializeForm(connection_.get());
        setup.loadRecord(ui_);
        newborn_ = setup.newbornCode();
        pediaAge_ = setup.pediaAge();
    }
    QString newbornCode()
    {
        loadDohSetup();
        return *newborn_;
    }
    QString pediaAge()
    {
        loadDohSetup();
        return pediaAge_;
    }

    ConsoleUserInterface ui_;
    std::unique_ptr<db::Connection> connection_;
    common::Settings settings_;
    config::HospitalConfig hospitalConfig_;
    bool configLoaded_ = false;
    std::optional<QString> newborn_;
    QString pediaAge_;
    std::unique_ptr<annual::Workbench> workbench_;
    std::unique_ptr<CommandLineChapters> chapters_;
};

bool readYear(const QCommandLineParser& parser, QString* year)
{
    *year = parser.isSet(QStringLiteral("year")) ? parser.value(QStringLiteral("year")).trimmed()
                                                 : annual::Workbench::defaultYear(QDate::currentDate());
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(*year).hasMatch()) {
        err() << "velmar annual: --year must be a four-digit year.\n" << Qt::flush;
        return false;
    }
    return true;
}

bool readChapters(const QCommandLineParser& parser, QList<int>* chapters)
{
    for (const QString& text : parser.values(QStringLiteral("chapter"))) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 1 || n > annual::ChapterCount) {
            err() << "velmar annual: --chapter must be a number from 1 to 22, not \"" << text << "\".\n"
                  << Qt::flush;
            return false;
        }
        chapters->append(n);
    }
    return true;
}

void printGrid(const annual::GridData& grid)
{
    out() << grid.columns.join(QLatin1Char('\t')) << "\n";
    for (const QStringList& row : grid.rows)
        out() << row.join(QLatin1Char('\t')) << "\n";
    out() << Qt::flush;
}

// Processes one chapter the way its buttons do; false (with the reason on standard error) when
// it could not.
bool processChapter(Session& session, int n, bool script)
{
    annual::Workbench& wb = session.workbench();
    const annual::ChapterDefinition& d = wb.definition(n);
    switch (d.route) {
    case annual::Route::Script:
        if (n == 4 && !script) return wb.processSummaryOfPatients();
        if (wb.chapter(n).script.isEmpty()) {
            err() << "velmar annual: chapter " << n << " has no script (" << wb.site().scriptPath(n) << ").\n"
                  << Qt::flush;
            return false;
        }
        if (!wb.processScript(n)) {
            err() << "velmar annual: chapter " << n << " failed; the year's previous rows are kept.\n"
                  << Qt::flush;
            return false;
        }
        return true;
    case annual::Route::Chapter5Processor:
    case annual::Route::Chapter9Processor:
    case annual::Route::Chapter12Processor:
        if (!wb.hasChapterProcessor(n)) {
            err() << "velmar annual: " << annual::Workbench::chapterUnavailableText(n) << "\n" << Qt::flush;
            return false;
        }
        return wb.runChapterProcessor(n);
    case annual::Route::FilledByChapter5:
        err() << "velmar annual: chapter " << n << " is generated with chapter 5.\n" << Qt::flush;
        return false;
    case annual::Route::None:
        err() << "velmar annual: chapter " << n << " has no table.\n" << Qt::flush;
        return false;
    }
    return false;
}

int process(Session& session, const QCommandLineParser& parser)
{
    QList<int> chapters;
    if (!readChapters(parser, &chapters)) return 2;
    const bool all = parser.isSet(QStringLiteral("all"));
    if (all == !chapters.isEmpty()) {
        err() << "velmar annual process: give --all or one or more --chapter N.\n" << Qt::flush;
        return 2;
    }
    annual::Workbench& wb = session.workbench();
    if (all) {
        const annual::Workbench::BatchResult result = wb.processAll();
        for (int n : result.unavailable)
            err() << "velmar annual: " << annual::Workbench::chapterUnavailableText(n) << "\n";
        for (int n : result.failed)
            err() << "velmar annual: chapter " << n << " failed; the year's previous rows are kept.\n";
        err() << Qt::flush;
        return result.failed.isEmpty() ? 0 : 1;
    }
    int failures = 0;
    for (int n : chapters) {
        if (processChapter(session, n, parser.isSet(QStringLiteral("script"))))
            out() << "Chapter " << n << ": " << wb.chapterGrid(n).rowCount() << " rows for " << wb.year()
                  << "\n"
                  << Qt::flush;
        else
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

int show(Session& session, const QCommandLineParser& parser)
{
    QList<int> chapters;
    if (!readChapters(parser, &chapters)) return 2;
    if (chapters.size() != 1) {
        err() << "velmar annual show: give one --chapter N.\n" << Qt::flush;
        return 2;
    }
    annual::Workbench& wb = session.workbench();
    const int n = chapters.first();
    if (wb.chapter(n).table.isEmpty()) {
        err() << "velmar annual: chapter " << n << " has no table.\n" << Qt::flush;
        return 1;
    }
    const annual::GridData grid = wb.chapterGrid(n);
    if (grid.columnCount() == 0) {
        err() << "velmar annual: chapter " << n << "'s table Reports.." << wb.chapter(n).table
              << " cannot be read.\n"
              << Qt::flush;
        return 1;
    }
    printGrid(grid);
    if (parser.isSet(QStringLiteral("totals"))) {
        const annual::GridData totals = annual::gridTotals(grid);
        out() << totals.rows.value(0).join(QLatin1Char('\t')) << "\n" << Qt::flush;
    }
    return 0;
}

int exportReport(Session& session, const QCommandLineParser& parser)
{
    QString target = parser.value(QStringLiteral("out"));
    if (!target.isEmpty()) target = QFileInfo(target).absoluteFilePath();
    const QString path = session.workbench().exportAll(target);
    if (path.isEmpty()) {
        err() << "velmar annual export: the report was not written.\n" << Qt::flush;
        return 1;
    }
    out() << path << "\n" << Qt::flush;
    return session.ui().errorCount() == 0 ? 0 : 1;
}

// The formatted annual report to a PDF, spreadsheet or rich-text file.
int printReport(Session& session, const QCommandLineParser& parser)
{
    const QString target = parser.value(QStringLiteral("out"));
    printing::ExportFormat format{};
    if (target.isEmpty() || !printing::formatForPath(target, &format)) {
        err() << "velmar annual print: give --out FILE ending in .pdf, .xlsx or .rtf.\n" << Qt::flush;
        return 2;
    }
    printing::HospitalHeader header = printing::readHospitalHeader(session.connection());
    profile::HospitalInfoLoad info;
    profile::loadDohHospitalInfo(session.connection(), session.ui(), info);
    header.facilityCode = info.hospitalCode;
    const QString path = QFileInfo(target).absoluteFilePath();
    try {
        printing::makeExporter(format)->write(printing::annualReport(session.workbench(), header), path);
    } catch (const printing::ExportError& e) {
        err() << "velmar annual print: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
    out() << path << "\n" << Qt::flush;
    return 0;
}

} // namespace

int runAnnualCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The annual hospital statistical report.\n"
        "  process  compute chapters for a year: --chapter N (repeatable; 4 is the built-in summary of\n"
        "           patients, with --script chapter 4's script) or --all (Process ALL)\n"
        "  show     print a chapter's stored rows for a year (tab-separated, header first)\n"
        "  export   write every chapter of a year into DOH_RPT_<year>.html in the site folder (or --out)\n"
        "  print    the formatted annual report (cover, one section per chapter) to --out FILE.pdf,\n"
        "           FILE.xlsx or FILE.rtf"));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("process, show, export or print"));
    parser.addOptions({
        {QStringLiteral("year"), QStringLiteral("Reporting year (default: last year)."),
         QStringLiteral("YEAR")},
        {QStringLiteral("chapter"), QStringLiteral("Chapter number 1..22 (process: repeatable)."),
         QStringLiteral("N")},
        {QStringLiteral("all"), QStringLiteral("process: every chapter, as Process ALL.")},
        {QStringLiteral("script"),
         QStringLiteral("process: run chapter 4's script instead of the built-in summary.")},
        {QStringLiteral("totals"), QStringLiteral("show: add the column totals as a last line.")},
        {QStringLiteral("out"), QStringLiteral("export, print: write the report to FILE."),
         QStringLiteral("FILE")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print the log and progress.")},
    });
    addSiteOption(parser);
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    if (positional.size() != 1 || (action != QLatin1String("process") && action != QLatin1String("show") &&
                                   action != QLatin1String("export") && action != QLatin1String("print"))) {
        err() << "velmar annual: say process, show, export or print (velmar annual --help).\n" << Qt::flush;
        return 2;
    }
    QString year;
    if (!readYear(parser, &year)) return 2;
    try {
        Session session(parser, parser.isSet(QStringLiteral("quiet")));
        if (!session.open(year)) {
            err() << "velmar annual: the chapter scripts could not be loaded; run velmar scripts regen.\n"
                  << Qt::flush;
            return 1;
        }
        if (action == QLatin1String("process")) return process(session, parser);
        if (action == QLatin1String("show")) return show(session, parser);
        if (action == QLatin1String("print")) return printReport(session, parser);
        return exportReport(session, parser);
    } catch (const db::Error& e) {
        err() << "velmar annual: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
}

int runScriptsCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Chapter scripts of the site folder.\n"
                       "  regen [N]  regenerate chapter N's script (all 22 without N) from its template in\n"
                       "             SCR/BASE, with the configuration values in place of the markers"));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("regen"));
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral("chapter 1..22"), QStringLiteral("[N]"));
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Do not print the log.")});
    addSiteOption(parser);
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2 || positional.first() != QLatin1String("regen")) {
        err() << "velmar scripts: say regen [N] (velmar scripts --help).\n" << Qt::flush;
        return 2;
    }
    int chapter = 0;
    if (positional.size() == 2) {
        bool ok = false;
        chapter = positional[1].toInt(&ok);
        if (!ok || chapter < 1 || chapter > annual::ChapterCount) {
            err() << "velmar scripts: the chapter must be a number from 1 to 22.\n" << Qt::flush;
            return 2;
        }
    }
    try {
        Session session(parser, parser.isSet(QStringLiteral("quiet")));
        if (!session.configLoaded()) {
            err() << "velmar scripts: the configuration could not be loaded; nothing was generated.\n"
                  << Qt::flush;
            return 1;
        }
        annual::Workbench& wb = session.workbench();
        QString error;
        if (!wb.site().prepare(&error)) {
            err() << "velmar scripts: " << error << "\n" << Qt::flush;
            return 1;
        }
        if (chapter > 0) {
            const annual::RegenResult result = wb.regen(chapter);
            if (result.status == annual::RegenResult::Status::NoTemplate)
                out() << "Chapter " << chapter << ": no template " << wb.site().templatePath(chapter)
                      << "; no script.\n";
            else if (result.ok())
                out() << wb.site().scriptPath(chapter) << "\n";
            out() << Qt::flush;
            return result.ok() ? 0 : 1;
        }
        return wb.regenerateScripts() ? 0 : 1;
    } catch (const db::Error& e) {
        err() << "velmar scripts: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
}

} // namespace app
