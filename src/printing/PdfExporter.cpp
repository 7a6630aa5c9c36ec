/*
 * Exports a filled report as PDF. The report is paginated and drawn into an in-memory buffer at
 * 600 dots per inch. The bytes reach writeFileSafely only when drawing succeeds, so a failed
 * drawing throws before the target file is touched.
 */
#include "printing/Exporter.h"
#include "printing/PageLayout.h"
#include "printing/SafeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>

namespace printing {

namespace {

// PDF: the pages exactly as the preview and the printer draw them.
class PdfExporter : public Exporter
{
public:
    void write(const ReportDocument& document, const QString& path) const override
    {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(600);
            writer.setTitle(document.title);
            writer.setCreator(QStringLiteral("KORVAL VELMAR"));
            if (!printReport(writer, paginate(document)))
                throw ExportError(QStringLiteral("The report could not be drawn into %1.").arg(path));
        }
        // Runs after the inner scope has destroyed the writer and the buffer, so bytes holds
        // everything the writer produced.
        writeFileSafely(path, bytes);
    }
};

} // namespace

std::unique_ptr<Exporter> makePdfExporter()
{
    return std::make_unique<PdfExporter>();
}

} // namespace printing
