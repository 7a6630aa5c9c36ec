#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace his {

// One column of a hospital table: its name and its T-SQL type ("varchar(20)", "datetime",
// "decimal(18,2)", ...). Every column accepts NULL.
struct ColumnDef
{
    const char* name;
    const char* type;
};

// An index of a hospital table: its name and its columns, comma-separated.
struct IndexDef
{
    const char* name;
    const char* columns;
    bool unique = false;
};

// A table of one hospital database.
struct TableDef
{
    const char* database;
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;

    QString qualifiedName() const; // Database.[dbo].[name]
    QStringList columnNames() const;
    bool hasColumn(const QString& column) const; // compared case-insensitively
};

// The tables of the hospital system the program, its chapter scripts and its report layouts
// read or write, by database (the Reports annual tables and the configuration table excepted).
const std::vector<TableDef>& hospitalTables();

// The annual tables of the Reports database, one per chapter (1-18, 21, 22), in chapter order.
const std::vector<TableDef>& reportsAnnualTables();

// Every table the demo hospital holds: the hospital tables, then the Reports annual tables.
std::vector<const TableDef*> allTables();

// The table of that database and name (both compared case-insensitively); nullptr when unknown.
const TableDef* findTable(const QString& database, const QString& name);

} // namespace his
