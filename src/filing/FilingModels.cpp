#include "filing/FilingModels.h"

#include <algorithm>

namespace filing {

namespace {

QString chapterList(const QList<int>& chapters)
{
    QStringList parts;
    for (int n : chapters)
        parts << QString::number(n);
    return parts.join(QLatin1String(", "));
}

} // namespace

void FindingsModel::setFindings(std::vector<Finding> findings)
{
    beginResetModel();
    findings_ = std::move(findings);
    endResetModel();
}

int FindingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(findings_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Finding& f = findings_[size_t(index.row())];
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case 0:
        return levelText(f.level);
    case 1:
        return chapterList(f.chapters);
    case 2:
        return f.text;
    case 3:
        return f.figures;
    }
    return {};
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const names[] = {"Level", "Chapters", "Rule", "Figures"};
    return section >= 0 && section < 4 ? QVariant(QString::fromLatin1(names[section])) : QVariant();
}

void SubmissionResultsModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void SubmissionResultsModel::add(const TableResult& result)
{
    beginInsertRows({}, rowCount(), rowCount());
    rows_.push_back({result, statusText(result.status)});
    endInsertRows();
}

void SubmissionResultsModel::addDifference(const Difference& d)
{
    TableResult r;
    r.chapter = d.chapter;
    r.operation = d.operation;
    r.status = TableResult::Status::Failed;
    r.message = d.text;
    beginInsertRows({}, rowCount(), rowCount());
    rows_.push_back({r, QStringLiteral("Differs")});
    endInsertRows();
}

int SubmissionResultsModel::count(TableResult::Status status) const
{
    return int(std::count_if(rows_.begin(), rows_.end(),
                             [status](const Row& r) { return r.result.status == status; }));
}

int SubmissionResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int SubmissionResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant SubmissionResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[size_t(index.row())];
    const TableResult& r = row.result;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case 0:
        return r.chapter > 0 ? QVariant(r.chapter) : QVariant(QString());
    case 1:
        return r.operation;
    case 2:
        return r.rows;
    case 3:
        return row.shown;
    case 4:
        return r.message;
    }
    return {};
}

QVariant SubmissionResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const names[] = {"Chapter", "Table", "Rows", "Result", "Message"};
    return section >= 0 && section < 5 ? QVariant(QString::fromLatin1(names[section])) : QVariant();
}

} // namespace filing
