#include "app/ConfigCommands.h"

#include "app/CliSupport.h"
#include "config/ConfigStore.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "profile/DohSetup.h"

#include <QCommandLineParser>
#include <memory>

namespace app {

namespace {

// A configuration number typed on the command line: digits only, 0 to 23000.
std::optional<int> sectionArgument(const QString& text)
{
    if (text.isEmpty() || text.size() > 5) return std::nullopt;
    for (const QChar c : text)
        if (!c.isDigit()) return std::nullopt;
    const int section = text.toInt();
    if (!config::HospitalConfig::inRange(section)) return std::nullopt;
    return section;
}

std::unique_ptr<db::Connection> open(const QCommandLineParser& parser, const char* command)
{
    try {
        return openConnection(parser);
    } catch (const db::Error& e) {
        err() << "velmar " << command << ": " << e.description() << "\n" << Qt::flush;
        return nullptr;
    }
}

int showConfig(db::Connection& connection, ConsoleUserInterface& ui, std::optional<int> section)
{
    config::HospitalConfig hospitalConfig;
    if (!config::loadHospitalConfig(connection, hospitalConfig, ui)) return 1;
    if (section) {
        out() << config::getConfigData(hospitalConfig, *section) << "\n" << Qt::flush;
        return 0;
    }
    for (int n = 0; n <= config::HospitalConfig::MaxSection; ++n) {
        if (hospitalConfig.config(n).isEmpty() && hospitalConfig.data(n).isEmpty()) continue;
        out() << n << "\t" << hospitalConfig.config(n) << "\t" << hospitalConfig.data(n) << "\n";
    }
    out() << Qt::flush;
    return 0;
}

} // namespace

int runConfigCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The configuration table Reports..tbHospitalConfig.\n"
        "  default          delete every row and write the default catalogue\n"
        "  reload           read the table as the program does at start and report problems\n"
        "  reset            drop and recreate the table with its indexes, then write the defaults\n"
        "  show [SECTION]   print every entry (Section, Config, Data), or the Data of one number"));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("default, reload, reset or show"));
    parser.addPositionalArgument(QStringLiteral("section"), QStringLiteral("a number from 0 to 23000 (show)"),
                                 QStringLiteral("[SECTION]"));
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    const QStringList actions{QStringLiteral("default"), QStringLiteral("reload"), QStringLiteral("reset"),
                              QStringLiteral("show")};
    if (!actions.contains(action) || positional.size() > (action == QLatin1String("show") ? 2 : 1)) {
        err() << "velmar config: say default, reload, reset or show [SECTION] (velmar config --help).\n"
              << Qt::flush;
        return 2;
    }
    std::optional<int> section;
    if (positional.size() == 2) {
        section = sectionArgument(positional.at(1));
        if (!section) {
            err() << "velmar config: SECTION must be a whole number from 0 to "
                  << config::HospitalConfig::MaxSection << ", not \"" << positional.at(1) << "\".\n"
                  << Qt::flush;
            return 2;
        }
    }

    auto connection = open(parser, "config");
    if (!connection) return 1;
    ConsoleUserInterface ui;
    if (action == QLatin1String("default")) {
        if (!config::writeDefaultConfig(*connection, ui)) return 1;
        out() << "Default configuration written: " << config::defaultCatalogue().size() << " rows.\n"
              << Qt::flush;
        return 0;
    }
    if (action == QLatin1String("reset")) {
        // Asks nothing (the window asks), but says what the reset replaced.
        std::optional<qint64> rowsBefore;
        try {
            rowsBefore = connection->query(QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig"))
                             .value(0)
                             .toLongLong();
        } catch (const db::Error&) {
        }
        if (!config::resetConfigWithDefaults(*connection, ui, ui)) return 1;
        if (rowsBefore)
            out() << "Reports..tbHospitalConfig recreated: its " << *rowsBefore
                  << " rows were replaced by the default configuration (" << config::defaultCatalogue().size()
                  << " rows).\n";
        else
            out() << "Reports..tbHospitalConfig did not exist: created with the default configuration ("
                  << config::defaultCatalogue().size() << " rows).\n";
        out() << Qt::flush;
        return 0;
    }
    if (action == QLatin1String("reload")) {
        config::HospitalConfig hospitalConfig;
        if (!config::loadHospitalConfig(*connection, hospitalConfig, ui)) return 1;
        out() << "Configuration loaded: " << hospitalConfig.filledCount() << " entries.\n" << Qt::flush;
        return 0;
    }
    return showConfig(*connection, ui, section);
}

int runSetupCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The DOH setup (Patient_Data..tbMedNewDOHReportSetup and tbhospitalinfo).\n"
        "  show   print the pedia age limit, the newborn and the surgery service codes\n"
        "  set    change the values given by the options; they are checked as the DOH setup screen "
        "checks them and nothing is written when one is refused"));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("show or set"));
    const QCommandLineOption pediaAge(QStringLiteral("pedia-age"),
                                      QStringLiteral("Pedia age limit in years (a whole number)."),
                                      QStringLiteral("N"));
    const QCommandLineOption newborn(QStringLiteral("newborn"), QStringLiteral("Service code of newborns."),
                                     QStringLiteral("CODE"));
    const QCommandLineOption surgery(QStringLiteral("surgery"), QStringLiteral("Service code of surgery."),
                                     QStringLiteral("CODE"));
    parser.addOptions({pediaAge, newborn, surgery});
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    const bool anyValue = parser.isSet(pediaAge) || parser.isSet(newborn) || parser.isSet(surgery);
    if (positional.size() != 1 || (action != QLatin1String("show") && action != QLatin1String("set"))) {
        err() << "velmar setup: say show or set (velmar setup --help).\n" << Qt::flush;
        return 2;
    }
    if (action == QLatin1String("show") && anyValue) {
        err() << "velmar setup: --pedia-age, --newborn and --surgery go with set.\n" << Qt::flush;
        return 2;
    }
    if (action == QLatin1String("set") && !anyValue) {
        err() << "velmar setup: set needs --pedia-age, --newborn or --surgery.\n" << Qt::flush;
        return 2;
    }
    if (parser.isSet(pediaAge) && !profile::isAcceptedPediaAge(parser.value(pediaAge))) {
        err() << "velmar setup: Pedia Age should be numeric.\n" << Qt::flush;
        return 2;
    }

    auto connection = open(parser, "setup");
    if (!connection) return 1;
    ConsoleUserInterface ui;
    profile::DohSetup setup;
    setup.initializeForm(connection.get());
    if (!setup.loadRecord(ui)) return 1;

    if (action == QLatin1String("show")) {
        if (setup.isFirstTimeLoad())
            out() << profile::DohSetup::FirstTimeCaption
                  << ": no setting saved yet, the defaults are shown.\n";
        out() << "Pedia Age <= " << setup.pediaAge() << " yrs. old\n"
              << "Newborn code: " << setup.newbornCode() << "  " << setup.newbornDescription() << "\n"
              << "Surgery code: " << setup.surgeryCode() << "  " << setup.surgeryDescription() << "\n"
              << Qt::flush;
        return 0;
    }

    if (parser.isSet(pediaAge)) setup.setPediaAge(parser.value(pediaAge));
    if (parser.isSet(newborn)) setup.setNewbornCode(parser.value(newborn));
    if (parser.isSet(surgery)) setup.setSurgeryCode(parser.value(surgery));
    QString problems;
    try {
        problems = setup.problems();
    } catch (const db::Error& e) {
        err() << "velmar setup: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
    if (!problems.isEmpty()) {
        err() << "velmar setup: nothing was written.\n"
              << QString(problems).replace(QLatin1String("\r\n"), QLatin1String("\n")) << "\n"
              << Qt::flush;
        return 1;
    }
    return setup.save(ui) ? 0 : 1;
}

} // namespace app
