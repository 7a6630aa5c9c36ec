#include "chapters/DiagnosisRanking.h"

#include "chapters/DatabaseText.h"

#include <algorithm>
#include <numeric>

namespace chapters {

void DiagnosisTally::clear()
{
    grid_.clear();
    grid_.setColumnCount(diagnosisColumn::ColumnCount);
    rows_.clear();
    counts_.clear();
}

void DiagnosisTally::add(const QString& code)
{
    const auto found = rows_.constFind(code);
    if (found != rows_.constEnd()) {
        const qint64 visits = ++counts_[std::size_t(*found)];
        grid_.setText(*found, diagnosisColumn::Visits, QString::number(visits));
        return;
    }
    rows_.insert(code, grid_.rowCount());
    counts_.push_back(1);
    grid_.appendRow({code, QStringLiteral("1")});
}

void DiagnosisTally::rank(const std::function<QString(const QString&)>& describe)
{
    std::vector<int> order(std::size_t(grid_.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::vector<QString> keys;
    keys.reserve(order.size());
    for (int r = 0; r < grid_.rowCount(); ++r)
        keys.push_back(databaseKey(grid_.text(r, diagnosisColumn::Code)));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const qint64 countA = counts_[std::size_t(a)];
        const qint64 countB = counts_[std::size_t(b)];
        if (countA != countB) return countA > countB;
        const QString& keyA = keys[std::size_t(a)];
        const QString& keyB = keys[std::size_t(b)];
        if (keyA != keyB) return keyA < keyB;
        return grid_.text(a, diagnosisColumn::Code) < grid_.text(b, diagnosisColumn::Code);
    });
    grid_.reorderRows(0, order);
    std::vector<qint64> sorted;
    sorted.reserve(order.size());
    for (int index : order)
        sorted.push_back(counts_[std::size_t(index)]);
    counts_ = std::move(sorted);
    rows_.clear();
    for (int r = 0; r < grid_.rowCount(); ++r) {
        rows_.insert(grid_.text(r, diagnosisColumn::Code), r);
        grid_.setText(r, diagnosisColumn::Position, QString::number(r));
        grid_.setText(r, diagnosisColumn::Category,
                      describe(categoryKey(grid_.text(r, diagnosisColumn::Code))));
    }
}

} // namespace chapters
