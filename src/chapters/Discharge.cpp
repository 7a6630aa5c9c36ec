#include "chapters/Discharge.h"

namespace chapters {

QString ClassifiedDischarge::cell(int column) const
{
    using namespace grid1;
    switch (column) {
    case Age:
        return age < 0 ? QString() : QString::number(age);
    case DohService:
        return dohService ? QString(QLatin1Char(dohService)) : QString();
    case PayClass:
        return payClass ? QString(QLatin1Char(payClass)) : QString();
    case PayOrService:
        switch (payMark) {
        case PayMark::Pay:
            return QStringLiteral("PAY");
        case PayMark::Service:
            return QStringLiteral("SERVICE");
        default:
            return {};
        }
    case LengthOfStay:
        return lengthWritten ? QString::number(lengthOfStay) : QString();
    case IsPedia:
        return isPedia ? QString(QLatin1Char(isPedia)) : QString();
    default:
        break;
    }
    if (column >= Recovered && column <= DiedGt48)
        return hasOutcome(column) ? QStringLiteral("1") : QString();
    if (column >= NonPhicPay && column <= Owwa) {
        if (!payFlagsWritten) return {};
        return column - NonPhicPay == payFlag ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

QStringList ClassifiedDischarge::cells() const
{
    QStringList all;
    all.reserve(grid1::ColumnCount);
    for (int c = 0; c < grid1::ColumnCount; ++c)
        all << cell(c);
    return all;
}

int ClassifiedDischarge::number(int column) const
{
    using namespace grid1;
    if (column == LengthOfStay) return lengthWritten ? lengthOfStay : 0;
    if (column >= Recovered && column <= DiedGt48) return hasOutcome(column) ? 1 : 0;
    if (column >= NonPhicPay && column <= Owwa)
        return payFlagsWritten && column - NonPhicPay == payFlag ? 1 : 0;
    if (column == Age) return age < 0 ? 0 : age;
    if (column == DohService) return dohService ? dohService - '0' : 0;
    if (column == IsPedia) return isPedia ? isPedia - '0' : 0;
    return 0;
}

} // namespace chapters
