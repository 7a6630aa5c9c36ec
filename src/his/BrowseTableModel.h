#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace his {

// The rows a browse lists: one column per listed field, headed by the field name, and for each
// row the value of the field that identifies it (kept even when that field is not listed).
class BrowseTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Role of the horizontal header that gives the column width in twips (0 when not set).
    static constexpr int TwipsWidthRole = Qt::UserRole + 1;

    struct Row
    {
        QStringList values;
        QVariant key; // null when the identifying field is NULL
    };

    explicit BrowseTableModel(QObject* parent = nullptr);

    void setColumns(const QStringList& fields, const QList<int>& widthsInTwips);
    void setRows(std::vector<Row> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Row& row(int index) const { return rows_.at(std::size_t(index)); }
    QStringList fields() const { return fields_; }

private:
    QStringList fields_;
    QList<int> widths_;
    std::vector<Row> rows_;
};

} // namespace his
