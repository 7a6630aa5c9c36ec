#pragma once

#include <QDate>
#include <QString>

namespace his {

// A wall-clock date and time of the demo hospital, without a zone: a day number and the
// seconds since midnight. Cheaper than QDateTime for millions of rows, and never shifted by
// daylight saving.
struct Stamp
{
    qint64 day = 0;  // Julian day number
    int seconds = 0; // since midnight, 0 .. 86399

    static Stamp at(const QDate& date, int hour = 0, int minute = 0, int second = 0)
    {
        return {date.toJulianDay(), hour * 3600 + minute * 60 + second};
    }
    QDate date() const { return QDate::fromJulianDay(day); }
    int hour() const { return seconds / 3600; }
    Stamp plusSeconds(qint64 count) const;
    Stamp plusMinutes(qint64 count) const { return plusSeconds(count * 60); }
    Stamp plusDays(qint64 count) const { return {day + count, seconds}; }
    // The stored form: "yyyy-MM-dd HH:mm:ss".
    QString iso() const;

    friend bool operator<(const Stamp& a, const Stamp& b)
    {
        return a.day < b.day || (a.day == b.day && a.seconds < b.seconds);
    }
    friend bool operator==(const Stamp& a, const Stamp& b) = default;
};

// A date alone in the stored form: "yyyy-MM-dd 00:00:00".
QString isoDate(const QDate& date);

} // namespace his
