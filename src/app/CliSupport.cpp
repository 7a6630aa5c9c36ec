#include "app/CliSupport.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "monthly/UploadProcedures.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <unistd.h>

namespace app {

namespace {
const QString kData = QStringLiteral("data");
const QString kOdbc = QStringLiteral("odbc");
const QString kLogSql = QStringLiteral("log-sql");
} // namespace

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString defaultDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base.isEmpty() ? QDir::homePath() : base).filePath(QStringLiteral("KORVAL/VELMAR/data"));
}

QString defaultLogFile()
{
    return QFileInfo(defaultDataFolder()).dir().filePath(QStringLiteral("velmar.log"));
}

bool isTerminal(FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

void addConnectionOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {kData,
         QStringLiteral("Embedded data folder (one SQLite file per hospital database). Default: %1.")
             .arg(defaultDataFolder()),
         QStringLiteral("DIR")});
    parser.addOption(
        {kOdbc,
         QStringLiteral("ODBC connection string of the hospital's SQL Server, e.g. "
                        "\"DRIVER={FreeTDS};SERVER=host;DATABASE=Patient_Data;UID=user;TDS_Version=7.4\". "
                        "The password may come from the environment variable VELMAR_PASSWORD."),
         QStringLiteral("CONNECTION")});
    parser.addOption({kLogSql, QStringLiteral("Print every statement sent to the database (also: environment "
                                              "variable VELMAR_LOG_SQL=1).")});
}

namespace {
// Prints every statement of the connection when asked to.
std::unique_ptr<db::Connection> withStatementLog(std::unique_ptr<db::Connection> connection,
                                                 const QCommandLineParser& parser)
{
    const QString env = qEnvironmentVariable("VELMAR_LOG_SQL");
    if (parser.isSet(kLogSql) || (!env.isEmpty() && env != QLatin1String("0")))
        connection->setStatementLog([](const QString& sql) { err() << "SQL: " << sql << "\n" << Qt::flush; });
    return connection;
}
} // namespace

std::unique_ptr<db::Connection> openConnection(const QCommandLineParser& parser)
{
    if (parser.isSet(kData) && parser.isSet(kOdbc))
        throw db::Error(QStringLiteral("Give either --data or --odbc, not both."));
    if (parser.isSet(kOdbc)) {
        db::OdbcSettings settings;
        settings.connectionString = parser.value(kOdbc);
        const QString password = qEnvironmentVariable("VELMAR_PASSWORD");
        if (!password.isEmpty() &&
            !settings.connectionString.contains(QLatin1String("PWD="), Qt::CaseInsensitive)) {
            if (!settings.connectionString.endsWith(QLatin1Char(';')))
                settings.connectionString += QLatin1Char(';');
            settings.connectionString +=
                QStringLiteral("PWD={%1};")
                    .arg(QString(password).replace(QLatin1Char('}'), QLatin1String("}}")));
        }
        return withStatementLog(db::Connection::openOdbc(settings), parser);
    }
    const QString folder = parser.isSet(kData) ? parser.value(kData) : defaultDataFolder();
    std::unique_ptr<db::Connection> connection = his::openEmbeddedHospital(folder);
    monthly::registerUploadProcedures(*connection);
    return withStatementLog(std::move(connection), parser);
}

bool parseCommand(QCommandLineParser& parser, const QStringList& args, int* exitCode)
{
    const QCommandLineOption help = parser.addHelpOption();
    addConnectionOptions(parser);
    if (!parser.parse(args)) {
        err() << parser.errorText() << "\n" << Qt::flush;
        *exitCode = 2;
        return false;
    }
    if (parser.isSet(help)) {
        out() << parser.helpText() << Qt::flush;
        *exitCode = 0;
        return false;
    }
    return true;
}

ConsoleUserInterface::ConsoleUserInterface(common::Answer answerToQuestions, bool quiet)
    : answer_(answerToQuestions), quiet_(quiet), verbosity_(quiet ? Verbosity::Quiet : Verbosity::Normal)
{
}

ConsoleUserInterface::ConsoleUserInterface(common::Answer answerToQuestions, Verbosity verbosity,
                                           QString logFile)
    : answer_(answerToQuestions), quiet_(verbosity == Verbosity::Quiet), verbosity_(verbosity), batch_(true)
{
    if (logFile.isEmpty()) return;
    QDir().mkpath(QFileInfo(logFile).absolutePath());
    auto file = std::make_unique<QFile>(logFile);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        logFile_ = std::move(file);
    else
        err() << "velmar: the log file " << logFile << " cannot be written: " << file->errorString() << "\n"
              << Qt::flush;
}

void ConsoleUserInterface::message(const QString& text, const QString& title, common::Icon icon)
{
    const bool error = icon == common::Icon::Exclamation || icon == common::Icon::Critical ||
                       title == QLatin1String("Application Error");
    if (error) ++errors_;
    if (batch_) {
        writeLog(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
        if (!error && verbosity_ == Verbosity::Quiet) return;
    }
    QTextStream& stream = error ? err() : out();
    if (!title.isEmpty()) stream << title << ": ";
    stream << text << "\n" << Qt::flush;
}

common::Answer ConsoleUserInterface::ask(const QString& text, const QString& title, common::Buttons buttons)
{
    Q_UNUSED(buttons);
    const char* answer = answer_ == common::Answer::Yes  ? "Yes"
                         : answer_ == common::Answer::No ? "No"
                                                         : "Cancel";
    out() << (title.isEmpty() ? QString() : title + QStringLiteral(": ")) << text << " -> " << answer << "\n"
          << Qt::flush;
    return answer_;
}

void ConsoleUserInterface::progress(int value, int maximum, const QString& label)
{
    if (quiet_) return;
    // A batch command's progress is a terminal's business; a file or pipe gets none.
    if (batch_ && !isTerminal(stderr)) return;
    err() << "\r" << (label.isEmpty() ? QString() : label + QLatin1Char(' ')) << value << "/" << maximum
          << (value >= maximum ? "\n" : "") << Qt::flush;
}

void ConsoleUserInterface::add(const QString& text, bool flag)
{
    Q_UNUSED(flag);
    if (batch_) {
        writeLog(text);
        if (verbosity_ != Verbosity::Verbose) return;
    }
    if (!quiet_) err() << text << "\n" << Qt::flush;
}

void ConsoleUserInterface::writeLog(const QString& text)
{
    if (!logFile_) return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QStringLiteral("  ") + text + QLatin1Char('\n');
    logFile_->write(line.toUtf8());
}

} // namespace app
