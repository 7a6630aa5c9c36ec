#pragma once

#include "annual/Workbench.h"
#include "common/RecordingUserInterface.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "his/KorvalClasses.h"
#include "ui/frmDOHReports.h"

#include <QSettings>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace workbench_test {

// A browse component that records what it was asked to open.
class RecordingClasses : public his::KorvalClasses
{
public:
    void newbrowse(const his::BrowseProperties& properties) override { opened.push_back(properties); }
    std::vector<his::BrowseProperties> opened;
};

// The workbench window over a copy of the small demo hospital, with a site folder that holds only
// the scripts a test writes, settings in a temporary file and every box answered by a recorder.
class WorkbenchWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes chapter n's script file into the site folder (before openWindow()).
    void writeScript(int n, const QString& text);
    // Creates the workbench and the window, and runs the window load for the given day.
    void openWindow(const QString& hospitalCode = QStringLiteral("H123"),
                    const QDate& today = QDate(2024, 5, 6));

    template <class T> T* find(const QString& name) const
    {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // The texts of a column of a grid model, by column name.
    static QStringList column(const annual::GridModel& model, const QString& name);

    QTemporaryDir temp;
    QString dataFolder;
    std::unique_ptr<db::Connection> connection;
    common::RecordingUserInterface recorder;
    common::MemoryLog log;
    std::unique_ptr<common::Settings> settings;
    config::HospitalConfig hospitalConfig;
    QStringListModel logLines;
    RecordingClasses classes;
    QList<QUrl> opened;
    QList<int> profileTabs;
    std::function<bool(int, const QString&)> showProcessorScreen; // none unless a test sets one
    QString exportFileName; // the answer of the annual report's export file dialog
    std::unique_ptr<annual::Workbench> workbench;
    std::unique_ptr<ui::frmDOHReports> window;
};

} // namespace workbench_test
