/*
 * Writes export bytes through QSaveFile, whose commit replaces the target only after every byte is
 * written.
 */
#include "printing/SafeFile.h"

#include "printing/Exporter.h"

#include <QSaveFile>

namespace printing {

void writeFileSafely(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // A short write or a failed commit throws. The uncommitted temporary file is then discarded
    // and the target is left unchanged.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw ExportError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace printing
