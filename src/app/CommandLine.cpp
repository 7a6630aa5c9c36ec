#include "app/CommandLine.h"

#include "app/CliSupport.h"
#include "app/ConfigCommands.h"
#include "app/DemoCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <functional>
#include <memory>

namespace app {

namespace {

struct Command
{
    const char* name;
    const char* summary;
    std::function<int(const QStringList&)> run;
};

const std::vector<Command>& commands()
{
    static const std::vector<Command> table{
        {"demo", "create the demo hospital in a data folder, or print what a data folder holds",
         &runDemoCommand},
    };
    return table;
}

void printUsage(QTextStream& stream)
{
    stream
        << "Usage: velmar [COMMAND] [options]\n\n"
           "KORVAL VELMAR produces the DOH annual hospital statistical report and the monthly summarized\n"
           "sections from the hospital information system's databases.\n\n"
           "Without a command the program opens its window. Commands (velmar COMMAND --help for options):\n";
    for (const Command& c : commands())
        stream << "  " << QString::fromLatin1(c.name).leftJustified(10) << c.summary << "\n";
    stream
        << "\nEvery command takes --data DIR (an embedded data folder) or --odbc CONNECTION (a SQL Server\n"
           "ODBC connection string; the password may come from VELMAR_PASSWORD).\n"
        << Qt::flush;
}

} // namespace

int runProgram(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setOrganizationName(QStringLiteral("KORVAL"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMAR"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMAR_VERSION));

    const QString first = args.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        QCoreApplication application(argc, argv);
        printUsage(out());
        return 0;
    }
    if (first == QLatin1String("--version")) {
        QCoreApplication application(argc, argv);
        out() << "velmar " << VELMAR_VERSION << "\n" << Qt::flush;
        return 0;
    }
    for (const Command& c : commands()) {
        if (first == QLatin1String(c.name)) {
            QCoreApplication application(argc, argv);
            QStringList commandArgs = args.mid(2);
            commandArgs.prepend(QStringLiteral("velmar ") + first);
            return c.run(commandArgs);
        }
    }
    if (!first.isEmpty()) {
        QCoreApplication application(argc, argv);
        err() << "velmar: unknown command " << first << "\n";
        printUsage(err());
        return 2;
    }
    QApplication application(argc, argv);
    printUsage(out());
    return 0;
}

} // namespace app
