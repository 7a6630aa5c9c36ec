#include "annual/GridData.h"

#include "db/Connection.h"

#include <cmath>

namespace annual {

GridData readGrid(db::Connection& connection, const QString& sql)
{
    db::Recordset rs = connection.query(sql, db::CursorType::Dynamic, db::LockType::Optimistic);
    GridData grid;
    grid.columns = rs.fieldNames();
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        row.reserve(grid.columns.size());
        for (int c = 0; c < grid.columnCount(); ++c)
            row << rs.text(c);
        grid.rows << row;
    }
    return grid;
}

double leadingNumber(const QString& text)
{
    // Blanks, tabs and line ends are ignored wherever they stand, as a numeric conversion of
    // grid text does; reading stops at the first character that cannot continue the number.
    QString compact;
    compact.reserve(text.size());
    for (QChar ch : text) {
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') &&
            ch != QLatin1Char('\r'))
            compact += ch;
    }
    qsizetype i = 0;
    const qsizetype n = compact.size();
    QString number;
    if (i < n && (compact[i] == QLatin1Char('+') || compact[i] == QLatin1Char('-'))) number += compact[i++];
    bool digits = false;
    while (i < n && compact[i].isDigit() && compact[i].unicode() < 128) {
        number += compact[i++];
        digits = true;
    }
    if (i < n && compact[i] == QLatin1Char('.')) {
        number += compact[i++];
        while (i < n && compact[i].isDigit() && compact[i].unicode() < 128) {
            number += compact[i++];
            digits = true;
        }
    }
    if (!digits) return 0.0;
    if (i < n && (compact[i] == QLatin1Char('e') || compact[i] == QLatin1Char('E') ||
                  compact[i] == QLatin1Char('d') || compact[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (compact[j] == QLatin1Char('+') || compact[j] == QLatin1Char('-')))
            exponent += compact[j++];
        bool expDigits = false;
        while (j < n && compact[j].isDigit() && compact[j].unicode() < 128) {
            exponent += compact[j++];
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString numberText(double value)
{
    if (value == 0.0) return QStringLiteral("0");
    if (std::fabs(value) < 1e15 && value == std::floor(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

namespace {

// Columns that hold numbers which are not quantities: the facility and year, codes and types the
// DOH numbers, yes/no flags of the general classification, dates and rates.
bool namesNonQuantity(const QString& name)
{
    static const QStringList exact{QStringLiteral("hfhudcode"),
                                   QStringLiteral("reportingyear"),
                                   QStringLiteral("typeofservice"),
                                   QStringLiteral("testinggroup"),
                                   QStringLiteral("testing"),
                                   QStringLiteral("qualitymgmttype"),
                                   QStringLiteral("philhealthaccreditation"),
                                   QStringLiteral("servicecapability"),
                                   QStringLiteral("general"),
                                   QStringLiteral("specialty"),
                                   QStringLiteral("traumacapability"),
                                   QStringLiteral("natureofownership"),
                                   QStringLiteral("government"),
                                   QStringLiteral("national"),
                                   QStringLiteral("local"),
                                   QStringLiteral("private"),
                                   QStringLiteral("bor"),
                                   QStringLiteral("validityfrom"),
                                   QStringLiteral("validityto")};
    const QString lower = name.trimmed().toLower();
    return exact.contains(lower) || lower.contains(QLatin1String("code")) ||
           lower.contains(QLatin1String("rate")) || lower.contains(QLatin1String("percent")) ||
           lower.startsWith(QLatin1String("result"));
}

} // namespace

bool isQuantityColumn(const GridData& grid, int column)
{
    if (namesNonQuantity(grid.columns.value(column))) return false;
    bool any = false;
    for (const QStringList& row : grid.rows) {
        const QString cell = row.value(column).trimmed();
        if (cell.isEmpty()) continue;
        bool ok = false;
        cell.toDouble(&ok);
        if (!ok) return false;
        any = true;
    }
    return any;
}

GridData gridTotals(const GridData& grid)
{
    GridData totals;
    totals.columns = grid.columns;
    QStringList row;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!isQuantityColumn(grid, c)) {
            row << QString();
            continue;
        }
        double sum = 0.0;
        for (const QStringList& data : grid.rows)
            sum += leadingNumber(data.value(c));
        row << numberText(sum);
    }
    totals.rows << row;
    return totals;
}

} // namespace annual
