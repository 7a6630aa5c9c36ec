/*
 * Exports a filled report as an .xlsx workbook through libxlsxwriter. The workbook is built in a
 * private temporary folder, because the library writes to a file name. It is closed there, then
 * read back and saved to the target through writeFileSafely. Each table becomes a sheet with a
 * unique name, a frozen caption row and per-column number formats. A report without tables gets
 * one sheet listing its block texts.
 */
#include "printing/Exporter.h"
#include "printing/SafeFile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace printing {

namespace {

// A sheet name Excel accepts: no []:*?/\, at most 31 characters, unique in the workbook.
QString sheetName(QString name, QSet<QString>& used)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar& ch : name)
        if (forbidden.contains(ch)) ch = QLatin1Char(' ');
    name = name.simplified();
    if (name.isEmpty()) name = QStringLiteral("Sheet");
    QString candidate = name.left(31);
    // Uniqueness is checked case-insensitively. A second "Admissions" becomes "Admissions (2)",
    // and a 31-character duplicate is cut to 27 characters plus " (2)".
    for (int n = 2; used.contains(candidate.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(31 - suffix.size()) + suffix;
    }
    used.insert(candidate.toLower());
    return candidate;
}

// libxlsxwriter's workbook, closed (and written) exactly once.
class Workbook
{
public:
    explicit Workbook(const QString& path) : workbook_(workbook_new(QFile::encodeName(path).constData())) {}
    // Closes the workbook if close() was never reached, for example when an exception leaves the
    // scope.
    ~Workbook()
    {
        if (workbook_) workbook_close(workbook_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    lxw_workbook* get() const { return workbook_; }
    lxw_error close()
    {
        const lxw_error error = workbook_close(workbook_);
        // Nulling the handle stops the destructor from closing it a second time.
        workbook_ = nullptr;
        return error;
    }

private:
    lxw_workbook* workbook_;
};

QByteArray excelFormat(const NumberFormat& format)
{
    // Decimals < 0 means as many as the value has, which Excel's General format shows.
    if (format.decimals < 0) return "General";
    QByteArray pattern = format.thousands ? "#,##0" : "0";
    // For example, thousands with 2 decimals gives "#,##0.00", and no thousands with 1 decimal
    // gives "0.0".
    if (format.decimals > 0) pattern += "." + QByteArray(format.decimals, '0');
    return pattern;
}

void writeTable(lxw_workbook* workbook, lxw_worksheet* sheet, const ReportTable& table)
{
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_text_wrap(header);
    format_set_bg_color(header, 0xE1E1E1);
    QList<lxw_format*> numbers;
    QList<lxw_format*> boldNumbers;
    // Builds a plain and a bold number format for each column, indexed like the columns, so data
    // rows and subtotal or total rows can each pick theirs.
    for (int c = 0; c < table.columns.size(); ++c) {
        const QByteArray pattern = excelFormat(table.columns[c].format);
        lxw_format* plain = workbook_add_format(workbook);
        format_set_num_format(plain, pattern.constData());
        lxw_format* strong = workbook_add_format(workbook);
        format_set_num_format(strong, pattern.constData());
        format_set_bold(strong);
        numbers.append(plain);
        boldNumbers.append(strong);
        // Widths are in character units: numeric columns get 12 and text columns get 30.
        const double width = table.columns[c].format.number ? 12 : 30;
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    for (int c = 0; c < table.columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.columns[c].caption.toUtf8().constData(), header);
    // Freezes below row 0 so the captions stay visible while scrolling. Data starts at row 1.
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_row_t r = 1;
    for (const ReportRow& row : table.rows) {
        const bool strong = row.kind != RowKind::Data;
        if (row.kind == RowKind::GroupHeader) {
            worksheet_write_string(sheet, r++, 0, row.cells.value(0).toString().toUtf8().constData(), bold);
            continue;
        }
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant value = row.cells.value(c);
            // Null or missing cells are skipped and stay blank, such as untotalled columns in a
            // sum row.
            if (!value.isValid() || value.isNull()) continue;
            // Numbers stay numeric only in numeric columns. A string there, such as the total
            // label, is written as text.
            if (table.columns[c].format.number && value.typeId() != QMetaType::QString) {
                worksheet_write_number(sheet, r, lxw_col_t(c), value.toDouble(),
                                       strong ? boldNumbers[c] : numbers[c]);
            } else {
                worksheet_write_string(sheet, r, lxw_col_t(c), value.toString().toUtf8().constData(),
                                       strong ? bold : nullptr);
            }
        }
        ++r;
    }
}

// A workbook with one sheet per table: the column captions as the header row, numbers stored as
// numbers with the column's number format. A report without tables gets one sheet of its texts.
class XlsxExporter : public Exporter
{
public:
    void write(const ReportDocument& document, const QString& path) const override
    {
        // libxlsxwriter writes to a file name: a private temporary folder, then the bytes go to the
        // target through a file beside it.
        QTemporaryDir scratch;
        if (!scratch.isValid()) throw ExportError(QStringLiteral("No temporary folder for the spreadsheet."));
        const QString temporary = scratch.filePath(QStringLiteral("report.xlsx"));
        {
            // The inner scope makes sure the workbook is closed and written before the file is
            // read back.
            Workbook workbook(temporary);
            if (!workbook.get())
                throw ExportError(QStringLiteral("Cannot create the spreadsheet for %1.").arg(path));
            QSet<QString> used;
            const QList<const ReportTable*> tables = document.tables();
            for (const ReportTable* table : tables) {
                const QString name =
                    sheetName(table->sheetName.isEmpty() ? table->caption : table->sheetName, used);
                lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), name.toUtf8().constData());
                writeTable(workbook.get(), sheet, *table);
            }
            // In this case no block is a table, so each non-empty block text goes into column 0,
            // one row per block.
            if (tables.isEmpty()) {
                lxw_worksheet* sheet = workbook_add_worksheet(
                    workbook.get(), sheetName(document.title, used).toUtf8().constData());
                lxw_row_t r = 0;
                for (const ReportBlock& block : document.blocks)
                    if (!block.text.isEmpty())
                        worksheet_write_string(sheet, r++, 0, block.text.toUtf8().constData(), nullptr);
            }
            const lxw_error error = workbook.close();
            if (error != LXW_NO_ERROR)
                throw ExportError(QStringLiteral("Cannot write the spreadsheet %1: %2")
                                      .arg(path, QString::fromUtf8(lxw_strerror(error))));
        }
        // The temporary folder still exists here and is removed when scratch goes out of scope
        // after the copy.
        QFile written(temporary);
        if (!written.open(QIODevice::ReadOnly))
            throw ExportError(
                QStringLiteral("Cannot read back the spreadsheet: %1").arg(written.errorString()));
        writeFileSafely(path, written.readAll());
    }
};

} // namespace

std::unique_ptr<Exporter> makeXlsxExporter()
{
    return std::make_unique<XlsxExporter>();
}

} // namespace printing
