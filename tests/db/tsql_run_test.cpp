// Translated T-SQL run on SQLite: each text must give SQL Server's rows (or SQL Server's error).
#include "db/Error.h"
#include "db/tsql/Functions.h"
#include "db/tsql/Translator.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using db::tsql::Step;

namespace {

// An in-memory engine laid out like the embedded one: one attached schema per hospital database,
// our functions and collation registered. Runs the steps of a translation itself.
class Hospital
{
public:
    // Opens an in-memory database and attaches one empty in-memory database per schema name. It
    // then registers the functions and fills the translation context: the default database, the
    // list of databases, and a table check.
    Hospital()
    {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        handle_.reset(handle);
        for (const QString& schema : schemas()) {
            // Each ATTACH of ':memory:' creates a separate empty database, reachable as
            // schema.table. The return codes are not checked.
            sqlite3_exec(handle, QStringLiteral("ATTACH ':memory:' AS %1").arg(schema).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
        }
        EXPECT_EQ(db::tsql::registerFunctions(handle), SQLITE_OK);
        context_.defaultDatabase = QStringLiteral("patient_data");
        context_.databases = schemas();
        // Asks that schema's sqlite_master with NOCASE, so ("patient_data", "tbpatient") finds a
        // table created as tbPatient. The lambda calls rows on this Hospital object.
        context_.tableExists = [this](const QString& schema, const QString& table) {
            return !rows(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = '%2' COLLATE NOCASE")
                             .arg(schema, table))
                        .isEmpty();
        };
    }

    // Lower-case names. The statements in the tests spell them as Patient_Data, PATIENT_DATA,
    // LABORATORY and so on.
    static QStringList schemas()
    {
        return {QStringLiteral("patient_data"),   QStringLiteral("reports"),
                QStringLiteral("build_file"),     QStringLiteral("medicare"),
                QStringLiteral("radiology"),      QStringLiteral("laboratory"),
                QStringLiteral("clinical_area"),  QStringLiteral("password"),
                QStringLiteral("accounting_rur"), QStringLiteral("billing")};
    }

    // Runs a T-SQL batch; returns the rows of its last row-returning statement, one text per row
    // with the values joined by "|" (NULL written as NULL).
    QStringList run(const QString& tsql, const QVariantList& parameters = {})
    {
        // A batch becomes a list of steps: plain SQL, IF with then/otherwise branches, or
        // procedure calls.
        const auto steps = db::tsql::translate(tsql, context_);
        // A single index into parameters, shared by every step and every nested branch, so
        // placeholders take the values in the order they appear across the whole batch.
        qsizetype next = 0;
        // Cleared first, so a batch with no row-returning statement returns an empty list rather
        // than the previous batch's rows.
        result_.clear();
        runSteps(steps, parameters, next);
        return result_;
    }

    // The error description a batch fails with, or "(no error)".
    QString errorOf(const QString& tsql)
    {
        // Only db::Error is caught. Both translation and SQLite failures arrive as that type, so
        // either becomes the returned description.
        try {
            run(tsql);
        } catch (const db::Error& error) {
            return error.description();
        }
        return QStringLiteral("(no error)");
    }

    // Procedure calls found by runSteps are recorded here, not executed.
    std::vector<db::tsql::ProcedureCall> calls;

private:
    // Rows of one SQLite statement; throws db::Error with SQLite's message.
    QStringList rows(const QString& sql, const QVariantList& parameters = {}, qsizetype* next = nullptr,
                     bool* hasColumns = nullptr)
    {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        // A prepare failure throws with SQLite's own message and the statement text. The tests
        // compare that description with T-SQL error texts.
        if (sqlite3_prepare_v2(handle_.get(), text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            throw db::Error(QString::fromUtf8(sqlite3_errmsg(handle_.get())), sql);
        }
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(statement, sqlite3_finalize);
        // Placeholders are numbered from 1. Each one takes the next value from parameters and
        // advances *next; with no next pointer, every placeholder is bound to NULL.
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            const QVariant value = next ? parameters.value((*next)++) : QVariant();
            // QVariantList::value past the end gives a null QVariant, so missing parameters are
            // also bound as NULL.
            if (value.isNull())
                sqlite3_bind_null(statement, i);
            else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(statement, i, value.toLongLong());
            else {
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because bytes is
                // destroyed at the end of this branch.
                const QByteArray bytes = value.toString().toUtf8();
                sqlite3_bind_text(statement, i, bytes.constData(), static_cast<int>(bytes.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        QStringList out;
        int rc = 0;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // NULL is written as the word NULL, so it stays distinct from an empty text. For
                // example, the discharge query expects "||" for '' columns and "NULL" for
                // ResultID.
                values << (sqlite3_column_type(statement, c) == SQLITE_NULL
                               ? QStringLiteral("NULL")
                               : QString::fromUtf8(
                                     reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
            }
            out << values.join(QLatin1Char('|'));
        }
        // Anything other than SQLITE_DONE, for example a divide-by-zero raised by a function
        // during stepping, is thrown with SQLite's message.
        if (rc != SQLITE_DONE) throw db::Error(QString::fromUtf8(sqlite3_errmsg(handle_.get())), sql);
        // Reports whether the statement has result columns at all. A SELECT that finds nothing
        // still counts as row-returning.
        if (hasColumns) *hasColumns = sqlite3_column_count(statement) > 0;
        return out;
    }

    // Runs the steps in order. Nested IF branches recurse with the same next index, so the
    // parameters keep flowing through the branches.
    void runSteps(const std::vector<Step>& steps, const QVariantList& parameters, qsizetype& next)
    {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Kind::Sql: {
                bool hasColumns = false;
                QStringList found = rows(step.sql, parameters, &next, &hasColumns);
                // Only statements with columns replace the result, so an INSERT or DROP after a
                // SELECT does not clear it. The last row-returning statement wins, and if it finds
                // nothing, the result is empty.
                if (hasColumns) result_ = found;
                break;
            }
            case Step::Kind::If: {
                const bool exists = !rows(step.sql, parameters, &next).isEmpty();
                // The exists check flipped by negate picks the branch. For IF NOT EXISTS when a
                // row is present, true != true is false, so the otherwise branch (here empty)
                // runs.
                runSteps(exists != step.negate ? step.then : step.otherwise, parameters, next);
                break;
            }
            case Step::Kind::Call:
                calls.push_back(step.call);
                break;
            }
        }
    }

    // Starts empty with sqlite3_close as its deleter. The constructor fills it, and it closes the
    // database when the Hospital is destroyed.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle_{nullptr, sqlite3_close};
    db::tsql::Context context_;
    // Holds the rows of the last row-returning statement of the current run() call.
    QStringList result_;
};

// The in-patients of the summary-of-patients cases (year 2023, newborn service 13).
class SmallHospital : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // T-SQL table definitions go through the same translation, including bracketed names and
        // types, [bit], and ON [PRIMARY].
        hospital.run(QStringLiteral(
            "CREATE TABLE Patient_Data.dbo.tbPatient ([IDNum] [varchar](20) NOT NULL, [HospNum] "
            "[varchar](20) NULL, "
            "[AdmDate] [datetime] NULL, [DcrDate] [datetime] NULL, [ServiceID] [varchar](5) NULL, "
            "[ResultID] [varchar](5) NULL, [DispositionID] [varchar](5) NULL, [ReferredTo] [varchar](50) "
            "NULL, "
            "[MotherIDNum] [varchar](20) NULL, [isWellBaby] [bit] NULL, [DeathType] [varchar](5) NULL, "
            "[AccountNum] [varchar](20) NULL, [HospPlan] [varchar](5) NULL) ON [PRIMARY]"));
        hospital.run(
            QStringLiteral("CREATE TABLE PATIENT_DATA..tbMaster (HospNum varchar(20), Birthdate datetime, "
                           "Age int)"));
        // Each line lists 11 values for the named columns, leaving AccountNum and HospPlan NULL.
        // All four patients leave in 2023. P1 is admitted in 2022, P2 stays within one day, P3
        // crosses midnight with a referral of two blanks, and P5 is a service-13 newborn with
        // ResultID 4, DeathType 4 and MotherIDNum P2.
        const char* const patients[] = {
            // admitted 2022-12-30, discharged 2023-01-05
            "'P1','H1','12/30/2022 10:00','01/05/2023 09:00','10',NULL,'1',NULL,NULL,0,NULL",
            // same-day stay
            "'P2','H2','3/1/2023 08:00','3/1/2023 17:00','10','1','1','Other Hospital',NULL,0,NULL",
            // across midnight; a referral of blanks only
            "'P3','H3','05/01/2023 23:00','05/02/2023 01:00','23','2','2','  ',NULL,0,NULL",
            // newborn who died
            "'P5','H5','06/01/2023','06/10/2023 12:00','13','4','1',NULL,'P2',1,'4'",
        };
        for (const char* values : patients) {
            hospital.run(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, "
                               "ServiceID, ResultID, DispositionID, ReferredTo, MotherIDNum, isWellBaby, "
                               "DeathType) VALUES (%1)")
                    .arg(QLatin1String(values)));
        }
        // Parameters bind in order. 43 is an int and is bound as an integer; the two texts are
        // bound as text.
        hospital.run(
            QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, Birthdate, Age) VALUES (?, ?, ?)"),
            {QStringLiteral("H1"), QStringLiteral("1980-02-03 00:00:00"), 43});
    }

