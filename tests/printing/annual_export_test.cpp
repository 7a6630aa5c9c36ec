#include "db/Connection.h"
#include "printing/Exporter.h"
#include "printing/PageLayout.h"
#include "printing/ReportEngine.h"
#include "profile/DemoSettings.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& args, const QString& home = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!home.isEmpty()) env.insert(QStringLiteral("HOME"), home);
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(600000)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The small demo hospital with its year computed, and the annual report written by the program in
// each format once for the suite.
class AnnualExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        state_ = new Shared;
        Shared& s = *state_;
        s.data = testing_support::copyOfSmallDemo();
        s.year = QString::number(testing_support::demoLastYear());
        {
            // A typical hospital's configuration and DOH setup, as `velmar demo create` writes them.
            auto connection = testing_support::openHospital(s.data);
            profile::writeDemoSettings(*connection);
        }
        const Outcome processed = velmar({"annual", "process", "--all", "--quiet"});
        ASSERT_EQ(processed.exitCode, 0) << processed.err.toStdString() << processed.out.toStdString();
        for (const char* suffix : {"pdf", "xlsx", "rtf"}) {
            const QString file = s.out.filePath(QStringLiteral("annual.") + QLatin1String(suffix));
            const Outcome printed = velmar({"annual", "print", "--quiet", "--out", file});
            ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
            ASSERT_EQ(printed.out.trimmed(), file);
        }
    }
    static void TearDownTestSuite()
    {
        delete state_;
        state_ = nullptr;
    }

    static Outcome velmar(QStringList args)
    {
        args << QStringLiteral("--data") << state_->data << QStringLiteral("--site") << state_->site.path()
             << QStringLiteral("--year") << state_->year;
        return run(qEnvironmentVariable("VELMAR_BINARY"), args);
    }

    // The stored rows of a chapter as `velmar annual show` prints them: header, then rows.
    static QList<QStringList> shown(int chapter)
    {
        const Outcome o = velmar({"annual", "show", "--chapter", QString::number(chapter), "--quiet"});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        QList<QStringList> rows;
        for (const QString& line : o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows << line.split(QLatin1Char('\t'));
        return rows;
    }

    static QString file(const char* suffix)
    {
        return state_->out.filePath(QStringLiteral("annual.") + QLatin1String(suffix));
    }

    struct Shared
    {
        QString data;
        QString year;
        QTemporaryDir site;
        QTemporaryDir out;
    };
    static Shared* state_;
};

AnnualExportTest::Shared* AnnualExportTest::state_ = nullptr;

// A number as the report writes it: thousands separated.
QString printed(const QString& stored)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(stored.toLongLong());
}

int column(const QList<QStringList>& rows, const char* name)
{
    return int(rows.first().indexOf(
        QRegularExpression(QLatin1String(name), QRegularExpression::CaseInsensitiveOption)));
}

