#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace filing {

class YearTables;

enum class Level { Error, Warning };

// One disagreement found in a year's tables: which chapters, the figures that disagree, the rule
// they break, and how serious it is.
struct Finding
{
    Level level = Level::Error;
    QList<int> chapters;
    QString rule;    // stable identifier of the rule ("deaths-5-14")
    QString text;    // the rule in words
    QString figures; // the figures that break it
};

// The in-patient census of a year from the patient records, for the census identity.
struct Census
{
    qint64 remainingAtStart = 0; // admitted before the year, still in at its start
    qint64 admissions = 0;       // admitted during the year
    qint64 discharges = 0;       // discharged during the year (deaths included)
    qint64 remainingAtEnd = 0;   // admitted before the year's end, still in at its end
};

// Counts the census from Patient_Data..tbPatient. Throws db::Error.
Census readCensus(db::Connection& connection, const QString& year);

// Every check over a year's tables; the census identity only when a census is given.
std::vector<Finding> checkYear(const YearTables& tables, const std::optional<Census>& census = {});

// Reads the year's tables and the census, then checks them. Throws db::Error when the patient
// records cannot be read (a table that cannot be read is itself a finding).
std::vector<Finding> checkYear(db::Connection& connection, const QString& year);

// "error" / "warning".
QString levelText(Level level);
// One line: level, chapters, rule text and figures.
QString findingLine(const Finding& finding);
bool hasError(const std::vector<Finding>& findings);

} // namespace filing
