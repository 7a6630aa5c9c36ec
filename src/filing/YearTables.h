#pragma once

#include "annual/GridData.h"

#include <QString>
#include <map>

namespace db {
class Connection;
}

namespace filing {

// The stored rows of every annual table for one reporting year, read once so that the checks and
// the submission look at the same figures.
class YearTables
{
public:
    YearTables() = default;
    explicit YearTables(QString year) : year_(std::move(year)) {}

    // Reads Reports..<table> of every chapter that has one. A table that cannot be read is kept
    // with its error (readError) and no columns.
    static YearTables read(db::Connection& connection, const QString& year);

    const QString& year() const { return year_; }
    // The rows of chapter n (empty when it has none or no table).
    const annual::GridData& chapter(int n) const;
    void setChapter(int n, annual::GridData grid) { chapters_[n] = std::move(grid); }
    // Why chapter n's table could not be read; empty when it was.
    QString readError(int n) const;
    bool hasRows(int n) const { return chapter(n).rowCount() > 0; }

    // A cell as a number (0 for an empty or non-numeric text, or a missing column).
    double number(int n, int row, const QString& column) const;
    // The first row's cell (0 when there is no row).
    double first(int n, const QString& column) const { return number(n, 0, column); }
    // The column summed over every row.
    double sum(int n, const QString& column) const;

private:
    QString year_;
    std::map<int, annual::GridData> chapters_;
    std::map<int, QString> errors_;
};

// Position of a column by name, compared case-insensitively; -1 when there is none.
int columnIndex(const annual::GridData& grid, const QString& column);

} // namespace filing
