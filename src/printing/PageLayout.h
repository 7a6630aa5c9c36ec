#pragma once

#include "printing/ReportDocument.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace printing {

// Page geometry in points (1/72 inch): US letter, the paper hospitals here file on.
struct PageGeometry
{
    static constexpr double Width = 612;
    static constexpr double Height = 792;
    static constexpr double Margin = 36;
    static constexpr double HeaderHeight = 22;
    static constexpr double FooterHeight = 22;
};

// One thing drawn on a page, placed in page points.
struct PageItem
{
    enum class Style {
        Title,
        Heading,
        Text,
        HeaderCell,
        Cell,
        NumberCell,
        GroupCell,
        TotalCell,
        TotalNumberCell
    };
    Style style = Style::Text;
    QRectF rect;
    QString text;
    bool frame = false; // table cells are drawn with a frame
};

struct Page
{
    bool landscape = false;
    QList<PageItem> items;
};

// A report laid out on pages: wide tables turn their pages (landscape), wrap their captions and,
// when still too wide, are split into parts that repeat the key columns; long tables continue on
// the next page under their repeated header row.
struct PagedReport
{
    QString title;
    QString pageHeader;
    QString pageFooter;
    QList<Page> pages;

    // Header and footer texts of page index (0-based) with {title}, {page} and {pages} replaced.
    QString headerText(int index) const;
    QString footerText(int index) const;
};

PagedReport paginate(const ReportDocument& document);

// The tables of a block as they fit across a page of the given width: the table itself, or its
// parts (repeated columns plus a run of the others), each captioned "(part i of n)".
QList<ReportTable> splitToWidth(const ReportTable& table, double width);
// The natural width of a table's columns in points (contents measured, text columns capped).
QList<double> naturalWidths(const ReportTable& table);

// The printable width of a page in points, and whether the blocks from index from up to the next
// page break need landscape pages (a table wider than a portrait page).
double contentWidth(bool landscape);
bool sectionNeedsLandscape(const ReportDocument& document, qsizetype from);

// Draws page index onto a painter whose coordinates are page points. Preview, print, PDF and the
// offscreen image all draw through this one function.
void paintPage(QPainter& painter, const PagedReport& report, int index);

// Prints every page onto a printer or PDF writer (turning each page as laid out); false when the
// device cannot be painted on.
bool printReport(QPagedPaintDevice& device, const PagedReport& report);

// Page index drawn into an image at dpi dots per inch (white background).
QImage renderPage(const PagedReport& report, int index, double dpi);

} // namespace printing
