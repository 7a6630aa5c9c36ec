#pragma once

#include "common/UserInterface.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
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

// Messages and log lines of batch runs go to the terminal; questions get the answer given at
// construction (batch runs never wait for a person).
class ConsoleUserInterface : public common::UserInterface, public common::Log
{
public:
    explicit ConsoleUserInterface(common::Answer answerToQuestions = common::Answer::Yes, bool quiet = false);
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

private:
    common::Answer answer_;
    bool quiet_;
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
