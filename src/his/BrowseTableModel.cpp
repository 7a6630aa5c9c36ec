/*
 * Holds the rows a browse lists for a Qt view. setColumns and setRows each replace their data
 * inside one model reset; the view then reads cells through data and column heads through
 * headerData, including each width in twips.
 */
#include "his/BrowseTableModel.h"

namespace his {

BrowseTableModel::BrowseTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void BrowseTableModel::setColumns(const QStringList& fields, const QList<int>& widthsInTwips)
{
    beginResetModel();
    fields_ = fields;
    widths_ = widthsInTwips;
    // Rows read for the old columns would not line up with the new ones, so the model stays empty
    // until the next setRows.
    rows_.clear();
    endResetModel();
}

void BrowseTableModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int BrowseTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int BrowseTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant BrowseTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes from a view that has not caught up with a reset. If a row holds fewer values
    // than there are columns, value() yields an empty string instead of failing.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return rows_[std::size_t(index.row())].values.value(index.column());
    return {};
}

QVariant BrowseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return fields_.at(section);
    // value() gives 0 when fewer widths than fields were set: widths {800} over three fields gives
    // 0 for columns 1 and 2.
    if (role == TwipsWidthRole) return widths_.value(section);
    return {};
}

} // namespace his
