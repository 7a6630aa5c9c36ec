#pragma once

#include "his/DemoHospital.h"
#include "his/DemoTime.h"
#include "his/PersonRegistry.h"
#include "his/TableWriter.h"

#include <map>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace his {

// How much a demo size holds per year.
struct DemoScale
{
    int admissions;     // in-patient admissions (newborns included)
    int visits;         // out-patient and emergency visits
    double moneyFactor; // expenses relative to a 150-bed hospital
};

DemoScale scaleOf(DemoSize size);

// One admission or visit, as the ancillary and billing generators see it.
struct Encounter
{
    QString idNum;
    QString hospNum;
    Stamp start;
    Stamp end; // discharge, or the visit time plus a few hours
    bool inpatient = false;
    bool current = false; // still admitted at the end of the data
    bool philHealth = false;
    bool hmo = false;
    bool operated = false;
    int days = 0;
};

// What the generators share while the demo hospital is being written.
class DemoContext
{
public:
    DemoContext(db::Connection& connection, const DemoOptions& options);

    db::Connection& connection;
    const DemoOptions options;
    const DemoScale scale;

    int firstYear() const { return options.lastYear - options.years + 1; }
    // The first moment after the data: admissions still open then have no discharge.
    Stamp endOfData() const { return Stamp::at(QDate(options.lastYear + 1, 1, 1)); }

    // The writer of a table, made on first use; it sends many rows per statement, so flush()
    // before the transaction commits.
    TableWriter& writer(const char* database, const char* table);
    void flush();

    PersonRegistry persons;
    std::vector<Encounter> encounters; // of the year being generated
    quint32 visitCount = 0;
    quint32 erCount = 0;
    quint32 requestCount = 0;
    quint32 billCount = 0;
    quint32 operationCount = 0;

private:
    std::map<QString, std::unique_ptr<TableWriter>> writers_;
};

// The generators, run year by year in this order; each appends its encounters.
void generateAdmissions(DemoContext& context, int year, bool priorDecemberOnly);
void generateVisits(DemoContext& context, int year);
void generateAncillaries(DemoContext& context, int year);
void generateBilling(DemoContext& context, int year);
void generateExpenses(DemoContext& context, int year);

} // namespace his
