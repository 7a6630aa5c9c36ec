// Chapters 10 and 11: the ranked out-patient and emergency-room diagnoses.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "annual/ScriptRunner.h"
#include "chapters/Chapter9Processor.h"
#include "common/RecordingUserInterface.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Quote.h"
#include "support/DemoFixture.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

struct RankedDiagnosis
{
    QString code;
    int count = 0;
    int number = 0;
    QString category;
};

// The diagnosis of a visit as the chapter 9 processor reads it: the first row of its history
// query, when its DiagnosisID1 is not empty.
QString firstDiagnosis(db::Connection& hospital, const QString& idNum)
{
    db::Recordset rs = hospital.query(
        QStringLiteral(
            "select DiagnosisID1  FROM  Patient_Data.dbo.tbOutPatientHistory  WITH (NOLOCK)  where IDNUM=") +
        db::quoted(idNum) + QStringLiteral("   "));
    return rs.eof() ? QString() : rs.text(0);
}

QString categoryOf(db::Connection& hospital, const QString& code)
{
    db::Recordset rs = hospital.query(
        QStringLiteral(
            "SELECT TOP 1 Description FROM Build_FIle..tbIcdDiagMain WITH (NOLOCK) where Code = ") +
        db::quoted(code.left(3)));
    return rs.eof() ? QString() : rs.text(0);
}

// Counts per code (codes told apart exactly), ranked by count, most first, equal counts by code.
std::vector<RankedDiagnosis> rank(db::Connection& hospital, const QMap<QString, int>& counts)
{
    std::vector<RankedDiagnosis> ranked;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        ranked.push_back({it.key(), it.value(), 0, {}});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedDiagnosis& a, const RankedDiagnosis& b) { return a.count > b.count; });
    for (std::size_t r = 0; r < ranked.size(); ++r) {
        ranked[r].number = int(r);
        ranked[r].category = categoryOf(hospital, ranked[r].code);
    }
    return ranked;
}

// Part of the chapter 9 processor's run, written out visit by visit: the visits of the year with a
// master record and a status other than R (NULL excluded by the query), one count per first
// diagnosis.
std::vector<RankedDiagnosis> outpatientRanking(db::Connection& hospital, int year)
{
    db::Recordset visits = hospital.query(
        QStringLiteral(
            "select A.IDNUm,A.AdmDate,A.PatientStatus, A.HospNum,A.ERNum,B.Birthdate,B.Age,A.ServiceID1,"
            "A.ReasonReferredTo, A.OPDStatus,B.HospNum as MasHospNum from Patient_Data..tboutpatient A "
            "WITH (NOLOCK) INNER Join PATIENT_DATA..tbmaster B WITH (NOLOCK)  on A.HospNum = B.HospNum") +
        QStringLiteral(
            " AND A.AdmDate >= convert(Datetime,'1/1/%1') AND A.AdmDate < convert(DateTime,'1/1/%2') "
            "AND A.PatientStatus NOT IN ('R') ")
            .arg(year)
            .arg(year + 1));
    QMap<QString, int> counts;
    for (; !visits.eof(); visits.moveNext()) {
        if (visits.text(QStringLiteral("MasHospNum")).isEmpty()) continue;
        const QString diagnosis = firstDiagnosis(hospital, visits.text(QStringLiteral("IDNum")));
        if (!diagnosis.isEmpty()) ++counts[diagnosis];
    }
    return rank(hospital, counts);
}

std::vector<RankedDiagnosis> emergencyRanking(db::Connection& hospital, int year)
{
    QMap<QString, int> counts;
    for (const Visit& v : readVisits(hospital)) {
        if (v.erNum.isEmpty() || !inYear(v.seen, year)) continue;
        const QString diagnosis = firstDiagnosis(hospital, v.idNum);
        if (!diagnosis.isEmpty()) ++counts[diagnosis];
    }
    std::vector<RankedDiagnosis> ranked = rank(hospital, counts);
    if (ranked.size() > 10) ranked.resize(10);
    return ranked;
}

