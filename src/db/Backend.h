#pragma once

#include "db/RowSource.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace db {

class Connection;

// What a database engine offers the gateway. Connection owns one and adds counting, logging,
// cursors and transactions' nesting on top.
class Backend
{
public:
    virtual ~Backend() = default;

    // Called once by the owning connection.
    virtual void attach(Connection& connection) { connection_ = &connection; }

    // Runs a T-SQL batch and returns the rows of the last statement that returns rows
    // (an empty source without columns when none does).
    virtual std::unique_ptr<RowSource> run(const QString& sql, const QVariantList& parameters) = 0;

    virtual QString defaultDatabase() const = 0;
    virtual void setDefaultDatabase(const QString& database) = 0;
    virtual void setCommandTimeout(int seconds) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // The value the engine should store for a value written into table.column (dates in the
    // engine's own form, numbers checked against numeric columns).
    virtual QVariant storageValue(const QString& table, const QString& column, const QVariant& value)
    {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return value;
    }

    virtual bool isEmbedded() const = 0;
    virtual QString dataFolder() const { return {}; }
    virtual QString description() const = 0;

protected:
    Connection* connection_ = nullptr;
};

} // namespace db
