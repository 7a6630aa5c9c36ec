// Runs the chapter 5, 9 and 12 processors on a year of a (large) demo hospital and prints, per
// processor, the wall time, the peak memory and the statements issued, next to the floor: a plain
// scan of the same year's rows through the gateway. Then the same with a simulated network round
// trip per statement (default 0.3 ms). Every figure is the best of three runs.
//
//   velmar demo create --data /tmp/velmar-large --size large
//   build/bench/chapters_bench /tmp/velmar-large [YEAR] [ROUND_TRIP_MICROSECONDS] [CHAPTERS, e.g. 5,9]
//
// The processors write their Reports tables of that year in the data folder.
#include "chapters/Chapter12Processor.h"
#include "chapters/Chapter5Processor.h"
#include "chapters/Chapter9Processor.h"
#include "chapters/DischargeQueries.h"
#include "chapters/TestingItems.h"
#include "chapters/VisitQueries.h"
#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "profile/DohSetup.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <functional>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A user interface that shows nothing: messages are counted.
class QuietInterface : public common::UserInterface
{
public:
    void message(const QString& text, const QString&, common::Icon) override
    {
        ++messages;
        last = text;
    }
    common::Answer ask(const QString&, const QString&, common::Buttons) override
    {
        return common::Answer::No;
    }
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(int, int, const QString&) override {}
    void beep() override {}
    int messages = 0;
    QString last;
};

class NullLog : public common::Log
{
public:
    void add(const QString&, bool) override {}
};

// Peak resident memory since the last reset, in MB (Linux: VmHWM, reset through clear_refs).
void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly)) file.write("5");
}

double peakMemoryMb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct Measure
{
    double seconds = 0;
    qint64 statements = 0;
    double peakMb = 0;
    qint64 rows = 0;
};

Measure measureOnce(db::Connection& connection, const std::function<qint64()>& work)
{
    resetPeakMemory();
    connection.resetStatementCount();
    QElapsedTimer timer;
    timer.start();
    Measure m;
    m.rows = work();
    m.seconds = double(timer.nsecsElapsed()) / 1e9;
    m.statements = connection.statementCount();
    m.peakMb = peakMemoryMb();
    return m;
}

// The best of three runs (the first warms the engine's and the system's caches); the peak memory
// is the highest of the three.
Measure measure(db::Connection& connection, const std::function<qint64()>& work)
{
    Measure best;
    for (int i = 0; i < 3; ++i) {
        const Measure m = measureOnce(connection, work);
        if (i == 0 || m.seconds < best.seconds) {
            const double peak = std::max(best.peakMb, m.peakMb);
            best = m;
            best.peakMb = peak;
        } else {
            best.peakMb = std::max(best.peakMb, m.peakMb);
        }
    }
    return best;
}

// Reads every field of every row of the queries as text: the floor of a processor's reading.
qint64 scan(db::Connection& connection, const QStringList& queries)
{
    qint64 rows = 0;
    qint64 checksum = 0;
    for (const QString& sql : queries) {
        db::Recordset rs = connection.query(sql, db::CursorType::ForwardOnly);
        const int fields = rs.fieldCount();
        for (; !rs.eof(); rs.moveNext(), ++rows) {
            for (int i = 0; i < fields; ++i)
                checksum += rs.text(i).size();
        }
    }
    return checksum >= 0 ? rows : -1;
}

QStringList testingScanQueries(const config::HospitalConfig& cfg, const QString& year)
{
    QStringList tables;
    for (const chapters::TestingSource& s : chapters::configuredTestingSources(cfg)) {
        if (!tables.contains(s.table, Qt::CaseInsensitive)) tables << s.table;
    }
    tables << QStringLiteral("Radiology..tbnucmaster");
    QStringList queries;
    for (const QString& table : tables) {
        queries << QStringLiteral("SELECT * FROM ") + table +
                       QStringLiteral(" WITH (NOLOCK) WHERE TransDate >= CONVERT(DATETIME,'1/1/") + year +
                       QStringLiteral("') AND TransDate < CONVERT(DATETIME,'1/1/") +
                       QString::number(year.toInt() + 1) + QStringLiteral("')");
    }
    return queries;
}

