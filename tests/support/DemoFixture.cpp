/*
 * Supplies demo hospital data folders to tests: one small demo built on first request with seed 1
 * and the previous calendar year as its last year, and copies of it in fresh folders. Every folder
 * is a QTemporaryDir held in a function-static vector, so it lasts until the process ends and is
 * then removed by the QTemporaryDir destructor. openHospital opens any of these folders.
 */
#include "support/DemoFixture.h"

#include "db/Connection.h"
#include "his/DemoHospital.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testing_support {

namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& folders()
{
    // Keeping each QTemporaryDir here stops its folder from being deleted when newFolder returns.
    static std::vector<std::unique_ptr<QTemporaryDir>> kept;
    return kept;
}

QString newFolder()
{
    folders().push_back(std::make_unique<QTemporaryDir>());
    return folders().back()->path();
}
} // namespace

int demoLastYear()
{
    // This follows the current date, so the demo's years move with the calendar.
    return QDate::currentDate().year() - 1;
}

QString smallDemoFolder()
{
    // A function-local static is initialised only once, so the demo is generated on the first call
    // alone.
    static const QString folder = [] {
        const QString path = newFolder();
        his::DemoOptions options;
        options.size = his::DemoSize::Small;
        options.seed = 1;
        options.lastYear = demoLastYear();
        his::createDemoHospital(path, options);
        return path;
    }();
    return folder;
}

QString copyOfSmallDemo()
{
    const QString source = smallDemoFolder();
    const QString target = newFolder();
    for (const QString& name : QDir(source).entryList(QDir::Files)) {
        // Only the top-level files are copied, except those ending in -wal or -shm.
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"))) continue;
        QFile::copy(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name);
    }
    return target;
}

std::unique_ptr<db::Connection> openHospital(const QString& folder)
{
    return his::openEmbeddedHospital(folder);
}

} // namespace testing_support