    Hospital hospital;
};

struct RunCase
{
    const char* name;
    const char* tsql;
    // The expected rows joined by ";", with each row's values joined by "|". An empty text means
    // no rows.
    const char* rows; // rows joined by ";"
};

class RunsLikeSqlServer : public SmallHospital, public ::testing::WithParamInterface<RunCase>
{
};

TEST_P(RunsLikeSqlServer, GivesSqlServersRows)
{
    // The result list is joined with ";" and compared with the expected text. For example, the
    // GROUP BY case gives services 10 (H1 and H2, so 2), 13 and 23, written as "10|2;13|1;23|1".
    const QStringList rows = hospital.run(QString::fromUtf8(GetParam().tsql));
    EXPECT_EQ(rows.join(QLatin1Char(';')).toStdString(), GetParam().rows) << GetParam().tsql;
}

const QString C =
    QStringLiteral("SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE ");

// Worked counts: TotalDischarges keeps a NULL or non-4 ResultID, so P1, P2 and P3 give 3. TotalPad
// needs admission and discharge on the same day within 2023, so only P2 gives 1. TotalIbd is 0 for
// P2, 1 for P3 and 9 for P5, summing to 10. TransTo drops P3, because its two blanks equal the
// empty text, which leaves P2. Remaining finds P1, admitted in 2022 and discharged in 2023.
const RunCase runCases[] = {
    // The eight summary-of-patients queries, exactly as the program joins them (year 2023, newborn 13).
    {"TotalInPatients",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE (DcrDate >= '01/01/2023' "
     "AND  "
     "DcrDate < '01/01/2024') ",
     "4"},
    {"TotalNewborn",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE  (DcrDate >= '01/01/2023' "
     "AND  "
     "DcrDate < '01/01/2024')   and ServiceID='13' ",
     "1"},
    {"TotalDischarges",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE (DcrDate >= '01/01/2023' "
     "AND  "
     "DcrDate < '01/01/2024')   AND  (ResultID <> '4' or ResultID IS NULL) ",
     "3"},
    {"TotalPad",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE (AdmDate >= '01/01/2023' "
     "AND  "
     "AdmDate < '01/01/2024') AND  DATEADD(dd, DATEDIFF(dd, 0, a.AdmDate), 0) = DATEADD(dd, DATEDIFF(dd, "
     "0,a.DcrDate), 0)  ",
     "1"},
    {"TotalIbd",
     "SELECT SUM(DATEDIFF(dd,AdmDate,ISNULL(Dcrdate,getdate()))) RES FROM PATIENT_DATA..tbPatient A WITH "
     "(NOLOCK) "
     "WHERE (AdmDate >= '01/01/2023' AND  AdmDate < '01/01/2024')   ",
     "10"},
    {"TotalInPatientTransFrom",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE  (DcrDate >= '01/01/2023' "
     "AND  "
     "DcrDate < '01/01/2024')  AND A.ResultID<>'4' AND A.DispositionID='2'  ",
     "1"},
    {"TotalInpatientTransTo (blanks equal the empty text)",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE  ReferredTo <>'' AND "
     "(AdmDate >= '01/01/2023' AND  AdmDate < '01/01/2024')   ",
     "1"},
    {"TotalPatientsRemaining",
     "SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE  (AdmDate >= '01/01/2022' "
     "    "
     "AND  AdmDate < '01/01/2023')  AND (A.DcrDate IS NULL OR A.DcrDate >= '01/01/2023' ) ",
     "1"},
    // ISNULL, TOP, dates.
    {"ISNULL", "SELECT ISNULL(ResultID, 'none') FROM Patient_Data..tbPatient WHERE IDNum = 'p1'", "none"},
    {"TOP 1 *", "SELECT TOP 1 * FROM Patient_Data..tbPatient ORDER BY IDNum DESC",
     "P5|H5|2023-06-01 00:00:00|2023-06-10 12:00:00|13|4|1|NULL|P2|1|4|NULL|NULL"},
    {"TOP 1 1 that finds nothing",
     "SELECT TOP 1 1 from Patient_Data..tbPatient WITH (NOLOCK) WHERE MotherIDNum = 'P9'", ""},
    {"date literal with time against datetime",
     "SELECT IDNum FROM tbPatient WHERE DcrDate between CONVERT(DATETIME,'1/1/2023') AND  "
     "CONVERT(DATETIME,'12/31/2023 "
     "23:59:59.000') AND DcrDate < '06/10/2023 12:00:01' ORDER BY IDNum",
     "P1;P2;P3;P5"},
    {"DATEDIFF across midnight", "SELECT DATEDIFF(dd, '2023-01-01 23:00', '2023-01-02 01:00')", "1"},
    {"DATEDIFF months and hours",
     "SELECT DATEDIFF(mm, '01/31/2023', '02/01/2023'), DATEDIFF(hh, '2023-01-01 10:59', '2023-01-01 11:00'), "
     "DATEDIFF(yy, '12/31/2022', '1/1/2023')",
     "1|1|1"},
    {"DATEADD keeps the time", "SELECT DATEADD(mm, 1, '01/31/2023 10:30'), DATEADD(dd, -1, '3/1/2024 08:00')",
     "2023-02-28 10:30:00|2024-02-29 08:00:00"},
    {"date of a datetime at midnight",
     "SELECT DATEADD(dd, DATEDIFF(dd, 0, AdmDate), 0) FROM tbPatient WHERE IDNum = 'P3'",
     "2023-05-01 00:00:00"},
    {"CONVERT(DATETIME) is a date text",
     "SELECT CONVERT(DATETIME, '12/31/2023 23:59:59.000'), CAST('2023-1-2' AS DATETIME)",
     "2023-12-31 23:59:59|2023-01-02 00:00:00"},
    {"CONVERT to text styles",
     "SELECT CONVERT(VARCHAR(10), AdmDate, 101), CONVERT(VARCHAR(10), AdmDate, 103), CONVERT(VARCHAR(8), "
     "AdmDate, 112), "
     "CONVERT(VARCHAR(19), AdmDate, 120), CONVERT(VARCHAR(10), AdmDate, 120) FROM tbPatient WHERE IDNum = "
     "'P3'",
     "05/01/2023|01/05/2023|20230501|2023-05-01 23:00:00|2023-05-01"},
    {"YEAR MONTH DAY DATEPART",
     "SELECT YEAR(AdmDate), MONTH(AdmDate), DAY(AdmDate), DATEPART(hh, AdmDate) FROM tbPatient WHERE IDNum = "
     "'P3'",
     "2023|5|1|23"},
    // Texts compare like SQL Server's default collation.
    {"'abc' = 'ABC '",
     "SELECT CASE WHEN 'abc' = 'ABC ' THEN 1 ELSE 0 END, CASE WHEN 'abc' < 'ABD' THEN 1 ELSE 0 END", "1|1"},
    {"function result against a literal", "SELECT CASE WHEN LTRIM('  ab ') = 'AB' THEN 1 ELSE 0 END", "1"},
    {"column against a literal in another case", "SELECT IDNum FROM tbPatient WHERE IDNum = 'p2  '", "P2"},
    {"computed IN list",
     "SELECT COUNT(1) FROM tbPatient WHERE SUBSTRING(IDNum,1,1) in('p') AND ISNULL(ResultID, '13') IN "
     "('4','13')",
     "2"},
    {"LEN ignores trailing blanks", "SELECT LEN('ab  '), LEN('  ab'), LEN(''), LEN(NULL)", "2|4|0|NULL"},
    {"text functions",
     "SELECT SUBSTRING('abcdef', 0, 3), LEFT('abc', 2), RIGHT('abc', 2), CHARINDEX('C', 'abcabc', 4), "
     "REPLACE('aXbx', 'x', '-'), CONCAT('a', NULL, 1), UPPER('ñ')",
     "ab|ab|bc|6|a-b-|a1|Ñ"},
    {"numbers",
     "SELECT ROUND(2.5, 0), ROUND(1234, -2), FLOOR(2.7), CEILING(2.1), ABS(-3), 7 / 2, 7 % 3, AVG(Age) FROM "
     "tbMaster",
     "3.0|1200|2|3|3|3|1|43"},
    // Configuration fragments joined into the program's SQL.
    {"death types and newborn deaths",
     "SELECT IDNum, Case When IsNull(DeathType, '13') In ('3','4','5','6') Then 1 Else 0 End [Neonatal "
     "Death], Case When "
     "IsNull(DeathType, '13') IN ('7') Then 1 Else 0 End [Infant Death], Case when ServiceID In ('13') then "
     "1 else 0 end "
     "as [NewBornDeaths] FROM Patient_Data..tbPatient WHERE ResultID = '4'",
     "P5|1|0|1"},
    {"service list with blanks and NOT IN",
     "SELECT COUNT(1) FROM tbPatient A WHERE ServiceID not in('23','10','14') AND "
     "   DispositionID IN ('1')",
     "1"},
    // Quoted strings and comments are never rewritten.
    {"literal holding SQL",
     "SELECT 'WITH (NOLOCK) ISNULL( PATIENT_DATA..tbPatient [x] TOP 1 01/01/2023' -- ISNULL(\n",
     "WITH (NOLOCK) ISNULL( PATIENT_DATA..tbPatient [x] TOP 1 01/01/2023"},
    {"a slash date inside a longer literal stays", "SELECT 'since 01/01/2023', '01/01/2023'",
     "since 01/01/2023|2023-01-01 00:00:00"},
    // Joins, derived tables, grouping.
    {"join with the master file",
     "select A.IDNUm,B.Birthdate,B.Age,B.HospNum as MasHospNum from Patient_Data..tbPatient A WITH (NOLOCK) "
     "INNER Join "
     "PATIENT_DATA..tbmaster B WITH (NOLOCK)  on A.HospNum = B.HospNum AND A.AdmDate >= "
     "convert(Datetime,'1/1/2022') "
     "AND A.AdmDate < convert(DateTime,'1/1/2024') ",
     "P1|1980-02-03 00:00:00|43|H1"},
    {"derived table, GROUP BY, HAVING, COUNT(DISTINCT)",
     "SELECT X.ServiceID, COUNT(DISTINCT X.HospNum) N FROM (SELECT ServiceID, HospNum FROM tbPatient) X "
     "GROUP BY "
     "X.ServiceID HAVING COUNT(*) >= 1 ORDER BY X.ServiceID",
     "10|2;13|1;23|1"},
    // The chapter 5 discharge query (its pieces joined), unqualified columns across the join.
    {"discharge query",
     "SELECT Birthdate, AdmDate,  0 AS AGE,  isWellBaby,  Patient.ServiceID,  '' AS DOH_SERVICE,  '' AS "
     "AccommodationTypeID, '' AS PayORService, '' AS ServiceType, ResultID, DispositionID,'0' AS R,'0' AS "
     "H,'0' AS "
     "T,'0' AS A,'0' AS U,'0' AS DiedLTE48,'0' AS DiedGT48,DcrDate,'0' As LengthOfStay, Patient.IDNum as "
     "IDNum,  '' AS "
     "NonPHICPay, '' AS NonPHICService, '' AS PHICPay, '' AS PHICMember, '' AS PHICIndigent, '' AS HMO, '' "
     "AS OWWA, "
     "'' AS IsPedia, '' AS Reserved, Patient.AccountNum,    Patient.HospNum,    Patient.HospPlan AS HospPlan "
     "    FROM "
     "        Patient_Data..tbPatient Patient   WITH (NOLOCK)  LEFT JOIN    Patient_Data..tbMaster  Master   "
     " WITH "
     "(NOLOCK) ON Patient.HospNum = Master.HospNum  WHERE Patient.DcrDate between "
     "CONVERT(DATETIME,'1/1/2023') AND  "
     "CONVERT(DATETIME,'12/31/2023 23:59:59.000') AND Patient.IDNum = 'P1'",
     "1980-02-03 00:00:00|2022-12-30 10:00:00|0|0|10|||||NULL|1|0|0|0|0|0|0|0|2023-01-05 "
     "09:00:00|0|P1||||||||||NULL|H1|NULL"},
    {"discharge count",
     "SELECT COUNT(1) FROM  Patient_Data..tbPatient Patient   WITH (NOLOCK)  WHERE Patient.DcrDate "
     "between CONVERT(DATETIME,'1/1/2023') AND  CONVERT(DATETIME,'12/31/2023 23:59:59.000') ",
     "4"},
    {"mother look-up", "SELECT TOP 1 1 from Patient_Data..tbPatient WITH (NOLOCK) WHERE MotherIDNum = 'p2'",
     "1"},
    {"earlier visit with a converted date text",
     "select 1  FROM Patient_Data..tbPatient   WITH (NOLOCK)  where HospNum = 'H2' AND IDNUM<>'P9' AND "
     "ADMDATE<CONVERT(DATETIME,'2023-03-01 09:00:00') ",
     "1"},
    {"UNION with a TOP in one member",
     "SELECT TOP 1 IDNum FROM tbPatient ORDER BY IDNum UNION ALL SELECT 'Z'", "P1;Z"},
};

// Test names may hold only letters, digits and underscores. Every other character becomes "_", and
// the index is appended so names stay unique; for example, "TOP 1 *" at index 9 becomes TOP_1___9.
INSTANTIATE_TEST_SUITE_P(Texts, RunsLikeSqlServer, ::testing::ValuesIn(runCases), [](const auto& testInfo) {
    std::string name;
    for (const char c : std::string(testInfo.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(testInfo.index);
});

TEST_F(SmallHospital, BedDaysCountToTodayWhileNotDischarged)
{
    hospital.run(QStringLiteral("INSERT INTO tbPatient (IDNum, AdmDate) VALUES ('P6', '2/1/2023')"));
    // P2, P3 and P5 give 10 days as in TotalIbd. P6, still admitted, counts from 2/1/2023 to
    // today, because ISNULL falls back to getdate().
    const qint64 expected = 10 + QDate(2023, 2, 1).daysTo(QDate::currentDate());
    EXPECT_EQ(hospital.run(QStringLiteral(
                  "SELECT SUM(DATEDIFF(dd,AdmDate,ISNULL(Dcrdate,getdate()))) RES FROM "
                  "PATIENT_DATA..tbPatient A WITH (NOLOCK) WHERE (AdmDate >= '01/01/2023' AND  "
                  "AdmDate < '01/01/2024')   ")),
              QStringList{QString::number(expected)});
}

struct ErrorCase
{
    const char* tsql;
    const char* error;
};

class FailsLikeSqlServer : public SmallHospital, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(FailsLikeSqlServer, WithSqlServersMessage)
{
    // Compares the whole description. A case that runs without error gives "(no error)" and so
    // fails the comparison.
    EXPECT_EQ(hospital.errorOf(QString::fromUtf8(GetParam().tsql)).toStdString(), GetParam().error);
}

// Three kinds of text: divide-by-zero and conversion errors raised while SQLite runs,
// missing-object errors, and the translator's refusal of constructs it does not support, each
// naming that construct.
const ErrorCase errorCases[] = {
    {"SELECT 1/0", "Divide by zero error encountered."},
    {"SELECT COUNT(1) / (COUNT(1) - COUNT(1)) FROM tbPatient", "Divide by zero error encountered."},
    {"SELECT 5 % 0", "Divide by zero error encountered."},
    {"SELECT CONVERT(DATETIME, 'soon')",
     "Conversion failed when converting date and/or time from character string."},
    {"SELECT CAST('02/30/2023' AS DATETIME)",
     "Conversion failed when converting date and/or time from character string."},
    {"SELECT CONVERT(INT, IDNum) FROM tbPatient",
     "Conversion failed when converting the varchar value 'P1' to data type int."},
    {"SELECT CAST('1.5' AS INT)",
     "Conversion failed when converting the varchar value '1.5' to data type int."},
    {"SELECT * FROM Nowhere..tbPatient", "Invalid object name 'Nowhere..tbPatient'."},
    {"DROP TABLE Reports.[dbo].[tbHospitalConfig] ",
     "Cannot drop the table 'Reports.[dbo].[tbHospitalConfig]', because it does not exist or you do not have "
     "permission."},
    {"DECLARE @x int", "The embedded database does not support the T-SQL construct DECLARE."},
    {"SELECT * FROM tbPatient WHERE IDNum = @id",
     "The embedded database does not support the T-SQL construct variable @id."},
    {"SELECT 'a' + IDNum FROM tbPatient",
     "The embedded database does not support the T-SQL construct + joining texts (use CONCAT)."},
    {"SELECT * FROM tbPatient PIVOT (COUNT(IDNum) FOR ServiceID IN ([10])) P",
     "The embedded database does not support the T-SQL construct PIVOT."},
    {"SELECT PATINDEX('%a%', IDNum) FROM tbPatient",
     "The embedded database does not support the T-SQL construct function PATINDEX."},
    {"WHILE 1 = 1 SELECT 1", "The embedded database does not support the T-SQL construct WHILE."},
    {"SELECT TOP 10 PERCENT * FROM tbPatient",
     "The embedded database does not support the T-SQL construct TOP ... PERCENT."},
};

INSTANTIATE_TEST_SUITE_P(Texts, FailsLikeSqlServer, ::testing::ValuesIn(errorCases));

TEST_F(SmallHospital, LookupTablesOfTheProfileAndSetup)
{
    hospital.run(QStringLiteral(
        "CREATE TABLE Patient_Data..tbDOH_ServiceCapability (scCode int, scDesc varchar(100))"));
    hospital.run(
        QStringLiteral("INSERT INTO Patient_Data..tbDOH_ServiceCapability (scCode, scDesc) VALUES (2, "
                       "'Specialty'), (1, 'General'), (3, 'Trauma')"));
    // The rows were inserted as 2, 1, 3; ORDER BY on the integer column returns them as 1, 2, 3.
    EXPECT_EQ(hospital.run(
                  QStringLiteral("Select scCode,scDesc From Patient_Data..tbDOH_ServiceCapability  ORDER BY "
                                 "scCode asc")),
              (QStringList{QStringLiteral("1|General"), QStringLiteral("2|Specialty"),
                           QStringLiteral("3|Trauma")}));
    hospital.run(QStringLiteral("CREATE TABLE Patient_Data..tbHospitalInfo (COMPANY varchar(100), ADDRESS1 "
                                "varchar(100), NewbornServiceID varchar(5), PediaAgeLimit int)"));
    hospital.run(
        QStringLiteral("INSERT INTO Patient_Data..tbHospitalInfo VALUES ('St. Jude', 'Manila', '13', 14)"));
    // The table is spelled tbhospitalinfo here and was created as tbHospitalInfo. The lookup still
    // finds it.
    EXPECT_EQ(hospital.run(QStringLiteral(
                  "Select NewbornServiceID,PediaAgeLimit From Patient_Data..tbhospitalinfo WITH "
                  "(NOLOCK) ")),
              QStringList{QStringLiteral("13|14")});
    EXPECT_EQ(hospital.run(QStringLiteral("SELECT COMPANY, ADDRESS1 FROM Patient_Data..tbHospitalInfo")),
              QStringList{QStringLiteral("St. Jude|Manila")});
}

TEST_F(SmallHospital, IncludeClausesOfTheTestingChapter)
{
    hospital.run(
        QStringLiteral("CREATE TABLE LABORATORY..tbLABMaster (TransDate datetime, SectionID varchar(5), "
                       "RequestStatus varchar(5), ItemID varchar(10))"));
    hospital.run(
        QStringLiteral("INSERT INTO LABORATORY..tbLABMaster VALUES ('01/15/2023 10:00', 'B', 'W', '317'), "
                       "('02/15/2023', 'E', 'W', '262'), ('03/15/2023', 'e', 'w', '262'), ('1/1/2024', 'B', "
                       "'W', '317'), ('5/5/2023', 'A', 'W', '317')"));
    const QString year = QStringLiteral(" WHERE TransDate >= '1/1/2023' AND TransDate < '1/1/2024' AND ");
    // Within 2023, only the January B/W/317 row passes. The 2024 row falls outside the year, and
    // the May row's section A is excluded.
    EXPECT_EQ(hospital.run(
                  QStringLiteral("SELECT COUNT(1) FROM LABORATORY..tbLABMaster WITH (NOLOCK)") + year +
                  QStringLiteral("SectionID NOT IN ('A','C','H') AND RequestStatus = 'W' AND ItemID='317'")),
              QStringList{QStringLiteral("1")});
    // Both the 'E'/'W' row and the 'e'/'w' row count, since text comparison ignores case, which
    // gives 2.
    EXPECT_EQ(
        hospital.run(QStringLiteral("SELECT COUNT(1) FROM LABORATORY..tbLABMaster WITH (NOLOCK)") + year +
                     QStringLiteral("SectionID IN ('E') AND ItemId IN ('262') AND RequestStatus = 'W'")),
        QStringList{QStringLiteral("2")});
}

TEST_F(SmallHospital, NumbersKeepPlus)
{
    // A + between numbers stays addition. A + between texts is refused, as the error cases show.
    EXPECT_EQ(hospital.run(QStringLiteral("SELECT 1 + 2, Age + 1 FROM tbMaster")),
              QStringList{QStringLiteral("3|44")});
}

TEST_F(SmallHospital, ResetConfigTableRecreatesTheTable)
{
    // The four statements of the configuration reset, as the program joins them.
    EXPECT_NE(hospital.errorOf(QStringLiteral("DROP TABLE Reports.[dbo].[tbHospitalConfig] ")),
              QStringLiteral("(no error)"));
    // The fresh fixture has no such table, so the DROP above fails. The four statements then
    // create the table and two unique indexes, and inserts follow.
    hospital.run(QStringLiteral("    CREATE TABLE Reports.[dbo].[tbHospitalConfig](        [ID] [bigint] "
                                "IDENTITY(1,1) NOT NULL,        "
                                "[Name] [varchar](250) NULL,        [Section] [varchar](50) NULL,        "
                                "[Config] [varchar](250) NULL,        "
                                "[Data] [varchar](255) NULL    ) ON [PRIMARY]"));
    hospital.run(QStringLiteral(
        "    CREATE UNIQUE NONCLUSTERED INDEX [by_ID] ON  Reports.[dbo].[tbHospitalConfig]    (  "
        "      [ID] Asc    )"));
    hospital.run(QStringLiteral("    CREATE UNIQUE NONCLUSTERED INDEX [by_Config] ON  "
                                "Reports.[dbo].[tbHospitalConfig]    (        [SECTION]    )"));
    // IDENTITY numbers the rows 1 and 2 in insert order. The Name holds "|" characters, so its
    // part of the joined row below runs into the "|" separators.
    hospital.run(
        QStringLiteral(
            "INSERT INTO Reports..tbHospitalConfig ([Name],[Section],[Config],[Data]) VALUES (?,?,?,?)"),
        {QStringLiteral("5 Service type for Medicine ex: |10|11| "), QStringLiteral("5001"),
         QStringLiteral("5. ServiceType 1. Medicine"), QStringLiteral("|10|")});
    hospital.run(
        QStringLiteral(
            "INSERT INTO Reports..tbHospitalConfig ([Name],[Section],[Config],[Data]) VALUES (?,?,?,?)"),
        {QStringLiteral("x"), QStringLiteral("14001"), QStringLiteral("14.DeathType 1Neonatal"),
         QStringLiteral("Case When IsNull(DeathType, '13') In ('3','4','5','6') Then 1 Else 0 End [Neonatal "
                        "Death],")});
    // The unique index refuses a second row with the same Section.
    EXPECT_NE(
        hospital.errorOf(QStringLiteral("INSERT INTO Reports..tbHospitalConfig (Section) VALUES ('5001')")),
        QStringLiteral("(no error)"));
    // Only the two earlier inserts are present; the duplicate Section '5001' was refused by the
    // by_Config index.
    EXPECT_EQ(
        hospital.run(
            QStringLiteral("SELECT ID, Section, Name, Data FROM Reports..tbHospitalConfig WITH (NOLOCK)  ")),
        (QStringList{
            QStringLiteral("1|5001|5 Service type for Medicine ex: |10|11| ||10|"),
            QStringLiteral("2|14001|x|Case When IsNull(DeathType, '13') In ('3','4','5','6') Then 1 Else 0 "
                           "End [Neonatal Death],")}));
    // Now the table exists, the DROP works.
    EXPECT_EQ(hospital.errorOf(QStringLiteral("DROP TABLE Reports.[dbo].[tbHospitalConfig] ")),
              QStringLiteral("(no error)"));
}

TEST_F(SmallHospital, IfNotExistsInsertsTheProfileRowOnce)
{
    hospital.run(QStringLiteral(
        "CREATE TABLE PATIENT_DATA..tbDOH_HospitalInfo (HospitalID int, DOHhfhudcode varchar(20), "
        "DOHServiceCapability smallint, QMValidityFrom datetime)"));
    // A batch of IF NOT EXISTS ... BEGIN INSERT END. It becomes an If step with negate set and the
    // INSERT in its then branch.
    const QString ensure =
        QStringLiteral(" IF NOT EXISTS (SELECT top 1 1 FROM PATIENT_DATA..tbDOH_HospitalInfo) ") +
        QStringLiteral(" BEGIN ") +
        QStringLiteral(" INSERT INTO PATIENT_DATA..tbDOH_HospitalInfo (HospitalID) SELECT 1 ") +
        QStringLiteral(" END ");
    hospital.run(ensure);
    // The second run finds the row, so nothing is inserted, and the SELECT below shows one row.
    hospital.run(ensure);
    // ISNULL turns the NULL columns into '' and 0, giving "1||0|".
    EXPECT_EQ(hospital.run(QStringLiteral("SELECT TOP 1 HospitalID,  ISNULL(DOHhfhudcode,'')  DOHhfhudcode,  "
                                          "ISNULL(DOHServiceCapability,0) "
                                          "DOHServiceCapability,  ISNULL(QMValidityFrom,'') QMValidityFrom "
                                          "FROM PATIENT_DATA..tbDOH_hospitalinfo")),
              QStringList{QStringLiteral("1||0|")});
}

TEST_F(SmallHospital, IfElseRunsOneBranch)
{
    // No patient has IDNum 'none', so only the ELSE block's SELECT runs and sets the result.
    EXPECT_EQ(hospital.run(QStringLiteral(
                  "IF EXISTS (SELECT 1 FROM tbPatient WHERE IDNum = 'none') SELECT 'then' ELSE "
                  "BEGIN SELECT 'else'; END")),
              QStringList{QStringLiteral("else")});
    // OBJECT_ID of an existing table is not NULL, so the single branch runs.
    EXPECT_EQ(
        hospital.run(QStringLiteral("IF OBJECT_ID('Patient_Data..tbPatient') IS NOT NULL SELECT 'there'")),
        QStringList{QStringLiteral("there")});
}

TEST_F(SmallHospital, UpdateAliasFromUpdatesTheTable)
{
    hospital.run(QStringLiteral(
        "CREATE TABLE PASSWORD..tbHospitalInfo2 (Specialty int, TraumaCapability int, "
        "LocalParticular varchar(50), QMPCAHO int, PhilhealthAccreditationParticular varchar(50))"));
    hospital.run(QStringLiteral("INSERT INTO PASSWORD..tbHospitalInfo2 (Specialty) VALUES (0)"));
    // Built from pieces, with no blank between the closing quote of 'Level 2' and From. The alias
    // A in UPDATE ... FROM names the table being updated.
    hospital.run(QStringLiteral("Update A ") + QStringLiteral("Set A.Specialty ='") + QStringLiteral("3") +
                 QStringLiteral("',") + QStringLiteral("A.TraumaCapability = '") + QStringLiteral("1") +
                 QStringLiteral("',") + QStringLiteral("A.LocalParticular = '") + QStringLiteral("Province") +
                 QStringLiteral("',") + QStringLiteral("A.QMPCAHO = '") + QStringLiteral("1") +
                 QStringLiteral("',") + QStringLiteral("A.PhilhealthAccreditationParticular = '") +
                 QStringLiteral("Level 2") + QStringLiteral("'") + QStringLiteral("From ") +
                 QStringLiteral("PASSWORD..tbHospitalInfo2 A"));
    EXPECT_EQ(hospital.run(QStringLiteral(" SELECT * FROM PASSWORD..tbHospitalInfo2 ")),
              QStringList{QStringLiteral("3|1|Province|1|Level 2")});
}

TEST_F(SmallHospital, UpdateTopChangesOneRow)
{
    // Placeholders take 'Sent' and then '10' in order. Of the service-10 patients, only P1 has a
    // NULL ReferredTo.
    hospital.run(QStringLiteral(
                     "UPDATE TOP (1) Patient_Data..tbPatient SET [ReferredTo] = ? WHERE [ServiceID] = ? AND "
                     "[ReferredTo] IS NULL"),
                 {QStringLiteral("Sent"), QStringLiteral("10")});
    // 'sent' matches the stored 'Sent', since text comparison ignores case.
    EXPECT_EQ(hospital.run(QStringLiteral("SELECT COUNT(*) FROM tbPatient WHERE ReferredTo = 'sent'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(SmallHospital, SelectIntoTempTableThenReadAndDrop)
{
    // The temporary table created here outlives this run() call, because every run uses the same
    // SQLite database.
    hospital.run(
        QStringLiteral("SELECT IDNum, ServiceID INTO #newborn FROM tbPatient WHERE ServiceID = '13'; "
                       "SELECT * FROM #newborn"));
    EXPECT_EQ(hospital.run(QStringLiteral("SELECT IDNum FROM #newborn")), QStringList{QStringLiteral("P5")});
    hospital.run(QStringLiteral("DROP TABLE #newborn"));
    // After the DROP, reading the temporary table must fail.
    EXPECT_NE(hospital.errorOf(QStringLiteral("SELECT * FROM #newborn")), QStringLiteral("(no error)"));
}

TEST_F(SmallHospital, BatchesSplitAtStatementsAndGo)
{
    // Starting from four patients, removing P1 and adding P7 and P8 leaves 5. The last SELECT is
    // the only row-returning statement, so its count is the result.
    EXPECT_EQ(hospital.run(QStringLiteral("SET NOCOUNT ON\nDELETE FROM tbPatient WHERE IDNum = 'P1'\nGO\n"
                                          "INSERT INTO tbPatient (IDNum) SELECT 'P7' UNION SELECT 'P8'\n"
                                          "SELECT COUNT(*) FROM tbPatient")),
              QStringList{QStringLiteral("5")});
}

TEST(ProcedureCalls, BecomeCallSteps)
{
    // An empty Context is enough, since a procedure call needs no table checks.
    const auto steps = db::tsql::translate(
        QStringLiteral("Patient_Data..sp_DOH_Upload_SectionI9 '03/01/2024','03/31/2024',2"),
        db::tsql::Context{});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Call);
    EXPECT_EQ(steps[0].call.database, QStringLiteral("Patient_Data"));
    EXPECT_EQ(steps[0].call.name, QStringLiteral("sp_DOH_Upload_SectionI9"));
    // Quoted arguments stay texts and bare numbers become qlonglong, so 2 compares as a number
    // rather than "2".
    EXPECT_EQ(steps[0].call.arguments,
              (QVariantList{QStringLiteral("03/01/2024"), QStringLiteral("03/31/2024"), qlonglong(2)}));

    // With EXEC and no arguments, the call still becomes one step with an empty argument list.
    const auto bare = db::tsql::translate(
        QStringLiteral("EXEC Patient_Data..sp_DOH_Search_tbMedNewDOHReportSetup"), db::tsql::Context{});
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_TRUE(bare[0].call.arguments.isEmpty());
    EXPECT_EQ(bare[0].call.name, QStringLiteral("sp_DOH_Search_tbMedNewDOHReportSetup"));
}

TEST(ProcedureCalls, TheSectionOneUploadKeepsAll31Arguments)
{
    // Texts quoted, numbers bare, joined with "'", "','", "'," and "," as the program does.
    QString call = QStringLiteral("PATIENT_DATA..sp_DOH_Upload_SectionI ");
    call += QStringLiteral("'Region IV','555-1234','555-4321','a@b.ph',");
    call += QStringLiteral("0,1,0,0,1,0,0,");
    call += QStringLiteral("1,'Heart',");
    call += QStringLiteral("3,'',");
    call += QStringLiteral("1,'ISO 9001',");
    call += QStringLiteral("0,1,");
    call += QStringLiteral("'Other','2023-2025','','',");
    call += QStringLiteral("'100','90','10',");
    call += QStringLiteral("'St. Luke''s','Address','Street','Town','Province'");
    // The pieces hold 4, 7, 2, 2, 2, 2, 4, 3 and 5 arguments, 31 in all. 'Heart' is therefore
    // index 12 and '100' index 23.
    const auto steps = db::tsql::translate(call, db::tsql::Context{});
    ASSERT_EQ(steps.size(), 1u);
    const QVariantList& args = steps[0].call.arguments;
    ASSERT_EQ(args.size(), 31);
    EXPECT_EQ(args[0], QVariant(QStringLiteral("Region IV")));
    EXPECT_EQ(args[4], QVariant(qlonglong(0)));
    EXPECT_EQ(args[12], QVariant(QStringLiteral("Heart")));
    EXPECT_EQ(args[23], QVariant(QStringLiteral("100")));
    // The doubled quote inside the literal becomes a single quote in the argument.
    EXPECT_EQ(args[26], QVariant(QStringLiteral("St. Luke's")));
    EXPECT_EQ(args[30], QVariant(QStringLiteral("Province")));
}

} // namespace
