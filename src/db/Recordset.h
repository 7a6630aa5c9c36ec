#pragma once

#include "db/RowSource.h"

#include <QStringList>
#include <deque>
#include <memory>

namespace db {

enum class CursorType { ForwardOnly = 0, Dynamic = 2 };
enum class LockType { ReadOnly = 1, Optimistic = 3 };
enum class CursorLocation { Server = 2, Client = 3 };

// A read cursor: rows in order, fields by name (case-insensitive) or position, text with NULL
// read as empty, and an exact record count. Move-only; closes itself when destroyed.
class Recordset
{
public:
    Recordset() = default;
    explicit Recordset(std::unique_ptr<RowSource> source);
    Recordset(Recordset&&) noexcept = default;
    Recordset& operator=(Recordset&&) noexcept = default;
    ~Recordset() = default;

    bool isOpen() const { return bool(source_); }
    bool eof() const { return eof_; }
    void moveNext();

    int fieldCount() const;
    QString fieldName(int index) const;
    QStringList fieldNames() const;
    // Position of a field by name, compared case-insensitively; -1 when there is none.
    int fieldIndex(const QString& name) const;

    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QString text(int index) const;
    QString text(const QString& name) const;
    bool isNull(int index) const;
    bool isNull(const QString& name) const;

    // The exact number of rows of the result (reads ahead and keeps the rest in memory).
    qint64 recordCount();
    void close();

private:
    int requireIndex(const QString& name) const;
    void checkRow(int index) const;

    std::unique_ptr<RowSource> source_;
    QStringList names_;
    std::deque<QVariantList> ahead_; // rows read ahead by recordCount(), front = current
    bool buffered_ = false;          // the current row comes from ahead_
    bool eof_ = true;
    qint64 position_ = 0;
    qint64 count_ = -1;
};

} // namespace db
