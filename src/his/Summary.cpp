/*
 * Builds a plain-text report of row counts for every known table. Tables are taken in allTables
 * order, and a database heading is printed whenever the database changes. Each number comes from a
 * single-value query through firstValue. A table whose count query throws db::Error is reported
 * with the error's description and skipped. tbPatient also gets discharges per year and a
 * still-admitted count; tboutpatient gets visits per year.
 */
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "his/Schema.h"

#include <QTextStream>

namespace his {

namespace {

// Returns the first column of the first row as text, or an empty string when the query returns no
// rows.
QString firstValue(db::Connection& connection, const QString& sql)
{
    db::Recordset rows = connection.query(sql);
    return rows.eof() ? QString() : rows.text(0);
}

// Rows per year of a date column: "2022 312, 2023 305".
QString perYear(db::Connection& connection, const QString& table, const QString& column)
{
    const QString first = firstValue(connection, QStringLiteral("SELECT MIN(%1) FROM %2").arg(column, table));
    const QString last = firstValue(connection, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    // Reads the year from the first four characters of the text MIN and MAX return. An empty table
    // yields empty text, hence 0, and the result "none".
    const int from = first.left(4).toInt();
    const int to = last.left(4).toInt();
    if (from <= 0 || to < from) return QStringLiteral("none");
    QStringList parts;
    for (int year = from; year <= to; ++year) {
        // Counts one half-open year: for 2023 the condition is >= '01/01/2023' and < '01/01/2024'.
        // One query runs per year from the first to the last.
        const QString count = firstValue(
            connection, QStringLiteral("SELECT COUNT(1) FROM %1 WHERE %2 >= '01/01/%3' AND %2 < '01/01/%4'")
                            .arg(table, column)
                            .arg(year)
                            .arg(year + 1));
        parts << QStringLiteral("%1 %2").arg(year).arg(count);
    }
    return parts.join(QLatin1String(", "));
}

} // namespace

QString summarize(db::Connection& connection)
{
    QString text;
    QTextStream out(&text);
    QString database;
    for (const TableDef* table : allTables()) {
        if (database != QLatin1String(table->database)) {
            database = QLatin1String(table->database);
            out << database << "\n";
        }
        const QString name =
            QLatin1String(table->database) + QStringLiteral("..") + QLatin1String(table->name);
        QString rows;
        try {
            // Runs a separate query per table, so one unreadable table does not stop the rest of
            // the summary.
            rows = firstValue(connection, QStringLiteral("SELECT COUNT(1) FROM %1").arg(name));
        } catch (const db::Error& e) {
            out << "  " << table->name << ": not readable (" << e.description() << ")\n";
            continue;
        }
        out << "  " << table->name << ": " << rows << " rows\n";
        // A failure in the breakdowns drops only those lines; the row count already printed for
        // the table stays in the report.
        try {
            if (qstrcmp(table->name, "tbPatient") == 0) {
                out << "    discharges per year: " << perYear(connection, name, QStringLiteral("DcrDate"))
                    << "\n";
                out << "    still admitted: "
                    << firstValue(connection,
                                  QStringLiteral("SELECT COUNT(1) FROM %1 WHERE DcrDate IS NULL").arg(name))
                    << "\n";
            } else if (qstrcmp(table->name, "tboutpatient") == 0) {
                out << "    visits per year: " << perYear(connection, name, QStringLiteral("AdmDate"))
                    << "\n";
            }
        } catch (const db::Error& e) {
            out << "    per year: not readable (" << e.description() << ")\n";
        }
    }
    return text;
}

} // namespace his
