#pragma once

#include "filing/Checks.h"
#include "filing/YearTables.h"

#include <cmath>

// Helpers shared by the rule files of the checks.
namespace filing::detail {

// A count or amount as the report shows it: whole numbers without decimals, others with two.
inline QString figure(double value)
{
    if (std::abs(value - std::round(value)) < 1e-9) return QString::number(std::llround(value));
    return QString::number(value, 'f', 2);
}

// Two figures agree when they differ by less than half a hundredth (amounts and rates are kept
// with two decimals).
inline bool same(double a, double b, double tolerance = 0.005)
{
    return std::abs(a - b) < tolerance + 1e-9;
}

// A rate as the tables store it: numerator per base of the denominator, two decimals, 0 without
// a denominator.
inline double rate(double numerator, double denominator, double base)
{
    if (denominator == 0) return 0;
    return std::round(base * numerator / denominator * 100.0) / 100.0;
}

class Findings
{
public:
    void add(Level level, QList<int> chapters, const char* rule, QString text, QString figures)
    {
        list.push_back(
            {level, std::move(chapters), QString::fromLatin1(rule), std::move(text), std::move(figures)});
    }
    std::vector<Finding> list;
};

// The chapters of the rules that compare tables, and those that check one table's own arithmetic.
void crossChapterChecks(const YearTables& t, Findings& out);
void tableChecks(const YearTables& t, Findings& out);

// Discharges including deaths, deaths, newborns of chapters 5 and 6 together.
double dischargesOf5(const YearTables& t);
double deathsOf5(const YearTables& t);

} // namespace filing::detail
