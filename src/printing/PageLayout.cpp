#include "printing/PageLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace printing {

namespace {

constexpr double Pad = 2.5;           // inside a cell, left and right
constexpr double VPad = 1.5;          // inside a cell, top and bottom
constexpr double MaxTextColumn = 190; // text columns wrap beyond this
constexpr double MaxCaptionLine = 44; // a column caption wraps beyond this unless its words are longer
constexpr double Gap = 8;             // between blocks

using Style = PageItem::Style;

QFont fontFor(Style style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    switch (style) {
    case Style::Title:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case Style::Heading:
        font.setPixelSize(11);
        font.setBold(true);
        break;
    case Style::Text:
        font.setPixelSize(9);
        break;
    case Style::HeaderCell:
    case Style::GroupCell:
    case Style::TotalCell:
    case Style::TotalNumberCell:
        font.setPixelSize(7);
        font.setBold(true);
        break;
    case Style::Cell:
    case Style::NumberCell:
        font.setPixelSize(7);
        break;
    }
    return font;
}

QFontMetricsF metrics(Style style)
{
    return QFontMetricsF(fontFor(style));
}

int alignment(Style style)
{
    switch (style) {
    case Style::Title:
        return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    case Style::HeaderCell:
        return Qt::AlignCenter | Qt::TextWordWrap;
    case Style::NumberCell:
    case Style::TotalNumberCell:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    }
}

// Height of a text wrapped into width.
double wrappedHeight(Style style, const QString& text, double width)
{
    const QFontMetricsF fm = metrics(style);
    if (text.isEmpty() || fm.horizontalAdvance(text) <= width) return fm.height();
    return fm.boundingRect(QRectF(0, 0, width, 1e6), alignment(style), text).height();
}

double widestWord(Style style, const QString& text)
{
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics(style).horizontalAdvance(word));
    return widest;
}

Style cellStyle(const ReportTable& table, const ReportRow& row, int column)
{
    const bool number =
        table.columns[column].format.number && row.cells.value(column).typeId() != QMetaType::QString;
    if (row.kind == RowKind::Subtotal || row.kind == RowKind::Total)
        return number ? Style::TotalNumberCell : Style::TotalCell;
    return number ? Style::NumberCell : Style::Cell;
}

double pageWidth(bool landscape)
{
    return landscape ? PageGeometry::Height : PageGeometry::Width;
}
double pageHeight(bool landscape)
{
    return landscape ? PageGeometry::Width : PageGeometry::Height;
}

class Paginator
{
public:
    explicit Paginator(PagedReport& report) : report_(report) {}

    void newPage(bool landscape)
    {
        landscape_ = landscape;
        report_.pages.append(Page{landscape, {}});
        y_ = top();
    }
    bool landscape() const { return landscape_; }
    bool pageEmpty() const { return report_.pages.isEmpty() || report_.pages.last().items.isEmpty(); }

    void text(Style style, const QString& text, double gapAfter)
    {
        const double width = contentWidth(landscape_);
        const double h = wrappedHeight(style, text, width);
        // A heading keeps at least a few lines of what follows on its page.
        const double keep = style == Style::Heading ? 60 : 0;
        if (y_ + h + keep > bottom() && !pageEmpty()) newPage(landscape_);
        add(style, QRectF(left(), y_, width, h), text, false);
        y_ += h + gapAfter;
    }

