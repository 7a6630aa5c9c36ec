/*
 * Maps reporting periods to their first and last dates as MM/dd/yyyy text, and supplies the
 * captions, year list and time format the builder shows. A period is an index: the caption list
 * puts Yearly at 0 and January to December at 1 to 12, matching isMonth, with the quarters and
 * halves after them. Months compute their own end date, while the year, quarters and halves take
 * fixed bounds from Fixed.
 */
#include "monthly/ReportingPeriod.h"

namespace monthly {

namespace {

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// Month and day of the fixed bounds of the year, quarters and halves.
struct FixedBounds
{
    int period;
    const char* start;
    const char* end;
};

const FixedBounds Fixed[] = {
    {period::Yearly, "01/01/", "12/31/"},           {period::FirstQuarter, "01/01/", "03/31/"},
    {period::SecondQuarter, "04/01/", "06/30/"},    {period::ThirdQuarter, "07/01/", "09/30/"},
    {period::FourthQuarter, "10/01/", "12/31/"},    {period::FirstSemiAnnual, "01/01/", "06/30/"},
    {period::SecondSemiAnnual, "07/01/", "12/31/"},
};

const FixedBounds* fixedBounds(int p)
{
    for (const FixedBounds& bounds : Fixed)
        if (bounds.period == p) return &bounds;
    return nullptr;
}

bool isMonth(int p)
{
    return p >= 1 && p <= 12;
}

} // namespace

const QStringList& periodCaptions()
{
    static const QStringList captions = [] {
        QStringList list{QStringLiteral("Yearly")};
        for (const char* name : MonthNames)
            list << QLatin1String(name);
        list << QStringLiteral("First Quarter") << QStringLiteral("Second Quarter")
             << QStringLiteral("Third Quarter") << QStringLiteral("Fourth Quarter")
             << QStringLiteral("First SemiAnnual") << QStringLiteral("Second SemiAnnual");
        return list;
    }();
    return captions;
}

std::optional<int> periodFromText(const QString& text)
{
    const QString wanted = text.trimmed();
    const QStringList& captions = periodCaptions();
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    bool ok = false;
    const int index = wanted.toInt(&ok);
    if (ok && index >= 0 && index < period::Count) return index;
    return std::nullopt;
}

QString yearText(const QString& year)
{
    bool ok = false;
    const int number = year.trimmed().toInt(&ok);
    // Text that is not a number, such as an empty year, passes through unchanged. A number is
    // padded to four digits, so "25" becomes "0025".
    if (!ok) return year;
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString getPeriodStartDate(int p, const QString& year)
{
    if (isMonth(p)) return QStringLiteral("%1/01/").arg(p, 2, 10, QLatin1Char('0')) + yearText(year);
    if (const FixedBounds* bounds = fixedBounds(p)) return QLatin1String(bounds->start) + yearText(year);
    return {};
}

QString getPeriodEndDate(int p, const QString& year)
{
    if (isMonth(p)) {
        // The first of the month, one month on, less one day: the month's last day.
        const QDate start = QDate::fromString(getPeriodStartDate(p, year), QStringLiteral("MM/dd/yyyy"));
        if (!start.isValid()) return {};
        // start.day() is always 1, so this subtracts one day. For example, month 2 of "2024"
        // starts 02/01/2024, moves on to 03/01/2024 and ends at 02/29/2024. An unparsable year
        // gives an invalid start and an empty result.
        return start.addMonths(1).addDays(-start.day()).toString(QStringLiteral("MM/dd/yyyy"));
    }
    // Fixed bounds do not check the year; whatever yearText returns is appended as it is.
    if (const FixedBounds* bounds = fixedBounds(p)) return QLatin1String(bounds->end) + yearText(year);
    return {};
}

QString getMonthStartDate(int month, const QString& year)
{
    return isMonth(month) ? getPeriodStartDate(month, year) : QString();
}

QString getMonthEndDate(int month, const QString& year)
{
    return isMonth(month) ? getPeriodEndDate(month, year) : QString();
}

QStringList yearChoices(const QDate& today)
{
    QStringList years;
    // Lists the newest year first, down to 1950 inclusive.
    for (int y = today.year(); y >= 1950; --y)
        years << QString::number(y);
    return years;
}

QString formatLastUpdated(const QDateTime& time)
{
    if (!time.isValid()) return {};
    const QDate date = time.date();
    // A valid date's month is 1 to 12, so the index stays in range. The result reads like "March
    // 05, 2024 | 14:07:09".
    return QLatin1String(MonthNames[date.month() - 1]) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + QStringLiteral(", ") +
           QString::number(date.year()) + QStringLiteral(" | ") +
           time.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace monthly
