#pragma once

#include "his/BrowseProperties.h"

#include <functional>

class QObject;

namespace his {
class KorvalClasses;
}

namespace config {

// The browse properties of the configuration editor: the three columns Section, Config and
// Data, add/edit/delete, search by Section and Config.
his::BrowseProperties hospitalConfigBrowse(his::KorvalClasses& classes, QObject* parentWindow);

// Opens the browse/edit window on Reports..tbHospitalConfig over parentWindow; closed runs once the
// window has closed (the program reloads the configuration in memory then). The ID column is
// shown but never written.
void browseHospitalConfig(his::KorvalClasses& classes, QObject* parentWindow,
                          std::function<void()> closed = {});

} // namespace config
