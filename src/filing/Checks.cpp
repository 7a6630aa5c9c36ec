#include "filing/Checks.h"

#include "annual/ChapterTable.h"
#include "db/Connection.h"
#include "filing/CheckSupport.h"

namespace filing {

using detail::figure;

namespace {

// Chapters whose table holds exactly one row per year, and those that list rows (may be short).
constexpr int kOneRowChapters[] = {1, 3, 4, 8, 9, 13, 14, 16, 21, 22};
constexpr int kListChapters[] = {2, 7, 10, 11, 12, 15, 17, 18};

qint64 count(db::Connection& connection, const QString& where)
{
    db::Recordset rs = connection.query(
        QStringLiteral("SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE ") +
        where);
    return rs.eof() ? 0 : rs.text(0).toLongLong();
}

void presenceChecks(const YearTables& t, detail::Findings& out)
{
    for (const annual::ChapterDefinition& d : annual::chapterDefinitions()) {
        if (d.table.isEmpty()) continue;
        const int n = d.number;
        const QString error = t.readError(n);
        if (!error.isEmpty()) {
            out.add(Level::Error, {n}, "table-unreadable", QStringLiteral("The chapter's table can be read"),
                    QStringLiteral("Reports..%1: %2").arg(d.table, error));
            continue;
        }
        const int rows = t.chapter(n).rowCount();
        const bool oneRow =
            std::find(std::begin(kOneRowChapters), std::end(kOneRowChapters), n) != std::end(kOneRowChapters);
        const bool list =
            std::find(std::begin(kListChapters), std::end(kListChapters), n) != std::end(kListChapters);
        if ((oneRow || n == 5) && rows == 0)
            out.add(Level::Error, {n}, "chapter-missing", QStringLiteral("The chapter has rows for the year"),
                    QStringLiteral("Reports..%1: no row for %2").arg(d.table, t.year()));
        else if (list && rows == 0)
            out.add(Level::Warning, {n}, "chapter-empty", QStringLiteral("The chapter has rows for the year"),
                    QStringLiteral("Reports..%1: no row for %2").arg(d.table, t.year()));
        else if (oneRow && rows > 1)
            out.add(Level::Error, {n}, "chapter-duplicated",
                    QStringLiteral("The chapter has one row for the year"),
                    QStringLiteral("Reports..%1: %2 rows for %3").arg(d.table).arg(rows).arg(t.year()));
    }
}

// Remaining at the start + admissions - discharges = remaining at the end, with chapter 4's
// figures for the start and the discharges.
void censusCheck(const YearTables& t, const Census& census, detail::Findings& out)
{
    if (!t.hasRows(4)) return;
    const double start = t.first(4, QStringLiteral("TotalPatientsRemaining"));
    const double discharges = t.first(4, QStringLiteral("TotalInPatients"));
    const double computedEnd = start + double(census.admissions) - discharges;
    if (detail::same(computedEnd, double(census.remainingAtEnd))) return;
    out.add(
        Level::Error, {4}, "census",
        QStringLiteral("Patients remaining at the start + admissions - discharges = patients remaining at "
                       "the end"),
        QStringLiteral("%1 remaining at the start (chapter 4) + %2 admissions - %3 discharges (chapter 4) "
                       "= %4, but %5 patients remained at the end of %6 (patient records: %7 at the "
                       "start, %8 discharges)")
            .arg(figure(start), figure(double(census.admissions)), figure(discharges), figure(computedEnd),
                 figure(double(census.remainingAtEnd)), t.year(), figure(double(census.remainingAtStart)),
                 figure(double(census.discharges))));
}

} // namespace

Census readCensus(db::Connection& connection, const QString& year)
{
    const QString start = QStringLiteral("'01/01/") + year + QLatin1Char('\'');
    const QString end = QStringLiteral("'01/01/") + QString::number(year.toInt() + 1) + QLatin1Char('\'');
    Census c;
    c.remainingAtStart =
        count(connection, QStringLiteral("AdmDate < %1 AND (DcrDate IS NULL OR DcrDate >= %1)").arg(start));
    c.admissions = count(connection, QStringLiteral("AdmDate >= %1 AND AdmDate < %2").arg(start, end));
    c.discharges = count(connection, QStringLiteral("DcrDate >= %1 AND DcrDate < %2").arg(start, end));
    c.remainingAtEnd =
        count(connection, QStringLiteral("AdmDate < %1 AND (DcrDate IS NULL OR DcrDate >= %1)").arg(end));
    return c;
}

std::vector<Finding> checkYear(const YearTables& tables, const std::optional<Census>& census)
{
    detail::Findings out;
    presenceChecks(tables, out);
    if (census) censusCheck(tables, *census, out);
    detail::crossChapterChecks(tables, out);
    detail::tableChecks(tables, out);
    return out.list;
}

std::vector<Finding> checkYear(db::Connection& connection, const QString& year)
{
    const YearTables tables = YearTables::read(connection, year);
    return checkYear(tables, readCensus(connection, year));
}

QString levelText(Level level)
{
    return level == Level::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

QString findingLine(const Finding& finding)
{
    QStringList chapters;
    for (int n : finding.chapters)
        chapters << QString::number(n);
    return QStringLiteral("%1: chapter%2 %3: %4: %5")
        .arg(levelText(finding.level), chapters.size() > 1 ? QStringLiteral("s") : QString(),
             chapters.join(QLatin1String(", ")), finding.text, finding.figures);
}

bool hasError(const std::vector<Finding>& findings)
{
    for (const Finding& f : findings)
        if (f.level == Level::Error) return true;
    return false;
}

} // namespace filing
