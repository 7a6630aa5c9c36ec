/*
 * Writes a filled report as an RTF document held in one byte array and saved through
 * writeFileSafely. Blocks are emitted in order. Every page break closes a section and opens a new
 * one with its own orientation, repeating the header and footer. Tables are first split to the
 * section's content width and then written as bordered RTF rows whose cell edges are in twips.
 */
#include "printing/Exporter.h"
#include "printing/PageLayout.h"
#include "printing/SafeFile.h"

#include <cmath>
#include <numeric>

namespace printing {

namespace {

// Text for RTF: control characters escaped, non-ASCII as \u escapes, line breaks as \line.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            // Carriage returns are dropped, so "\r\n" line endings produce a single \line.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

// RTF measures in twips, 20 per point: 12.5 pt gives 250.
int twips(double points)
{
    return int(std::lround(points * 20));
}

QByteArray sectionStart(bool landscape)
{
    const int w = twips(PageGeometry::Width);
    const int h = twips(PageGeometry::Height);
    const int m = twips(PageGeometry::Margin);
    QByteArray s = "\\sectd";
    if (landscape) s += "\\lndscpsxn";
    // Landscape swaps width and height. The same four margins apply in both orientations.
    s += "\\pgwsxn" + QByteArray::number(landscape ? h : w) + "\\pghsxn" +
         QByteArray::number(landscape ? w : h);
    s += "\\marglsxn" + QByteArray::number(m) + "\\margrsxn" + QByteArray::number(m) + "\\margtsxn" +
         QByteArray::number(m) + "\\margbsxn" + QByteArray::number(m) + "\n";
    return s;
}

// Page header and footer with {page} and {pages} as the word processor's page fields.
QByteArray headerFooter(const ReportDocument& document)
{
    const auto fields = [&](QString text) {
        text.replace(QLatin1String("{title}"), document.title);
        QByteArray out = rtfText(text); // the braces of the markers are escaped by now
        // Works because rtfText has already escaped the braces, so "{page}" now reads "\{page\}".
        // The result is a PAGE field with 1 as its cached text.
        out.replace("\\{page\\}", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}");
        out.replace("\\{pages\\}", "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}");
        return out;
    };
    QByteArray s;
    if (!document.pageHeader.isEmpty())
        s += "{\\header\\pard\\ql\\fs14 " + fields(document.pageHeader) + "\\par}\n";
    if (!document.pageFooter.isEmpty())
        s += "{\\footer\\pard\\qc\\fs14 " + fields(document.pageFooter) + "\\par}\n";
    return s;
}

QByteArray tableRtf(const ReportTable& table, double width)
{
    QList<double> widths = naturalWidths(table);
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    // Columns are shrunk in proportion only when too wide. Widths 300 and 300 against a width of
    // 480 become 240 each; narrower tables keep their natural widths.
    if (sum > width)
        for (double& w : widths)
            w *= width / sum;
    QByteArray s;
    if (!table.caption.isEmpty())
        s += "\\pard\\keepn\\sb120\\sa60\\b\\fs20 " + rtfText(table.caption) + "\\b0\\par\n";
    const auto rowStart = [&](bool header) {
        QByteArray r = "\\trowd\\trgaph50\\trleft0";
        if (header) r += "\\trhdr";
        double x = 0;
        for (double w : widths) {
            x += w;
            r += "\\clbrdrt\\brdrs\\brdrw5\\clbrdrl\\brdrs\\brdrw5\\clbrdrb\\brdrs\\brdrw5\\clbrdrr\\brdrs\\b"
                 "rdrw5";
            if (header) r += "\\clcbpat2";
            // \cellx takes each cell's right edge, so x accumulates. Widths 100 and 50 give edges
            // of 2000 and 3000 twips.
            r += "\\cellx" + QByteArray::number(twips(x));
        }
        return r + "\n";
    };
    // Marks the header row with \trhdr so word processors repeat it on each page.
    s += rowStart(true);
    for (const ReportColumn& c : table.columns)
        s += "\\pard\\intbl\\qc\\b\\fs14 " + rtfText(c.caption) + "\\b0\\cell\n";
    s += "\\row\n";
    for (const ReportRow& row : table.rows) {
        const bool bold = row.kind != RowKind::Data;
        if (row.kind == RowKind::GroupHeader) {
            // A group header is a single cell spanning the full table width, bold, holding only
            // its first cell's text.
            s += "\\trowd\\trgaph50\\trleft0\\cellx" +
                 QByteArray::number(twips(std::accumulate(widths.begin(), widths.end(), 0.0))) + "\n";
            s += "\\pard\\intbl\\b\\fs14 " + rtfText(row.cells.value(0).toString()) + "\\b0\\cell\\row\n";
            continue;
        }
        s += rowStart(false);
        for (int c = 0; c < table.columns.size(); ++c) {
            // Right-aligns only genuine numbers. A label string placed in a numeric column stays
            // left-aligned.
            const bool number =
                table.columns[c].format.number && row.cells.value(c).typeId() != QMetaType::QString;
            s += QByteArray("\\pard\\intbl") + (number ? "\\qr" : "\\ql") + (bold ? "\\b" : "") + "\\fs14 " +
                 rtfText(table.text(row, c)) + (bold ? "\\b0" : "") + "\\cell\n";
        }
        s += "\\row\n";
    }
    // Shown below the header row when the table has no rows at all.
    if (table.rows.isEmpty()) s += "\\pard\\fs18 No rows for this year.\\par\n";
    return s + "\\pard\\par\n";
}

// Rich text that word processors open: the blocks in order, page breaks as sections (turned to
// landscape where a table needs it, as on the printed pages), tables as RTF tables.
class RtfExporter : public Exporter
{
public:
    void write(const ReportDocument& document, const QString& path) const override
    {
        QByteArray s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                       "{\\colortbl;\\red0\\green0\\blue0;\\red225\\green225\\blue225;}\n";
        s += "{\\info{\\title " + rtfText(document.title) + "}}\n";
        s += "\\paperw" + QByteArray::number(twips(PageGeometry::Width)) + "\\paperh" +
             QByteArray::number(twips(PageGeometry::Height)) + "\n";
        // The first section's orientation is decided from block 0, before any page break is seen.
        bool landscape = sectionNeedsLandscape(document, 0);
        s += sectionStart(landscape) + headerFooter(document);
        for (qsizetype i = 0; i < document.blocks.size(); ++i) {
            const ReportBlock& block = document.blocks[i];
            switch (block.kind) {
            case ReportBlock::Kind::PageBreak:
                landscape = sectionNeedsLandscape(document, i + 1);
                // Each break starts a new section oriented for the blocks that follow it.
                s += "\\sect" + sectionStart(landscape) + headerFooter(document);
                break;
            case ReportBlock::Kind::Title:
                s += "\\pard\\qc\\sa200\\b\\fs32 " + rtfText(block.text) + "\\b0\\par\n";
                break;
            case ReportBlock::Kind::Heading:
                s += "\\pard\\keepn\\sb120\\sa60\\b\\fs22 " + rtfText(block.text) + "\\b0\\par\n";
                break;
            case ReportBlock::Kind::Text:
                s += "\\pard\\sa60\\fs18 " + rtfText(block.text) + "\\par\n";
                break;
            case ReportBlock::Kind::Table:
                // Splitting and layout both use the current section's content width, so landscape
                // sections allow wider table parts.
                for (const ReportTable& part : splitToWidth(block.table, contentWidth(landscape)))
                    s += tableRtf(part, contentWidth(landscape));
                break;
            }
        }
        s += "}\n";
        writeFileSafely(path, s);
    }
};

} // namespace

std::unique_ptr<Exporter> makeRtfExporter()
{
    return std::make_unique<RtfExporter>();
}

} // namespace printing
