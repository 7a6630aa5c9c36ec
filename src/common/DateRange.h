#pragma once

#include <QDate>
#include <QString>

namespace common {

// A range of whole days, both ends included: a reporting year (1 January to 31 December) or a
// month, quarter or half of it. The computations behind the annual chapters and the monthly
// sections take one, so that both count by the same rules.
struct DateRange
{
    QDate first;
    QDate last;

    // 1 January to 31 December of a year.
    static DateRange ofYear(int year);
    // The year a text names (its leading number); an invalid range when it names none.
    static DateRange ofYear(const QString& year);

    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    // The day after the last one: the exclusive end that "< date" filters compare with.
    QDate after() const { return last.addDays(1); }

    // Dates as the chapter queries write them, month first without leading zeros ("1/1/2023").
    static QString shortText(const QDate& date);
    // Dates as the monthly procedures take them, "mm/dd/yyyy" ("01/01/2023").
    static QString paddedText(const QDate& date);

    bool operator==(const DateRange&) const = default;
};

} // namespace common
