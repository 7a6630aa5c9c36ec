#include "app/FilingCommands.h"

#include "app/CliSupport.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "filing/Checks.h"

namespace app {

int runAnnualCheck(const QCommandLineParser& parser, const QString& year)
{
    try {
        const std::unique_ptr<db::Connection> connection = openConnection(parser);
        const std::vector<filing::Finding> findings = filing::checkYear(*connection, year);
        int errors = 0;
        for (const filing::Finding& f : findings) {
            out() << filing::findingLine(f) << "\n";
            if (f.level == filing::Level::Error) ++errors;
        }
        out() << year << ": " << errors << " error(s), " << (int(findings.size()) - errors)
              << " warning(s).\n"
              << Qt::flush;
        return errors == 0 ? 0 : 1;
    } catch (const db::Error& e) {
        err() << "velmar annual check: " << e.description() << "\n" << Qt::flush;
        return 2;
    }
}

} // namespace app
