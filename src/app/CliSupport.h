#pragma once

#include "common/UserInterface.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace db {
class Connection;
}

namespace app {

// Adds the options every command takes: --data DIR (an embedded data folder) or --odbc CONNECTION
// (an ODBC connection string; the password may come from VELMAR_PASSWORD instead).
void addConnectionOptions(QCommandLineParser& parser);

// Opens the connection the options name (the default data folder when neither is given), with the
// hospital system's stored procedures on an embedded folder. Throws db::Error.
std::unique_ptr<db::Connection> openConnection(const QCommandLineParser& parser);

// The default embedded data folder of the user.
QString defaultDataFolder();

// The log file the window and the batch commands append to: velmar.log beside the default data
// folder.
QString defaultLogFile();

// True when the stream is a terminal (not a pipe or a file).
bool isTerminal(FILE* stream);

// How much a batch command prints: Quiet only errors, Normal messages and progress, Verbose the
// log lines as well.
enum class Verbosity { Quiet, Normal, Verbose };

// Messages and log lines of batch runs go to the terminal; questions get the answer given at
// construction (batch runs never wait for a person).
class ConsoleUserInterface : public common::UserInterface, public common::Log
{
public:
    // The log and progress go to the terminal unless quiet.
    explicit ConsoleUserInterface(common::Answer answerToQuestions = common::Answer::Yes, bool quiet = false);
    // The log goes to logFile (appended, timestamped) and to the terminal only when verbose;
    // progress only on a terminal; quiet prints errors only.
    ConsoleUserInterface(common::Answer answerToQuestions, Verbosity verbosity, QString logFile);
    void message(const QString& text, const QString& title = {},
                 common::Icon icon = common::Icon::None) override;
    common::Answer ask(const QString& text, const QString& title, common::Buttons buttons) override;
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(int value, int maximum, const QString& label = {}) override;
    void beep() override {}
    void add(const QString& text, bool flag = false) override;

    // Messages shown with the exclamation or critical icon (errors of a batch run).
    int errorCount() const { return errors_; }
    Verbosity verbosity() const { return verbosity_; }

private:
    void writeLog(const QString& text);

    common::Answer answer_;
    bool quiet_;
    Verbosity verbosity_ = Verbosity::Normal;
    bool batch_ = false;             // constructed with a verbosity and a log file
    std::unique_ptr<QFile> logFile_; // open for appending; none when not given or not writable
    int errors_ = 0;
};

// Parses a command's arguments (args[0] is the command path, e.g. "velmar config") with the
// connection options added; prints the error or help and returns false when the caller should stop
// with *exitCode.
bool parseCommand(QCommandLineParser& parser, const QStringList& args, int* exitCode);

// Writes to standard output / standard error.
QTextStream& out();
QTextStream& err();

} // namespace app
