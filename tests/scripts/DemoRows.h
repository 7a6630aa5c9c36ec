#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The demo hospital's rows read plainly (no aggregates, no date arithmetic in SQL), so that the
// tests count them in C++ independently of the chapter scripts.
namespace scripts_test {

using Stamp = std::optional<QDateTime>; // nothing: NULL, empty or not a date

struct Admission
{
    QString idNum, hospNum, serviceId, resultId, dispositionId, deathType, referredTo, referredFrom, erNum;
    bool resultNull = false;
    Stamp admitted, discharged;
};

struct Patient
{
    QString sex;
    Stamp birth;
};

struct Visit
{
    QString idNum, hospNum, status, erNum, opdStatus, deathType, referredTo, referredFrom, serviceId;
    bool statusNull = false;
    Stamp seen;
};

std::vector<Admission> readAdmissions(db::Connection& connection);
QHash<QString, Patient> readPatients(db::Connection& connection); // by HospNum
std::vector<Visit> readVisits(db::Connection& connection);

// 1 January of the year and of the next year: the year's half-open range.
QDateTime yearStart(int year);
bool inYear(const Stamp& when, int year);

// Calendar-day boundaries from a to b, as DATEDIFF(dd, a, b) counts them.
qint64 dayBoundaries(const QDateTime& a, const QDateTime& b);

// Completed years on a day (0 before the birth date); a 29 February birthday falls on 28 February
// in other years.
int completedYears(const QDate& birth, const QDate& on);

} // namespace scripts_test
