#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace common {

// Every per-user setting the program keeps.
enum class Setting {
    SignInKind,       // "Embedded" or "SqlServer": how the last sign-in connected
    SignInDataFolder, // the embedded data folder last signed in to
    SignInServer,     // the SQL Server last signed in to
    SignInDatabase,
    SignInUser,
    SignInDriver, // the ODBC driver name of the last SQL Server sign-in
    HelpAddress,  // the product's help page
    // The DOH's online statistical report (OHSRS) web service; the environment variables
    // VELMAR_OHSRS_ENDPOINT, _USER, _PASSWORD and _KEY take precedence.
    OhsrsEndpoint,
    OhsrsUser,
    OhsrsPassword,
    OhsrsAccessKey,
    OhsrsAccessKeyElement, // the element that carries the access key after the last field
    OhsrsTimeoutSeconds,   // how long one call may wait for its reply
    OhsrsReportedBy,       // who files the report (submittedReports)
    OhsrsDesignation,
    OhsrsSection,
    OhsrsDepartment,
    WorkbenchGeometry, // the workbench window's size, position and maximised state (base64)
};

// The per-user settings (organisation "KORVAL", application "VELMAR"), typed: each key and its
// default live in one table (Settings.cpp), so no caller spells a key or repeats a default.
// The chapter databases (txtDB<n>) are one key per chapter.
class Settings
{
public:
    // The user's own settings.
    Settings();
    // Settings kept in an INI file of their own (tests, a second set of settings).
    explicit Settings(const QString& iniFile);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The stored value, or the key's default when nothing is stored.
    QString text(Setting key) const;
    void setText(Setting key, const QString& value);

    // The database a chapter's script runs against; empty when the user never chose one.
    QString chapterDatabase(int chapter) const;
    void setChapterDatabase(int chapter, const QString& database);

    // The stored key's name, for messages and tests.
    static QString keyName(Setting key);
    // Writes pending changes to the store now.
    void sync();
    // Where the settings are kept.
    QString fileName() const;

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace common
