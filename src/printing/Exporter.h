#pragma once

#include "printing/ReportDocument.h"

#include <QString>
#include <memory>
#include <stdexcept>

namespace printing {

// A failed export; description() is what the person is shown.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description)
    {
    }
    QString description() const { return description_; }

private:
    QString description_;
};

// Writes a filled report to a file of one format. Every exporter writes beside the target and
// renames over it when complete: the target holds the whole report or is left as it was.
class Exporter
{
public:
    virtual ~Exporter() = default;
    // Throws ExportError.
    virtual void write(const ReportDocument& document, const QString& path) const = 0;
};

enum class ExportFormat { Pdf, Spreadsheet, RichText };

std::unique_ptr<Exporter> makeExporter(ExportFormat format);
// The format a file name asks for by its suffix (.pdf; .xlsx or .xls; .rtf); false when none.
bool formatForPath(const QString& path, ExportFormat* format);
// Exports by the file's suffix; throws ExportError (also for an unknown suffix).
void exportReport(const ReportDocument& document, const QString& path);

} // namespace printing
