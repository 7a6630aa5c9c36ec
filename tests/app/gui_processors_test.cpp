// The chapter processors handed to the workbench: its buttons and Process ALL run them for the
// workbench's year and they replace that year's rows.
#include "annual/Workbench.h"
#include "app/GuiChapterProcessors.h"
#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "profile/DemoSettings.h"
#include "support/DemoFixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(GuiChapterProcessors, WorkbenchButtonsRunTheRegisteredProcessorsForItsYear)
{
    QTemporaryDir temp;
    std::unique_ptr<db::Connection> connection =
        testing_support::openHospital(testing_support::copyOfSmallDemo());
    profile::writeDemoSettings(*connection);
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    config::HospitalConfig hospitalConfig;
    ASSERT_TRUE(config::loadHospitalConfig(*connection, hospitalConfig, ui));
    QSettings settings(temp.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    annual::Workbench workbench(
        {*connection, ui, log, settings, hospitalConfig, [] { return QStringLiteral("13"); }},
        annual::SiteFolder(temp.filePath(QStringLiteral("site")), QString()));
    app::GuiChapterProcessors processors(
        {*connection, hospitalConfig, [] { return QStringLiteral("14"); }, ui, log});
    processors.registerWith(workbench);
    const QString year = QString::number(testing_support::demoLastYear());
    workbench.setYear(year);

    for (int n : {5, 9, 12}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(workbench.hasChapterProcessor(n));
        EXPECT_TRUE(workbench.runChapterProcessor(n));
        db::Recordset rows =
            connection->query(QStringLiteral("SELECT COUNT(1) FROM Reports..%1 WHERE ReportingYear = '%2'")
                                  .arg(workbench.chapter(n).table, year));
        EXPECT_GT(rows.text(0).toInt(), 0);
    }
    for (const auto& shown : ui.messages)
        EXPECT_FALSE(shown.text.contains(QStringLiteral("not available"))) << shown.text.toStdString();
}

} // namespace
