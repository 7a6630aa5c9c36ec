#include "chapters/TextGrid.h"

#include <stdexcept>

namespace chapters {

namespace {
const QString emptyText;
}

void TextGrid::setRowCount(int rows)
{
    rows_.resize(std::size_t(std::max(rows, 0)));
    for (QStringList& r : rows_) {
        while (r.size() < columns_)
            r << QString();
    }
}

void TextGrid::setColumnCount(int columns)
{
    columns_ = std::max(columns, 0);
    for (QStringList& r : rows_) {
        while (r.size() < columns_)
            r << QString();
        while (r.size() > columns_)
            r.removeLast();
    }
}

void TextGrid::clearCells()
{
    for (QStringList& r : rows_) {
        for (QString& cell : r)
            cell.clear();
    }
}

const QString& TextGrid::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_) return emptyText;
    return rows_[std::size_t(row)][column];
}

void TextGrid::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        throw std::out_of_range("Subscript out of range");
    rows_[std::size_t(row)][column] = text;
}

void TextGrid::removeRow(int row)
{
    if (row < 0 || row >= rowCount()) throw std::out_of_range("Subscript out of range");
    rows_.erase(rows_.begin() + row);
}

void TextGrid::appendRow(const QStringList& cells)
{
    QStringList r = cells;
    while (r.size() < columns_)
        r << QString();
    while (r.size() > columns_)
        r.removeLast();
    rows_.push_back(std::move(r));
}

void TextGrid::reorderRows(int firstRow, const std::vector<int>& order)
{
    std::vector<QStringList> moved;
    moved.reserve(order.size());
    for (int index : order)
        moved.push_back(rows_.at(std::size_t(index)));
    for (std::size_t i = 0; i < moved.size(); ++i)
        rows_[std::size_t(firstRow) + i] = std::move(moved[i]);
}

} // namespace chapters
