#pragma once

#include "his/BrowseProperties.h"

class QObject;

namespace his {
class KorvalClasses;
}

namespace config {

// The browse properties of the configuration editor: the three columns Section, Config and
// Data, add/edit/delete, search by Section and Config.
his::BrowseProperties hospitalConfigBrowse(his::KorvalClasses& classes, QObject* parentWindow);

// Opens the browse/edit window on Reports..tbHospitalConfig over parentWindow.
void browseHospitalConfig(his::KorvalClasses& classes, QObject* parentWindow);

} // namespace config
