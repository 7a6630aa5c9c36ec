/*
 * Reads the service list from the database, wraps it in a filtered CodeListModel and hands it to
 * the picker. A pick is stored only in search mode.
 */
#include "his/CodeSearch.h"

#include "db/Connection.h"

#include <stdexcept>

namespace his {

void CodeSearch::initializeClasses()
{
    serviceRecord_ = {};
}

std::vector<CodeEntry> CodeSearch::listing(qint16 kind) const
{
    if (kind != ServiceListing) throw std::invalid_argument("unknown code listing " + std::to_string(kind));
    if (!connection_) throw std::invalid_argument("code search has no connection");
    std::vector<CodeEntry> entries;
    db::Recordset rows = connection_->query(
        QStringLiteral(
            "Select ServiceID,Service FROM BUILD_FILE..tbCoService WITH (NOLOCK) ORDER BY Service"),
        db::CursorType::ForwardOnly);
    // Ids are trimmed before they are shown; names are kept exactly as read.
    for (; !rows.eof(); rows.moveNext())
        entries.push_back({rows.text(0).trimmed(), rows.text(1)});
    return entries;
}

bool CodeSearch::searchListing(const QString& text, qint16 kind)
{
    // The model is rebuilt on every call and destroyed when the call returns, so a picker must not
    // keep a reference to it.
    CodeListModel list(QStringLiteral("Services"));
    // The listing is read before the picker is checked, so a read failure or a bad kind throws
    // even when no picker is set.
    list.setEntries(listing(kind));
    list.setFilter(text);
    if (!picker_) return false;
    const std::optional<CodeEntry> picked = picker_->pick(list);
    // Outside search mode the person may still pick, but serviceRecord_ keeps the earlier pick and
    // the call returns false.
    if (!picked || !searchMode_) return false;
    serviceRecord_ = {picked->code, picked->name};
    return true;
}

} // namespace his
