/*
 * Builds and formats the in-memory report model that preview, print and every exporter read.
 * NumberFormat turns layout patterns into display rules, and ReportTable::text applies them cell
 * by cell. groupAndTotal turns plain data rows into header, data, subtotal and total rows.
 * ReportDocument collects blocks in reading order through its add methods.
 */
#include "printing/ReportDocument.h"

#include <QLocale>
#include <map>

namespace printing {

// Only the pattern's shape matters: a comma anywhere turns on grouping, and every character after
// the first dot counts as a decimal. For example, "#,##0.00" gives number, thousands and 2
// decimals, while "0" gives number with 0 decimals.
NumberFormat NumberFormat::parse(const QString& pattern)
{
    NumberFormat f;
    const QString p = pattern.trimmed();
    // An empty or "text" pattern returns the default, which formats values as plain text.
    if (p.isEmpty() || p.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) return f;
    f.number = true;
    f.thousands = p.contains(QLatin1Char(','));
    const qsizetype dot = p.indexOf(QLatin1Char('.'));
    f.decimals = dot < 0 ? 0 : int(p.size() - dot - 1);
    return f;
}

QString NumberFormat::format(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return {};
    if (!number) return value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) return value.toString();
    // A fixed en-US locale keeps "," as the group separator and "." as the decimal point, whatever
    // the system locale is.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (!thousands) locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (decimals >= 0) return locale.toString(d, 'f', decimals);
    // For decimals < 0 the value is written with 6 decimals and trailing zeros are trimmed: 2.5
    // gives "2.500000" and then "2.5", and 3 gives "3.000000", then "3.", then "3".
    QString text = locale.toString(d, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

QString ReportTable::text(const ReportRow& row, int column) const
{
    const QVariant value = row.cells.value(column);
    // Group headers hold one text cell and have no column format. Cells beyond the declared
    // columns are also shown raw.
    if (row.kind == RowKind::GroupHeader || column >= columns.size()) return value.toString();
    // A string stays as it is even in a numeric column, so labels such as "Subtotal" placed in a
    // totalled table print unchanged.
    if (value.typeId() == QMetaType::QString) return value.toString();
    return columns[column].format.format(value);
}

int ReportTable::dataRowCount() const
{
    int n = 0;
    for (const ReportRow& r : rows)
        if (r.kind == RowKind::Data) ++n;
    return n;
}

namespace {

bool anyTotal(const QList<ReportColumn>& columns)
{
    for (const ReportColumn& c : columns)
        if (c.total) return true;
    return false;
}

// A sum row: totals under the totalled columns, the label in the first column that is not
// totalled (or the first column).
ReportRow sumRow(RowKind kind, const QList<ReportColumn>& columns, const QList<QList<QVariant>>& data,
                 const QString& label)
{
    ReportRow row;
    row.kind = kind;
    int labelColumn = -1;
    // Walks every column so the row has exactly one cell per column: an empty QVariant for
    // untotalled columns, or a double sum.
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns[c].total) {
            row.cells.append(QVariant());
            if (labelColumn < 0) labelColumn = c;
            continue;
        }
        double sum = 0;
        for (const QList<QVariant>& r : data)
            sum += r.value(c).toDouble();
        row.cells.append(sum);
    }
    // When every column is totalled there is no label column. The check on the next line then
    // leaves all cells as sums and drops the label.
    if (labelColumn < 0) labelColumn = 0;
    // The isEmpty guard covers a table with no columns, where labelColumn 0 would index nothing.
    if (!row.cells.isEmpty() && !columns[labelColumn].total) row.cells[labelColumn] = label;
    return row;
}

} // namespace

QList<ReportRow> groupAndTotal(const QList<ReportColumn>& columns, const QList<QList<QVariant>>& data,
                               int groupColumn, bool addTotal, const QString& totalLabel)
{
    QList<ReportRow> rows;
    const bool totals = anyTotal(columns);
    // A group value may ride along after the shown columns; data rows keep only the shown cells.
    const auto dataRow = [&columns](const QList<QVariant>& cells) {
        return ReportRow{RowKind::Data, cells.size() > columns.size() ? cells.first(columns.size()) : cells};
    };
    if (groupColumn < 0) {
        for (const QList<QVariant>& r : data)
            rows.append(dataRow(r));
    } else {
        // Groups keep the order in which their values first appear.
        QStringList order;
        // The map sorts its keys, so output order comes from the order list instead. Keys B, A, B
        // yield groups B then A.
        std::map<QString, QList<QList<QVariant>>> groups;
        for (const QList<QVariant>& r : data) {
            // Group keys are compared as text, so a null or missing value joins the "" group.
            const QString key = r.value(groupColumn).toString();
            if (!groups.count(key)) order.append(key);
            groups[key].append(r);
        }
        for (const QString& key : order) {
            rows.append(ReportRow{RowKind::GroupHeader, {key}});
            for (const QList<QVariant>& r : groups[key])
                rows.append(dataRow(r));
            if (totals)
                rows.append(sumRow(RowKind::Subtotal, columns, groups[key], QStringLiteral("Subtotal")));
        }
    }
    // The grand total sums the raw data, not the subtotal rows, so each data row is counted once.
    if (addTotal && totals) rows.append(sumRow(RowKind::Total, columns, data, totalLabel));
    return rows;
}

void ReportDocument::addTitle(const QString& text)
{
    blocks.append(ReportBlock{ReportBlock::Kind::Title, text, {}, false});
}

void ReportDocument::addHeading(const QString& text)
{
    blocks.append(ReportBlock{ReportBlock::Kind::Heading, text, {}, false});
}

void ReportDocument::addText(const QString& text)
{
    blocks.append(ReportBlock{ReportBlock::Kind::Text, text, {}, false});
}

void ReportDocument::addTable(ReportTable table)
{
    blocks.append(ReportBlock{ReportBlock::Kind::Table, {}, std::move(table), false});
}

void ReportDocument::addPageBreak(bool landscapeAfter)
{
    blocks.append(ReportBlock{ReportBlock::Kind::PageBreak, {}, {}, landscapeAfter});
}

// The pointers point into blocks and stay valid only until the document is changed or destroyed.
QList<const ReportTable*> ReportDocument::tables() const
{
    QList<const ReportTable*> list;
    for (const ReportBlock& b : blocks)
        if (b.kind == ReportBlock::Kind::Table) list.append(&b.table);
    return list;
}

} // namespace printing
