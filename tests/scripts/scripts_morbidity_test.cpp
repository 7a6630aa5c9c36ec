// Chapters 7 and 15: the ten leading principal diagnoses of the year's discharges and deaths by sex
// and age group, counted again from the rows.
#include "ChapterScripts.h"
#include "DemoRows.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>

using namespace scripts_test;

namespace {

// The age-group columns in order: under 1, 1-4, 5-9, ..., 65-69, 70 and over.
QStringList ageGroups()
{
    // The list starts with Under1 and 1To4, the loop adds 5To9 through 65To69 (low = 5, 10, ...,
    // 65, thirteen groups), then 70Over closes it: sixteen names, indices 0 to 15, matching the
    // range of ageGroup.
    QStringList groups{QStringLiteral("Under1"), QStringLiteral("1To4")};
    for (int low = 5; low < 70; low += 5)
        groups << QStringLiteral("%1To%2").arg(low).arg(low + 4);
    groups << QStringLiteral("70Over");
    return groups;
}

// Maps an age in completed years to an index into ageGroups(); for example 37 gives 2 + 32 / 5 =
// 8, which is "35To39".
int ageGroup(int age)
{
    if (age < 1) return 0;
    if (age <= 4) return 1;
    // Ages from 70 up land on 15 ("70Over"): 70 gives 2 + 65 / 5 = 15, and 95 gives 20, which is
    // clamped to 15.
    return std::min(2 + (age - 5) / 5, 15);
}

// The expected tally of one principal diagnosis code over the year's admissions.
struct CauseCount
{
    QString code;
    // Keys are a sex letter plus a group name, such as "F35To39", the same as the script's column
    // names; cells never touched read as 0 through value().
    QMap<QString, int> cells; // "M" / "F" + age group
    int male = 0;
    int female = 0;
};

// Maps each admission IDNum to its principal diagnosis, keeping the smallest code by string order
// when an admission has several rows of type P (for example "A09" wins over "J18.9").
QHash<QString, QString> principalDiagnoses(db::Connection& hospital)
{
    QHash<QString, QString> principal; // the lowest code of type P per admission
    db::Recordset rs = hospital.query(
        QStringLiteral("SELECT IDNum, DiagnosisID, DiagnosisType FROM Patient_Data..tbpatientDiagnosis"));
    for (; !rs.eof(); rs.moveNext()) {
        // The type is trimmed first, so a padded "P " still counts as principal.
        if (rs.text(2).trimmed() != QLatin1String("P")) continue;
        const QString id = rs.text(0);
        const QString code = rs.text(1);
        if (!principal.contains(id) || code < principal.value(id)) principal.insert(id, code);
    }
    return principal;
}

// Recounts the chapter rows from the raw tables: admissions discharged in the year (only result
// "4" when deathsOnly), grouped by principal code, ranked by total and cut to ten.
std::vector<CauseCount> leadingCauses(db::Connection& hospital, int year, bool deathsOnly)
{
    const QHash<QString, QString> principal = principalDiagnoses(hospital);
    const QHash<QString, Patient> patients = readPatients(hospital);
    const QStringList groups = ageGroups();
    QMap<QString, CauseCount> causes;
    for (const Admission& a : readAdmissions(hospital)) {
        if (!inYear(a.discharged, year) || (deathsOnly && a.resultId != QLatin1String("4"))) continue;
        const QString code = principal.value(a.idNum);
        // Admissions with no principal diagnosis are left out of every cause.
        if (code.isEmpty()) continue;
        // The entry is made before the sex check, so a code seen only with a sex other than M or F
        // still gets an entry with zero counts.
        CauseCount& cause = causes[code];
        cause.code = code;
        const Patient patient = patients.value(a.hospNum);
        int age = 0;
        // Age stays 0 without a birth date, with one before 2 January 1900, or with one after the
        // admission.
        if (patient.birth && patient.birth->date() >= QDate(1900, 1, 2) && *patient.birth <= *a.admitted)
            age = completedYears(patient.birth->date(), a.admitted->date());
        // The sex is upper-cased, so "m" and "f" count as M and F.
        const QString sex = patient.sex.toUpper();
        if (sex != QLatin1String("M") && sex != QLatin1String("F")) continue;
        ++cause.cells[sex + groups[ageGroup(age)]];
        ++(sex == QLatin1String("M") ? cause.male : cause.female);
    }
    std::vector<CauseCount> ranked;
    // QMap iterates in key order, so ranked starts in ascending code order.
    for (const CauseCount& c : causes)
        ranked.push_back(c); // in code order
    // Descending by total; stable_sort keeps code order among equal totals, so two causes with 7
    // each stay in ascending code order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const CauseCount& a, const CauseCount& b) {
        return a.male + a.female > b.male + b.female;
    });
    // Only the ten leading causes are kept; fewer remain when fewer codes occur.
    if (ranked.size() > 10) ranked.resize(10);
    return ranked;
}

// Scans the whole table for an exact code match; an unknown code gives an empty string.
QString description(db::Connection& hospital, const QString& code)
{
    const ResultTable t =
        queryAll(hospital, QStringLiteral("SELECT Code, Description FROM Build_File..tbIcdDiagMain"));
    for (const QVariantList& row : t.rows)
        if (row.at(0).toString() == code) return row.at(1).toString();
    return {};
}

struct Case
{
    int chapter;
    bool deathsOnly;
    // How many years before the demo's last year the case runs.
    int yearsBack;
};

