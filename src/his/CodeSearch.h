#pragma once

#include "his/CodeListModel.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace his {

// The entry picked by the last search: ServiceRecord.ResultCode and ServiceRecord.service.
struct ServiceRecord
{
    QString resultCode;
    QString service;
};

// The person's choice from a code list. The program shows the list window; tests pick an entry
// themselves. Returns the picked entry, or nothing when the list was closed without a pick.
class CodePicker
{
public:
    virtual ~CodePicker() = default;
    virtual std::optional<CodeEntry> pick(CodeListModel& list) = 0;
};

// The hospital system's code-search component: a searchable list of codes of one kind
// (kind 9: the hospital's services, BUILD_FILE..tbCoService) from which the person picks one.
class CodeSearch
{
public:
    static constexpr qint16 ServiceListing = 9;

    // SearchMode: the list returns the entry picked (otherwise it only shows the codes).
    void setSearchMode(bool searchMode) { searchMode_ = searchMode; }
    bool searchMode() const { return searchMode_; }
    // Initialize_Classes: forgets the last pick.
    void initializeClasses();
    // Connection: the connection the lists are read from (borrowed).
    void setConnection(db::Connection* connection) { connection_ = connection; }
    db::Connection* connection() const { return connection_; }
    // Who makes the pick (borrowed).
    void setPicker(CodePicker* picker) { picker_ = picker; }

    // SearchListing: shows the list of the given kind, narrowed by text, and returns true when
    // an entry was picked (serviceRecord() then holds it). Throws db::Error when the list cannot
    // be read and std::invalid_argument for a kind it does not know or a missing connection.
    bool searchListing(const QString& text, qint16 kind);
    const ServiceRecord& serviceRecord() const { return serviceRecord_; }

    // The entries of a listing kind, read from the connection.
    std::vector<CodeEntry> listing(qint16 kind) const;

private:
    db::Connection* connection_ = nullptr;
    CodePicker* picker_ = nullptr;
    bool searchMode_ = false;
    ServiceRecord serviceRecord_;
};

} // namespace his
