#pragma once

#include <QStringList>

class QCommandLineParser;

namespace app {

// velmar annual check: the consistency checks of a year's tables; 1 when any finding is an error.
int runAnnualCheck(const QCommandLineParser& parser, const QString& year);

// velmar ohsrs: submit the year's tables to the DOH's online report, compare them, test the account.
int runOhsrsCommand(const QStringList& args);

} // namespace app
