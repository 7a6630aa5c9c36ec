#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace his {

// How the browse/edit component is set up on a table: the properties the hospital system's
// browse component takes, with the same meanings.
struct BrowseProperties
{
    QString table;                  // PropTable: the table name without its database
    QString databaseName;           // PropDatabaseName
    QString operation;              // PropOperation: letters A (add), E (edit), D (delete)
    QString windowTitle;            // PropWindowTitle
    QString fieldNameId;            // PropFieldNameID: the field that identifies a row
    QString fieldList;              // PropFieldList: listed fields, comma-separated; empty = all
    QString fieldSizes;             // PropFieldSizes: column widths in twips, in field-list order
    QString findField1;             // propfindfield1
    QString findField2;             // propfindfield2
    bool findBeforeListing = false; // propfindbeforelisting: list nothing until a search
    bool formUseOnlyBrowseFields =
        false; // PropFormUseOnlyBrowseFields: the record form shows only the listed fields
    QPointer<QObject> parentWindow; // PropParentWindow
    // Fields the record form shows but never writes (an identity column, for one).
    QStringList readOnlyFields;
    // Called once the browse window has closed (edits made there are then in the table).
    std::function<void()> closed;

    // Program.StaffAllowEdit / StaffAllowadd / StaffAllowDelete.
    bool staffAllowEdit = false;
    bool staffAllowAdd = false;
    bool staffAllowDelete = false;

    bool allowsAdd() const
    {
        return staffAllowAdd && operation.contains(QLatin1Char('A'), Qt::CaseInsensitive);
    }
    bool allowsEdit() const
    {
        return staffAllowEdit && operation.contains(QLatin1Char('E'), Qt::CaseInsensitive);
    }
    bool allowsDelete() const
    {
        return staffAllowDelete && operation.contains(QLatin1Char('D'), Qt::CaseInsensitive);
    }
    bool isReadOnly(const QString& field) const
    {
        return readOnlyFields.contains(field, Qt::CaseInsensitive);
    }
    // The table with its database: "Reports..tbHospitalConfig".
    QString qualifiedTable() const
    {
        return databaseName.isEmpty() ? table : databaseName + QLatin1String("..") + table;
    }
};

} // namespace his