    void table(const ReportTable& table)
    {
        const QList<double> natural = naturalWidths(table);
        const double width = contentWidth(landscape_);
        QList<double> widths = natural;
        const double sum = std::accumulate(natural.begin(), natural.end(), 0.0);
        if (sum > width)
            for (double& w : widths)
                w *= width / sum;
        const double headerH = headerHeight(table, widths);
        const double captionH =
            table.caption.isEmpty() ? 0 : wrappedHeight(Style::Heading, table.caption, width);

        const auto startPage = [&](bool continued) {
            if (!table.caption.isEmpty()) {
                const QString caption =
                    continued ? table.caption + QStringLiteral(" (continued)") : table.caption;
                add(Style::Heading, QRectF(left(), y_, width, captionH), caption, false);
                y_ += captionH + 3;
            }
            double x = left();
            for (int c = 0; c < table.columns.size(); ++c) {
                add(Style::HeaderCell, QRectF(x, y_, widths[c], headerH), table.columns[c].caption, true);
                x += widths[c];
            }
            y_ += headerH;
        };
        const double firstRow = table.rows.isEmpty() ? 0 : rowHeight(table, table.rows.first(), widths);
        if (y_ + captionH + headerH + firstRow > bottom() && !pageEmpty()) newPage(landscape_);
        startPage(false);
        if (table.rows.isEmpty()) {
            add(Style::Text, QRectF(left(), y_ + 2, width, metrics(Style::Text).height()),
                QStringLiteral("No rows for this year."), false);
            y_ += metrics(Style::Text).height() + 2;
        }
        const double tableWidth = std::accumulate(widths.begin(), widths.end(), 0.0);
        for (const ReportRow& row : table.rows) {
            const double h = rowHeight(table, row, widths);
            if (y_ + h > bottom()) {
                newPage(landscape_);
                startPage(true);
            }
            if (row.kind == RowKind::GroupHeader) {
                add(Style::GroupCell, QRectF(left(), y_, tableWidth, h), row.cells.value(0).toString(), true);
            } else {
                double x = left();
                for (int c = 0; c < table.columns.size(); ++c) {
                    add(cellStyle(table, row, c), QRectF(x, y_, widths[c], h), table.text(row, c), true);
                    x += widths[c];
                }
            }
            y_ += h;
        }
        y_ += Gap;
    }

private:
    double top() const { return PageGeometry::Margin + PageGeometry::HeaderHeight; }
    double bottom() const
    {
        return pageHeight(landscape_) - PageGeometry::Margin - PageGeometry::FooterHeight;
    }
    double left() const { return PageGeometry::Margin; }

    void add(Style style, const QRectF& rect, const QString& text, bool frame)
    {
        report_.pages.last().items.append(PageItem{style, rect, text, frame});
    }

    static double headerHeight(const ReportTable& table, const QList<double>& widths)
    {
        double h = 0;
        for (int c = 0; c < table.columns.size(); ++c)
            h = std::max(h, wrappedHeight(Style::HeaderCell, table.columns[c].caption, widths[c] - 2 * Pad));
        return h + 2 * VPad;
    }

    static double rowHeight(const ReportTable& table, const ReportRow& row, const QList<double>& widths)
    {
        if (row.kind == RowKind::GroupHeader) return metrics(Style::GroupCell).height() + 2 * VPad;
        double h = metrics(Style::Cell).height();
        for (int c = 0; c < table.columns.size(); ++c) {
            const Style style = cellStyle(table, row, c);
            if (style == Style::NumberCell || style == Style::TotalNumberCell) continue;
            h = std::max(h, wrappedHeight(style, table.text(row, c), widths[c] - 2 * Pad));
        }
        return h + 2 * VPad;
    }

    PagedReport& report_;
    bool landscape_ = false;
    double y_ = 0;
};

// Whether any table of blocks [from, to) is wider than a portrait page.
bool needsLandscape(const QList<ReportBlock>& blocks, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (blocks[i].kind != ReportBlock::Kind::Table) continue;
        const QList<double> w = naturalWidths(blocks[i].table);
        if (std::accumulate(w.begin(), w.end(), 0.0) > contentWidth(false)) return true;
    }
    return false;
}

QString substitute(QString text, const QString& title, int page, int pages)
{
    text.replace(QLatin1String("{title}"), title);
    text.replace(QLatin1String("{page}"), QString::number(page));
    text.replace(QLatin1String("{pages}"), QString::number(pages));
    return text;
}

} // namespace

