#include "common/Settings.h"

#include <QSettings>
#include <array>

namespace common {

namespace {

struct KeyInfo
{
    Setting key;
    const char* name;
    const char* defaultValue;
};

// The keys and their defaults.
constexpr std::array kKeys{
    KeyInfo{Setting::SignInKind, "SignIn/Kind", "Embedded"},
    KeyInfo{Setting::SignInDataFolder, "SignIn/DataFolder", ""},
    KeyInfo{Setting::SignInServer, "SignIn/Server", ""},
    KeyInfo{Setting::SignInDatabase, "SignIn/Database", "Patient_Data"},
    KeyInfo{Setting::SignInUser, "SignIn/User", ""},
    KeyInfo{Setting::SignInDriver, "SignIn/Driver", "FreeTDS"},
    KeyInfo{Setting::HelpAddress, "HelpAddress", "https://www.korval.com/velmar/help"},
    KeyInfo{Setting::OhsrsEndpoint, "Ohsrs/Endpoint", "http://uhmistrn.doh.gov.ph/ahsr/webservice/index.php"},
    KeyInfo{Setting::OhsrsUser, "Ohsrs/User", ""},
    KeyInfo{Setting::OhsrsPassword, "Ohsrs/Password", ""},
    KeyInfo{Setting::OhsrsAccessKey, "Ohsrs/AccessKey", ""},
    KeyInfo{Setting::OhsrsAccessKeyElement, "Ohsrs/AccessKeyElement", "accesskey"},
    KeyInfo{Setting::OhsrsTimeoutSeconds, "Ohsrs/TimeoutSeconds", "60"},
    KeyInfo{Setting::OhsrsReportedBy, "Ohsrs/ReportedBy", ""},
    KeyInfo{Setting::OhsrsDesignation, "Ohsrs/Designation", ""},
    KeyInfo{Setting::OhsrsSection, "Ohsrs/Section", ""},
    KeyInfo{Setting::OhsrsDepartment, "Ohsrs/Department", ""},
    KeyInfo{Setting::WorkbenchGeometry, "Workbench/Geometry", ""},
};

const KeyInfo& info(Setting key)
{
    for (const KeyInfo& k : kKeys)
        if (k.key == key) return k;
    return kKeys.front(); // every enumerator is in the table
}

QString chapterKey(int chapter)
{
    return QStringLiteral("txtDB") + QString::number(chapter);
}

} // namespace

Settings::Settings() : store_(std::make_unique<QSettings>(QStringLiteral("KORVAL"), QStringLiteral("VELMAR")))
{
}

Settings::Settings(const QString& iniFile)
    : store_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QString Settings::text(Setting key) const
{
    const KeyInfo& k = info(key);
    return store_->value(QLatin1String(k.name), QString::fromUtf8(k.defaultValue)).toString();
}

void Settings::setText(Setting key, const QString& value)
{
    store_->setValue(QLatin1String(info(key).name), value);
}

QString Settings::chapterDatabase(int chapter) const
{
    return store_->value(chapterKey(chapter)).toString();
}

void Settings::setChapterDatabase(int chapter, const QString& database)
{
    store_->setValue(chapterKey(chapter), database);
}

QString Settings::keyName(Setting key)
{
    return QString::fromLatin1(info(key).name);
}

void Settings::sync()
{
    store_->sync();
}

QString Settings::fileName() const
{
    return store_->fileName();
}

} // namespace common
