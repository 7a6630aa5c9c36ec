#pragma once

#include "chapters/TextGrid.h"

#include <QHash>
#include <QString>
#include <functional>

namespace chapters {

// The diagnosis work grid (Grid2 of the chapter 9 processor): one row per distinct diagnosis
// code, 5 columns, no header row: code, number of visits, position after ranking, category
// description, unused.
namespace diagnosisColumn {
inline constexpr int Code = 0;
inline constexpr int Visits = 1;
inline constexpr int Position = 2;
inline constexpr int Category = 3;
inline constexpr int ColumnCount = 5;
} // namespace diagnosisColumn

// AddDiagnosis over a run, and the ranking after it.
class DiagnosisTally
{
public:
    // Empties the grid: 0 rows, 5 columns.
    void clear();
    // One visit for a code: the row whose code equals it exactly, or a new row with 1.
    void add(const QString& code);
    // Sorts the rows by visits, most first, equal counts by code as the database orders codes
    // (so that the chapter 10 script, which ranks the same way, writes the same places); numbers
    // them from "0" and fills the category of each from describe(the code's first three
    // characters, or the whole code when shorter).
    void rank(const std::function<QString(const QString&)>& describe);

    const TextGrid& grid() const { return grid_; }
    int rowCount() const { return grid_.rowCount(); }

private:
    TextGrid grid_;
    QHash<QString, int> rows_;
    std::vector<qint64> counts_;
};

// The key a category description is looked up by: the first three characters of a code.
inline QString categoryKey(const QString& code)
{
    return code.left(3);
}

} // namespace chapters
