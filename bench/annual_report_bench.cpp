// Writes the formatted annual report of a year of a (large) demo hospital whose chapters have been
// computed, and prints the time of each step: reading the 22 chapters' stored rows, laying the
// pages out, and writing the PDF, the spreadsheet and the rich-text file. Best of three runs.
//
//   velmar demo create --data /tmp/velmar-large --size large
//   cp -r /tmp/velmar-large /tmp/velmar-large-copy
//   velmar annual process --all --year YEAR --data /tmp/velmar-large-copy
//   build/bench/annual_report_bench /tmp/velmar-large-copy YEAR [OUTPUT_FOLDER]
#include "annual/ChapterTable.h"
#include "annual/GridData.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "his/DemoHospital.h"
#include "printing/AnnualReport.h"
#include "printing/Exporter.h"
#include "printing/PageLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

double bestOfThree(const std::function<void()>& step)
{
    double best = 1e12;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out() << "usage: annual_report_bench DATA_FOLDER YEAR [OUTPUT_FOLDER]\n" << Qt::flush;
        return 2;
    }
    const QString year = args[2];
    const QString folder = args.size() > 3 ? args[3] : QDir::tempPath();
    try {
        auto connection = his::openEmbeddedHospital(args[1]);
        printing::AnnualReportSource source;
        source.year = year;
        const printing::HospitalHeader header = printing::readHospitalHeader(*connection);
        source.hospitalName = header.name;
        source.address1 = header.address1;
        source.address2 = header.address2;
        source.facilityCode = QStringLiteral("(benchmark)");
        source.chapterTitle = [](int n) { return annual::chapterDefinition(n).initialTitle; };
        source.chapterGrid = [&](int n) {
            const QString table = annual::chapterDefinition(n).table;
            if (table.isEmpty()) return annual::GridData{};
            return annual::readGrid(*connection, QStringLiteral("SELECT * FROM Reports..") + table +
                                                     QStringLiteral(" WHERE ReportingYear = ") +
                                                     db::quoted(year));
        };

        printing::ReportDocument document;
        const double read = bestOfThree([&] { document = printing::annualReport(source); });
        int rows = 0;
        for (const printing::ReportTable* table : document.tables())
            rows += table->dataRowCount();
        printing::PagedReport pages;
        const double layout = bestOfThree([&] { pages = printing::paginate(document); });
        out() << "Annual report " << year << " of " << header.name << ": " << document.tables().size()
              << " tables, " << rows << " rows, " << pages.pages.size() << " pages\n";
        out() << QStringLiteral("  read chapters and compose   %1 ms\n").arg(read, 8, 'f', 1);
        out() << QStringLiteral("  lay out pages               %1 ms\n").arg(layout, 8, 'f', 1);
        double pdfTotal = 0;
        for (const char* suffix : {"pdf", "xlsx", "rtf"}) {
            const QString path =
                QDir(folder).filePath(QStringLiteral("annual_report_bench.") + QLatin1String(suffix));
            const double write = bestOfThree([&] { printing::exportReport(document, path); });
            if (QLatin1String(suffix) == QLatin1String("pdf")) pdfTotal = write;
            out() << QStringLiteral("  write %1                  %2 ms  (%3 KB) %4\n")
                         .arg(QString::fromLatin1(suffix).leftJustified(4))
                         .arg(write, 8, 'f', 1)
                         .arg(QFileInfo(path).size() / 1024)
                         .arg(path);
        }
        const double whole = bestOfThree([&] {
            printing::exportReport(printing::annualReport(source),
                                   QDir(folder).filePath(QStringLiteral("annual_report_bench.pdf")));
        });
        out() << QStringLiteral("  whole report to PDF         %1 ms (goal under 5000 ms; PDF step %2 ms)\n")
                     .arg(whole, 8, 'f', 1)
                     .arg(pdfTotal, 0, 'f', 1)
              << Qt::flush;
    } catch (const db::Error& e) {
        out() << "annual_report_bench: " << e.description() << "\n" << Qt::flush;
        return 1;
    } catch (const printing::ExportError& e) {
        out() << "annual_report_bench: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
    return 0;
}
