#include "workbench_fixture.h"

#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>

namespace workbench_test {

void WorkbenchWindowTest::SetUp()
{
    ASSERT_TRUE(temp.isValid());
    dataFolder = testing_support::copyOfSmallDemo();
    connection = testing_support::openHospital(dataFolder);
    settings = std::make_unique<common::Settings>(temp.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("site/SCR/BASE"))));
}

void WorkbenchWindowTest::TearDown()
{
    window.reset();
    workbench.reset();
}

void WorkbenchWindowTest::writeScript(int n, const QString& text)
{
    QFile file(temp.filePath(QStringLiteral("site/SCR/%1.sql").arg(n)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toLatin1());
}

void WorkbenchWindowTest::openWindow(const QString& hospitalCode, const QDate& today)
{
    annual::SiteFolder site(temp.filePath(QStringLiteral("site")), QString());
    workbench = std::make_unique<annual::Workbench>(
        annual::Workbench::Services{*connection, recorder, log, *settings, hospitalConfig,
                                    [] { return QStringLiteral("13"); }},
        site);
    window = std::make_unique<ui::frmDOHReports>(
        *workbench,
        ui::frmDOHReports::Services{recorder,
                                    &logLines,
                                    &classes,
                                    QStringLiteral("https://help.example/velmar"),
                                    [this](const QUrl& url) { opened << url; },
                                    [this](int tab) { profileTabs << tab; },
                                    showProcessorScreen,
                                    {},
                                    {},
                                    {},
                                    nullptr,
                                    [this] { return printing::readHospitalHeader(*connection); },
                                    [this](const QString&, const QString&) { return exportFileName; }});
    window->load(hospitalCode, today);
    window->show();
}

QStringList WorkbenchWindowTest::column(const annual::GridModel& model, const QString& name)
{
    const annual::GridData& grid = model.grid();
    int c = -1;
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.columns.at(i).compare(name, Qt::CaseInsensitive) == 0) c = i;
    QStringList values;
    if (c < 0) return values;
    for (const QStringList& row : grid.rows)
        values << row.value(c);
    return values;
}

} // namespace workbench_test
