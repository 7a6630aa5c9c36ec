#pragma once

#include "his/Schema.h"

#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

namespace his {

// Inserts rows into one table through the gateway with prepared "?" statements. Values are given
// in the order of the columns named at construction (all the table's columns by default);
// QVariant() writes NULL. With rowsPerStatement above 1 the rows are sent several to a statement
// (INSERT ... VALUES (...), (...)): rows then reach the table at the latest on flush().
class TableWriter
{
public:
    TableWriter(db::Connection& connection, const QString& database, const QString& table,
                QStringList columns = {}, int rowsPerStatement = 1);

    void add(const QVariantList& values);
    // Writes the rows still held back.
    void flush();
    qint64 rowCount() const { return rows_; }
    const QStringList& columns() const { return columns_; }

private:
    QString insertFor(int rows) const;

    db::Connection& connection_;
    QStringList columns_;
    QString prefix_;   // INSERT INTO db..table (columns) VALUES
    QString rowMarks_; // (?, ?, ...)
    QString batchSql_; // the statement for a full batch
    int rowsPerStatement_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 rows_ = 0;
};

} // namespace his
