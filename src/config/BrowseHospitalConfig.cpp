/*
 * Builds the browse settings for the configuration table and opens the generic browse window with
 * them. hospitalConfigBrowse fills every property except the close callback, and
 * browseHospitalConfig adds that callback before handing the set to newbrowse.
 */
#include "config/BrowseHospitalConfig.h"

#include "his/KorvalClasses.h"

namespace config {

his::BrowseProperties hospitalConfigBrowse(his::KorvalClasses& classes, QObject* parentWindow)
{
    // Starts from what initBrowse returns, so any property not set below keeps that default.
    his::BrowseProperties properties = classes.initBrowse();
    properties.staffAllowEdit = true;
    properties.staffAllowAdd = true;
    properties.staffAllowDelete = true;
    properties.table = QStringLiteral("tbHospitalConfig");
    properties.databaseName = QStringLiteral("Reports");
    properties.operation = QStringLiteral("AED");
    properties.windowTitle = QStringLiteral("DOH Hospital Config");
    properties.fieldNameId = QStringLiteral("Section");
    properties.fieldList = QStringLiteral("Section,Config,Data");
    properties.parentWindow = parentWindow;
    properties.findBeforeListing = false;
    properties.formUseOnlyBrowseFields = false;
    properties.findField1 = QStringLiteral("Section");
    properties.findField2 = QStringLiteral("Config");
    // One width per name in fieldList, in the same order: 800 for Section, 3000 for Config and
    // 5500 for Data.
    properties.fieldSizes = QStringLiteral("800,3000,5500");
    properties.readOnlyFields = QStringList{QStringLiteral("ID")}; // the identity column
    return properties;
}

void browseHospitalConfig(his::KorvalClasses& classes, QObject* parentWindow, std::function<void()> closed)
{
    his::BrowseProperties properties = hospitalConfigBrowse(classes, parentWindow);
    // Moved in only here, so the properties built by hospitalConfigBrowse can be used without a
    // callback.
    properties.closed = std::move(closed);
    classes.newbrowse(properties);
}

} // namespace config
