/*
 * Builds a demo hospital in a data folder from scratch, and opens such a folder with the
 * hospital's stored procedures. createDemoHospital checks that the folder may be replaced, marks
 * it, removes the old database files, then opens a fresh embedded connection and fills it in
 * steps: schema, lookup and code tables, one transaction per generated year through a shared
 * DemoContext, the person registry, and last the indexes. Each step is reported through Progress
 * when a user interface is given. Every failure is thrown as db::Error, and because the demo mark
 * is written before anything is removed, a failed run can be started again on the same folder.
 */
#include "his/DemoHospital.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoContext.h"
#include "his/DohLookups.h"
#include "his/ReferenceData.h"
#include "his/SchemaSql.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace his {

namespace {

// Removes the data files (and SQLite's companion files) of the hospital databases.
void removeDatabaseFiles(const QString& folder)
{
    // Matches each hospital database's file without regard to case, plus any file named after it
    // with a '-' suffix, which covers SQLite's -wal, -shm and -journal files. For a database X,
    // both X.sqlite3 and x.SQLITE3-wal are removed, while X.sqlite3.bak is kept.
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString& database : db::Connection::hospitalDatabases()) {
        const QString base = database + QStringLiteral(".sqlite3");
        for (const QString& file : files) {
            if (file.compare(base, Qt::CaseInsensitive) == 0 ||
                file.startsWith(base + QLatin1Char('-'), Qt::CaseInsensitive)) {
                // A file that cannot be removed stops the creation before any connection is
                // opened.
                if (!dir.remove(file))
                    throw db::Error(QStringLiteral("Cannot remove %1 from %2.").arg(file, folder));
            }
        }
    }
}

// The file that marks a data folder as holding a demo hospital, which a new demo may replace.
const QString kDemoMark = QStringLiteral("VELMAR-DEMO.txt");

// Refuses to replace hospital databases that were not made by the demo generator: a data folder
// of real data is never deleted by mistake.
void checkReplaceable(const QString& folder)
{
    // A folder carrying the mark passes at once, whatever it holds. Otherwise any file named like
    // a hospital database's main file makes it refuse; companion files alone, without the main
    // .sqlite3 file, do not block it.
    QDir dir(folder);
    if (dir.exists(kDemoMark)) return;
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString& database : db::Connection::hospitalDatabases()) {
        for (const QString& file : files) {
            if (file.compare(database + QStringLiteral(".sqlite3"), Qt::CaseInsensitive) == 0)
                throw db::Error(
                    QStringLiteral("The folder %1 holds hospital databases that are not a demo hospital; "
                                   "they are left untouched. Choose an empty folder for the demo.")
                        .arg(QDir::toNativeSeparators(dir.absolutePath())));
        }
    }
}

void writeDemoMark(const QString& folder, const DemoOptions& options)
{
    // Truncate makes a rerun overwrite the previous mark instead of appending to it.
    QFile mark(QDir(folder).filePath(kDemoMark));
    if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw db::Error(QStringLiteral("Cannot write %1: %2").arg(mark.fileName(), mark.errorString()));
    // Indexed by the enum's value, so this order must follow Small, Medium, Large.
    const char* sizes[] = {"small", "medium", "large"};
    mark.write(QStringLiteral("KORVAL VELMAR demo hospital: size %1, seed %2, years %3 to %4. "
                              "Synthetic data; a new demo may replace these files.\n")
                   .arg(QLatin1String(sizes[int(options.size)]))
                   .arg(options.seed)
                   .arg(options.lastYear - options.years + 1)
                   .arg(options.lastYear)
                   .toUtf8());
}

void createSchema(db::Connection& connection)
{
    // All tables and the configuration tables are created in one transaction, so a failure leaves
    // none of them behind.
    db::Connection::Transaction transaction(connection);
    for (const TableDef* table : allTables())
        connection.execute(createTableSql(*table));
    for (const QString& statement : hospitalConfigTableSql())
        connection.execute(statement);
    transaction.commit();
}

void createIndexes(db::Connection& connection)
{
    // Called only after every row is written, so the inserts never have to keep these indexes up
    // to date.
    db::Connection::Transaction transaction(connection);
    for (const TableDef* table : allTables()) {
        for (const QString& statement : createIndexSql(*table))
            connection.execute(statement);
    }
    transaction.commit();
}

