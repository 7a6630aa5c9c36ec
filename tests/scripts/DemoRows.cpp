/*
 * Reads the demo hospital's admissions, master records and out-patient visits with plain SELECTs
 * into C++ structs, then supplies the date helpers that the tests use to recount the chapter
 * figures. Codes are stored without trailing blanks, and dates are stored as optional UTC stamps
 * that are empty for NULL, blank or unparsable text. The year helpers use a half-open range, and
 * the day and age helpers copy what the SQL side computes, so the counts made in C++ can be
 * compared with the script results.
 */
#include "DemoRows.h"

#include "common/SqlDate.h"
#include "db/Connection.h"

namespace scripts_test {

namespace {

Stamp stamp(const db::Recordset& rs, const QString& name)
{
    // The text is trimmed at both ends; blank text gives no stamp and never reaches the parser.
    const QString text = rs.text(name).trimmed();
    if (text.isEmpty()) return std::nullopt;
    // Whatever the parser returns becomes the stamp, so text it cannot parse also leaves the stamp
    // empty.
    return common::sqldate::parse(text);
}

QString code(const db::Recordset& rs, const QString& name)
{
    // Codes compare as SQL Server compares them: trailing blanks do not count.
    QString text = rs.text(name);
    // Only trailing spaces are dropped: "13  " becomes "13", while leading blanks and tabs are
    // kept.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

std::vector<Admission> readAdmissions(db::Connection& connection)
{
    std::vector<Admission> list;
    db::Recordset rs =
        connection.query(QStringLiteral("SELECT IDNum, HospNum, ServiceID, ResultID, DispositionID, "
                                        "DeathType, ReferredTo, ReferredFrom, ERNum, "
                                        "AdmDate, DcrDate FROM Patient_Data..tbPatient"));
    for (; !rs.eof(); rs.moveNext()) {
        Admission a;
        // IDNum and HospNum are kept as read, without trimming; HospNum is the key that
        // readPatients uses.
        a.idNum = rs.text(QStringLiteral("IDNum"));
        a.hospNum = rs.text(QStringLiteral("HospNum"));
        a.serviceId = code(rs, QStringLiteral("ServiceID"));
        a.resultId = code(rs, QStringLiteral("ResultID"));
        // The NULL flag is read separately because resultId, after code(), cannot show whether the
        // column was NULL.
        a.resultNull = rs.isNull(QStringLiteral("ResultID"));
        a.dispositionId = code(rs, QStringLiteral("DispositionID"));
        a.deathType = code(rs, QStringLiteral("DeathType"));
        a.referredTo = code(rs, QStringLiteral("ReferredTo"));
        a.referredFrom = code(rs, QStringLiteral("ReferredFrom"));
        a.erNum = code(rs, QStringLiteral("ERNum"));
        a.admitted = stamp(rs, QStringLiteral("AdmDate"));
        a.discharged = stamp(rs, QStringLiteral("DcrDate"));
        list.push_back(a);
    }
    return list;
}

QHash<QString, Patient> readPatients(db::Connection& connection)
{
    QHash<QString, Patient> patients;
    db::Recordset rs =
        connection.query(QStringLiteral("SELECT HospNum, Sex, Birthdate FROM Patient_Data..tbMaster"));
    for (; !rs.eof(); rs.moveNext())
        patients.insert(rs.text(QStringLiteral("HospNum")),
                        {code(rs, QStringLiteral("Sex")), stamp(rs, QStringLiteral("Birthdate"))});
    return patients;
}

std::vector<Visit> readVisits(db::Connection& connection)
{
    std::vector<Visit> list;
    db::Recordset rs = connection.query(
        QStringLiteral("SELECT IDNum, HospNum, PatientStatus, ERNum, OPDStatus, DeathType, ReasonReferredTo, "
                       "ReferredFrom, ServiceID1, AdmDate FROM Patient_Data..tboutpatient"));
    for (; !rs.eof(); rs.moveNext()) {
        Visit v;
        v.idNum = rs.text(QStringLiteral("IDNum"));
        v.hospNum = rs.text(QStringLiteral("HospNum"));
        // The NULL flag is kept apart from status, which cannot show it after code().
        v.statusNull = rs.isNull(QStringLiteral("PatientStatus"));
        v.status = code(rs, QStringLiteral("PatientStatus"));
        v.erNum = code(rs, QStringLiteral("ERNum"));
        v.opdStatus = code(rs, QStringLiteral("OPDStatus"));
        v.deathType = code(rs, QStringLiteral("DeathType"));
        // The visit table's ReasonReferredTo column fills referredTo.
        v.referredTo = code(rs, QStringLiteral("ReasonReferredTo"));
        v.referredFrom = code(rs, QStringLiteral("ReferredFrom"));
        v.serviceId = code(rs, QStringLiteral("ServiceID1"));
        v.seen = stamp(rs, QStringLiteral("AdmDate"));
        list.push_back(v);
    }
    return list;
}

QDateTime yearStart(int year)
{
    // Midnight UTC on 1 January.
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
}

bool inYear(const Stamp& when, int year)
{
    // An empty stamp is never in a year; 31 December 23:59 is inside the year, while 1 January
    // 00:00 of the next year is outside it.
    return when && *when >= yearStart(year) && *when < yearStart(year + 1);
}

qint64 dayBoundaries(const QDateTime& a, const QDateTime& b)
{
    // Times of day are ignored: 23:00 one day to 01:00 the next day counts 1, and 00:01 to 23:59
    // on the same day counts 0.
    return a.date().daysTo(b.date());
}

int completedYears(const QDate& birth, const QDate& on)
{
    // A day before the birth date gives 0 and never a negative age.
    if (on < birth) return 0;
    int years = on.year() - birth.year();
    // The birthday of a year: a 29 February birthday falls on 28 February in other years.
    if (birth.addYears(years) > on) --years;
    return years;
}

} // namespace scripts_test
