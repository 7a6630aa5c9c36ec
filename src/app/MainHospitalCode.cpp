#include "app/MainHospitalCode.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"

namespace app {

QString loadHospitalCode(db::Connection& connection, common::UserInterface& ui, common::Log& log)
{
    try {
        db::Recordset rs = connection.query(QStringLiteral(
            "SELECT TOP 1 ISNULL(DOHhfhudcode,'')  DOHhfhudcode FROM PATIENT_DATA..tbDOH_hospitalinfo"));
        return rs.eof() ? QString() : rs.text(QStringLiteral("DOHhfhudcode"));
    } catch (const db::Error& e) {
        log.add(e.description());
        ui.message(e.description(), QStringLiteral("Hospital Information"), common::Icon::Exclamation);
        return {};
    }
}

} // namespace app
