#include "chapters/NumericText.h"

#include <cmath>
#include <string>

namespace chapters {

namespace {

bool isBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') ||
           ch == QLatin1Char('\r');
}

bool isAsciiDigit(QChar ch)
{
    return ch.unicode() >= '0' && ch.unicode() <= '9';
}

// Reads a number from the start of text; *end is where reading stopped. Blanks are skipped
// when skipInnerBlanks is set (the numeric conversion of codes), otherwise only leading ones.
double readNumber(QStringView text, bool skipInnerBlanks, qsizetype* end, bool* hasDigits)
{
    std::string number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        number += char(text[i].unicode());
        ++i;
        if (skipInnerBlanks) skip();
    }
    bool digits = false;
    auto readDigits = [&] {
        while (i < n) {
            if (isAsciiDigit(text[i])) {
                number += char(text[i].unicode());
                digits = true;
                ++i;
            } else if (skipInnerBlanks && isBlank(text[i])) {
                ++i;
            } else {
                break;
            }
        }
    };
    readDigits();
    if (i < n && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        readDigits();
    }
    *hasDigits = digits;
    if (!digits) {
        *end = i;
        return 0.0;
    }
    if (i < n) {
        const QChar e = text[i];
        if (e == QLatin1Char('e') || e == QLatin1Char('E') || e == QLatin1Char('d') ||
            e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            std::string exponent = "e";
            if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
                exponent += char(text[j++].unicode());
            bool expDigits = false;
            while (j < n && isAsciiDigit(text[j])) {
                exponent += char(text[j++].unicode());
                expDigits = true;
            }
            if (expDigits) {
                number += exponent;
                i = j;
            }
        }
    }
    *end = i;
    return std::strtod(number.c_str(), nullptr);
}

} // namespace

double leadingNumber(QStringView text)
{
    qsizetype end = 0;
    bool digits = false;
    return readNumber(text, true, &end, &digits);
}

QString numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

std::optional<double> wholeTextNumber(QStringView text)
{
    qsizetype end = 0;
    bool digits = false;
    const double value = readNumber(text, false, &end, &digits);
    if (!digits) return std::nullopt;
    while (end < text.size() && isBlank(text[end]))
        ++end;
    if (end != text.size()) return std::nullopt;
    return value;
}

} // namespace chapters
