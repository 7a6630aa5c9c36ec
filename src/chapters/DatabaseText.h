#pragma once

#include <QString>

namespace chapters {

// The form in which two codes compare equal in the hospital database (letter case and trailing
// blanks ignored, as the server's default collation compares them); comparing these forms
// orders codes as the database orders them.
inline QString databaseKey(const QString& code)
{
    qsizetype end = code.size();
    while (end > 0 && code[end - 1] == QLatin1Char(' '))
        --end;
    return code.left(end).toUpper();
}

} // namespace chapters
