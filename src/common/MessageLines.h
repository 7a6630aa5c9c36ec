#pragma once

#include <QString>

namespace common {

// Adds one line to a message built for a single message box: a message that is blank (only
// spaces or empty) is replaced by the line, otherwise the line follows a CR LF.
void appendLine(QString& message, const QString& line);

} // namespace common
