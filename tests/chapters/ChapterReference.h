#pragma once

// Straightforward per-patient versions of the chapter 5 and chapter 9 runs: every look-up is the
// single-row query of the original design, run for each discharge or visit. The processors read
// the same look-ups once per year; the tests hold them to these results row for row.

#include "chapters/DischargeTotals.h"
#include "chapters/OutpatientVisits.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace config {
class HospitalConfig;
}
namespace db {
class Connection;
}

namespace reference {

struct Chapter5Result
{
    std::vector<QStringList> grid1; // the 35 cells of every discharge, in processing order
    std::vector<QStringList> grid2; // rows 0.. of the type-of-service grid after the sums
    chapters::DeliveryCounts deliveries;
    qint64 statements = 0;
};

Chapter5Result chapter5(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                        const QString& pediaAgeLimit, bool checkMotherId, const QString& year);

struct Chapter9Result
{
    chapters::OutpatientCounts counts;
    std::vector<QStringList> diagnoses; // code, visits, position, category
    qint64 statements = 0;
};

Chapter9Result chapter9(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                        const QString& pediaAgeLimit, const QString& year);

} // namespace reference
