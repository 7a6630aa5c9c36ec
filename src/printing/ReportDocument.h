#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace printing {

// How a column's values are written: as text, or as numbers with a fixed count of decimals and
// optional thousands separators ("#,##0.00" in a layout file).
struct NumberFormat
{
    bool number = false;
    int decimals = 0; // -1: as many as the value has (up to 6)
    bool thousands = false;

    // "" or "text": text; "0", "0.0", "#,##0", "#,##0.00" ...: numbers.
    static NumberFormat parse(const QString& pattern);
    QString format(const QVariant& value) const;
};

struct ReportColumn
{
    QString caption;
    double width = 0; // in points; 0: measured from the contents
    NumberFormat format;
    bool total = false;  // summed in group subtotals and the total row
    bool repeat = false; // repeated on every part when a wide table is split
};

enum class RowKind { Data, GroupHeader, Subtotal, Total };

struct ReportRow
{
    RowKind kind = RowKind::Data;
    QList<QVariant> cells; // numbers as double, texts as QString; a group header has one text
};

// A table as the report prints it: caption, columns and rows including group and total rows.
struct ReportTable
{
    QString caption;
    QString sheetName; // the spreadsheet's sheet name (the caption when empty)
    QList<ReportColumn> columns;
    QList<ReportRow> rows;

    // The text of a cell as printed (numbers by the column's format).
    QString text(const ReportRow& row, int column) const;
    int dataRowCount() const;
};

// Builds a table's rows from data rows: rows grouped by the value of cell groupColumn (-1: no
// groups; it may be a cell after the shown columns, dropped from the data rows)
// with a header and, where columns are totalled, a subtotal per group; then a total row when any
// column is totalled and addTotal is set. totalLabel goes in the first text column of total rows.
QList<ReportRow> groupAndTotal(const QList<ReportColumn>& columns, const QList<QList<QVariant>>& data,
                               int groupColumn, bool addTotal,
                               const QString& totalLabel = QStringLiteral("Total"));

// One piece of a report, in reading order.
struct ReportBlock
{
    enum class Kind { Title, Heading, Text, Table, PageBreak };
    Kind kind = Kind::Text;
    QString text;
    ReportTable table;
    bool landscape = false; // a page break may turn the following pages
};

// A filled report: what preview, print and every export show. Built from a layout file (Layout.h)
// or by code (the annual report).
struct ReportDocument
{
    QString title;
    QString pageHeader; // "{title}", "{page}" and "{pages}" are replaced on each page
    QString pageFooter;
    bool landscape = false;
    QList<ReportBlock> blocks;

    void addTitle(const QString& text);
    void addHeading(const QString& text);
    void addText(const QString& text);
    void addTable(ReportTable table);
    void addPageBreak(bool landscapeAfter = false);
    QList<const ReportTable*> tables() const;
};

} // namespace printing
