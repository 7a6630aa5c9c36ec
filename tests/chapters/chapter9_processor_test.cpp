// The chapter 9 processor on the small demo hospital and on small fixtures written into a copy.
#include "ChapterFixture.h"
#include "ChapterReference.h"
#include "QtPrinting.h"
#include "chapters/Chapter9Processor.h"
#include "chapters/DiagnosisRanking.h"
#include "db/Quote.h"

#include <gtest/gtest.h>

using chapters::Chapter9Processor;
using chapters::RunOutcome;
using chapters_test::Hospital;

namespace {

// The nine count columns of the summary table, in the same order that countsText writes the
// counts, so that a stored row compares directly with a processor's counts. Callers append the
// quoted year.
const QString summaryColumns =
    QStringLiteral("SELECT NewPatient, Revisit, Adult, Pediatric, AdultGeneralMedicine, "
                   "SpecialtyNonSurgical, Surgical, Antenatal, PostNatal FROM "
                   "Reports..tbDohDischargesOPV WHERE ReportingYear = ");

// Writes the nine counts as text in a fixed order, so expected and actual compare as string lists
// and a mismatch prints every value. The order must stay in step with summaryColumns.
QStringList countsText(const chapters::OutpatientCounts& n)
{
    QStringList list;
    for (qint32 v : {n.newPatient, n.revisit, n.adult, n.pediatric, n.adultGeneralMedicine,
                     n.specialtyNonSurgical, n.surgical, n.antenatal, n.postNatal})
        list << QString::number(v);
    return list;
}

// A recording interface that calls stop on the processEvents call where eventsProcessed equals
// stopAt, checked after the base call. With stopAt at -1 or with no stop function it acts as the
// plain recording interface.
class StoppingInterface : public common::RecordingUserInterface
{
public:
    void processEvents() override
    {
        RecordingUserInterface::processEvents();
        // The test is equality rather than a bound, so the stop function fires at most once while
        // the count passes stopAt. A stopAt that has already been passed never fires.
        if (eventsProcessed == stopAt && stop) stop();
    }
    int stopAt = -1;
    std::function<void()> stop;
};

} // namespace

// Runs the batched processor once and checks it against the reference, which works visit by visit.
// It compares the counts, the diagnosis grid, both stored tables and the number of statements the
// run sent.
TEST(Chapter9Processor, BatchedRunEqualsThePerVisitReference)
{
    Hospital h;
    Chapter9Processor processor(h.services());
    // The counter is reset just before the run, so statementCount afterwards covers only this run
    // and not the fixture's setup or the reference's work.
    h.connection->resetStatementCount();
    ASSERT_EQ(processor.run(h.year), RunOutcome::Completed);
    const qint64 statements = h.connection->statementCount();
    const reference::Chapter9Result expected =
        reference::chapter9(*h.connection, h.config, h.pediaAge, h.year);

    EXPECT_EQ(countsText(processor.counts()), countsText(expected.counts));
    std::vector<QStringList> grid;
    // Only the first four grid cells are kept, because the reference rows carry four values: code,
    // consultations, number and category, matching the stored columns read below.
    for (int r = 0; r < processor.diagnosisGrid().rowCount(); ++r)
        grid.push_back(processor.diagnosisGrid().row(r).mid(0, 4));
    // More than three diagnoses are required so that the ranking and numbering are exercised on a
    // real list and not on a trivially short one.
    ASSERT_GT(expected.diagnoses.size(), 3u);
    EXPECT_EQ(grid, expected.diagnoses);
    EXPECT_FALSE(expected.diagnoses.front()[3].isEmpty()) << "categories are described";
    EXPECT_GT(expected.counts.newPatient, 0);
    EXPECT_GT(expected.counts.revisit, 0);
    // The reference sends over 500 statements on this data. That shows the per-visit path scales
    // with visits, which the bound below keeps the batched run under.
    EXPECT_GT(expected.statements, 500);
    // Statements of the run: the reads, and one insert per distinct diagnosis code.
    EXPECT_LT(statements, 20 + qint64(expected.diagnoses.size()));

    // Exactly one summary row is stored for the year, and it equals the reference counts.
    EXPECT_EQ(h.rows(summaryColumns + db::quoted(h.year)),
              std::vector<QStringList>{countsText(expected.counts)});
    // The stored rows are read in Number order, so equality with the reference checks the ranking
    // as well as the content.
    const auto stored =
        h.rows(QStringLiteral("SELECT ICD10Code, OPDConsultations, Number, ICD10Category FROM "
                              "Reports..tbDohDischargesOPD WHERE ReportingYear = ") +
               db::quoted(h.year) + QStringLiteral(" ORDER BY Number"));
    EXPECT_EQ(stored, expected.diagnoses);
    EXPECT_EQ(stored.front()[2], QLatin1String("0")) << "the most frequent diagnosis is number 0";
}

