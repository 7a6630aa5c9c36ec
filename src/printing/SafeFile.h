#pragma once

#include <QByteArray>
#include <QString>

namespace printing {

// Writes bytes to path through a temporary file beside it, renamed over it when complete.
// Throws ExportError with the file system's reason.
void writeFileSafely(const QString& path, const QByteArray& bytes);

} // namespace printing
