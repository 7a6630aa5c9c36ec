/*
 * Normalizes Stamp arithmetic and formats stamps as the stored "yyyy-MM-dd HH:mm:ss" text.
 */
#include "his/DemoTime.h"

#include <cstdio>

namespace his {

Stamp Stamp::plusSeconds(qint64 count) const
{
    qint64 total = qint64(seconds) + count;
    // Rounds toward earlier days: 10 seconds before midnight of day d, that is seconds 0 plus
    // count −10, gives day d − 1 at 86390.
    qint64 days = total / 86400;
    total %= 86400;
    if (total < 0) {
        total += 86400;
        --days;
    }
    return {day + days, int(total)};
}

QString Stamp::iso() const
{
    int y = 0, m = 0, d = 0;
    date().getDate(&y, &m, &d);
    char text[32];
    // Fixed widths with zero padding keep every stamp of a four-digit year at 19 characters.
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d,
                                     seconds / 3600, seconds / 60 % 60, seconds % 60);
    return QString::fromLatin1(text, length);
}

QString isoDate(const QDate& date)
{
    return Stamp::at(date).iso();
}

} // namespace his
