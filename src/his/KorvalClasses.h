#pragma once

#include "his/BrowseProperties.h"

namespace his {

// The browse/edit component family of the current-user component. Logic fills the properties
// and calls newbrowse(); the program opens the browse window, tests record the call.
class KorvalClasses
{
public:
    virtual ~KorvalClasses() = default;

    // A fresh set of browse properties with the staff rights given to the current user
    // (useclasses, InitWithDB and INIT of the component).
    virtual BrowseProperties initBrowse()
    {
        BrowseProperties properties;
        properties.staffAllowEdit = true;
        properties.staffAllowAdd = true;
        properties.staffAllowDelete = true;
        return properties;
    }

    // Opens the browse window on the table the properties name. Does not wait for it to close.
    virtual void newbrowse(const BrowseProperties& properties) = 0;
};

} // namespace his
