#include "chapters/DischargeGridModel.h"

namespace chapters {

DischargeGridModel::DischargeGridModel(const std::vector<ClassifiedDischarge>& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shownRows_(int(rows.size()))
{
}

void DischargeGridModel::refresh()
{
    beginResetModel();
    shownRows_ = int(rows_.size());
    endResetModel();
}

int DischargeGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int DischargeGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid1::ColumnCount;
}

QVariant DischargeGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shownRows_ || index.row() >= int(rows_.size())) return {};
    if (role != Qt::DisplayRole) return {};
    return rows_[std::size_t(index.row())].cell(index.column());
}

QString DischargeGridModel::columnName(int column)
{
    using namespace grid1;
    switch (column) {
    case Age:
        return QStringLiteral("Age");
    case DohService:
        return QStringLiteral("TypeOfService");
    case PayClass:
        return QStringLiteral("PayClass");
    case PayOrService:
        return QStringLiteral("PayOrService");
    case Recovered:
        return QStringLiteral("RecoveredImproved");
    case Hama:
        return QStringLiteral("HAMA");
    case Transferred:
        return QStringLiteral("Transferred");
    case Absconded:
        return QStringLiteral("Absconded");
    case Unimproved:
        return QStringLiteral("UnImproved");
    case DiedLte48:
        return QStringLiteral("DeathsBelow48");
    case DiedGt48:
        return QStringLiteral("DeathsOver48");
    case LengthOfStay:
        return QStringLiteral("LengthStay");
    case NonPhicPay:
        return QStringLiteral("NonPhicPay");
    case NonPhicService:
        return QStringLiteral("NonPhicService");
    case PhicPay:
        return QStringLiteral("PhicPay");
    case PhicMember:
        return QStringLiteral("PhicMember");
    case PhicIndigent:
        return QStringLiteral("PhicIndigent");
    case Hmo:
        return QStringLiteral("HMO");
    case Owwa:
        return QStringLiteral("OWWA");
    case IsPedia:
        return QStringLiteral("IsPedia");
    default:
        return {};
    }
}

QVariant DischargeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Each row is headed by the discharge it classifies.
    if (orientation == Qt::Vertical)
        return section < shownRows_ && section < int(rows_.size())
                   ? QVariant(rows_[std::size_t(section)].idNum)
                   : QVariant(section + 1);
    return columnName(section);
}

} // namespace chapters
