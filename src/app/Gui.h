#pragma once

#include <QStringList>

namespace app {

// Opens the program: sign-in, the start-up steps, then the annual report workbench until it is
// closed. Arguments (all optional): --data DIR signs in to that data folder without asking,
// --odbc CONNECTION to that SQL Server (password from VELMAR_PASSWORD), --site DIR names the site
// folder (scripts and reports). When that sign-in is refused, or without them, the sign-in window
// asks; with the environment variable VELMAR_SIGN_IN=cancel it closes itself unanswered.
// Returns the exit code: 0 after the workbench closed or when sign-in was cancelled or refused,
// 1 when the start-up failed, 2 for unreadable arguments.
// Creates the QApplication when there is none yet.
int runGui(int argc, char** argv);

} // namespace app
