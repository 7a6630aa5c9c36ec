#include "chapters/DischargeTotals.h"

#include "chapters/NumericText.h"

namespace chapters {

const QStringList& totalsHeaders()
{
    static const QStringList headers{QStringLiteral("TypeOfService"),
                                     QStringLiteral("NoPatients"),
                                     QStringLiteral("TotalLengthStay"),
                                     QStringLiteral("NpPay"),
                                     QStringLiteral("NPHServiceCharity"),
                                     QStringLiteral("NPHTotal"),
                                     QStringLiteral("PHPay"),
                                     QStringLiteral("PHService"),
                                     QStringLiteral("PHTotal"),
                                     QStringLiteral("HMO"),
                                     QStringLiteral("OWWA"),
                                     QStringLiteral("RecoveredImproved"),
                                     QStringLiteral("Transferred"),
                                     QStringLiteral("HAMA"),
                                     QStringLiteral("Absconded"),
                                     QStringLiteral("UnImproved"),
                                     QStringLiteral("DeathsBelow48"),
                                     QStringLiteral("DeathsOver48"),
                                     QStringLiteral("TotalDeaths"),
                                     QStringLiteral("TotalDischarges"),
                                     QStringLiteral("Remarks"),
                                     QStringLiteral("ReportingYear")};
    return headers;
}

void setupTotalsGrid(TextGrid& grid, const QString& year)
{
    grid.clearCells();
    grid.setColumnCount(totals::ColumnCount);
    for (int c = 0; c < totals::ColumnCount; ++c)
        grid.setText(0, c, totalsHeaders()[c]);
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.setText(r, totals::TypeOfService, QString::number(r));
        grid.setText(r, totals::ReportingYear, year);
    }
}

const std::array<TotalsSource, 15>& totalsSources()
{
    static const std::array<TotalsSource, 15> sources{{
        {totals::NoPatients, 0},
        {totals::TotalLengthStay, grid1::LengthOfStay},
        {totals::NpPay, grid1::NonPhicPay},
        {totals::NphServiceCharity, grid1::NonPhicService},
        {totals::PhPay, grid1::PhicPay},
        {totals::PhService, grid1::PhicIndigent},
        {totals::Hmo, grid1::Hmo},
        {totals::Owwa, grid1::Owwa},
        {totals::RecoveredImproved, grid1::Recovered},
        {totals::Transferred, grid1::Transferred},
        {totals::Hama, grid1::Hama},
        {totals::Absconded, grid1::Absconded},
        {totals::Unimproved, grid1::Unimproved},
        {totals::DeathsBelow48, grid1::DiedLte48},
        {totals::DeathsOver48, grid1::DiedGt48},
    }};
    return sources;
}

void ServiceTotals::add(const ClassifiedDischarge& discharge)
{
    const int code = discharge.dohService ? discharge.dohService - '0' : 0;
    if (code < 1 || code >= totals::ServiceGridRows || code == 7) return;
    reached_[std::size_t(code)] = true;
    auto& row = sums_[std::size_t(code)];
    for (const TotalsSource& source : totalsSources())
        row[std::size_t(source.totalsColumn)] +=
            source.grid1Column == 0 ? 1 : discharge.number(source.grid1Column);
}

void ServiceTotals::writeInto(TextGrid& grid2) const
{
    for (int code = 1; code < totals::ServiceGridRows && code < grid2.rowCount(); ++code) {
        if (!reached_[std::size_t(code)]) continue;
        for (const TotalsSource& source : totalsSources()) {
            const double before = leadingNumber(grid2.text(code, source.totalsColumn));
            grid2.setText(
                code, source.totalsColumn,
                numberText(before + double(sums_[std::size_t(code)][std::size_t(source.totalsColumn)])));
        }
    }
}

void removeTypeSevenRow(TextGrid& grid2)
{
    if (grid2.rowCount() >= 8) grid2.removeRow(7);
}

void makeSum(TextGrid& grid)
{
    auto value = [&](int r, int c) { return leadingNumber(grid.text(r, c)); };
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.setText(r, totals::NphTotal,
                     numberText(value(r, totals::NpPay) + value(r, totals::NphServiceCharity)));
        grid.setText(r, totals::PhTotal, numberText(value(r, totals::PhPay) + value(r, totals::PhService)));
        grid.setText(r, totals::TotalDeaths,
                     numberText(value(r, totals::DeathsBelow48) + value(r, totals::DeathsOver48)));
        grid.setText(r, totals::TotalDischarges,
                     numberText(value(r, totals::RecoveredImproved) + value(r, totals::Hama) +
                                value(r, totals::Transferred) + value(r, totals::Absconded) +
                                value(r, totals::Unimproved) + value(r, totals::TotalDeaths)));
    }
}

std::optional<DeliveryKind> deliveryKindOfCode(const QString& code)
{
    const QStringView prefix = QStringView(code).left(3);
    if (prefix == QLatin1String("O82") || code == QLatin1String("Z37.0") || code == QLatin1String("Z37.9"))
        return DeliveryKind::Lbc;
    if (prefix == QLatin1String("O80") || prefix == QLatin1String("Z38") || prefix == QLatin1String("Z37"))
        return DeliveryKind::Lbv;
    return std::nullopt;
}

DeliveryKind deliveryKindOf(const QStringList& codes)
{
    for (const QString& code : codes) {
        if (const auto kind = deliveryKindOfCode(code)) return *kind;
    }
    return DeliveryKind::Other;
}

void DeliveryCounts::add(DeliveryKind kind)
{
    switch (kind) {
    case DeliveryKind::Lbv:
        ++lbv;
        break;
    case DeliveryKind::Lbc:
        ++lbc;
        break;
    case DeliveryKind::Other:
        ++other;
        break;
    }
    ++total;
}

void setupDeliveryGrid(TextGrid& grid8)
{
    grid8.clear();
    grid8.setColumnCount(4);
    grid8.setRowCount(2);
    grid8.setText(0, 0, QStringLiteral("TotalIfDelivery"));
    grid8.setText(0, 1, QStringLiteral("TotalLbvDelivery"));
    grid8.setText(0, 2, QStringLiteral("TotalLbcDelivery"));
    grid8.setText(0, 3, QStringLiteral("TotalOtherDelivery"));
}

void writeDeliveryCounts(TextGrid& grid8, const DeliveryCounts& counts)
{
    grid8.setText(1, 0, QString::number(counts.total));
    grid8.setText(1, 1, QString::number(counts.lbv));
    grid8.setText(1, 2, QString::number(counts.lbc));
    grid8.setText(1, 3, QString::number(counts.other));
}

} // namespace chapters
