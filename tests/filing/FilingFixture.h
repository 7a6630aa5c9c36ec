#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}

namespace filing_testing {

// The small demo hospital with every chapter of its last full year computed by the program
// (Process ALL, then the summary of patients), made once per test process. Read only.
QString processedDemoFolder();
// A fresh copy of it.
QString copyOfProcessedDemo();
// The year whose chapters are computed.
QString demoYear();

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs the built program with args and extra environment entries ("NAME=value").
Outcome runVelmar(const QStringList& args, const QStringList& environment = {});

// The first column of the first row of a query, as text.
QString value(db::Connection& connection, const QString& sql);

// Makes chapter 14 agree with chapter 5 (the demo's chapter 14 leaves out in-patients dead on
// arrival): its deaths, discharges and rates recomputed from chapter 5's figures.
void alignDeathsWithChapter5(db::Connection& connection, const QString& year);

} // namespace filing_testing
