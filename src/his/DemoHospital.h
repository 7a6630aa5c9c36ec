#pragma once

#include <QString>
#include <memory>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace his {

enum class DemoSize { Small, Medium, Large };

struct DemoOptions
{
    DemoSize size = DemoSize::Small;
    quint32 seed = 1;
    // The last full year of data; the demo holds `years` consecutive years ending with it
    // (plus admissions that began in the year before the first one).
    int lastYear = 0; // 0: the year before the current one
    int years = 3;
};

// Parses "small", "medium" or "large"; false for anything else.
bool parseDemoSize(const QString& text, DemoSize* size);

// Creates the demo hospital in dataFolder: one SQLite file per hospital database, the schema
// of every table the program reads or writes, the DOH lookup tables, the Reports tables and
// deterministic synthetic data (same options, same data). Existing demo files are replaced.
// Progress goes to ui when given. Throws db::Error on failure.
void createDemoHospital(const QString& dataFolder, const DemoOptions& options,
                        common::UserInterface* ui = nullptr);

// Registers the hospital system's stored procedures on an embedded connection.
void registerProcedures(db::Connection& connection);

// Opens the embedded engine on a data folder with the hospital system's stored procedures.
std::unique_ptr<db::Connection> openEmbeddedHospital(const QString& dataFolder);

// A short text of what the hospital holds: rows per database and table, and per year for the
// tables the annual report reads.
QString summarize(db::Connection& connection);

} // namespace his