double contentWidth(bool landscape)
{
    return pageWidth(landscape) - 2 * PageGeometry::Margin;
}

bool sectionNeedsLandscape(const ReportDocument& document, qsizetype from)
{
    const QList<ReportBlock>& blocks = document.blocks;
    qsizetype to = from;
    while (to < blocks.size() && blocks[to].kind != ReportBlock::Kind::PageBreak)
        ++to;
    const bool asked = from > 0 && from - 1 < blocks.size() &&
                       blocks[from - 1].kind == ReportBlock::Kind::PageBreak && blocks[from - 1].landscape;
    return asked || document.landscape || needsLandscape(blocks, from, to);
}

QString PagedReport::headerText(int index) const
{
    return substitute(pageHeader, title, index + 1, int(pages.size()));
}

QString PagedReport::footerText(int index) const
{
    return substitute(pageFooter, title, index + 1, int(pages.size()));
}

QList<double> naturalWidths(const ReportTable& table)
{
    QList<double> widths;
    for (int c = 0; c < table.columns.size(); ++c) {
        const ReportColumn& column = table.columns[c];
        if (column.width > 0) {
            widths.append(column.width);
            continue;
        }
        const double captionFull = metrics(Style::HeaderCell).horizontalAdvance(column.caption);
        double w =
            std::max(widestWord(Style::HeaderCell, column.caption), std::min(captionFull, MaxCaptionLine));
        for (const ReportRow& row : table.rows) {
            if (row.kind == RowKind::GroupHeader) continue;
            const Style style = cellStyle(table, row, c);
            double cell = metrics(style).horizontalAdvance(table.text(row, c));
            if (style == Style::Cell || style == Style::TotalCell) cell = std::min(cell, MaxTextColumn);
            w = std::max(w, cell);
        }
        widths.append(std::ceil(w + 2 * Pad + 1));
    }
    return widths;
}

QList<ReportTable> splitToWidth(const ReportTable& table, double width)
{
    const QList<double> widths = naturalWidths(table);
    if (std::accumulate(widths.begin(), widths.end(), 0.0) <= width) return {table};
    QList<int> repeated;
    QList<int> others;
    double repeatedWidth = 0;
    for (int c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].repeat) {
            repeated.append(c);
            repeatedWidth += widths[c];
        } else {
            others.append(c);
        }
    }
    QList<QList<int>> runs;
    double used = repeatedWidth;
    for (int c : others) {
        if (runs.isEmpty() || (used + widths[c] > width && !runs.last().isEmpty())) {
            runs.append(QList<int>());
            used = repeatedWidth;
        }
        runs.last().append(c);
        used += widths[c];
    }
    if (runs.size() <= 1) return {table};
    QList<ReportTable> parts;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QList<int> columns = repeated + runs[i];
        ReportTable part;
        const QString partText = QStringLiteral("part %1 of %2").arg(i + 1).arg(runs.size());
        part.caption = table.caption.isEmpty()
                           ? partText.at(0).toUpper() + partText.mid(1)
                           : table.caption + QStringLiteral(" (") + partText + QLatin1Char(')');
        part.sheetName = table.sheetName;
        for (int c : columns)
            part.columns.append(table.columns[c]);
        for (const ReportRow& row : table.rows) {
            if (row.kind == RowKind::GroupHeader) {
                part.rows.append(row);
                continue;
            }
            ReportRow r{row.kind, {}};
            for (int c : columns)
                r.cells.append(row.cells.value(c));
            part.rows.append(r);
        }
        parts.append(part);
    }
    return parts;
}

