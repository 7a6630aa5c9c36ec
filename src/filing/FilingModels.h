#pragma once

#include "filing/Checks.h"
#include "filing/Submission.h"

#include <QAbstractTableModel>
#include <vector>

namespace filing {

// The findings of the checks, one per row: level, chapters, rule, figures.
class FindingsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setFindings(std::vector<Finding> findings);
    const std::vector<Finding>& findings() const { return findings_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Finding> findings_;
};

// The result of each table of a submission (or each difference of a comparison), one per row.
class SubmissionResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void clear();
    void add(const TableResult& result);
    // A comparison's differences, shown with the result "Differs".
    void addDifference(const Difference& difference);
    int count(TableResult::Status status) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        TableResult result;
        QString shown; // the result's text
    };
    std::vector<Row> rows_;
};

} // namespace filing
