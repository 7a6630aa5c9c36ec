#pragma once

#include <QStringList>

namespace app {

// velmar monthly periods|generate|status|show: the monthly summarized sections without a screen.
int runMonthlyCommand(const QStringList& args);

} // namespace app
