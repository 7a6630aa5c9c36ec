#include "chapters/TextGridModel.h"

namespace chapters {

TextGridModel::TextGridModel(const TextGrid& grid, bool headerRow, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), headerRow_(headerRow), shown_(grid)
{
}

void TextGridModel::refresh()
{
    beginResetModel();
    shown_ = grid_;
    endResetModel();
}

int TextGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return headerRow_ ? std::max(shown_.rowCount() - 1, 0) : shown_.rowCount();
}

int TextGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_.columnCount();
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return shown_.text(index.row() + (headerRow_ ? 1 : 0), index.column());
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + (headerRow_ ? 1 : 0);
    if (headerRow_) return shown_.text(0, section);
    if (section < columnNames_.size()) return columnNames_.at(section);
    return QString::number(section);
}

} // namespace chapters
