#pragma once

#include "his/KorvalClasses.h"

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace ui {

// The browse/edit component of the program: newbrowse() opens a browse window over the parent
// window the properties name. The window deletes itself when closed; nobody waits for it.
class BrowseOpener : public his::KorvalClasses
{
public:
    BrowseOpener(db::Connection& connection, common::UserInterface& ui) : connection_(connection), ui_(ui) {}
    void newbrowse(const his::BrowseProperties& properties) override;

private:
    db::Connection& connection_;
    common::UserInterface& ui_;
};

} // namespace ui
