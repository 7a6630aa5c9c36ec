#include "his/SchemaSql.h"

namespace his {

namespace {

// Chapter numbers of the Reports annual tables, in the order reportsAnnualTables() lists them.
constexpr int annualChapters[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22};

} // namespace

QString bracketedType(const QString& type)
{
    const qsizetype open = type.indexOf(QLatin1Char('('));
    if (open < 0) return QLatin1Char('[') + type + QLatin1Char(']');
    QString arguments = type.mid(open);
    arguments.replace(QLatin1Char(','), QLatin1String(", "));
    return QLatin1Char('[') + type.left(open) + QLatin1Char(']') + arguments;
}

QString createTableSql(const TableDef& table)
{
    QStringList lines;
    for (const ColumnDef& column : table.columns) {
        lines << QStringLiteral("    [%1] %2 NULL")
                     .arg(QLatin1String(column.name), bracketedType(QLatin1String(column.type)));
    }
    return QStringLiteral("CREATE TABLE %1(\n%2\n) ON [PRIMARY]")
        .arg(table.qualifiedName(), lines.join(QLatin1String(",\n")));
}

QStringList createIndexSql(const TableDef& table)
{
    QStringList statements;
    for (const IndexDef& index : table.indexes) {
        QStringList columns;
        for (const QString& column : QString::fromLatin1(index.columns).split(QLatin1Char(',')))
            columns << QLatin1Char('[') + column.trimmed() + QLatin1Char(']');
        statements << QStringLiteral("CREATE %1NONCLUSTERED INDEX [%2] ON %3 (%4)")
                          .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                               QLatin1String(index.name), table.qualifiedName(),
                               columns.join(QLatin1String(", ")));
    }
    return statements;
}

QStringList hospitalConfigTableSql()
{
    return {
        QStringLiteral("    CREATE TABLE Reports.[dbo].[tbHospitalConfig](") +
            QStringLiteral("        [ID] [bigint] IDENTITY(1,1) NOT NULL,") +
            QStringLiteral("        [Name] [varchar](250) NULL,") +
            QStringLiteral("        [Section] [varchar](50) NULL,") +
            QStringLiteral("        [Config] [varchar](250) NULL,") +
            QStringLiteral("        [Data] [varchar](255) NULL") + QStringLiteral("    ) ON [PRIMARY]"),
        QStringLiteral("    CREATE UNIQUE NONCLUSTERED INDEX [by_ID] ON  Reports.[dbo].[tbHospitalConfig]") +
            QStringLiteral("    (") + QStringLiteral("        [ID] Asc") + QStringLiteral("    )"),
        QStringLiteral(
            "    CREATE UNIQUE NONCLUSTERED INDEX [by_Config] ON  Reports.[dbo].[tbHospitalConfig]") +
            QStringLiteral("    (") + QStringLiteral("        [SECTION]") + QStringLiteral("    )")};
}

QString reportsTablesScript()
{
    QString script = QStringLiteral(
        "-- KORVAL VELMAR: the tables of the Reports database.\n"
        "-- One annual table per chapter of the DOH annual hospital statistical report, keyed by\n"
        "-- ReportingYear, with the facility code in hfhudcode; and the configuration table.\n"
        "-- Run once on the hospital's SQL Server: tables that exist already are left as they are.\n"
        "-- Generated from the program's schema; do not edit by hand.\n");
    const auto& tables = reportsAnnualTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableDef& table = tables[i];
        script += QStringLiteral("\n-- Chapter %1\nIF OBJECT_ID('Reports.dbo.%2', 'U') IS NULL\n%3\nGO\n")
                      .arg(annualChapters[i])
                      .arg(QLatin1String(table.name), createTableSql(table));
    }
    script += QStringLiteral("\n-- Configuration\nIF OBJECT_ID('Reports.dbo.tbHospitalConfig', 'U') IS NULL\n"
                             "BEGIN\n%1\nEND\nGO\n")
                  .arg(hospitalConfigTableSql().join(QLatin1Char('\n')));
    return script;
}

} // namespace his
