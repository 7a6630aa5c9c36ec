/*
 * Queries the small demo hospital to confirm that its data holds each case that the computations
 * must tell apart. These include outcome and disposition pairs, death timings, odd service codes
 * and birth dates, newborn diagnosis orders, pay classes, visit kinds and admissions that cross a
 * year end. The Mixes fixture opens one connection for the whole suite, and the tests only read
 * through it. Most checks ask that a set of values contains given members, or that a count is
 * above zero.
 */
#include "common/SqlDate.h"
#include "db/Connection.h"
#include "support/DemoFixture.h"

#include <QSet>
#include <gtest/gtest.h>

// The small demo hospital holds, in its last year, every case the computations tell apart.
namespace {

class Mixes : public ::testing::Test
{
protected:
    // Opened once for every test in the suite; the data is not changed, so the tests can share it.
    static void SetUpTestSuite()
    {
        connection_ = testing_support::openHospital(testing_support::smallDemoFolder());
    }
    static void TearDownTestSuite() { connection_.reset(); }

    static db::Connection& db() { return *connection_; }
    static QString year() { return QString::number(testing_support::demoLastYear()); }
    static QString nextYear() { return QString::number(testing_support::demoLastYear() + 1); }
    // Leading and trailing spaces let the condition be appended straight after WHERE or AND. With
    // a last year of 2023 it selects DcrDate from '01/01/2023' up to, but not including,
    // '01/01/2024'.
    static QString dischargedInYear()
    {
        return " DcrDate >= '01/01/" + year() + "' AND DcrDate < '01/01/" + nextYear() + "' ";
    }
    // Reads the first field of the first row as text. Text that is not a number gives 0.
    static qint64 count(const QString& sql) { return db().query(sql).text(0).toLongLong(); }
    // The values of the first column, NULL written as <NULL>.
    static QSet<QString> values(const QString& sql)
    {
        QSet<QString> set;
        for (db::Recordset rows = db().query(sql); !rows.eof(); rows.moveNext())
            set.insert(rows.isNull(0) ? QStringLiteral("<NULL>") : rows.text(0));
        return set;
    }

private:
    static inline std::unique_ptr<db::Connection> connection_;
};

// Unparsable text gives an invalid QDateTime instead of an empty optional, and the age test counts
// exactly those rows.
QDateTime when(const QString& text)
{
    return common::sqldate::parse(text).value_or(QDateTime());
}

TEST_F(Mixes, EveryOutcomePairOfTheClassificationIsDischarged)
{
    QSet<QString> pairs;
    QSet<QString> emptyKinds;
    for (db::Recordset rows = db().query("SELECT ResultID, DispositionID FROM Patient_Data..tbPatient WHERE" +
                                         dischargedInYear());
         !rows.eof(); rows.moveNext()) {
        // Pairs are written as Result/Disposition. An empty code, whether NULL or empty text,
        // leaves its side blank, so "/5" means no result with disposition 5.
        pairs.insert(rows.text(0) + QLatin1Char('/') + rows.text(1));
        // text() is empty both for NULL and for empty text, so isNull is needed to record which of
        // the two kinds occurred.
        if (rows.text(0).isEmpty())
            emptyKinds.insert(rows.isNull(0) ? QStringLiteral("null") : QStringLiteral("empty"));
    }
    const QStringList wanted{"/",   "/1",  "1/",  "1/1", "1/4", "2/",  "2/1", "2/4", "5/",  "5/1",
                             "/5",  "/6",  "1/5", "1/6", "2/5", "2/6", "3/5", "3/6", "5/5", "5/4",
                             "5/6", "6/3", "6/5", "6/6", "6/1", "/2",  "1/2", "2/2", "3/2", "5/2",
                             "6/2", "/3",  "1/3", "2/3", "5/3", "3/",  "3/1", "3/3", "3/4"};
    for (const QString& pair : wanted)
        EXPECT_TRUE(pairs.contains(pair)) << qPrintable(pair);
    EXPECT_TRUE(pairs.contains(QStringLiteral("4/"))); // deaths
    EXPECT_EQ(emptyKinds.size(), 2);                   // empty codes both as NULL and as empty text
}

TEST_F(Mixes, DeathsAcrossMidnightsAndEveryDeathType)
{
    bool twentySixHours = false;
    bool underFortyEightOverOneMidnight = false;
    for (db::Recordset rows =
             db().query("SELECT AdmDate, DcrDate FROM Patient_Data..tbPatient WHERE ResultID = '4' AND" +
                        dischargedInYear());
         !rows.eof(); rows.moveNext()) {
        const QDateTime in = when(rows.text(0));
        const QDateTime out = when(rows.text(1));
        // Midnights are counted from calendar dates and hours from the whole seconds between the
        // times, truncated. Admitted at 22:00 on day 1 and died at 00:00 on day 3 gives 2
        // midnights and 26 hours.
        const qint64 midnights = in.date().daysTo(out.date());
        const qint64 hours = in.secsTo(out) / 3600;
        if (midnights == 2 && hours == 26) twentySixHours = true;
        // A single midnight can still mean nearly two days. From 00:30 to 23:45 the next day is 1
        // midnight and 47 h 15 min.
        if (midnights == 1 && in.secsTo(out) > 47 * 3600) underFortyEightOverOneMidnight = true;
    }
    EXPECT_TRUE(twentySixHours);
    EXPECT_TRUE(underFortyEightOverOneMidnight);
    const QSet<QString> types =
        values("SELECT DeathType FROM Patient_Data..tbPatient WHERE ResultID = '4' AND" + dischargedInYear());
    for (const char* type : {"3", "4", "5", "6", "7", "8", "11", "13", "<NULL>"})
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
    EXPECT_GT(
        count(QStringLiteral("SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE OPDStatus = 'D' AND "
                             "DeathType = '11' AND ERNum <> ''")),
        0);
    EXPECT_GT(count(QStringLiteral(
                  "SELECT COUNT(1) FROM Patient_Data..tbpatientDiagnosis WHERE DiagnosisID = 'Z37.1'")),
              0);
}

TEST_F(Mixes, ServiceCodesAsHospitalsWriteThem)
{
    const QSet<QString> services =
        values("SELECT DISTINCT ServiceID FROM Patient_Data..tbPatient WHERE" + dischargedInYear());
    // Codes are compared exactly, so '010', ' 10', '10' and '10A' are separate entries, and empty
    // text and NULL are both expected.
    for (const char* code :
         {"010", " 10", "10A", "150", "PT", "12", "", "<NULL>", "10", "16", "9", "28", "14", "23", "13"})
        EXPECT_TRUE(services.contains(QLatin1String(code))) << '"' << code << '"';
}

TEST_F(Mixes, AgesBirthDatesAndWellBabies)
{
    bool fourteenToday = false;
    int missing = 0, empty = 0, impossible = 0;
    for (db::Recordset rows =
             db().query("SELECT P.AdmDate, M.Birthdate, P.ServiceID FROM Patient_Data..tbPatient P "
                        "INNER JOIN Patient_Data..tbMaster M ON P.HospNum = M.HospNum WHERE P." +
                        dischargedInYear().trimmed());
         !rows.eof(); rows.moveNext()) {
        // NULL, empty and unparsable birth dates are counted apart, and each of the three must
        // occur at least once.
        if (rows.isNull(1)) {
            ++missing;
            continue;
        }
        if (rows.text(1).isEmpty()) {
            ++empty;
            continue;
        }
        const QDateTime birth = when(rows.text(1));
        if (!birth.isValid()) {
            ++impossible;
            continue;
        }
        const QDate admitted = when(rows.text(0)).date();
        // Needs a service 23 patient admitted exactly on the 14th birthday.
        if (rows.text(2) == QLatin1String("23") && admitted == birth.date().addYears(14))
            fourteenToday = true;
    }
    EXPECT_TRUE(fourteenToday);
    EXPECT_GT(missing, 0);
    EXPECT_GT(empty, 0);
    EXPECT_GT(impossible, 0);
    const QSet<QString> wellBaby =
        values("SELECT DISTINCT isWellBaby FROM Patient_Data..tbPatient WHERE ServiceID = '13' AND" +
               dischargedInYear());
    EXPECT_TRUE(wellBaby.contains(QStringLiteral("1")) && wellBaby.contains(QStringLiteral("0")) &&
                wellBaby.contains(QStringLiteral("<NULL>")));
}

TEST_F(Mixes, NewbornDiagnosesInEachOrder)
{
    int z38ThenO82 = 0, o82ThenZ38 = 0, none = 0, z370 = 0, z379 = 0, o80 = 0;
    for (db::Recordset babies =
             db().query("SELECT IDNum FROM Patient_Data..tbPatient WHERE ServiceID = '13' AND "
                        "MotherIDNum IS NOT NULL AND" +
                        dischargedInYear());
         !babies.eof(); babies.moveNext()) {
        QStringList codes;
        // Each linked newborn's diagnoses are read in the order the query returns them, and the
        // first two decide which order is counted.
        for (db::Recordset dx =
                 db().query("SELECT DiagnosisID from  PATIENT_DATA..tbpatientDiagnosis WITH (NOLOCK) "
                            "WHERE IDNum = '" +
                            babies.text(0) + "'");
             !dx.eof(); dx.moveNext())
            codes << dx.text(0);
        if (codes.isEmpty()) ++none;
        if (codes.size() == 2 && codes[0].startsWith(QLatin1String("Z38")) &&
            codes[1].startsWith(QLatin1String("O82")))
            ++z38ThenO82;
        if (codes.size() == 2 && codes[0].startsWith(QLatin1String("O82")) &&
            codes[1].startsWith(QLatin1String("Z38")))
            ++o82ThenZ38;
        // value(0) gives empty text for a baby without diagnoses, so such a baby only counts
        // toward none.
        if (codes.value(0) == QLatin1String("Z37.0")) ++z370;
        if (codes.value(0) == QLatin1String("Z37.9")) ++z379;
        if (codes.value(0).startsWith(QLatin1String("O80"))) ++o80;
    }
    EXPECT_GT(z38ThenO82, 0);
    EXPECT_GT(o82ThenZ38, 0);
    EXPECT_GT(none, 0);
    EXPECT_GT(z370, 0);
    EXPECT_GT(z379, 0);
    EXPECT_GT(o80, 0);
    // Every linked newborn names an obstetric admission; some obstetric patients have no baby.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(1) FROM Patient_Data..tbPatient B WHERE B.MotherIDNum IS NOT NULL AND "
                  "NOT EXISTS (SELECT 1 FROM Patient_Data..tbPatient M WHERE M.IDNum = B.MotherIDNum "
                  "AND M.ServiceID = '16')")),
              0);
    EXPECT_GT(count("SELECT COUNT(1) FROM Patient_Data..tbPatient M WHERE M.ServiceID = '16' AND" +
                    dischargedInYear() +
                    "AND NOT EXISTS (SELECT 1 FROM Patient_Data..tbPatient B WHERE B.MotherIDNum = M.IDNum)"),
              0);
}

