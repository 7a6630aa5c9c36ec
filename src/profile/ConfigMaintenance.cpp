#include "profile/ConfigMaintenance.h"

#include "common/UserInterface.h"
#include "config/ConfigStore.h"

namespace profile {

const QString ConfigMaintenance::ResetQuestion = QStringLiteral("All settings with be reset. Continue?");

bool ConfigMaintenance::reload()
{
    return config::loadHospitalConfig(connection_, hospitalConfig_, ui_);
}

bool ConfigMaintenance::setDefault()
{
    const bool written = config::writeDefaultConfig(connection_, ui_);
    return reload() && written;
}

bool ConfigMaintenance::resetDb()
{
    if (ui_.ask(ResetQuestion, QStringLiteral("Verification"), common::Buttons::YesNo) != common::Answer::Yes)
        return false;
    // The table is recreated and refilled as one transaction: a failure keeps the previous table.
    const bool written = config::resetConfigWithDefaults(connection_, ui_, log_);
    return reload() && written;
}

} // namespace profile
