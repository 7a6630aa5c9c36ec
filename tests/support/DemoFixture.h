#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

namespace testing_support {

// The small demo hospital (seed 1), created once per test process in a temporary folder.
// Tests must not change it: copy it with copyOfSmallDemo() first when they write.
QString smallDemoFolder();

// A fresh copy of the small demo hospital in a new temporary folder, removed at process end.
QString copyOfSmallDemo();

// An embedded connection with the hospital system's procedures on a data folder.
std::unique_ptr<db::Connection> openHospital(const QString& folder);

// The year the small demo hospital's last full year of data is (its default lastYear).
int demoLastYear();

} // namespace testing_support
