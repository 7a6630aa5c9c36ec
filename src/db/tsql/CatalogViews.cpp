// The catalog views scripts test for a table's existence with: sysobjects, sys.objects and
// INFORMATION_SCHEMA.TABLES, read from the SQLite schema of the database they are asked in.
#include "db/Error.h"
#include "db/tsql/Rewriter.h"

namespace db::tsql {

QString Rewriter::catalogView(const QualifiedName& name) const
{
    QStringList parts = name.parts;
    if (parts.isEmpty() || name.star) return {};
    const auto is = [&](qsizetype fromEnd, const char* word) {
        return parts.size() > fromEnd &&
               parts.at(parts.size() - 1 - fromEnd).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    enum class View { None, SysObjects, SysDotObjects, Tables } view = View::None;
    qsizetype databaseIndex = -1;
    if (is(0, "sysobjects") && (parts.size() == 1 || parts.at(parts.size() - 2).isEmpty() || is(1, "dbo"))) {
        view = View::SysObjects;
        databaseIndex = parts.size() == 3 ? 0 : -1;
    } else if (is(0, "objects") && is(1, "sys")) {
        view = View::SysDotObjects;
        databaseIndex = parts.size() == 3 ? 0 : -1;
    } else if (is(0, "tables") && is(1, "information_schema")) {
        view = View::Tables;
        databaseIndex = parts.size() == 3 ? 0 : -1;
    }
    if (view == View::None) return {};
    QString database = databaseIndex >= 0 ? parts.first().toLower() : context_.defaultDatabase.toLower();
    if (database.isEmpty()) database = QStringLiteral("main");
    if (database != QLatin1String("main") && !context_.databases.contains(database)) {
        throw Error(QStringLiteral("Invalid object name '%1'.").arg(name.written), sql_);
    }
    const QString master = database + QStringLiteral(".sqlite_master");
    const QString userTables =
        QStringLiteral(" FROM %1 WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite!_%' "
                       "ESCAPE '!'")
            .arg(master);
    switch (view) {
    case View::SysObjects:
        return QStringLiteral(
                   "(SELECT name COLLATE NOCASE AS name, rowid AS id, CASE type WHEN 'table' THEN 'U' "
                   "ELSE 'V' END COLLATE NOCASE AS xtype, CASE type WHEN 'table' THEN 'U' ELSE 'V' END "
                   "COLLATE NOCASE AS type, 1 AS uid") +
               userTables + QLatin1Char(')');
    case View::SysDotObjects:
        return QStringLiteral(
                   "(SELECT name COLLATE NOCASE AS name, rowid AS object_id, 1 AS schema_id, CASE type WHEN "
                   "'table' THEN 'U' ELSE 'V' END COLLATE NOCASE AS type, CASE type WHEN 'table' THEN "
                   "'USER_TABLE' ELSE 'VIEW' END COLLATE NOCASE AS type_desc") +
               userTables + QLatin1Char(')');
    case View::Tables:
        return QStringLiteral(
                   "(SELECT %1 COLLATE NOCASE AS TABLE_CATALOG, 'dbo' COLLATE NOCASE AS TABLE_SCHEMA, name "
                   "COLLATE NOCASE AS TABLE_NAME, CASE type WHEN 'table' THEN 'BASE TABLE' ELSE 'VIEW' END "
                   "COLLATE NOCASE AS TABLE_TYPE")
                   .arg(tsql::stringLiteral(databaseIndex >= 0 ? parts.first() : context_.defaultDatabase)) +
               userTables + QLatin1Char(')');
    case View::None:
        break;
    }
    return {};
}

} // namespace db::tsql
