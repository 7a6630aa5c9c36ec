#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace chapters {

// A small grid of texts addressed by row and column, row 0 usually holding the column names:
// the totals grids of the processors. Setting the row or column count keeps the cells that stay
// and adds empty ones.
class TextGrid
{
public:
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    void setRowCount(int rows);
    void setColumnCount(int columns);
    // Empties every cell (the size stays).
    void clearCells();
    void clear()
    {
        rows_.clear();
        columns_ = 0;
    }

    const QString& text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QStringList row(int row) const { return rows_.at(std::size_t(row)); }
    void removeRow(int row);
    void appendRow(const QStringList& cells);
    // Moves the data rows (from firstRow on) into the given order (indexes into the current rows).
    void reorderRows(int firstRow, const std::vector<int>& order);

    bool operator==(const TextGrid&) const = default;

private:
    std::vector<QStringList> rows_;
    int columns_ = 0;
};

} // namespace chapters
