#include "annual/GridModel.h"

#include "annual/CodeLabels.h"

namespace annual {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setGrid(GridData grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void GridModel::clear()
{
    setGrid({});
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const QString cell = grid_.cell(index.row(), index.column());
    // A code the DOH names is shown with its words; the grid's text stays the code.
    const QString words = codeLabel(grid_.columns.value(index.column()), cell);
    return words.isEmpty() ? cell : cell + QStringLiteral(" – ") + words;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return grid_.columns.value(section);
    return section + 1;
}

} // namespace annual
