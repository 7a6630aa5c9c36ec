#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

class Connection;

// An updatable cursor opened on a single-table SELECT or on a bare table name
// ("Reports..tbHospitalConfig"). The rows the source returned are kept and can be changed in
// place; addNew() starts a new row; setValue() sets a field of the current row by name; update()
// writes the current row (an INSERT for a new row, an UPDATE of that one row otherwise).
// Fields are those the source returned; setting any other name is an error, as in ADO.
class UpdateCursor
{
public:
    UpdateCursor(Connection& connection, const QString& source);

    bool eof() const { return current_ < 0 || current_ >= qsizetype(rows_.size()); }
    void moveFirst() { current_ = rows_.empty() ? -1 : 0; }
    void moveNext();
    qint64 recordCount() const { return qint64(rows_.size()); }

    QString table() const { return table_; }
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int index) const { return names_.value(index); }
    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const;

    QVariant value(const QString& name) const;
    QString text(const QString& name) const;

    void addNew();
    void setValue(const QString& name, const QVariant& value);
    void update();
    void close();

private:
    struct Row
    {
        QVariantList original;     // values as read (or as last written)
        QVariantList values;       // values with the pending changes
        std::vector<bool> known;   // original value known (false for columns a new row never set)
        std::vector<bool> changed; // set since the last update()
        bool isNew = false;
    };
    Row& currentRow();
    const Row& currentRow() const;
    int requireIndex(const QString& name) const;

    Connection& connection_;
    QString table_;
    QStringList names_;
    std::vector<Row> rows_;
    qsizetype current_ = -1;
};

// The table an update cursor writes to: the bare name itself, or the single table after the
// first FROM of a SELECT. Throws db::Error when the source names no single table.
QString updateTargetTable(const QString& source);

} // namespace db