void expectRanking(const ResultTable& script, const QString& countColumn,
                   const std::vector<RankedDiagnosis>& expected)
{
    ASSERT_EQ(script.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const int row = int(r);
        EXPECT_EQ(script.text(row, QStringLiteral("ICD10Code")), expected[r].code) << "row " << r;
        EXPECT_EQ(script.number(row, countColumn), expected[r].count) << "row " << r;
        EXPECT_EQ(script.number(row, QStringLiteral("Number")), expected[r].number) << "row " << r;
        EXPECT_EQ(script.text(row, QStringLiteral("ICD10Category")), expected[r].category) << "row " << r;
    }
}

class DiagnosisScripts : public ::testing::TestWithParam<int>
{
};

TEST_P(DiagnosisScripts, OutpatientRankingIsTheChapter9Ranking)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const std::vector<RankedDiagnosis> expected = outpatientRanking(*hospital, GetParam());
    ASSERT_GT(expected.size(), 10u); // every diagnosis is listed, not only ten
    // The demo's ties make the order of equal counts matter.
    bool tie = false;
    for (std::size_t r = 1; r < expected.size(); ++r)
        tie = tie || expected[r].count == expected[r - 1].count;
    EXPECT_TRUE(tie);
    expectRanking(runChapter(*hospital, 10, GetParam()), QStringLiteral("OPDConsultations"), expected);
}

TEST_P(DiagnosisScripts, EmergencyRoomRankingListsTheTenMostFrequent)
{
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const std::vector<RankedDiagnosis> expected = emergencyRanking(*hospital, GetParam());
    ASSERT_EQ(expected.size(), 10u);
    expectRanking(runChapter(*hospital, 11, GetParam()), QStringLiteral("ERConsultations"), expected);
}

INSTANTIATE_TEST_SUITE_P(DemoYears, DiagnosisScripts,
                         ::testing::Values(testing_support::demoLastYear(),
                                           testing_support::demoLastYear() - 2));

TEST(OutpatientDiagnosisScript, TakesTheFirstHistoryRowAndSkipsVisitsWithoutMasterOrStatus)
{
    // A year of its own: one visit with two history rows (the first counts), one whose first row
    // is empty (not counted, although the second names a diagnosis), one without a master record,
    // one with status R, one with a NULL status.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    const QString master =
        queryAll(*hospital, QStringLiteral("SELECT TOP 1 HospNum FROM Patient_Data..tbMaster"))
            .rows.at(0)
            .at(0)
            .toString();
    struct Row
    {
        const char* idNum;
        const char* hospNum; // nullptr: the master record above
        const char* status;  // nullptr: NULL
        std::vector<const char*> history;
    };
    const std::vector<Row> rows{{"V1", nullptr, "N", {"J18.9", "I10"}}, {"V2", nullptr, "O", {"", "I10"}},
                                {"V3", "NO-MASTER", "N", {"I10"}},      {"V4", nullptr, "R", {"I10"}},
                                {"V5", nullptr, nullptr, {"I10"}},      {"V6", nullptr, "O", {"J18.9"}},
                                {"V7", nullptr, "F", {"A09.9"}}};
    for (const Row& r : rows) {
        hospital->execute(
            QStringLiteral("INSERT INTO Patient_Data..tboutpatient (IDNum, HospNum, AdmDate, PatientStatus) "
                           "VALUES (%1, %2, '06/15/1996 09:00', %3)")
                .arg(db::quoted(QLatin1String(r.idNum)),
                     db::quoted(r.hospNum ? QString::fromLatin1(r.hospNum) : master),
                     r.status ? db::quoted(QLatin1String(r.status)) : QStringLiteral("NULL")));
        for (const char* diagnosis : r.history)
            hospital->execute(
                QStringLiteral(
                    "INSERT INTO Patient_Data..tbOutPatientHistory (IDNum, DiagnosisID1) VALUES (%1, %2)")
                    .arg(db::quoted(QLatin1String(r.idNum)), db::quoted(QLatin1String(diagnosis))));
    }
    const ResultTable script = runChapter(*hospital, 10, 1996);
    ASSERT_EQ(script.rows.size(), 2u);
    EXPECT_EQ(script.text(0, QStringLiteral("ICD10Code")), QStringLiteral("J18.9"));
    EXPECT_EQ(script.number(0, QStringLiteral("OPDConsultations")), 2);
    EXPECT_EQ(script.number(0, QStringLiteral("Number")), 0);
    EXPECT_EQ(script.text(0, QStringLiteral("ICD10Category")),
              QStringLiteral("Pneumonia, organism unspecified"));
    EXPECT_EQ(script.text(1, QStringLiteral("ICD10Code")), QStringLiteral("A09.9"));
    EXPECT_EQ(script.number(1, QStringLiteral("OPDConsultations")), 1);
    EXPECT_EQ(script.number(1, QStringLiteral("Number")), 1);
    expectRanking(script, QStringLiteral("OPDConsultations"), outpatientRanking(*hospital, 1996));
}

} // namespace

