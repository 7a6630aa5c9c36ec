// Reads a year's discharges joined to the patient master through the gateway and through raw
// sqlite3 on the same files, and prints the times and their ratio.
//
//   velmar demo create --data /tmp/velmar-large --size large
//   build/bench/gateway_read_bench /tmp/velmar-large [YEAR] [REPEATS]
#include "db/Connection.h"
#include "db/Error.h"
#include "his/DemoHospital.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The discharge query of the chapter 5 processor, as the program writes it.
QString dischargeQuery(const QString& year)
{
    return QStringLiteral(
               "SELECT Birthdate, AdmDate,  0 AS AGE,  isWellBaby,  Patient.ServiceID,  '' AS DOH_SERVICE,  "
               "'' AS "
               "AccommodationTypeID, '' AS PayORService, '' AS ServiceType, ResultID, DispositionID,'0' AS "
               "R,'0' AS "
               "H,'0' AS T,'0' AS A,'0' AS U,'0' AS DiedLTE48,'0' AS DiedGT48,DcrDate,'0' As LengthOfStay, "
               "Patient.IDNum as IDNum,  '' AS NonPHICPay, '' AS NonPHICService, '' AS PHICPay, '' AS "
               "PHICMember, '' "
               "AS PHICIndigent, '' AS HMO, '' AS OWWA, '' AS IsPedia, '' AS Reserved, Patient.AccountNum,   "
               " "
               "Patient.HospNum,    Patient.HospPlan AS HospPlan     FROM         Patient_Data..tbPatient "
               "Patient   "
               "WITH (NOLOCK)  LEFT JOIN    Patient_Data..tbMaster  Master    WITH (NOLOCK) ON "
               "Patient.HospNum = "
               "Master.HospNum  WHERE Patient.DcrDate between CONVERT(DATETIME,'1/1/") +
           year + QStringLiteral("') AND  CONVERT(DATETIME,'12/31/") + year +
           QStringLiteral(" 23:59:59.000') ");
}

// The same query written by hand for SQLite.
QByteArray rawQuery(const QString& year)
{
    return (QStringLiteral(
                "SELECT Birthdate, AdmDate, 0 AS AGE, isWellBaby, Patient.ServiceID, '' AS DOH_SERVICE, '' "
                "AS "
                "AccommodationTypeID, '' AS PayORService, '' AS ServiceType, ResultID, DispositionID, '0' AS "
                "R, '0' AS "
                "H, '0' AS T, '0' AS A, '0' AS U, '0' AS DiedLTE48, '0' AS DiedGT48, DcrDate, '0' AS "
                "LengthOfStay, "
                "Patient.IDNum AS IDNum, '' AS NonPHICPay, '' AS NonPHICService, '' AS PHICPay, '' AS "
                "PHICMember, '' AS "
                "PHICIndigent, '' AS HMO, '' AS OWWA, '' AS IsPedia, '' AS Reserved, Patient.AccountNum, "
                "Patient.HospNum, Patient.HospPlan AS HospPlan FROM patient_data.tbPatient Patient LEFT JOIN "
                "patient_data.tbMaster Master ON Patient.HospNum = Master.HospNum WHERE Patient.DcrDate "
                "BETWEEN '") +
            year + QStringLiteral("-01-01 00:00:00' AND '") + year + QStringLiteral("-12-31 23:59:59'"))
        .toUtf8();
}

struct Run
{
    double seconds = 0;
    qint64 rows = 0;
    qint64 checksum = 0;
};

Run viaGateway(db::Connection& connection, const QString& year)
{
    QElapsedTimer timer;
    timer.start();
    Run run;
    auto rs = connection.query(dischargeQuery(year), db::CursorType::ForwardOnly);
    const int fields = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < fields; ++i)
            run.checksum += rs.text(i).size();
        ++run.rows;
    }
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

Run viaRawSqlite(sqlite3* handle, const QString& year)
{
    QElapsedTimer timer;
    timer.start();
    Run run;
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = rawQuery(year);
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        QTextStream(stderr) << "raw prepare failed: " << sqlite3_errmsg(handle) << "\n";
        return run;
    }
    const int fields = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < fields; ++i) {
            // The text of every field, as a program would use it.
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                  sqlite3_column_bytes(statement, i));
            run.checksum += text.size();
        }
        ++run.rows;
    }
    sqlite3_finalize(statement);
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "usage: gateway_read_bench DATA_FOLDER [YEAR] [REPEATS]\n";
        return 2;
    }
    const QString folder = args[1];
    const QString year = args.value(2, QString::number(QDate::currentDate().year() - 1));
    const int repeats = std::max(1, args.value(3, QStringLiteral("5")).toInt());

    try {
        auto connection = his::openEmbeddedHospital(folder);
        sqlite3* raw = nullptr;
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS patient_data")
                                      .arg(QDir(folder).filePath("Patient_Data.sqlite3"))
                                      .toUtf8();
        sqlite3_exec(raw, attach.constData(), nullptr, nullptr, nullptr);

        Run bestGateway{1e9}, bestRaw{1e9};
        for (int i = 0; i < repeats; ++i) {
            const Run g = viaGateway(*connection, year);
            const Run r = viaRawSqlite(raw, year);
            if (g.rows != r.rows) {
                out << "row counts differ: gateway " << g.rows << ", raw " << r.rows << "\n";
                return 1;
            }
            if (g.seconds < bestGateway.seconds) bestGateway = g;
            if (r.seconds < bestRaw.seconds) bestRaw = r;
        }
        sqlite3_close(raw);
        out << "discharges of " << year << ": " << bestGateway.rows << " rows, 33 fields each (best of "
            << repeats << ")\n";
        out << QStringLiteral("gateway     %1 ms\n").arg(bestGateway.seconds * 1000, 0, 'f', 1);
        out << QStringLiteral("raw sqlite3 %1 ms\n").arg(bestRaw.seconds * 1000, 0, 'f', 1);
        out << QStringLiteral("ratio       %1 (goal <= 1.3)\n")
                   .arg(bestGateway.seconds / bestRaw.seconds, 0, 'f', 2);
        return 0;
    } catch (const db::Error& e) {
        out << "error: " << e.description() << "\n";
        return 1;
    }
}
