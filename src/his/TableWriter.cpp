/*
 * Implements TableWriter. The constructor validates the table and columns against the schema and
 * prepares the INSERT text. add() buffers values and runs the full-batch statement each time a
 * batch fills. flush() sends any leftover rows with a statement sized to their number. Rows added
 * after the last full batch reach the database only when flush() is called.
 */
#include "his/TableWriter.h"

#include "db/Connection.h"
#include "db/Error.h"

#include <algorithm>

namespace his {

namespace {
// SQL Server takes at most 2100 parameters in one statement; stay well below.
constexpr int maximumParameters = 1000;
} // namespace

TableWriter::TableWriter(db::Connection& connection, const QString& database, const QString& table,
                         QStringList columns, int rowsPerStatement)
    : connection_(connection), columns_(std::move(columns))
{
    const TableDef* def = findTable(database, table);
    if (!def) throw db::Error(QStringLiteral("The demo hospital has no table %1..%2.").arg(database, table));
    // With no columns named, every column of the table is written, in schema order.
    if (columns_.isEmpty()) columns_ = def->columnNames();
    QStringList marks;
    for (const QString& column : std::as_const(columns_)) {
        if (!def->hasColumn(column))
            throw db::Error(
                QStringLiteral("The table %1..%2 has no column %3.").arg(database, table, column));
        marks << QStringLiteral("?");
    }
    prefix_ =
        QStringLiteral("INSERT INTO %1..%2 (%3) VALUES ")
            .arg(QLatin1String(def->database), QLatin1String(def->name), columns_.join(QLatin1String(", ")));
    rowMarks_ = QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')');
    // Caps the batch so rows times columns stays within 1000 parameters. With 10 columns a batch
    // holds at most 100 rows; with more than 1000 columns the cap stays at one row. A request of 0
    // or less becomes 1.
    rowsPerStatement_ =
        std::clamp(rowsPerStatement, 1, std::max(1, maximumParameters / int(columns_.size())));
    // The full-batch text is built once here; only a partial batch in flush() needs a new
    // statement.
    batchSql_ = insertFor(rowsPerStatement_);
}

QString TableWriter::insertFor(int rows) const
{
    QStringList all;
    for (int i = 0; i < rows; ++i)
        all << rowMarks_;
    return prefix_ + all.join(QLatin1String(", "));
}

void TableWriter::add(const QVariantList& values)
{
    if (values.size() != columns_.size()) {
        throw db::Error(
            QStringLiteral("%1 values given for %2 columns.").arg(values.size()).arg(columns_.size()),
            prefix_);
    }
    // Values are appended flat, row after row, matching the order of the "?" marks in the
    // multi-row statement.
    pending_ << values;
    // Counts rows added, including rows still pending, not rows the database has confirmed.
    ++rows_;
    if (++pendingRows_ == rowsPerStatement_) {
        connection_.run(batchSql_, pending_);
        pending_.clear();
        pendingRows_ = 0;
    }
}

void TableWriter::flush()
{
    if (pendingRows_ == 0) return;
    connection_.run(insertFor(pendingRows_), pending_);
    pending_.clear();
    pendingRows_ = 0;
}

} // namespace his
