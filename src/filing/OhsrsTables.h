#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace filing {

// How a value is written into a request: every element is a string, but counts go as whole
// numbers, amounts and rates with two decimals and dates as yyyy-mm-dd.
enum class FieldKind { Text, Count, Amount, Date };

// One annual table as the DOH's online report takes it: the write operation named after it and
// its elements in the operation's order (hfhudcode first; reportingyear where the operation puts
// it). The stored column of an element has the element's name, compared case-insensitively.
struct OhsrsTable
{
    int chapter = 0;
    QString table;     // in Reports
    QString operation; // the write operation, also the name getDataTable takes
    QStringList fields;
    QStringList keyFields; // what tells the rows of a list table apart (empty: one row per year)
    bool oneRow() const { return keyFields.isEmpty(); }
};

// The tables of chapters 1-18, 21 and 22 (chapters 19 and 20 have no table), in chapter order.
const std::vector<OhsrsTable>& ohsrsTables();
// The table of chapter n; nullptr when it has none.
const OhsrsTable* ohsrsTable(int chapter);

// The kind of a stored column (from the Reports schema), by table and column.
FieldKind fieldKind(const QString& table, const QString& column);
// A stored value as the service takes it.
QString serviceValue(FieldKind kind, const QString& stored);

} // namespace filing
