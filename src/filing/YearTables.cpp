/*
 * Loads one reporting year's rows of each chapter table and answers figures from them. read runs
 * one SELECT per chapter that has a table. It keeps either the grid or, when db::Error is thrown,
 * its description under the chapter number. number, first and sum all go through chapter and
 * columnIndex, so a failed read, a missing column or a row past the end all yield 0.
 */
#include "filing/YearTables.h"

#include "annual/ChapterTable.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"

namespace filing {

int columnIndex(const annual::GridData& grid, const QString& column)
{
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.columns[c].compare(column, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

YearTables YearTables::read(db::Connection& connection, const QString& year)
{
    YearTables tables(year);
    for (const annual::ChapterDefinition& d : annual::chapterDefinitions()) {
        if (d.table.isEmpty()) continue;
        try {
            tables.chapters_[d.number] = annual::readGrid(
                connection, QStringLiteral("SELECT * FROM Reports..%1 WHERE ReportingYear = %2")
                                .arg(d.table, db::quoted(year)));
        } catch (const db::Error& e) {
            tables.errors_[d.number] = e.description();
        }
    }
    return tables;
}

const annual::GridData& YearTables::chapter(int n) const
{
    // One shared empty grid, returned by reference for chapters that were never stored or failed
    // to read.
    static const annual::GridData empty;
    const auto it = chapters_.find(n);
    return it == chapters_.end() ? empty : it->second;
}

QString YearTables::readError(int n) const
{
    const auto it = errors_.find(n);
    return it == errors_.end() ? QString() : it->second;
}

double YearTables::number(int n, int row, const QString& column) const
{
    const annual::GridData& grid = chapter(n);
    const int c = columnIndex(grid, column);
    if (c < 0 || row >= grid.rowCount()) return 0;
    return grid.cell(row, c).trimmed().toDouble();
}

double YearTables::sum(int n, const QString& column) const
{
    double total = 0;
    for (int r = 0; r < chapter(n).rowCount(); ++r)
        total += number(n, r, column);
    return total;
}

} // namespace filing
