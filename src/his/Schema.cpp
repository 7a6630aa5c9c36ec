/*
 * Implements TableDef's naming and column lookups. allTables joins the hospital tables and the
 * Reports annual tables into one list of pointers into their static vectors. findTable scans that
 * list linearly, matching database and table names case-insensitively.
 */
#include "his/Schema.h"

namespace his {

QString TableDef::qualifiedName() const
{
    // The database name is left unbracketed, e.g. Reports.[dbo].[tbDohExpenses].
    return QStringLiteral("%1.[dbo].[%2]").arg(QLatin1String(database), QLatin1String(name));
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    names.reserve(qsizetype(columns.size()));
    for (const ColumnDef& column : columns)
        names << QLatin1String(column.name);
    return names;
}

bool TableDef::hasColumn(const QString& column) const
{
    for (const ColumnDef& c : columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

std::vector<const TableDef*> allTables()
{
    std::vector<const TableDef*> tables;
    for (const TableDef& table : hospitalTables())
        tables.push_back(&table);
    for (const TableDef& table : reportsAnnualTables())
        tables.push_back(&table);
    return tables;
}

// Rebuilds the pointer list on every call and returns the first match in allTables order.
const TableDef* findTable(const QString& database, const QString& name)
{
    for (const TableDef* table : allTables()) {
        if (database.compare(QLatin1String(table->database), Qt::CaseInsensitive) == 0 &&
            name.compare(QLatin1String(table->name), Qt::CaseInsensitive) == 0)
            return table;
    }
    return nullptr;
}

} // namespace his
