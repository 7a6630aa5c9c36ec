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

QVariant DischargeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1 (row 0 of the grid is its empty header row).
    if (orientation == Qt::Vertical) return section + 1;
    return QString();
}

} // namespace chapters
