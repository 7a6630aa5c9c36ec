/*
 * Sets the demo's scale from its size and hands out one TableWriter per table. Each writer is
 * created on first use and kept, so flush can reach every table written so far.
 */
#include "his/DemoContext.h"

namespace his {

DemoScale scaleOf(DemoSize size)
{
    switch (size) {
    case DemoSize::Small:
        return {320, 1100, 0.1};
    case DemoSize::Medium:
        return {5000, 40000, 1.0};
    case DemoSize::Large:
        return {60000, 500000, 8.0};
    }
    // Reached only for a value outside the enum; it falls back to the Small scale.
    return {320, 1100, 0.1};
}

DemoContext::DemoContext(db::Connection& c, const DemoOptions& o)
    : connection(c), options(o), scale(scaleOf(o.size))
{
}

TableWriter& DemoContext::writer(const char* database, const char* table)
{
    // Calls with the same database and table reuse one writer: ("Radiology", "tbXRRequest") always
    // maps to the key "Radiology..tbXRRequest".
    const QString key = QLatin1String(database) + QLatin1String("..") + QLatin1String(table);
    auto found = writers_.find(key);
    if (found == writers_.end()) {
        found = writers_
                    .emplace(key, std::make_unique<TableWriter>(connection, QLatin1String(database),
                                                                QLatin1String(table), QStringList(), 1000))
                    .first;
    }
    return *found->second;
}

void DemoContext::flush()
{
    // Flushes every writer created so far; the writers stay in the map for later use.
    for (auto& [name, writer] : writers_)
        writer->flush();
}

} // namespace his