TEST_F(Mixes, PayClasses)
{
    // The discharge condition is trimmed and prefixed with P. so that it applies to the patient
    // table in the joined queries.
    const QString discharged = " AND P." + dischargedInYear().trimmed();
    const QStringList present{
        // HMO plan that also has a PhilHealth row
        "SELECT COUNT(1) FROM Patient_Data..tbPatient P INNER JOIN Medicare..tbMedActual A ON A.IDNum = "
        "P.IDNum "
        "WHERE P.HospPlan = 'I'" +
            discharged,
        // company-charged, no PhilHealth row, company of class I and of another class
        "SELECT COUNT(1) FROM Patient_Data..tbPatient P INNER JOIN Build_File..tbcoCompany C ON C.AccountNum "
        "= "
        "P.AccountNum WHERE P.HospPlan = 'C' AND C.Class = 'I' AND P.AccountNum <> P.HospNum AND NOT EXISTS "
        "(SELECT 1 "
        "FROM Medicare..tbMedActual A WHERE A.IDNum = P.IDNum)" +
            discharged,
        "SELECT COUNT(1) FROM Patient_Data..tbPatient P INNER JOIN Build_File..tbcoCompany C ON C.AccountNum "
        "= "
        "P.AccountNum WHERE P.HospPlan = 'C' AND C.Class <> 'I' AND NOT EXISTS (SELECT 1 FROM "
        "Medicare..tbMedActual A "
        "WHERE A.IDNum = P.IDNum)" +
            discharged,
        "SELECT COUNT(1) FROM Patient_Data..tbPatient P WHERE P.HospPlan = 'C' AND P.AccountNum = P.HospNum" +
            discharged,
        "SELECT COUNT(1) FROM Patient_Data..tbPatient P WHERE P.HospPlan = 'P' AND NOT EXISTS (SELECT 1 FROM "
        "Medicare..tbMedActual A WHERE A.IDNum = P.IDNum)" +
            discharged};
    // Each query stands for one pay situation, and each must match at least one discharged
    // patient.
    for (const QString& sql : present)
        EXPECT_GT(count(sql), 0) << qPrintable(sql);
    const QSet<QString> types =
        values(QStringLiteral("SELECT DISTINCT MemberType FROM Medicare..tbMedActual"));
    for (const char* type : {"1", "2", "3", "4", "5", "6", "7", "8"})
        EXPECT_TRUE(types.contains(QLatin1String(type)));
}

