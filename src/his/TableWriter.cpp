#include "his/TableWriter.h"

#include "db/Connection.h"
#include "db/Error.h"

namespace his {

TableWriter::TableWriter(db::Connection& connection, const QString& database, const QString& table,
                         QStringList columns)
    : connection_(connection), columns_(std::move(columns))
{
    const TableDef* def = findTable(database, table);
    if (!def) throw db::Error(QStringLiteral("The demo hospital has no table %1..%2.").arg(database, table));
    if (columns_.isEmpty()) columns_ = def->columnNames();
    QStringList marks;
    for (const QString& column : std::as_const(columns_)) {
        if (!def->hasColumn(column))
            throw db::Error(
                QStringLiteral("The table %1..%2 has no column %3.").arg(database, table, column));
        marks << QStringLiteral("?");
    }
    sql_ = QStringLiteral("INSERT INTO %1..%2 (%3) VALUES (%4)")
               .arg(QLatin1String(def->database), QLatin1String(def->name),
                    columns_.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

void TableWriter::add(const QVariantList& values)
{
    if (values.size() != columns_.size())
        throw db::Error(
            QStringLiteral("%1 values given for %2 columns.").arg(values.size()).arg(columns_.size()), sql_);
    connection_.run(sql_, values);
    ++rows_;
}

} // namespace his