PagedReport paginate(const ReportDocument& document)
{
    PagedReport report;
    report.title = document.title;
    report.pageHeader = document.pageHeader;
    report.pageFooter = document.pageFooter;
    Paginator pager(report);
    const QList<ReportBlock>& blocks = document.blocks;
    // A section runs to the next page break; it is turned when asked or when a table needs it.
    pager.newPage(sectionNeedsLandscape(document, 0));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const ReportBlock& block = blocks[i];
        switch (block.kind) {
        case ReportBlock::Kind::PageBreak:
            pager.newPage(sectionNeedsLandscape(document, i + 1));
            break;
        case ReportBlock::Kind::Title:
            pager.text(Style::Title, block.text, Gap);
            break;
        case ReportBlock::Kind::Heading:
            pager.text(Style::Heading, block.text, 4);
            break;
        case ReportBlock::Kind::Text:
            pager.text(Style::Text, block.text, 4);
            break;
        case ReportBlock::Kind::Table:
            for (const ReportTable& part : splitToWidth(block.table, contentWidth(pager.landscape())))
                pager.table(part);
            break;
        }
    }
    return report;
}

void paintPage(QPainter& painter, const PagedReport& report, int index)
{
    if (index < 0 || index >= report.pages.size()) return;
    const Page& page = report.pages[index];
    painter.save();
    const QPen framePen(QColor(120, 120, 120), 0.4);
    for (const PageItem& item : page.items) {
        if (item.frame) {
            QColor fill = Qt::white;
            if (item.style == Style::HeaderCell) fill = QColor(225, 225, 225);
            if (item.style == Style::GroupCell) fill = QColor(240, 240, 240);
            if (item.style == Style::TotalCell || item.style == Style::TotalNumberCell)
                fill = QColor(235, 235, 235);
            painter.setPen(framePen);
            painter.setBrush(fill);
            painter.drawRect(item.rect);
        }
        painter.setPen(Qt::black);
        painter.setFont(fontFor(item.style));
        const QRectF inner = item.frame ? item.rect.adjusted(Pad, VPad, -Pad, -VPad) : item.rect;
        painter.drawText(inner, alignment(item.style), item.text);
    }
    // Page header (left) with a rule under it, and the footer centred.
    const double width = pageWidth(page.landscape);
    const double height = pageHeight(page.landscape);
    const double m = PageGeometry::Margin;
    painter.setFont(fontFor(Style::Cell));
    const QString header = report.headerText(index);
    if (!header.isEmpty()) {
        painter.drawText(QRectF(m, m, width - 2 * m, 12), Qt::AlignLeft | Qt::AlignBottom, header);
        painter.setPen(QPen(Qt::black, 0.5));
        painter.drawLine(QPointF(m, m + 14), QPointF(width - m, m + 14));
    }
    const QString footer = report.footerText(index);
    if (!footer.isEmpty())
        painter.drawText(QRectF(m, height - m - 12, width - 2 * m, 12), Qt::AlignHCenter | Qt::AlignBottom,
                         footer);
    painter.restore();
}

bool printReport(QPagedPaintDevice& device, const PagedReport& report)
{
    QPainter painter;
    for (int i = 0; i < report.pages.size(); ++i) {
        const QPageLayout::Orientation orientation =
            report.pages[i].landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(0, 0, 0, 0)));
        if (i == 0) {
            if (!painter.begin(&device)) return false;
        } else if (!device.newPage()) {
            return false;
        }
        painter.save();
        // Points to device pixels, whatever the device's resolution and printable area.
        const double sx = device.width() / pageWidth(report.pages[i].landscape);
        const double sy = device.height() / pageHeight(report.pages[i].landscape);
        painter.scale(sx, sy);
        paintPage(painter, report, i);
        painter.restore();
    }
    return report.pages.isEmpty() ? false : painter.end();
}

QImage renderPage(const PagedReport& report, int index, double dpi)
{
    if (index < 0 || index >= report.pages.size()) return {};
    const bool landscape = report.pages[index].landscape;
    const double scale = dpi / 72.0;
    QImage image(int(std::lround(pageWidth(landscape) * scale)),
                 int(std::lround(pageHeight(landscape) * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paintPage(painter, report, index);
    return image;
}

} // namespace printing
