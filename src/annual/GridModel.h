#pragma once

#include "annual/GridData.h"

#include <QAbstractTableModel>

namespace annual {

// A read-only table model over a GridData: header row = column names, one model row per data row.
// Used for Grid1 (a chapter's rows) and GridT (the totals row). Codes the DOH names (type of
// service, test, classification) show their words after the code; grid() keeps the stored text.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setGrid(GridData grid);
    void clear();
    const GridData& grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridData grid_;
};

} // namespace annual
