#include "common/MessageLines.h"

namespace common {

namespace {

bool onlyBlanks(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

} // namespace

void appendLine(QString& message, const QString& line)
{
    if (onlyBlanks(message))
        message = line;
    else
        message += QStringLiteral("\r\n") + line;
}

} // namespace common