void print(const QString& name, const Measure& floor, const Measure& run, const QString& units)
{
    out() << QStringLiteral("  %1\n").arg(name);
    out() << QStringLiteral("    floor (plain scan): %1 s, %2 statements, %3 rows, peak %4 MB\n")
                 .arg(floor.seconds, 0, 'f', 3)
                 .arg(floor.statements)
                 .arg(floor.rows)
                 .arg(floor.peakMb, 0, 'f', 1);
    out() << QStringLiteral("    processor:          %1 s, %2 statements, %3 %4, peak %5 MB\n")
                 .arg(run.seconds, 0, 'f', 3)
                 .arg(run.statements)
                 .arg(run.rows)
                 .arg(units)
                 .arg(run.peakMb, 0, 'f', 1);
    out() << QStringLiteral("    ratio processor/floor: %1\n")
                 .arg(run.seconds / std::max(floor.seconds, 1e-9), 0, 'f', 2);
    out().flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out() << "usage: chapters_bench DATA_FOLDER [YEAR] [ROUND_TRIP_MICROSECONDS] [CHAPTERS]\n";
        return 2;
    }
    const QString folder = args[1];
    const QString year = args.value(2, QString::number(QDate::currentDate().year() - 1));
    const int roundTrip = args.value(3, QStringLiteral("300")).toInt();
    const QStringList only = args.value(4, QStringLiteral("5,9,12")).split(QLatin1Char(','));
    try {
        auto connection = his::openEmbeddedHospital(folder);
        QuietInterface ui;
        NullLog log;
        config::HospitalConfig cfg;
        if (!config::loadHospitalConfig(*connection, cfg, ui) || cfg.filledCount() == 0) {
            for (const config::CatalogueRow& row : config::defaultCatalogue())
                cfg.set(row.section, QLatin1String(row.config), QLatin1String(row.data));
        }
        profile::DohSetup setup;
        setup.initializeForm(connection.get());
        setup.loadRecord(ui);
        const QString pedia = setup.pediaAge();
        chapters::ProcessorServices services{*connection, cfg, [&] { return pedia; }, ui, log};

        out() << "Chapter processors on " << folder << ", year " << year << ", pediatric limit " << pedia
              << "\n";
        for (int pass = 0; pass < 2; ++pass) {
            const int delay = pass == 0 ? 0 : roundTrip;
            connection->setSimulatedRoundTrip(std::chrono::microseconds(delay));
            out() << (pass == 0
                          ? QStringLiteral("\nWithout a network round trip\n")
                          : QStringLiteral("\nWith a simulated round trip of %1 microseconds per statement\n")
                                .arg(delay));

            if (only.contains(QStringLiteral("5"))) {
                chapters::Chapter5Processor ch5(services);
                const Measure floor5 =
                    measure(*connection, [&] { return scan(*connection, {chapters::dischargeQuery(year)}); });
                const Measure run5 = measure(*connection, [&] {
                    ch5.run(year);
                    return qint64(ch5.discharges().size());
                });
                print(QStringLiteral("Chapter 5 (with 6 and 8)"), floor5, run5, QStringLiteral("discharges"));
                ch5.setCheckMotherId(true);
                const Measure mother5 = measure(*connection, [&] {
                    ch5.run(year);
                    return qint64(ch5.discharges().size());
                });
                print(QStringLiteral("Chapter 5 with the mother check"), floor5, mother5,
                      QStringLiteral("discharges"));
            }
            if (only.contains(QStringLiteral("9"))) {

                chapters::Chapter9Processor ch9(services);
                const Measure floor9 =
                    measure(*connection, [&] { return scan(*connection, {chapters::visitQuery(year)}); });
                const Measure run9 = measure(*connection, [&] {
                    ch9.run(year);
                    const chapters::OutpatientCounts& n = ch9.counts();
                    return qint64(n.adult + n.pediatric);
                });
                print(QStringLiteral("Chapter 9 (with 10)"), floor9, run9, QStringLiteral("visits"));
            }
            if (only.contains(QStringLiteral("12"))) {

                chapters::Chapter12Processor ch12(services);
                const Measure floor12 =
                    measure(*connection, [&] { return scan(*connection, testingScanQueries(cfg, year)); });
                const Measure run12 = measure(*connection, [&] {
                    ch12.run(year);
                    qint64 total = 0;
                    for (const auto& [testing, number] : ch12.numbers())
                        total += number;
                    return total;
                });
                print(QStringLiteral("Chapter 12"), floor12, run12, QStringLiteral("requests counted"));
            }
        }
        if (ui.messages) out() << "\nMessages shown: " << ui.messages << " (last: " << ui.last << ")\n";
    } catch (const db::Error& e) {
        out() << "error: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
