#include "annual/SummaryOfPatients.h"

#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"

namespace annual {

std::vector<SummaryMeasure> summaryOfPatientsQueries(int year, const QString& newbornCode)
{
    return summaryOfPatientsQueries(common::DateRange::ofYear(year), newbornCode);
}

std::vector<SummaryMeasure> summaryOfPatientsQueries(const common::DateRange& range,
                                                     const QString& newbornCode)
{
    // Bounds as the queries write them: the first day, the day after the last, and the first day
    // a year earlier (the admissions of the year before, for the patients remaining).
    const QString first = common::DateRange::paddedText(range.first);
    const QString after = common::DateRange::paddedText(range.after());
    const QString before = common::DateRange::paddedText(range.first.addYears(-1));
    const QString n = db::escaped(newbornCode);

    const QString c =
        QStringLiteral("SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE ");
    const QString adm = QStringLiteral("(AdmDate >= '") + first + QStringLiteral("' AND  AdmDate < '") +
                        after + QStringLiteral("') ");
    const QString dcr = QStringLiteral("(DcrDate >= '") + first + QStringLiteral("' AND  DcrDate < '") +
                        after + QStringLiteral("') ");
    const QString prev = QStringLiteral("(AdmDate >= '") + before + QStringLiteral("'     AND  AdmDate < '") +
                         first + QStringLiteral("') ");

    return {
        {QStringLiteral("TotalInPatients"), c + dcr},
        {QStringLiteral("TotalNewborn"),
         c + QStringLiteral(" ") + dcr + QStringLiteral("  and ServiceID='") + n + QStringLiteral("' ")},
        {QStringLiteral("TotalDischarges"),
         c + dcr + QStringLiteral("  AND  (ResultID <> '4' or ResultID IS NULL) ")},
        {QStringLiteral("TotalPad"), c + adm +
                                         QStringLiteral("AND  DATEADD(dd, DATEDIFF(dd, 0, a.AdmDate), 0) = "
                                                        "DATEADD(dd, DATEDIFF(dd, 0,a.DcrDate), 0)  ")},
        {QStringLiteral("TotalIbd"),
         QStringLiteral(
             "SELECT SUM(DATEDIFF(dd,AdmDate,ISNULL(Dcrdate,getdate()))) RES FROM PATIENT_DATA..tbPatient A "
             "WITH (NOLOCK) WHERE ") +
             adm + QStringLiteral("  ")},
        {QStringLiteral("TotalInPatientTransFrom"),
         c + QStringLiteral(" ") + dcr + QStringLiteral(" AND A.ResultID<>'4' AND A.DispositionID='2'  ")},
        {QStringLiteral("TotalInpatientTransTo"),
         c + QStringLiteral(" ReferredTo <>'' AND ") + adm + QStringLiteral("  ")},
        {QStringLiteral("TotalPatientsRemaining"),
         c + QStringLiteral(" ") + prev + QStringLiteral(" AND (A.DcrDate IS NULL OR A.DcrDate >= '") +
             first + QStringLiteral("' ) ")},
    };
}

QString getValueAndLog(db::Connection& connection, common::Log& log, const QString& sql, const QString& label,
                       QString* error)
{
    QString value;
    try {
        db::Recordset rs = connection.query(sql, db::CursorType::Dynamic, db::LockType::ReadOnly);
        if (!rs.eof() && rs.fieldCount() > 0) value = rs.text(0);
        log.add(label + QStringLiteral(": ") + value, true);
        log.add(sql, true);
    } catch (const db::Error& e) {
        log.add(e.description() + QLatin1Char(' ') + value + QLatin1Char(' ') + sql, true);
        if (error) *error = e.description();
        return {};
    }
    return value;
}

void processSummaryOfPatients(db::Connection& connection, common::Log& log, const QString& year,
                              const QString& newbornCode)
{
    bool isYear = false;
    const int y = year.trimmed().toInt(&isYear);
    if (!isYear) throw db::Error(QStringLiteral("The reporting year \"%1\" is not a number.").arg(year));

    // The measures are read before the row is opened, so that the row is written in one step.
    std::vector<std::pair<QString, QString>> values;
    for (const SummaryMeasure& measure : summaryOfPatientsQueries(y, newbornCode)) {
        QString error;
        values.emplace_back(measure.column,
                            getValueAndLog(connection, log, measure.sql, measure.column, &error));
        if (!error.isEmpty())
            throw db::Error(
                QStringLiteral("The summary of patients was not written (%1 could not be computed; the "
                               "year keeps its previous figures): ")
                    .arg(measure.column) +
                error);
    }

    db::UpdateCursor row = connection.openUpdate(
        QStringLiteral("SELECT * FROM Reports..tbDohSummaryOfPatients WHERE ReportingYear = ") +
        db::quoted(year));
    if (row.eof()) {
        row.addNew();
        row.setValue(QStringLiteral("ReportingYear"), year);
    }
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    row.update();
    row.close();
}

} // namespace annual
