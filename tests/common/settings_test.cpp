#include "common/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using common::Setting;

TEST(Settings, UnsetKeysGiveTheirDefaultsAndStoredValuesWin)
{
    QTemporaryDir folder;
    common::Settings settings(folder.filePath(QStringLiteral("settings.ini")));
    EXPECT_EQ(settings.text(Setting::SignInKind), QStringLiteral("Embedded"));
    EXPECT_EQ(settings.text(Setting::SignInDatabase), QStringLiteral("Patient_Data"));
    EXPECT_EQ(settings.text(Setting::SignInDriver), QStringLiteral("FreeTDS"));
    EXPECT_TRUE(settings.text(Setting::SignInServer).isEmpty());
    EXPECT_TRUE(settings.chapterDatabase(7).isEmpty());

    settings.setText(Setting::SignInDriver, QStringLiteral("ODBC Driver 18 for SQL Server"));
    settings.setChapterDatabase(7, QStringLiteral("Medicare"));
    settings.sync();

    const common::Settings reread(folder.filePath(QStringLiteral("settings.ini")));
    EXPECT_EQ(reread.text(Setting::SignInDriver), QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(reread.chapterDatabase(7), QStringLiteral("Medicare"));
    EXPECT_TRUE(reread.chapterDatabase(8).isEmpty());
}

TEST(Settings, ChapterDatabasesKeepTheirStoredKeyNames)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    {
        common::Settings settings(file);
        settings.setChapterDatabase(12, QStringLiteral("Laboratory"));
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("txtDB12=Laboratory"));
}

// The test run keeps the user's settings in a temporary home, never in the developer's own.
TEST(Settings, TheTestRunNeverWritesTheUsersOwnSettings)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(configHome.isEmpty());
    EXPECT_NE(QDir(configHome).absolutePath(), QDir::home().filePath(QStringLiteral(".config")));
    EXPECT_TRUE(common::Settings().fileName().startsWith(configHome))
        << common::Settings().fileName().toStdString();
}

} // namespace
