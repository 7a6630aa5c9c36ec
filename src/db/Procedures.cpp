/*
 * Stores procedures under a lowercased "database.name" key, so lookups ignore letter case in both
 * parts.
 */
#include "db/Procedures.h"

namespace db {

namespace {
QString key(const QString& database, const QString& name)
{
    return database.toLower() + QLatin1Char('.') + name.toLower();
}
} // namespace

void ProcedureRegistry::add(const QString& database, const QString& name, Procedure procedure)
{
    // A second add with the same database and name, in any letter case, replaces the first.
    procedures_[key(database, name)] = std::move(procedure);
}

const Procedure* ProcedureRegistry::find(const QString& database, const QString& name) const
{
    const auto it = procedures_.find(key(database, name));
    return it == procedures_.end() ? nullptr : &it->second;
}

} // namespace db
