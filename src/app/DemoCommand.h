#pragma once

#include <QStringList>

namespace app {

// velmar demo create|summary: makes the demo hospital in a data folder, or prints what it holds.
int runDemoCommand(const QStringList& args);

} // namespace app