// Adds 300 visits after a first run and checks that a second run sends exactly as many statements
// as the first. Batched reads must not grow with the data.
TEST(Chapter9Processor, StatementsDoNotGrowWithTheNumberOfVisits)
{
    Hospital h;
    Chapter9Processor processor(h.services());
    h.connection->resetStatementCount();
    ASSERT_EQ(processor.run(h.year), RunOutcome::Completed);
    const qint64 before = h.connection->statementCount();
    // Every new visit reuses a code that is already in the grid, so no distinct diagnosis is
    // added. The per-code inserts therefore stay the same and the statement count can be compared
    // exactly.
    const QString anyCode = processor.diagnosisGrid().text(0, chapters::diagnosisColumn::Code);
    // Adult plus pediatric is taken as the number of counted visits; the second run must raise it
    // by exactly 300.
    const qint32 visitsBefore = processor.counts().adult + processor.counts().pediatric;

    db::Connection::Transaction add(*h.connection);
    // One master row born in 1970, so every new visit joins to a patient with a birth date and is
    // not dropped by the join.
    h.connection->execute(
        QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, Birthdate) VALUES ('VX', "
                       "'1970-01-01 00:00:00')"));
    // The minute is i % 60 padded to two digits, so each time is valid. When i % 3 is 0 the status
    // is W, otherwise it is O. Both statuses are counted, as the +300 check below requires.
    for (int i = 0; i < 300; ++i) {
        const QString id = db::quoted(QStringLiteral("VX%1").arg(i));
        h.connection->execute(
            QStringLiteral("INSERT INTO Patient_Data..tboutpatient (IDNum, HospNum, AdmDate, "
                           "PatientStatus, ServiceID1) VALUES (%1, 'VX', '%2-02-01 08:%3:00', "
                           "'%4', '10')")
                .arg(id, h.year)
                .arg(i % 60, 2, 10, QLatin1Char('0'))
                .arg(i % 3 ? QStringLiteral("O") : QStringLiteral("W")));
        h.connection->execute(
            QStringLiteral(
                "INSERT INTO Patient_Data..tbOutPatientHistory (IDNum, DiagnosisID1) VALUES (%1, %2)")
                .arg(id, db::quoted(anyCode)));
    }
    add.commit();

    // The counter is reset again so the comparison covers only the second run.
    h.connection->resetStatementCount();
    ASSERT_EQ(processor.run(h.year), RunOutcome::Completed);
    EXPECT_EQ(processor.counts().adult + processor.counts().pediatric, visitsBefore + 300);
    EXPECT_EQ(h.connection->statementCount(), before);
}

// A year with no visits still completes and writes one summary row of nine zeros, but no diagnosis
// rows.
TEST(Chapter9Processor, EmptyYearWritesASummaryWithoutDiagnoses)
{
    Hospital h;
    Chapter9Processor processor(h.services());
    ASSERT_EQ(processor.run(QStringLiteral("1990")), RunOutcome::Completed);
    EXPECT_EQ(h.rows(summaryColumns + QStringLiteral("'1990'")),
              std::vector<QStringList>{QStringList(9, QStringLiteral("0"))});
    EXPECT_EQ(h.number(QStringLiteral(
                  "SELECT COUNT(*) FROM Reports..tbDohDischargesOPD WHERE ReportingYear = '1990'")),
              0);
}

// A run stopped partway through leaves the year's stored rows untouched. A later full run then
// restores the first run's results and leaves other years alone.
TEST(Chapter9Processor, StopLeavesBothTablesAndRerunReplacesOnlyTheYear)
{
    Hospital h;
    StoppingInterface ui;
    chapters::ProcessorServices services = h.services();
    Chapter9Processor processor(
        {services.connection, services.hospitalConfig, services.pediaAgeLimit, ui, h.log});
    // A first full run gives the baseline summary row and diagnosis count that the final rerun
    // must reproduce.
    ASSERT_EQ(processor.run(h.year), RunOutcome::Completed);
    const auto summary = h.rows(summaryColumns + db::quoted(h.year));
    const qint64 diagnoses =
        h.number(QStringLiteral("SELECT COUNT(*) FROM Reports..tbDohDischargesOPD WHERE ReportingYear = ") +
                 db::quoted(h.year));
    // A row for another year, 1999. The final check proves that a rerun replaces only rows of the
    // run year.
    h.connection->execute(QStringLiteral(
        "INSERT INTO Reports..tbDohDischargesOPV (NewPatient, ReportingYear) VALUES (9, '1999')"));

    // The stop is requested from inside processEvents, ten events into the next run, the way an
    // interface would do it during a long run.
    ui.stopAt = ui.eventsProcessed + 10;
    ui.stop = [&] { processor.requestStop(); };
    // A marker value in the year's summary. Finding it still there after the stopped run shows the
    // stop came before the year's rows were replaced.
    h.connection->execute(QStringLiteral("UPDATE Reports..tbDohDischargesOPV SET NewPatient = 12345 WHERE "
                                         "ReportingYear = ") +
                          db::quoted(h.year));
    EXPECT_EQ(processor.run(h.year), RunOutcome::Stopped);
    EXPECT_EQ(
        h.number(QStringLiteral("SELECT NewPatient FROM Reports..tbDohDischargesOPV WHERE ReportingYear = ") +
                 db::quoted(h.year)),
        12345);
    // The busy state must be cleared even when the run ends by a stop.
    EXPECT_FALSE(ui.busy());

    // The stop function is cleared so the rerun completes even when the event count passes stopAt
    // again.
    ui.stop = nullptr;
    ASSERT_EQ(processor.run(h.year), RunOutcome::Completed);
    EXPECT_EQ(h.rows(summaryColumns + db::quoted(h.year)), summary);
    EXPECT_EQ(
        h.number(QStringLiteral("SELECT COUNT(*) FROM Reports..tbDohDischargesOPD WHERE ReportingYear = ") +
                 db::quoted(h.year)),
        diagnoses);
    EXPECT_EQ(
        h.number(QStringLiteral("SELECT NewPatient FROM Reports..tbDohDischargesOPV WHERE ReportingYear = "
                                "'1999'")),
        9);
}

