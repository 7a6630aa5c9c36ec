#pragma once

#include "his/BrowseProperties.h"
#include "his/BrowseTableModel.h"

#include <QStringList>
#include <optional>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace his {

// The logic of one browse/edit window over a table: the listing (all rows or those a search
// finds), and adding, editing and deleting records. Each change is one transaction: when the
// database refuses it (a duplicate on a unique index, for one) the user is told why and
// nothing is written.
class BrowseSession
{
public:
    BrowseSession(db::Connection& connection, common::UserInterface& ui, BrowseProperties properties);

    const BrowseProperties& properties() const { return properties_; }
    BrowseTableModel& model() { return model_; }

    // The listed fields: the field list, or every field of the table when the list is empty.
    QStringList listFields() const { return listFields_; }
    // The fields of the record form: the listed ones, or every field of the table.
    QStringList formFields() const { return formFields_; }
    // The fields a search can look in (propfindfield1, propfindfield2; empty ones left out).
    QStringList findFields() const;
    // The field that identifies a record.
    QString keyField() const { return keyField_; }

    // Reads the table's fields and lists the rows (none when the properties ask for a search
    // first). False, after telling the user, when the table cannot be read.
    bool open();
    // Lists the rows whose field contains text (every row for an empty text).
    bool search(const QString& field, const QString& text);
    // Runs the last listing again.
    bool refresh();

    // The form values (formFields() order) of the listed row; nothing, after telling the user,
    // when the record is no longer there.
    std::optional<QStringList> record(int row);

    // Adds a record from form values (formFields() order). Empty values are left unset.
    bool add(const QStringList& values);
    // Writes the changed form values of the listed row.
    bool edit(int row, const QStringList& values);
    // Deletes the listed row.
    bool remove(int row);

private:
    QString quotedField(const QString& field) const;
    QString keyCondition(const QVariant& key) const;
    bool list(const QString& condition);
    void refuse(const QString& what, const QString& description);

    db::Connection& connection_;
    common::UserInterface& ui_;
    BrowseProperties properties_;
    BrowseTableModel model_;
    QStringList tableFields_;
    QStringList listFields_;
    QStringList formFields_;
    QString keyField_;
    QString lastCondition_;
    bool listed_ = false;
};

// Column widths in twips from a comma-separated list ("800,3000,5500"); 0 for a missing or
// unreadable entry.
QList<int> widthsInTwips(const QString& sizes, int count);

// Twips (1440 per inch) as pixels at the given dots per inch.
int twipsToPixels(int twips, double dotsPerInch);

} // namespace his
