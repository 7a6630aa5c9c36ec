#include "app/DemoCommand.h"

#include "app/CliSupport.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "profile/DemoSettings.h"

#include <QDate>
#include <QElapsedTimer>

namespace app {

int runDemoCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Demo hospital.\n  create   make the demo hospital in the data folder (replacing an "
                       "earlier one) and print "
                       "what it holds\n  summary  print what the hospital in the data folder holds"));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("create or summary"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("small, medium or large (default small)."),
                                  QStringLiteral("SIZE"), QStringLiteral("small"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the generator (default 1)."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption lastYear(QStringLiteral("last-year"),
                                      QStringLiteral("Last full year of data (default: last year)."),
                                      QStringLiteral("YEAR"));
    const QCommandLineOption years(QStringLiteral("years"),
                                   QStringLiteral("Number of years of data (default 3)."),
                                   QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({size, seed, lastYear, years});
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    if (positional.size() != 1 || (action != QLatin1String("create") && action != QLatin1String("summary"))) {
        err() << "velmar demo: say create or summary (velmar demo --help).\n" << Qt::flush;
        return 2;
    }
    if (parser.isSet(QStringLiteral("odbc"))) {
        err() << "velmar demo: the demo hospital lives in an embedded data folder; use --data.\n"
              << Qt::flush;
        return 2;
    }
    const QString folder =
        parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data")) : defaultDataFolder();
    try {
        if (action == QLatin1String("create")) {
            his::DemoOptions options;
            if (!his::parseDemoSize(parser.value(size), &options.size)) {
                err() << "velmar demo: --size must be small, medium or large.\n" << Qt::flush;
                return 2;
            }
            bool ok = false;
            options.seed = parser.value(seed).toUInt(&ok);
            if (!ok) {
                err() << "velmar demo: --seed must be a whole number.\n" << Qt::flush;
                return 2;
            }
            options.years = parser.value(years).toInt(&ok);
            if (!ok || options.years < 1 || options.years > 20) {
                err() << "velmar demo: --years must be between 1 and 20.\n" << Qt::flush;
                return 2;
            }
            options.lastYear =
                parser.isSet(lastYear) ? parser.value(lastYear).toInt(&ok) : QDate::currentDate().year() - 1;
            if (!ok || options.lastYear < 1950 || options.lastYear > 2100) {
                err() << "velmar demo: --last-year must be a four-digit year.\n" << Qt::flush;
                return 2;
            }
            ConsoleUserInterface ui;
            QElapsedTimer timer;
            timer.start();
            his::createDemoHospital(folder, options, &ui);
            {
                // A typical hospital's default configuration and DOH setup rows.
                auto connection = his::openEmbeddedHospital(folder);
                profile::writeDemoSettings(*connection);
            }
            out() << "Demo hospital created in " << folder << " in " << double(timer.elapsed()) / 1000.0
                  << " s.\n";
        }
        auto connection = his::openEmbeddedHospital(folder);
        out() << his::summarize(*connection) << Qt::flush;
        return 0;
    } catch (const db::Error& e) {
        err() << "velmar demo: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
}

} // namespace app
