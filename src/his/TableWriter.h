#pragma once

#include "his/Schema.h"

#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

namespace his {

// Inserts rows into one table through the gateway with a prepared "?" statement. Values are
// given in the order of the columns named at construction (all the table's columns by default);
// QVariant() writes NULL.
class TableWriter
{
public:
    TableWriter(db::Connection& connection, const QString& database, const QString& table,
                QStringList columns = {});

    void add(const QVariantList& values);
    qint64 rowCount() const { return rows_; }
    const QStringList& columns() const { return columns_; }

private:
    db::Connection& connection_;
    QStringList columns_;
    QString sql_;
    qint64 rows_ = 0;
};

} // namespace his