namespace {

// The rows the chapter 9 processor writes for the last demo year into chapter 10's table, in
// their order, and the rows the chapter 10 script writes back over them through the runner.
struct ProcessorAndScriptRows
{
    ResultTable processor;
    ResultTable script;
};

ProcessorAndScriptRows processorThenScript()
{
    // Process ALL runs the chapter 9 processor and then chapter 10's script on the same table.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    config::HospitalConfig configuration;
    for (const config::CatalogueRow& row : config::defaultCatalogue())
        configuration.set(row.section, QString::fromLatin1(row.config), QString::fromLatin1(row.data));
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    chapters::Chapter9Processor processor(
        {*hospital, configuration, [] { return QStringLiteral("14"); }, ui, log});
    const int year = testing_support::demoLastYear();
    ProcessorAndScriptRows rows;
    if (processor.run(QString::number(year)) != chapters::RunOutcome::Completed) {
        ADD_FAILURE() << log.lines.join('\n').toStdString();
        return rows;
    }
    const QString stored =
        QStringLiteral("SELECT OPDConsultations, Number, ICD10Code, ICD10Category FROM "
                       "Reports..tbDohDischargesOPD WHERE ReportingYear = '%1' ORDER BY CONVERT(INT, Number)")
            .arg(year);
    rows.processor = queryAll(*hospital, stored);
    common::MemoryLog runLog;
    const int written =
        annual::runChapterScript(*hospital, runLog,
                                 {generatedScript(10, year), QStringLiteral("Patient_Data"),
                                  QStringLiteral("tbDohDischargesOPD"), QString::number(year)});
    EXPECT_EQ(written, int(rows.processor.rows.size())) << runLog.lines.join('\n').toStdString();
    rows.script = queryAll(*hospital, stored);
    return rows;
}

TEST(OutpatientDiagnosisScript, CountsWhatTheChapter9ProcessorCounts)
{
    const ProcessorAndScriptRows rows = processorThenScript();
    ASSERT_GT(rows.processor.rows.size(), 10u);
    ASSERT_EQ(rows.script.rows.size(), rows.processor.rows.size());
    QMap<QString, QStringList> byCode;
    for (int r = 0; r < int(rows.processor.rows.size()); ++r)
        byCode[rows.processor.text(r, QStringLiteral("ICD10Code"))] =
            QStringList{rows.processor.text(r, QStringLiteral("OPDConsultations")),
                        rows.processor.text(r, QStringLiteral("ICD10Category"))};
    for (int r = 0; r < int(rows.script.rows.size()); ++r) {
        const QString code = rows.script.text(r, QStringLiteral("ICD10Code"));
        EXPECT_EQ(byCode.value(code), (QStringList{rows.script.text(r, QStringLiteral("OPDConsultations")),
                                                   rows.script.text(r, QStringLiteral("ICD10Category"))}))
            << code.toStdString();
        // The places agree as far as the counts decide them.
        EXPECT_EQ(rows.script.text(r, QStringLiteral("OPDConsultations")),
                  rows.processor.text(r, QStringLiteral("OPDConsultations")))
            << "row " << r;
    }
}

// Process ALL runs the chapter 10 script right after the chapter 9 processor: both rank diagnoses
// of equal count by code, so the script writes the processor's rows back unchanged.
TEST(OutpatientDiagnosisScript, WritesBackTheChapter9ProcessorRowsUnchanged)
{
    const ProcessorAndScriptRows rows = processorThenScript();
    ASSERT_EQ(rows.script.rows.size(), rows.processor.rows.size());
    for (std::size_t r = 0; r < rows.processor.rows.size(); ++r)
        for (int c = 0; c < rows.processor.columns.size(); ++c)
            EXPECT_EQ(rows.script.rows[r].at(c).toString(), rows.processor.rows[r].at(c).toString())
                << "row " << r << " " << rows.processor.columns[c].toStdString();
}

} // namespace
