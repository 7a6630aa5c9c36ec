#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace his {

// One entry of a code list: the code and its name.
struct CodeEntry
{
    QString code;
    QString name;
};

// The list a code search shows: code and name columns, narrowed by a search text that the code
// or the name must contain (case-insensitive).
class CodeListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CodeListModel(QString title = {}, QObject* parent = nullptr);

    void setEntries(std::vector<CodeEntry> entries);
    void setFilter(const QString& text);
    QString filter() const { return filter_; }
    QString title() const { return title_; }

    // The entry shown in a row of the (narrowed) list.
    const CodeEntry& entry(int row) const { return entries_.at(shown_.at(std::size_t(row))); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void applyFilter();

    QString title_;
    QString filter_;
    std::vector<CodeEntry> entries_;
    std::vector<std::size_t> shown_;
};

} // namespace his