class LeadingCausesScript : public ::testing::TestWithParam<Case>
{
};

TEST_P(LeadingCausesScript, CountsEachCauseBySexAndAgeGroup)
{
    const Case c = GetParam();
    const int year = testing_support::demoLastYear() - c.yearsBack;
    auto hospital = testing_support::openHospital(testing_support::smallDemoFolder());
    const std::vector<CauseCount> expected = leadingCauses(*hospital, year, c.deathsOnly);
    const ResultTable script = runChapter(*hospital, c.chapter, year);
    ASSERT_EQ(script.rows.size(), expected.size());
    // The chosen demo year must yield at least five causes for the comparison to cover a ranking.
    ASSERT_GE(expected.size(), 5u);
    const QStringList groups = ageGroups();
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const int row = int(r);
        const CauseCount& e = expected[r];
        EXPECT_EQ(script.text(row, QStringLiteral("ICD10Code")), e.code) << "row " << r;
        for (const QString& group : groups)
            for (const QString& sex : {QStringLiteral("M"), QStringLiteral("F")})
                EXPECT_EQ(script.number(row, sex + group), e.cells.value(sex + group))
                    << e.code.toStdString() << " " << (sex + group).toStdString();
        EXPECT_EQ(script.number(row, QStringLiteral("MSubtotal")), e.male);
        EXPECT_EQ(script.number(row, QStringLiteral("FSubtotal")), e.female);
        EXPECT_EQ(script.number(row, QStringLiteral("GrandTotal")), e.male + e.female);
        EXPECT_EQ(script.text(row, QStringLiteral("ICD10Desc")), description(*hospital, e.code));
        // The category is the description of the code's first three characters, e.g. "J18.9" gives
        // "J18".
        EXPECT_EQ(script.text(row, QStringLiteral("ICD10Category")), description(*hospital, e.code.left(3)));
    }
}

// Chapter 7 counts all discharges for the last year and the one before; chapter 15 counts only
// deaths, for the last year and two years back.
INSTANTIATE_TEST_SUITE_P(Chapters, LeadingCausesScript,
                         ::testing::Values(Case{7, false, 0}, Case{7, false, 1}, Case{15, true, 0},
                                           Case{15, true, 2}));

TEST(LeadingCausesScript, PlacesAgesAtTheGroupBoundaries)
{
    // Ages on the day of admission: 0 (born that morning), 1 on the birthday, 4 the day before
    // the 5th birthday, 69 and 70 on the birthday; a 29 February birth admitted on 28 February;
    // an invalid birth date counts as 0.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    struct Person
    {
        const char* hospNum;
        const char* sex;
        const char* birth;
        const char* admitted;
        const char* column;
    };
    // B4 is born 2 June 1992 and admitted 1 June 1997, so 4 completed years gives index 1,
    // "M1To4"; BX's 30 February is invalid, so it lands in "MUnder1".
    const std::vector<Person> people{{"B0", "M", "1997-03-01 00:00:00", "1997-03-01 08:00:00", "MUnder1"},
                                     {"B1", "F", "1996-05-10 00:00:00", "1997-05-10 07:00:00", "F1To4"},
                                     {"B4", "M", "1992-06-02 00:00:00", "1997-06-01 07:00:00", "M1To4"},
                                     {"B69", "F", "1928-01-15 00:00:00", "1997-01-14 07:00:00", "F65To69"},
                                     {"B70", "F", "1927-01-15 00:00:00", "1997-01-15 07:00:00", "F70Over"},
                                     {"B29", "M", "1980-02-29 00:00:00", "1997-02-28 07:00:00", "M15To19"},
                                     {"BX", "M", "1980-02-30 00:00:00", "1997-04-01 07:00:00", "MUnder1"}};
    int n = 0;
    for (const Person& p : people) {
        hospital->run(
            QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, Sex, Birthdate) VALUES (?, ?, ?)"),
            {QLatin1String(p.hospNum), QLatin1String(p.sex), QLatin1String(p.birth)});
        const QString id = QStringLiteral("AGE-%1").arg(++n);
        // Every added admission is discharged on 20 December 1997, so all of them fall in the 1997
        // run of chapter 7.
        hospital->run(
            QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, ResultID) "
                           "VALUES (?, ?, ?, '12/20/1997 10:00', '1')"),
            {id, QLatin1String(p.hospNum), QLatin1String(p.admitted)});
        // All share J18.9 as the only principal diagnosis, so they form a single cause row.
        hospital->run(
            QStringLiteral("INSERT INTO Patient_Data..tbpatientDiagnosis (IDNum, DiagnosisID, DiagnosisType) "
                           "VALUES (?, 'J18.9', 'P')"),
            {id});
    }
    const ResultTable script = runChapter(*hospital, 7, 1997);
    ASSERT_EQ(script.rows.size(), 1u);
    QMap<QString, int> expected;
    // Each person adds one to its own column, so "MUnder1" expects 2 (B0 and BX) and every other
    // listed column expects 1.
    for (const Person& p : people)
        ++expected[QLatin1String(p.column)];
    for (const QString& group : ageGroups())
        for (const QString& sex : {QStringLiteral("M"), QStringLiteral("F")})
            EXPECT_EQ(script.number(0, sex + group), expected.value(sex + group))
                << (sex + group).toStdString();
    EXPECT_EQ(script.number(0, QStringLiteral("GrandTotal")), int(people.size()));
}

} // namespace
