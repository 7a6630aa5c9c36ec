// Every write of a computation or a settings change failed in turn, the way SQLite tests itself:
// the N-th write (or sync) and all after it fail, as a kill or a full disk at that point would
// leave the files. Afterwards every file passes the integrity check and every table holds its old
// rows or its new rows, never a mix, and a run that said it succeeded wrote its new rows.
#include "FaultVfs.h"
#include "annual/ScriptRunner.h"
#include "chapters/Chapter5Processor.h"
#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/EmbeddedBackend.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "profile/DemoSettings.h"
#include "profile/DohSetup.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A copy of the small demo hospital that lives as long as the object.
struct DemoCopy
{
    // Copies every file of the small demo folder into a fresh temporary directory, skipping the
    // -wal and -shm files so each copy starts from the main database files alone. The directory
    // and its files are removed with the object.
    DemoCopy()
    {
        const QString source = testing_support::smallDemoFolder();
        for (const QString& name : QDir(source).entryList(QDir::Files))
            if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
                QFile::copy(source + QLatin1Char('/') + name, dir.filePath(name));
    }
    // Declared as the only member, so the temporary directory exists before the constructor body
    // copies into it.
    QTemporaryDir dir;
};

// Every row of a query, one line per row, in the order of the query.
QString rowsOf(db::Connection& connection, const QString& sql)
{
    // Joins fields with '|' and rows with a newline, so two rows of two fields read "a|1\nb|2". An
    // empty result gives an empty string, which the sweep compares like any other state.
    QStringList lines;
    auto rs = connection.query(sql);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << rs.text(i);
        lines << fields.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

// Runs SQLite's integrity_check on both attached schemas through the raw handle and gathers every
// result row that is not "ok", so an empty string means both files pass. The dynamic_cast throws
// std::bad_cast if the connection does not run on the embedded backend.
QString integrityProblems(db::Connection& connection)
{
    auto& engine = dynamic_cast<db::EmbeddedBackend&>(connection.backend());
    QString problems;
    for (const char* schema : {"reports", "patient_data"}) {
        const QByteArray sql = QByteArray("PRAGMA ") + schema + ".integrity_check";
        // sqlite3_exec calls the lambda once per result row, with the QString passed as its first
        // argument; returning 0 keeps it going through all rows.
        sqlite3_exec(
            engine.handle(), sql.constData(),
            [](void* out, int, char** values, char**) {
                if (qstrcmp(values[0], "ok") != 0)
                    *static_cast<QString*>(out) += QString::fromUtf8(values[0]);
                return 0;
            },
            &problems, nullptr);
    }
    return problems;
}

// One operation to sweep: what makes its "old" state, the operation (true when it says it
// succeeded) and the tables it writes, each read as text.
struct Operation
{
    // Shown in failure messages to tell the swept operations apart.
    const char* name;
    // Runs before counting starts, so its writes are neither counted nor failed.
    std::function<void(db::Connection&)> prepare;
    std::function<bool(db::Connection&)> run;
    // Each entry is compared as a whole: one string is one unit that must be entirely old or
    // entirely new.
    std::function<QStringList(db::Connection&)> tables;
};

class FaultSweep : public ::testing::Test
{
protected:
    // Makes one clean run to learn the old state, the new state and the number of counted
    // operations. Then it repeats the operation once for each failAt from 1 to that total, each
    // time on a fresh copy, and checks what the files hold afterwards.
    void sweep(const Operation& operation)
    {
        QStringList oldState;
        QStringList newState;
        int total = 0;
        {
            DemoCopy copy;
            auto connection = testing_support::openHospital(copy.dir.path());
            operation.prepare(*connection);
            oldState = operation.tables(*connection);
            // Counting restarts only here, after prepare, so the total covers just the run and the
            // close that follows it.
            vfs_.disarm();
            ASSERT_TRUE(operation.run(*connection)) << operation.name;
            connection.reset(); // the close's checkpoint is a write too
            // Read after the reset, so the total includes the writes of the close.
            total = vfs_.operations();
            connection = testing_support::openHospital(copy.dir.path());
            newState = operation.tables(*connection);
        }
        // With no counted operation the loop below would check nothing.
        ASSERT_GT(total, 0) << operation.name;
        // Each table must differ between old and new, or the "old or new, never a mix" check could
        // not tell a partial write apart.
        for (int i = 0; i < oldState.size(); ++i)
            ASSERT_NE(oldState[i], newState[i]) << operation.name << ": table " << i << " must change";

        for (int failAt = 1; failAt <= total; ++failAt) {
            // A new copy for each failAt keeps a failed attempt from affecting the next one.
            DemoCopy copy;
            bool reported = false;
            {
                auto connection = testing_support::openHospital(copy.dir.path());
                operation.prepare(*connection);
                vfs_.arm(failAt);
                // A db::Error counts as a run that did not report success; any other exception
                // leaves the test.
                try {
                    reported = operation.run(*connection);
                } catch (const db::Error&) {
                    reported = false;
                }
                connection.reset();
                // Expected because failAt never exceeds the clean run's total; this assumes the
                // faulted run reaches at least as many operations as the clean one.
                EXPECT_TRUE(vfs_.tripped()) << operation.name << " write " << failAt;
                // Disarmed before reopening, so that reading back the state is not itself failed.
                vfs_.disarm();
            }
            auto connection = testing_support::openHospital(copy.dir.path());
            EXPECT_EQ(integrityProblems(*connection), QString()) << operation.name << " write " << failAt;
            const QStringList state = operation.tables(*connection);
            for (int i = 0; i < state.size(); ++i) {
                // Each table is judged on its own: with three tables, some may hold old rows and
                // others new ones, but no single table may hold a mix of both.
                EXPECT_TRUE(state[i] == oldState[i] || state[i] == newState[i])
                    << operation.name << " write " << failAt << ": table " << i << " is a mix:\n"
                    << state[i].toStdString();
                // Success is allowed only when the rows really reached the disk: a reported
                // success with the old rows left fails here.
                if (reported) {
                    EXPECT_EQ(state[i], newState[i]) << operation.name << " said it succeeded at write "
                                                     << failAt << " but table " << i << " kept its old rows";
                }
            }
        }
    }

    faults::FaultVfs vfs_;
};

// Ordered by Section, so the text is the same whenever the rows are the same.
const QString configRows =
    QStringLiteral("SELECT Section, Config, Data, Name FROM Reports..tbHospitalConfig ORDER BY Section");

// Leaves exactly one row, in section "5" with value "old", so that both writing the defaults and
// resetting must change the table.
void oneOldConfigRow(db::Connection& connection)
{
    common::RecordingUserInterface ui;
    connection.execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig"));
    config::addConfigRow(connection, ui, QStringLiteral("5"), QStringLiteral("old"), QStringLiteral("14"),
                         {});
}

TEST_F(FaultSweep, ChapterFiveRun)
{
    const QString year = QString::number(testing_support::demoLastYear());
    const QStringList tables{QStringLiteral("tbDohDischargesSpecialty"),
                             QStringLiteral("tbDohDischargesSpecialtyOthers"),
                             QStringLiteral("tbDohDischargesNumberDeliveries")};
    config::HospitalConfig hospitalConfig;
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    sweep({"chapter 5",
           [&](db::Connection& connection) {
               profile::writeDemoSettings(connection); // the configuration the processor reads
               for (const QString& table : tables)
                   connection.execute(
                       QStringLiteral("INSERT INTO Reports..%1 (hfhudcode, ReportingYear) VALUES "
                                      "('old', %2)")
                           .arg(table, db::quoted(year)));
           },
           [&](db::Connection& connection) {
               // A failed configuration load makes the clean run report failure, which stops the
               // sweep at its first assertion.
               if (!config::loadHospitalConfig(connection, hospitalConfig, ui)) return false;
               chapters::Chapter5Processor processor(
                   {connection, hospitalConfig, [] { return QStringLiteral("14"); }, ui, log});
               return processor.run(year) == chapters::RunOutcome::Completed;
           },
           [&](db::Connection& connection) {
               QStringList state;
               for (const QString& table : tables)
                   state << rowsOf(connection,
                                   QStringLiteral("SELECT * FROM Reports..%1 WHERE ReportingYear = %2 "
                                                  "ORDER BY 2, 3")
                                       .arg(table, db::quoted(year)));
               return state;
           }});
}

TEST_F(FaultSweep, ChapterScriptRun)
{
    const QString year = QString::number(testing_support::demoLastYear());
    common::MemoryLog log;
    const QString rows =
        QStringLiteral("SELECT * FROM Reports..tbDohDischargesER WHERE ReportingYear = %1 ORDER BY 2, 3")
            .arg(db::quoted(year));
    sweep({"chapter script",
           [&](db::Connection& connection) {
               // Leaves a single 'old' row for the year, so the script's output must replace it.
               connection.execute(
                   QStringLiteral("DELETE FROM Reports..tbDohDischargesER WHERE ReportingYear = %1")
                       .arg(db::quoted(year)));
               connection.execute(
                   QStringLiteral("INSERT INTO Reports..tbDohDischargesER (hfhudcode, ReportingYear) "
                                  "VALUES ('old', %1)")
                       .arg(db::quoted(year)));
           },
           [&](db::Connection& connection) {
               // Every discharge of the year as a row of its own: many pages to write.
               const annual::ScriptRun run{
                   QStringLiteral("SELECT IDNum AS ERConsultations FROM tbPatient WHERE DcrDate >= "
                                  "'01/01/<YEAR>'"),
                   QStringLiteral("Patient_Data"), QStringLiteral("tbDohDischargesER"), year};
               // Treats only a positive result as success.
               return annual::runChapterScript(connection, log, run) > 0;
           },
           [&](db::Connection& connection) { return QStringList{rowsOf(connection, rows)}; }});
}

TEST_F(FaultSweep, ConfigDefault)
{
    common::RecordingUserInterface ui;
    sweep({"config default", oneOldConfigRow,
           [&](db::Connection& connection) { return config::writeDefaultConfig(connection, ui); },
           [](db::Connection& connection) { return QStringList{rowsOf(connection, configRows)}; }});
}

TEST_F(FaultSweep, ConfigReset)
{
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    sweep({"config reset", oneOldConfigRow,
           [&](db::Connection& connection) { return config::resetConfigWithDefaults(connection, ui, log); },
           [](db::Connection& connection) { return QStringList{rowsOf(connection, configRows)}; }});
}

TEST_F(FaultSweep, SetupSet)
{
    common::RecordingUserInterface ui;
    sweep({"setup set",
           [](db::Connection& connection) {
               // Sets both age fields to '14', so that saving '9' through the form must change
               // both tables.
               connection.execute(
                   QStringLiteral("UPDATE Patient_Data..tbhospitalinfo SET PediaAgeLimit = '14'"));
               connection.execute(
                   QStringLiteral("UPDATE Patient_Data..tbMedNewDOHReportSetup SET PediaAge = '14'"));
           },
           [&](db::Connection& connection) {
               profile::DohSetup setup;
               setup.initializeForm(&connection);
               if (!setup.loadRecord(ui)) return false;
               setup.setPediaAge(QStringLiteral("9"));
               return setup.save(ui);
           },
           [](db::Connection& connection) {
               // Both tables are joined with '/' into one string, so the sweep treats them as one
               // unit: new rows in one table with old rows in the other count as a mix.
               return QStringList{
                   rowsOf(connection, QStringLiteral("SELECT NewbornServiceID, PediaAgeLimit FROM "
                                                     "Patient_Data..tbhospitalinfo")) +
                   QLatin1Char('/') +
                   rowsOf(connection, QStringLiteral("SELECT PediaAge, NewbornCode, SurgeryCode FROM "
                                                     "Patient_Data..tbMedNewDOHReportSetup"))};
           }});
}

} // namespace
