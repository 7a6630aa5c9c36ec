/*
 * Backs a code-search list. setEntries stores every entry and setFilter stores the search text.
 * Each call rebuilds shown_, the indexes of the matching entries, inside one model reset, so each
 * row maps through shown_ to entries_.
 */
#include "his/CodeListModel.h"

namespace his {

CodeListModel::CodeListModel(QString title, QObject* parent)
    : QAbstractTableModel(parent), title_(std::move(title))
{
}

void CodeListModel::setEntries(std::vector<CodeEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    applyFilter();
    endResetModel();
}

void CodeListModel::setFilter(const QString& text)
{
    beginResetModel();
    filter_ = text;
    applyFilter();
    endResetModel();
}

// Matching entries keep their stored order. The text is trimmed first, so "  j18 " matches code
// "J18.9", and a blank text shows every entry.
void CodeListModel::applyFilter()
{
    shown_.clear();
    const QString wanted = filter_.trimmed();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const CodeEntry& entry = entries_[i];
        if (wanted.isEmpty() || entry.code.contains(wanted, Qt::CaseInsensitive) ||
            entry.name.contains(wanted, Qt::CaseInsensitive))
            shown_.push_back(i);
    }
}

int CodeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

int CodeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CodeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
    const CodeEntry& e = entry(index.row());
    // Column 0 gives the code, and any other column gives the name; columnCount keeps the column
    // to 0 or 1.
    return index.column() == 0 ? e.code : e.name;
}

QVariant CodeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Every section other than 0 is headed Description.
    return section == 0 ? QStringLiteral("Code") : QStringLiteral("Description");
}

} // namespace his