TEST_F(AnnualExportTest, PdfTextShowsHospitalChapterTitlesAndStoredNumbers)
{
    const Outcome text = run(QStringLiteral("pdftotext"), {"-layout", file("pdf"), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString t = text.out;
    EXPECT_TRUE(t.contains(QStringLiteral("MABINI DEMO MEDICAL CENTER, INC.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Reporting year: ") + state_->year));
    for (int n = 1; n <= 22; ++n)
        EXPECT_TRUE(t.contains(QStringLiteral("Chapter %1. ").arg(n))) << n;
    EXPECT_TRUE(t.contains(QStringLiteral("Chapter 5. II. Hospital Operations - Discharges")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Page 2 of \\d+"))));

    // Chapter 5: each type of service in words with its number of patients on the same line.
    const QList<QStringList> rows = shown(5);
    ASSERT_GT(rows.size(), 1);
    const int type = column(rows, "^TypeOfService$");
    const int patients = column(rows, "^NoPatients$");
    const QHash<QString, QString> words{{"1", "Medicine"}, {"2", "Obstetrics"}, {"4", "Pediatrics"}};
    int checked = 0;
    for (const QStringList& row : rows.mid(1)) {
        if (!words.contains(row[type])) continue;
        const QRegularExpression line(
            QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s")
                .arg(row[type], words[row[type]], QRegularExpression::escape(printed(row[patients]))),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(t.contains(line)) << line.pattern().toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(AnnualExportTest, SpreadsheetSheetsHoldTheStoredNumbersAsNumbers)
{
    const QString script =
        QStringLiteral("import sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "print('SHEETS', len(wb.sheetnames))\n"
                       "for ws in wb.worksheets:\n"
                       "    if not ws.title.startswith(('5 ', '12 ')): continue\n"
                       "    for row in ws.iter_rows(values_only=True):\n"
                       "        print(ws.title.split(' ')[0] + '\\t' + '\\t'.join('' if v is None else "
                       "(type(v).__name__ + ':' + str(v)) for v in row))\n");
    const Outcome o = run(QStringLiteral("/usr/bin/python3"), {"-c", script, file("xlsx")});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QStringList lines = o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("SHEETS 21")); // contents + 20 chapters with a table
    QHash<QString, QList<QStringList>> sheets;
    for (const QString& line : lines.mid(1)) {
        QStringList cells = line.split(QLatin1Char('\t'));
        const QString sheet = cells.takeFirst();
        sheets[sheet] << cells;
    }
    // Chapter 5: header row of captions; per type of service the stored counts as numbers.
    const QList<QStringList>& five = sheets.value(QStringLiteral("5"));
    ASSERT_FALSE(five.isEmpty());
    EXPECT_EQ(five.first().mid(0, 3),
              (QStringList{"str:Code", "str:Type of service", "str:Number of patients"}));
    const QList<QStringList> rows = shown(5);
    const int type = column(rows, "^TypeOfService$");
    const int patients = column(rows, "^NoPatients$");
    const int discharges = column(rows, "^TotalDischarges$");
    const int dischargeColumn = int(five.first().indexOf(QStringLiteral("str:Total discharges")));
    ASSERT_GE(dischargeColumn, 0);
    for (const QStringList& row : rows.mid(1)) {
        bool found = false;
        for (const QStringList& cells : five) {
            if (cells.value(0) != QStringLiteral("float:") + row[type] + QStringLiteral(".0") &&
                cells.value(0) != QStringLiteral("int:") + row[type])
                continue;
            found = true;
            EXPECT_DOUBLE_EQ(cells.value(2).section(QLatin1Char(':'), 1).toDouble(),
                             row[patients].toDouble());
            EXPECT_DOUBLE_EQ(cells.value(dischargeColumn).section(QLatin1Char(':'), 1).toDouble(),
                             row[discharges].toDouble());
            EXPECT_TRUE(cells.value(2).startsWith(QLatin1String("int:")) ||
                        cells.value(2).startsWith(QLatin1String("float:")));
        }
        EXPECT_TRUE(found) << row[type].toStdString();
    }
    // Chapter 12: the total row adds every stored test.
    const QList<QStringList> tests = shown(12);
    const int number = column(tests, "^Number$");
    double sum = 0;
    for (const QStringList& row : tests.mid(1))
        sum += row[number].toDouble();
    const QStringList total = sheets.value(QStringLiteral("12")).last();
    EXPECT_EQ(total.first(), QStringLiteral("str:Total"));
    EXPECT_DOUBLE_EQ(total.last().section(QLatin1Char(':'), 1).toDouble(), sum);
}

TEST_F(AnnualExportTest, RichTextOpensInAWordProcessorWithTheNumbers)
{
    QTemporaryDir converted;
    const Outcome o = run(
        QStringLiteral("soffice"),
        {"--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", converted.path(), file("rtf")},
        converted.path());
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QFile text(converted.filePath(QStringLiteral("annual.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << o.out.toStdString() << o.err.toStdString();
    const QString t = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(t.contains(QStringLiteral("MABINI DEMO MEDICAL CENTER, INC.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Chapter 12. ")));
    // Chapter 12 in the converted text: each test's words followed by its stored number.
    const QList<QStringList> tests = shown(12);
    const int testing = column(tests, "^Testing$");
    const int number = column(tests, "^Number$");
    const QHash<QString, QString> words{
        {"1", "X-ray"}, {"12", "Hematology"}, {"19", "Blood units transfused"}};
    int checked = 0;
    for (const QStringList& row : tests.mid(1)) {
        if (!words.contains(row[testing])) continue;
        const QRegularExpression cell(QStringLiteral("%1\\s+%2\\s+%3\\b")
                                          .arg(row[testing], QRegularExpression::escape(words[row[testing]]),
                                               QRegularExpression::escape(printed(row[number]))));
        EXPECT_TRUE(t.contains(cell)) << cell.pattern().toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// The preview draws with the same page painter as the PDF: the first page of a layout rendered to
// an image looks like the PDF's first page rasterized by poppler.
TEST(PreviewAndPdf, PreviewImageMatchesThePdfPage)
{
    const QString data = testing_support::copyOfSmallDemo();
    auto connection = testing_support::openHospital(data);
    printing::ReportEngine engine({[&]() -> db::Connection& { return *connection; },
                                   [] { return printing::LogonValues{}; }, [] { return QString(); }});
    const QString layout = QString::fromLocal8Bit(qgetenv("VELMAR_SOURCE_DIR")) +
                           QStringLiteral("/resources/reports/rptNewDOHHospitalGeneralInformation.rpt");
    const printing::ReportDocument doc = engine.openReport(layout, {QStringLiteral("2024")}).fill();
    const QImage preview =
        printing::renderPage(printing::paginate(doc), 0, 72).convertToFormat(QImage::Format_Grayscale8);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("general.pdf"));
    printing::exportReport(doc, pdf);
    const Outcome o =
        run(QStringLiteral("pdftoppm"), {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                         dir.filePath(QStringLiteral("page"))});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QImage page =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_Grayscale8);
    if (qEnvironmentVariableIsSet("VELMAR_KEEP_PAGES")) {
        preview.save(qEnvironmentVariable("VELMAR_KEEP_PAGES") + QStringLiteral("/preview.png"));
        page.save(qEnvironmentVariable("VELMAR_KEEP_PAGES") + QStringLiteral("/pdf.png"));
    }
    ASSERT_EQ(page.size(), preview.size());

    // Ink boxes agree within two pixels and the pages differ little on average.
    const auto inkBox = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.constScanLine(y)[x] < 224) box = box.united(QRect(x, y, 1, 1));
        return box;
    };
    const QRect a = inkBox(preview);
    const QRect b = inkBox(page);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_LE(std::abs(a.left() - b.left()), 2);
    EXPECT_LE(std::abs(a.top() - b.top()), 2);
    EXPECT_LE(std::abs(a.right() - b.right()), 2);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2);
    double difference = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            difference += std::abs(int(preview.constScanLine(y)[x]) - int(page.constScanLine(y)[x]));
    EXPECT_LT(difference / (page.width() * page.height()), 6.0);
}

TEST(Export, WrittenCompletelyOrNotAtAll)
{
    printing::ReportDocument doc;
    doc.title = QStringLiteral("Test");
    doc.addText(QStringLiteral("Hello"));
    QTemporaryDir dir;
    for (const char* name : {"r.pdf", "r.xlsx", "r.rtf"}) {
        const QString target = dir.filePath(QLatin1String(name));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous export");
        old.close();
        printing::exportReport(doc, target);
        QFile now(target);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_NE(now.readAll(), QByteArray("previous export")) << name;
        // A folder that does not exist: an error that names the file, and nothing written.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/")) + QLatin1String(name);
        try {
            printing::exportReport(doc, missing);
            ADD_FAILURE() << name;
        } catch (const printing::ExportError& e) {
            EXPECT_TRUE(e.description().contains(missing)) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(missing));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no temporary files left beside them
    EXPECT_THROW(printing::exportReport(doc, dir.filePath(QStringLiteral("r.doc"))), printing::ExportError);
}

} // namespace
