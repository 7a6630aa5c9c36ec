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
    const auto admission = dateFromText(admissionText);
    const auto discharge = dateFromText(dischargeText);
    if (!admission || !discharge) return 0;
    const qint64 days = dayBoundaries(*admission, *discharge);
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
