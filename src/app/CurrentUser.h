#pragma once

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "his/SignIn.h"

#include <QFile>
#include <QObject>
#include <QStringListModel>
#include <memory>
#include <optional>

namespace his {
class KorvalClasses;
}

namespace app {

using his::SignInPrompt;
using his::SignInRequest;

// The hospital system's current-user component: signs the person in, owns the one database
// connection of the process (sqlconnection), keeps the log (ADDLOG: one timestamped line per call
// to a log file and to a list model that the log window shows), the report logon values and the
// browse/edit component family.
class CurrentUser : public QObject, public common::Log
{
    Q_OBJECT
public:
    // logFile: where ADDLOG appends its lines (no file when empty).
    explicit CurrentUser(QString logFile = {}, QObject* parent = nullptr);
    ~CurrentUser() override;

    // The shared connection; throws db::Error before a successful sign-in.
    db::Connection& sqlconnection();
    bool connected() const { return bool(connection_); }

    // Seconds a connection attempt may take; applied to the connection at sign-in.
    void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
    int connectionTimeout() const { return connectionTimeout_; }

    QString passwordDeptCode() const { return passwordDeptCode_; }
    void setPasswordDeptCode(const QString& code) { passwordDeptCode_ = code; }

    // ShowMain: asks the prompt until a connection opens or the person gives up. Each refusal is
    // shown to the person through the prompt (with the password removed from the reason).
    void showMain(SignInPrompt& prompt, const SignInRequest& proposal);
    // Opens the connection a request names without asking; false (with *error set) when refused.
    bool signIn(const SignInRequest& request, QString* error = nullptr);

    // ADDLOG: one line per call, "yyyy-MM-dd hh:mm:ss  text", line breaks of the text folded.
    void add(const QString& text, bool flag = false) override;
    QStringListModel& logLines() { return logLines_; }
    QString logFile() const { return logFile_; }

    // Report logon values (the password stays in memory only).
    QString serverName() const { return serverName_; }
    QString userId() const { return userId_; }
    QString serverPassword() const { return serverPassword_; }

    // KORVALClasses: the browse/edit component family; the program installs its window-backed one.
    his::KorvalClasses* korvalClasses() const { return korvalClasses_.get(); }
    void setKorvalClasses(std::unique_ptr<his::KorvalClasses> classes);

signals:
    void logged(const QString& line);

private:
    std::unique_ptr<db::Connection> open(const SignInRequest& request);

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<his::KorvalClasses> korvalClasses_;
    QStringListModel logLines_;
    QString logFile_;
    std::unique_ptr<QFile> logStream_; // logFile_ open for appending, once written to
    QString passwordDeptCode_;
    QString serverName_;
    QString userId_;
    QString serverPassword_;
    int connectionTimeout_ = 15;
};

// The text with every occurrence of the password replaced by asterisks.
QString withoutPassword(QString text, const QString& password);

// The last sign-in choices of the user (never the password), kept in the per-user settings.
SignInRequest rememberedSignIn(const QString& defaultFolder);
void rememberSignIn(const SignInRequest& request);

} // namespace app
