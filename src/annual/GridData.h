#pragma once

#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

namespace annual {

// The texts of a grid: the header row (column names) and the data rows, every cell a text
// (NULL read as empty).
struct GridData
{
    QStringList columns;
    QList<QStringList> rows;

    int columnCount() const { return int(columns.size()); }
    int rowCount() const { return int(rows.size()); }
    QString cell(int row, int column) const { return rows.value(row).value(column); }
    bool operator==(const GridData&) const = default;
};

// Every column of every row of a query (column names from the result). Throws db::Error.
GridData readGrid(db::Connection& connection, const QString& sql);

// True when column c of the grid holds quantities to add up: its name is not the facility, the
// year, a code, a type, a flag or a rate, and it has numbers only (at least one).
bool isQuantityColumn(const GridData& grid, int column);

// The one-row totals of a grid: every quantity column summed over every data row; the other
// columns (codes, year, texts, rates) empty. Same columns as the grid.
GridData gridTotals(const GridData& grid);

// The leading numeric value of a text (0 when it does not start with a number): blanks are
// skipped, then an optional sign, digits, a decimal point and an exponent are read.
double leadingNumber(const QString& text);

// A total as the grid shows it: whole numbers without decimals, others with up to 15 digits.
QString numberText(double value);

} // namespace annual
