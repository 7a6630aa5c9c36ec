#include "common/DateRange.h"

namespace common {

DateRange DateRange::ofYear(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

DateRange DateRange::ofYear(const QString& year)
{
    bool ok = false;
    const int number = year.trimmed().toInt(&ok);
    if (!ok || number < 1) return {};
    return ofYear(number);
}

QString DateRange::shortText(const QDate& date)
{
    return date.toString(QStringLiteral("M/d/yyyy"));
}

QString DateRange::paddedText(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace common