TEST_F(Mixes, VisitsAndEmergencies)
{
    // Visits are limited by admission date, since outpatient rows are selected by AdmDate here.
    const QString inYear = " AdmDate >= '01/01/" + year() + "' AND AdmDate < '01/01/" + nextYear() + "' ";
    const QSet<QString> statuses =
        values("SELECT DISTINCT PatientStatus FROM Patient_Data..tboutpatient WHERE" + inYear);
    // Empty text and NULL are expected as separate status values.
    for (const char* status : {"N", "O", "F", "R", "<NULL>", ""})
        EXPECT_TRUE(statuses.contains(QLatin1String(status)));
    // Only the emergency and service queries are limited to the year. The missing-history and
    // missing-master checks look at all visits.
    const QStringList present{
        "SELECT COUNT(1) FROM Patient_Data..tbOutPatientHistory WHERE DiagnosisID1 = ''",
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient V WHERE NOT EXISTS (SELECT 1 FROM "
        "Patient_Data..tbOutPatientHistory H WHERE H.IDNum = V.IDNum)",
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient V WHERE NOT EXISTS (SELECT 1 FROM "
        "Patient_Data..tbMaster M "
        "WHERE M.HospNum = V.HospNum)",
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE ERNum <> '' AND OPDStatus = 'R' AND" + inYear,
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE ERNum <> '' AND OPDStatus = 'T' AND "
        "ReasonReferredTo "
        "<> '' AND" +
            inYear,
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE ServiceID1 = '16' AND" + inYear,
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE ServiceID1 = '53' AND" + inYear};
    for (const QString& sql : present)
        EXPECT_GT(count(sql), 0) << qPrintable(sql);
}

TEST_F(Mixes, TestsOperationsAndYearEnds)
{
    const QSet<QString> categories =
        values(QStringLiteral("SELECT DISTINCT Category FROM Patient_Data..tbORMasterFile"));
    for (const char* category : {"1", "2", "3", "4"})
        EXPECT_TRUE(categories.contains(QLatin1String(category)));
    const QSet<QString> sections =
        values(QStringLiteral("SELECT DISTINCT SectionID FROM Laboratory..tbLABMaster"));
    for (const char* section : {"A", "C", "E", "F", "G", "H"})
        EXPECT_TRUE(sections.contains(QLatin1String(section)));
    const QSet<QString> status =
        values(QStringLiteral("SELECT DISTINCT RequestStatus FROM Laboratory..tbLABMaster"));
    // Each check needs the named status plus at least one other value, so that both kinds of
    // request exist.
    EXPECT_TRUE(status.contains(QStringLiteral("W")) && status.size() > 1);
    const QSet<QString> finish = values(QStringLiteral("SELECT DISTINCT swfin FROM Radiology..tbXRRequest"));
    EXPECT_TRUE(finish.contains(QStringLiteral("C")) && finish.size() > 1);

    const int last = testing_support::demoLastYear();
    // With a last year of 2023, the first query needs an admission in December 2022 with discharge
    // in January 2023, and the third needs an admission before 2021 that was discharged in or
    // after 2021.
    const QStringList present{
        // admitted in December, discharged in January
        QStringLiteral(
            "SELECT COUNT(1) FROM Patient_Data..tbPatient WHERE AdmDate >= '12/01/%1' AND AdmDate < "
            "'01/01/%2' AND DcrDate >= '01/01/%2' AND DcrDate < '02/01/%2'")
            .arg(last - 1)
            .arg(last),
        // still admitted at the end of the data
        QStringLiteral(
            "SELECT COUNT(1) FROM Patient_Data..tbPatient WHERE DcrDate IS NULL AND ResultID IS NULL"),
        // admitted the year before the first year of data, discharged in it
        QStringLiteral(
            "SELECT COUNT(1) FROM Patient_Data..tbPatient WHERE AdmDate < '01/01/%1' AND DcrDate >= "
            "'01/01/%1'")
            .arg(last - 2)};
    for (const QString& sql : present)
        EXPECT_GT(count(sql), 0) << qPrintable(sql);
    // No stored discharge may come before its admission, so any positive count means broken demo
    // data.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(1) FROM Patient_Data..tbPatient WHERE DcrDate IS NOT NULL AND "
                             "DcrDate < AdmDate")),
        0);
}

} // namespace
