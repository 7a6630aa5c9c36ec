#pragma once

#include <QStringList>

namespace app {

// velmar profile show | validate | set FIELD=VALUE ...: the hospital's DOH profile
// (PATIENT_DATA..tbDOH_HospitalInfo) from the command line, through the logic of the profile
// screen. args[0] is the command path ("velmar profile"). Returns the exit status: validate gives
// 1 when the profile has problems; set gives 2 for bad input (nothing written).
int runProfileCommand(const QStringList& args);

} // namespace app
