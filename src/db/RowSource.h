#pragma once

#include <QString>
#include <QVariant>

namespace db {

// The rows one statement returns, read in order. Backends implement it over their own cursors;
// Recordset and UpdateCursor sit on top of it.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Moves to the next row (the first one on the first call); false when there is none.
    virtual bool next() = 0;
    // Values of the current row.
    virtual QVariant value(int column) const = 0;
    virtual bool isNull(int column) const { return value(column).isNull(); }
    // The value as text, NULL read as empty.
    virtual QString text(int column) const;
};

// A row source over rows already in memory (procedure results, buffered rows, empty results).
class MemoryRowSource : public RowSource
{
public:
    MemoryRowSource(QStringList names, std::vector<QVariantList> rows)
        : names_(std::move(names)), rows_(std::move(rows))
    {
    }
    int columnCount() const override { return int(names_.size()); }
    QString columnName(int column) const override { return names_.value(column); }
    bool next() override { return ++pos_ < qsizetype(rows_.size()); }
    QVariant value(int column) const override { return rows_[size_t(pos_)].value(column); }

private:
    QStringList names_;
    std::vector<QVariantList> rows_;
    qsizetype pos_ = -1;
};

// Text of a value the way the program reads fields: NULL is empty, dates are
// "yyyy-MM-dd hh:mm:ss" (".zzz" added when there are milliseconds), booleans "True"/"False".
QString valueText(const QVariant& value);

} // namespace db
