/*
 * Does the database work of a browse/edit window over one table described by BrowseProperties.
 * open reads the table's column names with an empty query. It resolves the listed fields, the form
 * fields and the key field, sizes the model's columns and, unless findBeforeListing is set, lists
 * rows. search, refresh and list rebuild the model's rows and remember the last WHERE condition so
 * refresh can repeat it. record, add, edit and remove find a row again by the key value stored
 * with it in the model, so they rely on open having succeeded. Each failure is shown to the user
 * through refuse and returned as false or nullopt.
 */
#include "his/BrowseSession.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"

#include <cmath>

namespace his {

namespace {

// Entries are trimmed and blanks dropped: "a, ,b" gives a and b.
QStringList splitFields(const QString& list)
{
    QStringList fields;
    for (const QString& field : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = field.trimmed();
        if (!trimmed.isEmpty()) fields << trimmed;
    }
    return fields;
}

// The field of the table spelled as the table spells it; empty when the table has none.
QString tableField(const QStringList& tableFields, const QString& name)
{
    // Returns the first case-insensitive match, in the table's own spelling.
    for (const QString& field : tableFields)
        if (field.compare(name, Qt::CaseInsensitive) == 0) return field;
    return {};
}

} // namespace

// Always returns count widths. Missing, non-numeric or non-positive entries become 0:
// "1440,abc,-5" with count 4 gives 1440, 0, 0, 0.
QList<int> widthsInTwips(const QString& sizes, int count)
{
    const QStringList parts = sizes.split(QLatin1Char(','));
    QList<int> widths;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int width = parts.value(i).trimmed().toInt(&ok);
        widths << (ok && width > 0 ? width : 0);
    }
    return widths;
}

int twipsToPixels(int twips, double dotsPerInch)
{
    // There are 1440 twips per inch, so 1440 twips at 96 dpi is 96 pixels, rounded to the nearest
    // pixel.
    return int(std::lround(twips * dotsPerInch / 1440.0));
}

BrowseSession::BrowseSession(db::Connection& connection, common::UserInterface& ui,
                             BrowseProperties properties)
    : connection_(connection), ui_(ui), properties_(std::move(properties))
{
}

QStringList BrowseSession::findFields() const
{
    QStringList fields;
    for (const QString& field : {properties_.findField1, properties_.findField2})
        if (!field.trimmed().isEmpty()) fields << field.trimmed();
    return fields;
}

