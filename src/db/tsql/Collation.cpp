// SQL Server's default text comparison for the NOCASE collation: case-insensitive (Unicode
// case folding beyond ASCII) and blind to trailing blanks, so 'abc' = 'ABC ' holds.
#include "db/tsql/FunctionSet.h"

#include <QString>

namespace db::tsql::functions {

namespace {

inline unsigned char foldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

int trimmedLength(const unsigned char* text, int length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

} // namespace

int compareNoCase(void*, int leftLength, const void* leftData, int rightLength, const void* rightData)
{
    const auto* left = static_cast<const unsigned char*>(leftData);
    const auto* right = static_cast<const unsigned char*>(rightData);
    leftLength = trimmedLength(left, leftLength);
    rightLength = trimmedLength(right, rightLength);
    int i = 0;
    // Keys share long prefixes ("2025-000123"): equal bytes need no folding.
    const int common = leftLength < rightLength ? leftLength : rightLength;
    while (i < common && left[i] == right[i])
        ++i;
    // ASCII runs compare byte by byte; the first non-ASCII byte hands the rest to Qt's case folding.
    while (i < leftLength && i < rightLength) {
        const unsigned char a = left[i];
        const unsigned char b = right[i];
        if (a >= 0x80 || b >= 0x80) {
            // Back to the start of the character the equal prefix may have cut.
            while (i > 0 && ((left[i] & 0xC0) == 0x80 || (right[i] & 0xC0) == 0x80))
                --i;
            const QString restLeft =
                QString::fromUtf8(reinterpret_cast<const char*>(left + i), leftLength - i);
            const QString restRight =
                QString::fromUtf8(reinterpret_cast<const char*>(right + i), rightLength - i);
            const int result = restLeft.compare(restRight, Qt::CaseInsensitive);
            return result < 0 ? -1 : result > 0 ? 1 : 0;
        }
        const unsigned char fa = foldAscii(a);
        const unsigned char fb = foldAscii(b);
        if (fa != fb) return fa < fb ? -1 : 1;
        ++i;
    }
    if (leftLength == rightLength) return 0;
    return leftLength < rightLength ? -1 : 1;
}

} // namespace db::tsql::functions
