#pragma once

#include <QString>
#include <optional>

namespace chapters {

// The leading numeric value of a text, as the hospital system's numeric conversion reads a code
// or a grid cell: blanks, tabs and line ends are skipped wherever they stand, then an optional
// sign, digits, a decimal point with digits and an exponent are read; reading stops at the first
// character that cannot continue the number. A text that does not start with a number is 0.
double leadingNumber(QStringView text);

// A number as decimal text: whole numbers without a decimal point ("10"), others with up to 15
// significant digits ("1.5").
QString numberText(double value);

// The value of a text that is a number as a whole (blanks around it allowed: " 12 ", "1.5",
// "-3", "1E2"); nothing when anything else stands in it ("10A", "", "1 0").
std::optional<double> wholeTextNumber(QStringView text);

} // namespace chapters
