#include "app/CurrentUser.h"

#include "common/Settings.h"
#include "db/Error.h"
#include "his/DemoHospital.h"
#include "his/KorvalClasses.h"
#include "monthly/UploadProcedures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

QString folded(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

QString withoutPassword(QString text, const QString& password)
{
    if (!password.isEmpty()) text.replace(password, QStringLiteral("****"));
    return text;
}

CurrentUser::CurrentUser(QString logFile, QObject* parent) : QObject(parent), logFile_(std::move(logFile)) {}

CurrentUser::~CurrentUser() = default;

db::Connection& CurrentUser::sqlconnection()
{
    if (!connection_) throw db::Error(QStringLiteral("Not signed in."));
    return *connection_;
}

void CurrentUser::setKorvalClasses(std::unique_ptr<his::KorvalClasses> classes)
{
    korvalClasses_ = std::move(classes);
}

std::unique_ptr<db::Connection> CurrentUser::open(const SignInRequest& request)
{
    if (request.kind == SignInRequest::Kind::Embedded) {
        if (request.dataFolder.trimmed().isEmpty()) throw db::Error(QStringLiteral("Choose a data folder."));
        if (!QFileInfo(request.dataFolder).isDir())
            throw db::Error(QStringLiteral("The data folder %1 does not exist.").arg(request.dataFolder));
        std::unique_ptr<db::Connection> connection = his::openEmbeddedHospital(request.dataFolder);
        monthly::registerUploadProcedures(*connection);
        return connection;
    }
    db::OdbcSettings settings = request.odbc;
    if (settings.connectionString.isEmpty() && settings.server.trimmed().isEmpty())
        throw db::Error(QStringLiteral("Enter the server name."));
    settings.loginTimeoutSeconds = connectionTimeout_;
    return db::Connection::openOdbc(settings);
}

bool CurrentUser::signIn(const SignInRequest& request, QString* error)
{
    try {
        std::unique_ptr<db::Connection> connection = open(request);
        connection->setConnectionTimeout(connectionTimeout_);
        connection_ = std::move(connection);
    } catch (const db::Error& e) {
        const QString reason = withoutPassword(e.description(), request.odbc.password);
        if (error) *error = reason;
        add(QStringLiteral("Sign-in refused: ") + reason);
        return false;
    }
    if (request.kind == SignInRequest::Kind::SqlServer) {
        serverName_ = request.odbc.server;
        userId_ = request.odbc.user;
        serverPassword_ = request.odbc.password;
    } else {
        serverName_ = QDir::toNativeSeparators(request.dataFolder);
        userId_.clear();
        serverPassword_.clear();
    }
    add(QStringLiteral("Signed in: ") + withoutPassword(connection_->description(), request.odbc.password));
    // With VELMAR_LOG_SQL set, every statement sent to the database goes to the log as well.
    const QString logSql = qEnvironmentVariable("VELMAR_LOG_SQL");
    if (!logSql.isEmpty() && logSql != QLatin1String("0"))
        connection_->setStatementLog([this](const QString& sql) { add(QStringLiteral("SQL: ") + sql); });
    return true;
}

void CurrentUser::showMain(SignInPrompt& prompt, const SignInRequest& proposal)
{
    SignInRequest current = proposal;
    QString error;
    while (!connected()) {
        std::optional<SignInRequest> request = prompt.ask(current, error);
        if (!request) return;
        current = *request;
        signIn(current, &error);
    }
    rememberSignIn(current);
}

void CurrentUser::add(const QString& text, bool flag)
{
    Q_UNUSED(flag);
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QStringLiteral("  ") + folded(text);
    if (!logFile_.isEmpty()) {
        // Opened once and kept: a run can log thousands of lines.
        if (!logStream_) {
            QDir().mkpath(QFileInfo(logFile_).absolutePath());
            auto file = std::make_unique<QFile>(logFile_);
            if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
                logStream_ = std::move(file);
        }
        if (logStream_) {
            logStream_->write(line.toUtf8() + '\n');
            logStream_->flush();
        }
    }
    const int row = logLines_.rowCount();
    logLines_.insertRows(row, 1);
    logLines_.setData(logLines_.index(row), line);
    emit logged(line);
}

SignInRequest rememberedSignIn(const QString& defaultFolder)
{
    using common::Setting;
    const common::Settings settings;
    SignInRequest request;
    request.kind = settings.text(Setting::SignInKind) == QLatin1String("SqlServer")
                       ? SignInRequest::Kind::SqlServer
                       : SignInRequest::Kind::Embedded;
    request.dataFolder = settings.text(Setting::SignInDataFolder);
    if (request.dataFolder.isEmpty()) request.dataFolder = defaultFolder;
    request.odbc.server = settings.text(Setting::SignInServer);
    request.odbc.database = settings.text(Setting::SignInDatabase);
    request.odbc.user = settings.text(Setting::SignInUser);
    request.odbc.driver = settings.text(Setting::SignInDriver);
    return request;
}

void rememberSignIn(const SignInRequest& request)
{
    using common::Setting;
    common::Settings settings;
    const bool server = request.kind == SignInRequest::Kind::SqlServer;
    settings.setText(Setting::SignInKind, server ? QStringLiteral("SqlServer") : QStringLiteral("Embedded"));
    if (server) {
        settings.setText(Setting::SignInServer, request.odbc.server);
        settings.setText(Setting::SignInDatabase, request.odbc.database);
        settings.setText(Setting::SignInUser, request.odbc.user);
        settings.setText(Setting::SignInDriver, request.odbc.driver);
    } else {
        settings.setText(Setting::SignInDataFolder, request.dataFolder);
    }
}

} // namespace app
