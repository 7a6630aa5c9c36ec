#include "chapters/ChapterDates.h"

#include "chapters/StepError.h"
#include "common/SqlDate.h"
#include "common/UserInterface.h"

#include <cmath>

namespace chapters {

std::optional<QDateTime> dateFromText(const QString& text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    return common::sqldate::parse(text);
}

namespace {

// The value of n ASCII digits from position at, or -1.
int digitsAt(const QString& text, qsizetype at, int n)
{
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

} // namespace

std::optional<QDate> calendarDateOfText(const QString& text)
{
    const qsizetype size = text.size();
    if ((size == 10 || size == 19) && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        bool timeOk = size == 10;
        if (size == 19 && text[10] == QLatin1Char(' ') && text[13] == QLatin1Char(':') &&
            text[16] == QLatin1Char(':')) {
            const int hour = digitsAt(text, 11, 2);
            const int minute = digitsAt(text, 14, 2);
            const int second = digitsAt(text, 17, 2);
            timeOk = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
        }
        if (year >= 0 && month >= 0 && day >= 0 && timeOk) {
            const QDate date(year, month, day);
            if (date.isValid()) return date;
            return std::nullopt;
        }
    }
    const auto value = dateFromText(text);
    if (!value) return std::nullopt;
    return value->date();
}

int getAge(const QDate& sourceDate, const QDate& birthDate)
{
    if (sourceDate < birthDate) return 0;
    int age = sourceDate.year() - birthDate.year();
    if (sourceDate.month() < birthDate.month() ||
        (sourceDate.month() == birthDate.month() && sourceDate.day() < birthDate.day()))
        --age;
    if (age > 255) throw StepError::overflow();
    return age;
}

qint64 dayBoundaries(const QDateTime& from, const QDateTime& to)
{
    return from.date().daysTo(to.date());
}

int dateDiffer(const QString& admissionText, const QString& dischargeText, common::Log& log)
{
    return dateDiffer(calendarDateOfText(admissionText), calendarDateOfText(dischargeText), log);
}

int dateDiffer(const std::optional<QDate>& admission, const std::optional<QDate>& discharge, common::Log& log)
{
    if (!admission || !discharge) return 0;
    const qint64 days = admission->daysTo(*discharge);
    if (days < -32768 || days > 32767) {
        log.add(QStringLiteral("DateDiffer Overflow"));
        return 0;
    }
    return int(days);
}

int computeAge(const QString& birthText, const QString& visitText)
{
    if (birthText == QLatin1String(EmptyDateMask)) return 0;
    const auto birth = dateFromText(birthText);
    if (!birth) return 0;
    const qsizetype dot = visitText.indexOf(QLatin1Char('.'));
    const auto visit = dateFromText(dot < 0 ? visitText : visitText.left(dot));
    if (!visit) throw StepError(QStringLiteral("Type mismatch"));
    const double years = std::floor(double(dayBoundaries(*birth, *visit) + 1) / 365.25);
    if (years < -32768 || years > 32767) throw StepError::overflow();
    return int(years);
}

} // namespace chapters