QString BrowseSession::quotedField(const QString& field) const
{
    QString name = field;
    // Wraps the name in brackets and doubles any closing bracket: a]b becomes [a]]b].
    return QLatin1Char('[') + name.replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

QString BrowseSession::keyCondition(const QVariant& key) const
{
    // A null key needs IS NULL, because "= NULL" matches no row in SQL.
    if (key.isNull()) return quotedField(keyField_) + QLatin1String(" IS NULL");
    return quotedField(keyField_) + QLatin1String(" = ") + db::quoted(db::valueText(key));
}

void BrowseSession::refuse(const QString& what, const QString& description)
{
    // The reason and its detail are joined with CRLF into one exclamation message.
    ui_.message(what + QStringLiteral("\r\n") + description, properties_.windowTitle,
                common::Icon::Exclamation);
}

bool BrowseSession::open()
{
    try {
        // WHERE 1 = 0 returns no rows but still exposes the column names.
        db::Recordset empty = connection_.query(QLatin1String("SELECT * FROM ") +
                                                properties_.qualifiedTable() + QLatin1String(" WHERE 1 = 0"));
        tableFields_ = empty.fieldNames();
    } catch (const db::Error& error) {
        refuse(QStringLiteral("The table %1 cannot be read.").arg(properties_.qualifiedTable()),
               error.description());
        return false;
    }

    listFields_.clear();
    // Any listed field the table lacks makes open fail; known ones are stored in the table's
    // spelling.
    for (const QString& field : splitFields(properties_.fieldList)) {
        const QString known = tableField(tableFields_, field);
        if (known.isEmpty()) {
            refuse(QStringLiteral("The table %1 cannot be read.").arg(properties_.qualifiedTable()),
                   QStringLiteral("It has no field %1.").arg(field));
            return false;
        }
        listFields_ << known;
    }
    // An empty field list means all columns; the form shows only the listed ones when
    // formUseOnlyBrowseFields is set.
    if (listFields_.isEmpty()) listFields_ = tableFields_;
    formFields_ = properties_.formUseOnlyBrowseFields ? listFields_ : tableFields_;
    keyField_ = tableField(tableFields_, properties_.fieldNameId);
    // If fieldNameId matches no column, the first listed field serves as the key.
    if (keyField_.isEmpty()) keyField_ = listFields_.value(0);

    model_.setColumns(listFields_, widthsInTwips(properties_.fieldSizes, int(listFields_.size())));
    lastCondition_.clear();
    listed_ = false;
    // With findBeforeListing, open succeeds with an empty list, and listed_ stays false until a
    // search runs.
    if (properties_.findBeforeListing) return true;
    return list({});
}

bool BrowseSession::search(const QString& field, const QString& text)
{
    // An empty search text lists the whole table without a condition.
    if (text.isEmpty()) return list({});
    const QString known = tableField(tableFields_, field);
    if (known.isEmpty()) {
        refuse(QStringLiteral("The search did not run."),
               QStringLiteral("The table has no field %1.").arg(field));
        return false;
    }
    // Matches rows whose field contains the text anywhere.
    return list(quotedField(known) + QLatin1String(" LIKE ") +
                db::quoted(QLatin1Char('%') + text + QLatin1Char('%')));
}

bool BrowseSession::refresh()
{
    // Before anything has been listed there is nothing to repeat, so refresh succeeds without
    // querying.
    if (!listed_) return true;
    return list(lastCondition_);
}

bool BrowseSession::list(const QString& condition)
{
    QStringList selected;
    for (const QString& field : listFields_)
        selected << quotedField(field);
    const bool keyListed = listFields_.contains(keyField_);
    // An unlisted key is selected as an extra trailing column, so its index is listFields_.size().
    if (!keyListed) selected << quotedField(keyField_);

    QString sql = QLatin1String("SELECT ") + selected.join(QLatin1String(", ")) + QLatin1String(" FROM ") +
                  properties_.qualifiedTable();
    if (!condition.isEmpty()) sql += QLatin1String(" WHERE ") + condition;

    std::vector<BrowseTableModel::Row> rows;
    try {
        db::Recordset recordset = connection_.query(sql, db::CursorType::ForwardOnly);
        const int keyColumn = keyListed ? int(listFields_.indexOf(keyField_)) : int(listFields_.size());
        for (; !recordset.eof(); recordset.moveNext()) {
            BrowseTableModel::Row row;
            for (int i = 0; i < listFields_.size(); ++i)
                row.values << recordset.text(i);
            // A null key is kept as a null QVariant, so later lookups use IS NULL.
            row.key = recordset.isNull(keyColumn) ? QVariant() : recordset.value(keyColumn);
            rows.push_back(std::move(row));
        }
    } catch (const db::Error& error) {
        refuse(QStringLiteral("The table %1 cannot be listed.").arg(properties_.qualifiedTable()),
               error.description());
        return false;
    }
    // The model and lastCondition_ change only after every row has been read; a failed query
    // leaves the previous list in place.
    model_.setRows(std::move(rows));
    lastCondition_ = condition;
    listed_ = true;
    return true;
}

std::optional<QStringList> BrowseSession::record(int row)
{
    // Returns the form fields' text in formFields_ order, and only when the key still matches
    // exactly one row.
    if (row < 0 || row >= model_.rowCount()) return std::nullopt;
    try {
        db::Recordset recordset =
            connection_.query(QLatin1String("SELECT * FROM ") + properties_.qualifiedTable() +
                              QLatin1String(" WHERE ") + keyCondition(model_.row(row).key));
        if (recordset.recordCount() != 1) {
            refuse(QStringLiteral("The record cannot be opened."),
                   QStringLiteral("It was changed or deleted since the list was read."));
            return std::nullopt;
        }
        QStringList values;
        for (const QString& field : formFields_)
            values << recordset.text(field);
        return values;
    } catch (const db::Error& error) {
        refuse(QStringLiteral("The record cannot be opened."), error.description());
        return std::nullopt;
    }
}

bool BrowseSession::add(const QStringList& values)
{
    // The key may not be blank when the form shows it; indexOf gives -1 otherwise, and that case
    // skips the check.
    const QString key = values.value(int(formFields_.indexOf(keyField_)));
    if (formFields_.contains(keyField_) && key.trimmed().isEmpty()) {
        refuse(QStringLiteral("The record was not saved."),
               QStringLiteral("%1 must not be empty.").arg(keyField_));
        return false;
    }
    try {
        db::Connection::Transaction transaction(connection_);
        db::UpdateCursor cursor = connection_.openUpdate(
            QLatin1String("SELECT * FROM ") + properties_.qualifiedTable() + QLatin1String(" WHERE 1 = 0"));
        cursor.addNew();
        // Empty values and read-only fields are not set, so those columns get whatever the insert
        // leaves them.
        for (int i = 0; i < formFields_.size(); ++i)
            if (!values.value(i).isEmpty() && !properties_.isReadOnly(formFields_.at(i)))
                cursor.setValue(formFields_.at(i), values.value(i));
        cursor.update();
        cursor.close();
        transaction.commit();
    } catch (const db::Error& error) {
        refuse(QStringLiteral("The record was not saved."), error.description());
        return false;
    }
    // If nothing was listed yet, everything is listed; otherwise the last search is repeated, so
    // the new row appears only if it matches.
    if (!listed_) return list({});
    return refresh();
}

bool BrowseSession::edit(int row, const QStringList& values)
{
    if (row < 0 || row >= model_.rowCount()) return false;
    if (formFields_.contains(keyField_) &&
        values.value(int(formFields_.indexOf(keyField_))).trimmed().isEmpty()) {
        refuse(QStringLiteral("The record was not saved."),
               QStringLiteral("%1 must not be empty.").arg(keyField_));
        return false;
    }
    try {
        db::Connection::Transaction transaction(connection_);
        db::UpdateCursor cursor =
            connection_.openUpdate(QLatin1String("SELECT * FROM ") + properties_.qualifiedTable() +
                                   QLatin1String(" WHERE ") + keyCondition(model_.row(row).key));
        if (cursor.recordCount() != 1) {
            refuse(QStringLiteral("The record was not saved."),
                   QStringLiteral("It was changed or deleted since the list was read."));
            return false;
        }
        cursor.moveFirst();
        bool changed = false;
        for (int i = 0; i < formFields_.size(); ++i) {
            const QString value = values.value(i);
            // Only writable fields whose text differs from the stored text are written, and empty
            // text is stored as NULL.
            if (properties_.isReadOnly(formFields_.at(i)) || value == cursor.text(formFields_.at(i)))
                continue;
            cursor.setValue(formFields_.at(i), value.isEmpty() ? QVariant() : QVariant(value));
            changed = true;
        }
        // The update runs only if something changed; the transaction is committed either way.
        if (changed) cursor.update();
        cursor.close();
        transaction.commit();
    } catch (const db::Error& error) {
        refuse(QStringLiteral("The record was not saved."), error.description());
        return false;
    }
    return refresh();
}

bool BrowseSession::remove(int row)
{
    if (row < 0 || row >= model_.rowCount()) return false;
    const QString condition = keyCondition(model_.row(row).key);
    try {
        db::Connection::Transaction transaction(connection_);
        db::Recordset matching =
            connection_.query(QLatin1String("SELECT COUNT(*) FROM ") + properties_.qualifiedTable() +
                              QLatin1String(" WHERE ") + condition);
        // An empty count result counts as zero. Deletion goes ahead only when exactly one row
        // matches the key, so a non-unique key deletes nothing.
        const qint64 count = matching.eof() ? 0 : matching.value(0).toLongLong();
        // The count recordset is closed before the DELETE runs on the same connection.
        matching.close();
        if (count != 1) {
            refuse(QStringLiteral("The record was not deleted."),
                   count == 0 ? QStringLiteral("It was deleted since the list was read.")
                              : QStringLiteral("%1 does not identify one record.").arg(keyField_));
            return false;
        }
        connection_.execute(QLatin1String("DELETE FROM ") + properties_.qualifiedTable() +
                            QLatin1String(" WHERE ") + condition);
        transaction.commit();
    } catch (const db::Error& error) {
        refuse(QStringLiteral("The record was not deleted."), error.description());
        return false;
    }
    return refresh();
}

} // namespace his
