#pragma once

#include "chapters/Discharge.h"

#include <QAbstractTableModel>
#include <vector>

namespace chapters {

// The patient work grid (Grid1) of the chapter 5 processor as a table model: 35 columns without
// header texts, one row per classified discharge, each cell the text the classification wrote.
// Views show it without an item per cell; the processor resets it once per run.
class DischargeGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DischargeGridModel(const std::vector<ClassifiedDischarge>& rows, QObject* parent = nullptr);

    // The rows changed as a whole (start and end of a run).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The name of a column the classification writes; empty for the columns it leaves empty.
    static QString columnName(int column);

private:
    const std::vector<ClassifiedDischarge>& rows_;
    int shownRows_ = 0;
};

} // namespace chapters
