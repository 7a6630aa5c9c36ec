#pragma once

#include "chapters/TextGrid.h"

#include <QAbstractTableModel>

namespace chapters {

// A read-only table model over a processor's small text grid. With headerRow the grid's row 0
// gives the column headers and the model's rows are the data rows; otherwise every grid row is a
// model row.
class TextGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TextGridModel(const TextGrid& grid, bool headerRow, QObject* parent = nullptr);

    // The grid changed (the processor calls it after changing the grid in bulk).
    void refresh();
    // Column headings for a grid without a header row (otherwise the columns are numbered).
    void setColumnNames(QStringList names) { columnNames_ = std::move(names); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TextGrid& grid_;
    bool headerRow_;
    QStringList columnNames_;
    TextGrid shown_; // the state views see until the next refresh
};

} // namespace chapters
