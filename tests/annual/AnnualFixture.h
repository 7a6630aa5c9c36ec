#pragma once

#include "annual/Workbench.h"
#include "common/RecordingUserInterface.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace annual_testing {

// A user interface whose processEvents runs a hook (a Stop pressed during a batch).
class HookedUserInterface : public common::RecordingUserInterface
{
public:
    void processEvents() override
    {
        common::RecordingUserInterface::processEvents();
        if (onEvents) onEvents();
    }
    std::function<void()> onEvents;
};

// An empty embedded data folder, a site folder and per-user settings in a temporary folder, and a
// workbench over them. Tables are made per test with table().
class AnnualTest : public ::testing::Test
{
protected:
    AnnualTest();

    // Creates database..name with the given column definitions ("Label varchar(50), N int").
    void table(const QString& database, const QString& name, const QString& columns);
    // Creates Reports..name with hfhudcode first and ReportingYear last around the given columns.
    void reportsTable(const QString& name, const QString& columns);
    // Writes the script (or template, under SCR/BASE) of chapter n.
    void writeScript(int n, const QByteArray& text);
    void writeTemplate(int n, const QByteArray& text);
    QByteArray readFile(const QString& path) const;
    // One column of a query's rows, as texts.
    QStringList column(const QString& sql, int index = 0);
    QString value(const QString& sql);

    annual::Workbench& workbench();

    QTemporaryDir dataDir_;
    QTemporaryDir siteDir_;
    QTemporaryDir settingsDir_;
    QTemporaryDir installedDir_; // the installed templates
    std::unique_ptr<db::Connection> connection_;
    HookedUserInterface ui_;
    common::MemoryLog log_;
    std::unique_ptr<common::Settings> settings_;
    config::HospitalConfig config_;
    QString newbornCode_ = QStringLiteral("NB");
    annual::SiteFolder site_;

private:
    std::unique_ptr<annual::Workbench> workbench_;
};

} // namespace annual_testing
