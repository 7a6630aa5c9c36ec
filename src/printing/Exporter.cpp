#include "printing/Exporter.h"

#include <QFileInfo>

namespace printing {

std::unique_ptr<Exporter> makePdfExporter();
std::unique_ptr<Exporter> makeXlsxExporter();
std::unique_ptr<Exporter> makeRtfExporter();

std::unique_ptr<Exporter> makeExporter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return makePdfExporter();
    case ExportFormat::Spreadsheet:
        return makeXlsxExporter();
    case ExportFormat::RichText:
        return makeRtfExporter();
    }
    return nullptr;
}

bool formatForPath(const QString& path, ExportFormat* format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        *format = ExportFormat::Pdf;
    else if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        *format = ExportFormat::Spreadsheet;
    else if (suffix == QLatin1String("rtf"))
        *format = ExportFormat::RichText;
    else
        return false;
    return true;
}

void exportReport(const ReportDocument& document, const QString& path)
{
    ExportFormat format{};
    if (!formatForPath(path, &format))
        throw ExportError(
            QStringLiteral("%1: say .pdf, .xlsx, .xls or .rtf to choose the file's format.").arg(path));
    makeExporter(format)->write(document, path);
}

} // namespace printing
