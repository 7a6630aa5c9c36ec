#include "chapters/OthersServices.h"

#include "chapters/DischargeTotals.h"
#include "chapters/NumericText.h"
#include "chapters/TextGrid.h"
#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <cmath>

namespace chapters {

bool nameOtherServices(TextGrid& grid3, db::Connection& connection, common::UserInterface& ui,
                       common::Log& log)
{
    QString part = QStringLiteral("A");
    int row = 0;
    QString service;
    try {
        grid3.setText(0, totals::TypeOfService, OthersServiceHeader);
        db::Recordset rs = connection.query(QString::fromLatin1(ServicesQuery));
        for (; !rs.eof(); rs.moveNext()) {
            service = rs.text(0);
            QString name = rs.text(1);
            if (const auto value = wholeTextNumber(service)) {
                part = QStringLiteral("A0");
                if (name == QLatin1String("UROLOGY")) name = QStringLiteral("UROLOGIC");
                if (*value > 100) {
                    log.add(QStringLiteral(" KORVALService is greater than 100, is ") + service);
                    continue;
                }
                const double rounded = std::nearbyint(*value);
                if (rounded < 1) continue;
                row = int(rounded);
                if (row < grid3.rowCount()) grid3.setText(row, totals::TypeOfService, name);
            } else {
                part = QStringLiteral("A1");
                for (int r = 1; r < grid3.rowCount(); ++r) {
                    if (grid3.text(r, totals::TypeOfService) == service) {
                        row = r;
                        grid3.setText(r, totals::TypeOfService, name);
                        break;
                    }
                }
            }
        }
        rs.close();
        part = QStringLiteral("B");
        for (row = grid3.rowCount() - 1; row >= 1; --row) {
            if (leadingNumber(grid3.text(row, totals::NoPatients)) == 0) grid3.removeRow(row);
        }
        return true;
    } catch (const db::Error& e) {
        ui.message(QStringLiteral("GetKORVALService ") + e.description() + QStringLiteral(" part: ") + part +
                   QLatin1Char(' ') + QString::number(row) + QStringLiteral(" KORVALService : ") + service);
    } catch (const std::exception& e) {
        ui.message(QStringLiteral("GetKORVALService ") + QString::fromStdString(e.what()) +
                   QStringLiteral(" part: ") + part + QLatin1Char(' ') + QString::number(row) +
                   QStringLiteral(" KORVALService : ") + service);
    }
    return false;
}

} // namespace chapters