// Visits written for 1995, each showing one rule.
TEST(Chapter9Processor, StatusesEarlierVisitsAndServices)
{
    Hospital h;
    // Inserts a master row. A null birth date becomes SQL NULL, so the patient has no age.
    auto master = [&](const char* hospNum, const char* birth) {
        h.connection->execute(
            QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, Birthdate) VALUES (%1, %2)")
                .arg(db::quoted(QLatin1String(hospNum)),
                     birth ? db::quoted(QLatin1String(birth)) : QStringLiteral("NULL")));
    };
    // Inserts a visit, and a history row only when a diagnosis is given. A null status becomes SQL
    // NULL.
    auto visit = [&](const char* id, const char* hospNum, const char* date, const char* status,
                     const char* service, const char* diagnosis = nullptr) {
        h.connection->execute(
            QStringLiteral("INSERT INTO Patient_Data..tboutpatient (IDNum, HospNum, AdmDate, "
                           "PatientStatus, ServiceID1) VALUES (%1, %2, %3, %4, %5)")
                .arg(db::quoted(QLatin1String(id)), db::quoted(QLatin1String(hospNum)),
                     db::quoted(QLatin1String(date)),
                     status ? db::quoted(QLatin1String(status)) : QStringLiteral("NULL"),
                     db::quoted(QLatin1String(service))));
        if (diagnosis)
            h.connection->execute(
                QStringLiteral(
                    "INSERT INTO Patient_Data..tbOutPatientHistory (IDNum, DiagnosisID1) VALUES (%1, %2)")
                    .arg(db::quoted(QLatin1String(id)), db::quoted(QLatin1String(diagnosis))));
    };
    master("P-A", "1960-01-01 00:00:00");
    master("P-B", nullptr);
    visit("W0", "P-A", "1994-11-01 09:00:00", "N", "10");          // earlier year: the patient came before
    visit("W1", "P-A", "1995-02-01 09:00:00", "W", "10", "J18.9"); // unusual status with an earlier visit
    visit("W2", "P-B", "1995-02-02 09:00:00", "W", "14",
          "J18.0");                                              // unusual status, first visit; no birth date
    visit("W3", "P-B", "1995-03-02 09:00:00", "R", "10", "A09"); // referral: not counted
    visit("W4", "P-B", "1995-03-03 09:00:00", nullptr, "10", "A09");  // null status: not returned
    visit("W5", "P-A", "1995-04-01 09:00:00", "O", "16", "A09.0");    // antenatal, non-surgical
    visit("W6", "P-ORPHAN", "1995-04-02 09:00:00", "N", "10", "A09"); // no master record: inner join drops it

    Chapter9Processor processor(h.services());
    // Traced from the visits: new is W2 (the first visit of P-B); revisit is W1 and W5 (P-A came
    // in 1994). Adult is W1 and W5 (P-A, born 1960); pediatric is W2 (no birth date). W3, W4 and
    // W6 are not counted.
    ASSERT_EQ(processor.run(QStringLiteral("1995")), RunOutcome::Completed);
    // new, revisit, adult, pedia, adultGM, nonSurgical, surgical, antenatal, postnatal
    EXPECT_EQ(countsText(processor.counts()), QStringList({"1", "2", "2", "1", "1", "1", "0", "1", "0"}));
    // A09 appears only on W3, W4 and W6, which are all excluded, so only the three single-visit
    // codes are stored.
    const auto stored =
        h.rows(QStringLiteral("SELECT ICD10Code, OPDConsultations, Number FROM "
                              "Reports..tbDohDischargesOPD WHERE ReportingYear = '1995' ORDER BY "
                              "Number"));
    // equal counts are placed by code
    const std::vector<QStringList> expected{{"A09.0", "1", "0"}, {"J18.0", "1", "1"}, {"J18.9", "1", "2"}};
    EXPECT_EQ(stored, expected);
    // The unusual status W is written to the log.
    EXPECT_TRUE(h.log.lines.contains(QStringLiteral("!PatientStatusW")));
}
