#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>

namespace db {

class Connection;

// A stored procedure of the embedded engine: it receives the connection and the call's
// arguments (quoted ones as text, bare numbers as numbers) and may return a SELECT, in the
// program's T-SQL, whose rows are the procedure's result set.
using Procedure = std::function<std::optional<QString>(Connection&, const QVariantList& args)>;

// Stored procedures registered by database and name, both compared case-insensitively.
class ProcedureRegistry
{
public:
    void add(const QString& database, const QString& name, Procedure procedure);
    const Procedure* find(const QString& database, const QString& name) const;
    bool empty() const { return procedures_.empty(); }

private:
    std::map<QString, Procedure> procedures_;
};

} // namespace db
