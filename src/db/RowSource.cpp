/*
 * Turns field values into the text the program reads, and gives every RowSource that text unless
 * it overrides text().
 */
#include "db/RowSource.h"

#include <QDateTime>

namespace db {

QString RowSource::text(int column) const
{
    return valueText(value(column));
}

QString valueText(const QVariant& value)
{
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QTime t = dt.time();
        // Milliseconds appear only when nonzero: 10:05:00.250 gives "10:05:00.250", while
        // 10:05:00.000 gives "10:05:00".
        return dt.toString(t.msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                    : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        // A plain date gets a midnight time, so it reads like a datetime.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits, shortest form: 0.1 gives "0.1".
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

} // namespace db