// Counts finished steps for the user interface. The first step() reports 1 of steps, so steps must
// equal the number of step() calls for the last call to report steps of steps. With no ui, every
// call does nothing.
class Progress
{
public:
    Progress(common::UserInterface* ui, int steps) : ui_(ui), steps_(steps) {}
    void step(const QString& label)
    {
        if (!ui_) return;
        ui_->progress(++done_, steps_, label);
        // Lets the interface handle its pending events between the long steps.
        ui_->processEvents();
    }

private:
    common::UserInterface* ui_;
    int steps_;
    int done_ = 0;
};

} // namespace

// Case and surrounding blanks are ignored, so " Medium " parses as Medium. size may be null, which
// turns this into a check of the text alone; on failure *size is left as it was.
bool parseDemoSize(const QString& text, DemoSize* size)
{
    const QString name = text.trimmed().toLower();
    DemoSize parsed;
    if (name == QLatin1String("small")) {
        parsed = DemoSize::Small;
    } else if (name == QLatin1String("medium")) {
        parsed = DemoSize::Medium;
    } else if (name == QLatin1String("large")) {
        parsed = DemoSize::Large;
    } else {
        return false;
    }
    if (size) *size = parsed;
    return true;
}

void createDemoHospital(const QString& dataFolder, const DemoOptions& requested, common::UserInterface* ui)
{
    DemoOptions options = requested;
    // A lastYear of 0 is replaced here by the year before the current one, so the mark and the
    // year loop both see the real year.
    if (options.lastYear == 0) options.lastYear = QDate::currentDate().year() - 1;
    if (options.years < 1)
        throw db::Error(QStringLiteral("The demo hospital needs at least one year of data."));

    if (!QDir().mkpath(dataFolder))
        throw db::Error(QStringLiteral("Cannot create the folder %1.").arg(dataFolder));
    // The check must come before the mark is written; written first, the mark would let any folder
    // pass.
    checkReplaceable(dataFolder);
    // Marked before anything is written, so that a creation that fails half-way can be redone.
    writeDemoMark(dataFolder, options);
    // Removal follows the mark, so a folder whose removal fails half-way still carries the mark
    // and passes checkReplaceable on the next run.
    removeDatabaseFiles(dataFolder);
    std::unique_ptr<db::Connection> connection = db::Connection::openEmbedded(dataFolder, true);

    // Four fixed steps (tables, code tables, patients, indexes) plus one per pass of the year
    // loop, which runs years + 1 times. With years 3 that makes 8 calls to step().
    Progress progress(ui, 4 + options.years + 1);
    progress.step(QStringLiteral("Tables"));
    createSchema(*connection);

    progress.step(QStringLiteral("Code tables and hospital profile"));
    {
        // Lookups, profile and code tables are written in one transaction, before any generator
        // runs.
        db::Connection::Transaction transaction(*connection);
        writeDohLookups(*connection);
        writeHospitalProfile(*connection);
        writeCodeTables(*connection);
        transaction.commit();
    }

    DemoContext context(*connection, options);
    // The loop starts one year early. That first pass writes only December admissions with their
    // ancillaries and billing, so patients are already admitted on the first day of the data.
    // Visits and expenses are generated only for the real years: with lastYear L and years 3, the
    // passes run from L − 3 (December only) through L.
    for (int year = context.firstYear() - 1; year <= options.lastYear; ++year) {
        const bool priorDecember = year < context.firstYear();
        progress.step(priorDecember ? QStringLiteral("Admissions of December %1").arg(year)
                                    : QStringLiteral("Year %1").arg(year));
        db::Connection::Transaction transaction(*connection);
        // encounters holds only the current year's encounters. The later generators read what the
        // earlier ones appended, so the order of these calls matters.
        context.encounters.clear();
        generateAdmissions(context, year, priorDecember);
        if (!priorDecember) generateVisits(context, year);
        generateAncillaries(context, year);
        generateBilling(context, year);
        if (!priorDecember) generateExpenses(context, year);
        // Sends the rows still batched in the writers while the year's transaction is open, so
        // they are committed with it.
        context.flush();
        transaction.commit();
    }
    // Frees the last year's encounters before the persons are written.
    context.encounters.clear();

    progress.step(QStringLiteral("Patients"));
    {
        db::Connection::Transaction transaction(*connection);
        // The registry is written once, after every year has used it.
        context.persons.write(*connection);
        transaction.commit();
    }
    progress.step(QStringLiteral("Indexes"));
    createIndexes(*connection);
}

std::unique_ptr<db::Connection> openEmbeddedHospital(const QString& dataFolder)
{
    // Procedures are registered on each connection this opens, so calls to them reach the handlers
    // bound by registerProcedures.
    std::unique_ptr<db::Connection> connection = db::Connection::openEmbedded(dataFolder, false);
    registerProcedures(*connection);
    return connection;
}

} // namespace his
