#pragma once

#include <QStringList>

namespace app {

// velmar annual process|show|export: the annual report without a window. args[0] is the command
// path ("velmar annual").
int runAnnualCommand(const QStringList& args);

// velmar scripts regen [N]: regenerates the chapter scripts of the site folder from their templates.
int runScriptsCommand(const QStringList& args);

} // namespace app
