// LIKE with SQL Server's patterns and comparison: % and _, [abc], [a-c] and [^...] character sets,
// an ESCAPE character, case ignored, and trailing blanks of the value matched ignored.
#include "db/tsql/FunctionSet.h"
#include "db/tsql/SqlValues.h"

#include <QChar>
#include <QVarLengthArray>

namespace db::tsql::functions {

namespace {

using Text = QVarLengthArray<char32_t, 128>;

// UTF-8 bytes as case-folded code points.
Text folded(const unsigned char* bytes, int length)
{
    Text out;
    int i = 0;
    while (i < length) {
        char32_t c = bytes[i];
        int extra = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < length; ++k, ++i)
            c = (c << 6) | (bytes[i] & 0x3F);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        } else {
            c = QChar::toCaseFolded(c);
        }
        out.append(c);
    }
    return out;
}

// The end of the set starting at "[" p (index of "]"), or -1 when it does not close.
qsizetype setEnd(const Text& pattern, qsizetype p)
{
    qsizetype k = p + 1;
    if (k < pattern.size() && pattern[k] == U'^') ++k;
    if (k < pattern.size() && pattern[k] == U']') ++k; // "[]]" holds "]"
    for (; k < pattern.size(); ++k) {
        if (pattern[k] == U']') return k;
    }
    return -1;
}

bool inSet(const Text& pattern, qsizetype open, qsizetype close, char32_t c)
{
    qsizetype k = open + 1;
    bool negate = false;
    if (k < close && pattern[k] == U'^') {
        negate = true;
        ++k;
    }
    bool found = false;
    for (; k < close; ++k) {
        if (k + 2 < close && pattern[k + 1] == U'-') {
            if (c >= pattern[k] && c <= pattern[k + 2]) found = true;
            k += 2;
        } else if (pattern[k] == c) {
            found = true;
        }
    }
    return found != negate;
}

bool matches(const Text& pattern, const Text& value, qsizetype valueLength, char32_t escape)
{
    qsizetype p = 0;
    qsizetype v = 0;
    qsizetype starP = -1;
    qsizetype starV = 0;
    while (v < valueLength) {
        bool step = false;
        if (p < pattern.size()) {
            const char32_t c = pattern[p];
            if (escape && c == escape && p + 1 < pattern.size()) {
                if (pattern[p + 1] == value[v]) {
                    p += 2;
                    ++v;
                    continue;
                }
            } else if (c == U'%') {
                starP = p++;
                starV = v;
                continue;
            } else if (c == U'_') {
                step = true;
                ++p;
            } else if (c == U'[') {
                const qsizetype close = setEnd(pattern, p);
                if (close < 0) {
                    step = value[v] == c;
                    if (step) ++p;
                } else if (inSet(pattern, p, close, value[v])) {
                    step = true;
                    p = close + 1;
                }
            } else if (c == value[v]) {
                step = true;
                ++p;
            }
        }
        if (step) {
            ++v;
            continue;
        }
        if (starP < 0) return false;
        p = starP + 1;
        v = ++starV;
    }
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

} // namespace

// like(pattern, value[, escape]): what "value LIKE pattern [ESCAPE escape]" calls.
void like(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (values::isNull(argv[0]) || values::isNull(argv[1]) || (argc > 2 && values::isNull(argv[2]))) {
        sqlite3_result_null(context);
        return;
    }
    const auto* patternBytes = sqlite3_value_text(argv[0]);
    const int patternLength = sqlite3_value_bytes(argv[0]);
    const auto* valueBytes = sqlite3_value_text(argv[1]);
    const int valueLength = sqlite3_value_bytes(argv[1]);
    char32_t escape = 0;
    if (argc > 2) {
        const Text e = folded(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]));
        if (e.size() != 1) {
            values::resultError(context,
                                QStringLiteral("The invalid escape character was specified in a LIKE "
                                               "predicate."));
            return;
        }
        escape = e[0];
    }
    const Text pattern = folded(patternBytes, patternLength);
    const Text value = folded(valueBytes, valueLength);
    qsizetype trimmed = value.size();
    while (trimmed > 0 && value[trimmed - 1] == U' ')
        --trimmed;
    const bool result = matches(pattern, value, trimmed, escape) ||
                        (trimmed != value.size() && matches(pattern, value, value.size(), escape));
    sqlite3_result_int(context, result ? 1 : 0);
}

} // namespace db::tsql::functions
