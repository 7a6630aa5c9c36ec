#include "common/ReportingYear.h"

namespace common {

bool isReportingYear(const QString& year)
{
    if (year.size() != 4) return false;
    for (const QChar c : year)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int value = year.toInt();
    return value >= FirstReportingYear && value <= LastReportingYear;
}

QString invalidYearText(const QString& year)
{
    return QStringLiteral("The reporting year must be a year from %1 to %2, not \"%3\".")
        .arg(FirstReportingYear)
        .arg(LastReportingYear)
        .arg(year);
}

} // namespace common
