#pragma once

#include <QStringList>

namespace app {

// velmar config default|reload|reset|show [SECTION]: the configuration table from the command
// line. args[0] is the command path ("velmar config"). Returns the exit status.
int runConfigCommand(const QStringList& args);

// velmar setup show | set [--pedia-age N] [--newborn CODE] [--surgery CODE]: the DOH setup from
// the command line. Returns the exit status; bad input writes nothing.
int runSetupCommand(const QStringList& args);

} // namespace app
