#pragma once

#include "his/Schema.h"

#include <QString>
#include <QStringList>

namespace his {

// A T-SQL type as SQL Server scripts write it: "varchar(20)" -> "[varchar](20)",
// "decimal(18,2)" -> "[decimal](18, 2)", "int" -> "[int]".
QString bracketedType(const QString& type);

// The T-SQL CREATE TABLE statement of a table (every column NULL), ending in ON [PRIMARY].
QString createTableSql(const TableDef& table);

// The T-SQL CREATE INDEX statements of a table, one per index.
QStringList createIndexSql(const TableDef& table);

// The statements that create Reports..tbHospitalConfig: the table, then its unique indexes by_ID
// and by_Config, each written the way the configuration store's reset writes them.
QStringList hospitalConfigTableSql();

// The text of resources/sql/reports_tables.sql: the T-SQL script that creates, on a site's
// SQL Server, every Reports annual table and the configuration table that does not exist yet.
QString reportsTablesScript();

} // namespace his
