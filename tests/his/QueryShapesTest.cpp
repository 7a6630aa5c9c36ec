#include "db/Connection.h"
#include "db/Error.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

// The program, its chapter scripts and its configuration read the hospital's tables with these
// statements (as the program writes them): each must run on the demo and find data.
namespace {

class QueryShapes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        connection_ = testing_support::openHospital(testing_support::smallDemoFolder());
    }
    static void TearDownTestSuite() { connection_.reset(); }

    static db::Connection& db() { return *connection_; }
    static QString year() { return QString::number(testing_support::demoLastYear()); }
    static QString nextYear() { return QString::number(testing_support::demoLastYear() + 1); }
    static QString previousYear() { return QString::number(testing_support::demoLastYear() - 1); }

    // The first column of the first row as text.
    static QString value(const QString& sql)
    {
        db::Recordset rows = db().query(sql);
        return rows.eof() ? QString() : rows.text(0);
    }
    static qint64 rowCount(const QString& sql) { return db().query(sql).recordCount(); }

private:
    static inline std::unique_ptr<db::Connection> connection_;
};

QString dischargeQuery(const QString& year)
{
    return QStringLiteral("SELECT Birthdate,") + " AdmDate, " + " 0 AS AGE, " + " isWellBaby, " +
           " Patient.ServiceID, " + " '' AS DOH_SERVICE, " + " '' AS AccommodationTypeID," +
           " '' AS PayORService," + " '' AS ServiceType," + " ResultID," + " DispositionID," + "'0' AS R," +
           "'0' AS H," + "'0' AS T," + "'0' AS A," + "'0' AS U," + "'0' AS DiedLTE48," + "'0' AS DiedGT48," +
           "DcrDate," + "'0' As LengthOfStay, " + "Patient.IDNum as IDNum, " + " '' AS NonPHICPay," +
           " '' AS NonPHICService," + " '' AS PHICPay," + " '' AS PHICMember," + " '' AS PHICIndigent," +
           " '' AS HMO," + " '' AS OWWA," + " '' AS IsPedia," + " '' AS Reserved," +
           " Patient.AccountNum,   " + " Patient.HospNum,   " + " Patient.HospPlan AS HospPlan    " +
           " FROM         Patient_Data..tbPatient Patient   WITH (NOLOCK) " +
           " LEFT JOIN    Patient_Data..tbMaster  Master    WITH (NOLOCK) ON Patient.HospNum = "
           "Master.HospNum " +
           " WHERE Patient.DcrDate between CONVERT(DATETIME,'1/1/" + year +
           "') AND  CONVERT(DATETIME,'12/31/" + year + " 23:59:59.000') ";
}

TEST_F(QueryShapes, TheDischargeQueryReturnsEveryDischargeOfTheYearWithItsColumns)
{
    db::Recordset rows = db().query(dischargeQuery(year()));
    ASSERT_EQ(rows.fieldCount(), 33);
    const qint64 discharges = rows.recordCount();
    EXPECT_GT(discharges, 200);
    const QString count =
        value(QStringLiteral("SELECT COUNT(1) FROM  Patient_Data..tbPatient Patient   WITH (NOLOCK) ") +
              " WHERE Patient.DcrDate between CONVERT(DATETIME,'1/1/" + year() +
              "') AND  CONVERT(DATETIME,'12/31/" + year() + " 23:59:59.000') ");
    EXPECT_EQ(count.toLongLong(), discharges);
    // Columns resolved across the two joined tables are read by name.
    EXPECT_GE(rows.fieldIndex(QStringLiteral("Birthdate")), 0);
    EXPECT_GE(rows.fieldIndex(QStringLiteral("isWellBaby")), 0);
}

TEST_F(QueryShapes, ThePerDischargeLookupsFindTheirRows)
{
    const QString mother = value(QStringLiteral("SELECT TOP 1 MotherIDNum FROM Patient_Data..tbPatient "
                                                "WHERE MotherIDNum IS NOT NULL ORDER BY IDNum"));
    ASSERT_FALSE(mother.isEmpty());
    EXPECT_EQ(rowCount("SELECT TOP 1 1 from Patient_Data..tbPatient WITH (NOLOCK) WHERE MotherIDNum = '" +
                       mother + "'"),
              1);
    const QString member =
        value(QStringLiteral("SELECT TOP 1 IDNum FROM Medicare..tbMedActual ORDER BY IDNum"));
    EXPECT_FALSE(value("SELECT TOP 1 MemberType from Medicare..tbMedActual WITH (NOLOCK) WHERE IDNum = '" +
                       member + "'")
                     .isEmpty());
    EXPECT_EQ(
        value("SELECT TOP 1 Class FROM Build_FIle..tbcoCompany WITH (NOLOCK) WHERE AccountNum = 'C0001'"),
        QStringLiteral("I"));
    const QString newborn =
        value(QStringLiteral("SELECT TOP 1 IDNum FROM Patient_Data..tbPatient WHERE "
                             "ServiceID = '13' AND MotherIDNum IS NOT NULL ORDER BY IDNum"));
    EXPECT_GE(
        rowCount("SELECT DiagnosisID from  PATIENT_DATA..tbpatientDiagnosis WITH (NOLOCK) WHERE IDNum = '" +
                 newborn + "'"),
        0);
    EXPECT_GE(rowCount(QStringLiteral("Select ServiceID,Service FROM BUILD_FILE..tbCoService WITH (NOLOCK)")),
              15);
}

TEST_F(QueryShapes, TheVisitQueryAndItsLookupsFindData)
{
    const QString visits =
        QStringLiteral(
            "select A.IDNUm,A.AdmDate,A.PatientStatus, A.HospNum,A.ERNum,B.Birthdate,B.Age,A.ServiceID1,"
            "A.ReasonReferredTo, A.OPDStatus,B.HospNum as MasHospNum from Patient_Data..tboutpatient A "
            "WITH (NOLOCK) INNER Join PATIENT_DATA..tbmaster B WITH (NOLOCK)  on A.HospNum = B.HospNum") +
        " AND A.AdmDate >= convert(Datetime,'1/1/" + year() + "') AND A.AdmDate < convert(DateTime,'1/1/" +
        nextYear() + "') AND A.PatientStatus NOT IN ('R') ";
    db::Recordset rows = db().query(visits);
    EXPECT_GT(rows.recordCount(), 800);
    ASSERT_FALSE(rows.eof());
    const QString idNum = rows.text(QStringLiteral("IDNum"));
    const QString hospNum = rows.text(QStringLiteral("MasHospNum"));
    const QString admDate = rows.text(QStringLiteral("AdmDate"));
    EXPECT_GE(rowCount("select 1  FROM Patient_Data..tboutpatient   WITH (NOLOCK)  where HospNum = '" +
                       hospNum + "' AND IDNUM<>'" + idNum + "' AND ADMDATE<CONVERT(DATETIME,'" + admDate +
                       "') "),
              0);
    EXPECT_GT(rowCount(QStringLiteral(
                  "select DiagnosisID1  FROM  Patient_Data.dbo.tbOutPatientHistory  WITH (NOLOCK)  "
                  "where IDNUM<>''   ")),
              800);
    EXPECT_EQ(
        value("SELECT TOP 1 Description FROM Build_FIle..tbIcdDiagMain WITH (NOLOCK) where Code = 'J18'"),
        QStringLiteral("Pneumonia, organism unspecified"));
}

TEST_F(QueryShapes, TheSummaryOfPatientsQueriesCountSomething)
{
    const QString c =
        QStringLiteral("SELECT COUNT(1) AS RES FROM PATIENT_DATA..tbPatient AS A WITH (NOLOCK) WHERE ");
    const QString adm = "(AdmDate >= '01/01/" + year() + "' AND  AdmDate < '01/01/" + nextYear() + "') ";
    const QString dcr = "(DcrDate >= '01/01/" + year() + "' AND  DcrDate < '01/01/" + nextYear() + "') ";
    const QString prev =
        "(AdmDate >= '01/01/" + previousYear() + "'     AND  AdmDate < '01/01/" + year() + "') ";
    const QStringList queries{
        c + dcr,
        c + " " + dcr + "  and ServiceID='13' ",
        c + dcr + "  AND  (ResultID <> '4' or ResultID IS NULL) ",
        c + adm +
            "AND  DATEADD(dd, DATEDIFF(dd, 0, a.AdmDate), 0) = DATEADD(dd, DATEDIFF(dd, 0,a.DcrDate), 0)  ",
        "SELECT SUM(DATEDIFF(dd,AdmDate,ISNULL(Dcrdate,getdate()))) RES FROM PATIENT_DATA..tbPatient A WITH "
        "(NOLOCK) "
        "WHERE " +
            adm + "  ",
        c + " " + dcr + " AND A.ResultID<>'4' AND A.DispositionID='2'  ",
        c + " ReferredTo <>'' AND " + adm + "  ",
        c + " " + prev + " AND (A.DcrDate IS NULL OR A.DcrDate >= '01/01/" + year() + "' ) "};
    for (const QString& sql : queries)
        EXPECT_GT(value(sql).toLongLong(), 0) << qPrintable(sql);
}

TEST_F(QueryShapes, TheProfileAndSetupReadsFindTheirRows)
{
    struct Case
    {
        QString sql;
        qint64 rows;
    };
    const std::vector<Case> cases{
        {"SELECT COMPANY, ADDRESS1 FROM Patient_Data..tbHospitalInfo", 1},
        {"Select * From Patient_Data..tbDOHSetup", 1},
        {"Select NewbornServiceID,PediaAgeLimit From Patient_Data..tbhospitalinfo WITH (NOLOCK) ", 1},
        {"Select PediaAge,NewbornCode,SurgeryCode FROM  Patient_Data..tbMedNewDOHReportSetup", 0},
        {" SELECT * FROM PASSWORD..tbHospitalInfo2 ", 1},
        {"Select scCode,scDesc From Patient_Data..tbDOH_ServiceCapability  ORDER BY scCode asc", 3},
        {"Select scgCode,scgDesc From Patient_Data..tbDOH_ServiceCapability_General  ORDER BY scgCode asc",
         3},
        {"Select scsCode,scsDesc From Patient_Data..tbDOH_ServiceCapability_Specialty  ORDER BY scsCode asc",
         4},
        {"Select tcCode,tcDesc From Patient_Data..tbDOH_TraumaCapability  ORDER BY tcCode asc", 3},
        {"Select noCode,noDesc From Patient_Data..tbDOH_NatureOfOwnership  ORDER BY noCode asc", 2},
        {"Select nogCode,nogDesc From Patient_Data..tbDOH_NatureOfOwnership_Government  ORDER BY nogCode asc",
         3},
        {"Select nognCode,nognDesc From Patient_Data..tbDOH_NOO_Government_National  ORDER BY nognCode asc",
         4},
        {"Select noglCode,noglDesc From Patient_Data..tbDOH_NOO_Government_Local  ORDER BY noglCode asc", 4},
        {"Select nopCode,nopDesc From Patient_Data..tbDOH_NatureOfOwnership_Private  ORDER BY nopCode asc",
         7},
        {"Select qmCode,qmDesc From Patient_Data..tbDOH_QualityMgmtType  ORDER BY qmCode asc", 4},
        {"Select qmpCode,qmpDesc From Patient_Data..tbDOH_PhilHealthAccreditation  ORDER BY qmpCode asc", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowCount(c.sql), c.rows) << qPrintable(c.sql);

    db::Recordset profile = db().query(
        QStringLiteral("SELECT TOP 1 HospitalID, ") + " ISNULL(DOHhfhudcode,'')  DOHhfhudcode, " +
        " ISNULL(DOHServiceCapability,0) DOHServiceCapability, " + " ISNULL(DOHGeneral,0) DOHGeneral, " +
        " ISNULL(DOHNatureOfOwnerShip,0) DOHNatureOfOwnerShip, " + " ISNULL(DOHPrivate,0) DOHPrivate, " +
        " ISNULL(QMValidityFrom,'') QMValidityFrom, " + " ISNULL(QMPCAHOValidityTo,'') QMPCAHOValidityTo, " +
        " ISNULL(AuthorizedBeds,0) AuthorizedBeds, " +
        " ISNULL(AdditionalBeds,0) AdditionalBeds  FROM "
        "PATIENT_DATA..tbDOH_hospitalinfo");
    ASSERT_FALSE(profile.eof());
    EXPECT_FALSE(profile.text(QStringLiteral("DOHhfhudcode")).isEmpty());
    EXPECT_EQ(profile.text(QStringLiteral("DOHServiceCapability")), QStringLiteral("1"));
    EXPECT_EQ(profile.text(QStringLiteral("DOHGeneral")), QStringLiteral("2"));
    EXPECT_EQ(profile.text(QStringLiteral("DOHNatureOfOwnerShip")), QStringLiteral("2"));
    EXPECT_EQ(profile.text(QStringLiteral("AuthorizedBeds")), QStringLiteral("150"));
}

// The configuration catalogue's table names and SQL fragments, applied to the demo's tables.
TEST_F(QueryShapes, TheConfigurationFragmentsSelectDemoRows)
{
    const QString inYear = " AND TransDate >= '1/1/" + year() + "' AND TransDate < '1/1/" + nextYear() + "'";
    const std::vector<std::pair<QString, QString>> tests{
        {"Radiology..tbXRRequest", "swfin  <> 'C' AND Code NOT IN ('112','155')"},
        {"Radiology..tbULRequest", "swfin  <> 'C'"},
        {"Radiology..tbCTRequest", "swfin  <> 'C'"},
        {"Radiology..tbMRIRequest", "swfin  <> 'C'"},
        {"Radiology..tbXRRequest", "Code IN ('112')"},
        {"Clinical_Area..tbCathLabMaster", "RequestStatus = 'W'"},
        {"Radiology..tbXRRequest", "Code IN ('155') AND swfin  <> 'C'"},
        {"LABORATORY..tbLABMaster",
         "SectionID NOT IN ('A','C','H') AND RequestStatus = 'W' AND ItemID='317'"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('C') AND RequestStatus = 'W'"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('A') AND RequestStatus = 'W'"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('H') AND RequestStatus = 'W'"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('E') AND RequestStatus = 'W' AND ItemId NOT IN ('262')"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('G') AND RequestStatus = 'W'"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('F') AND ItemId IN ('287')"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('F') AND ItemId IN ('238')"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('F') AND ItemId IN ('253')"},
        {"LABORATORY..tbLABMaster", "SectionID IN ('E') AND ItemId IN ('262')"},
    };
    for (const auto& [table, clause] : tests) {
        const QString sql = "SELECT COUNT(1) FROM " + table + " WHERE " + clause + inYear;
        EXPECT_GT(value(sql).toLongLong(), 0) << qPrintable(sql);
    }
    EXPECT_GT(rowCount(QStringLiteral("select * from Radiology..tbRadiologyRevenues WHERE RevenueID not in "
                                      "('XR','US','CT','MI','MM')")),
              0);

    const QStringList counts{
        "SELECT COUNT(1) FROM Patient_Data..tbpatientDiagnosis C WHERE 1 = 1 AND "
        "SUBSTRING(C.DiagnosisID,1,3) "
        "in('O82','O80')",
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE ServiceID1 not in('23','10','14','13')",
        "SELECT COUNT(1) FROM Patient_Data..tboutpatient WHERE    OpdStatus IN ('R')",
        "SELECT COUNT(1) FROM Patient_Data..tbORMasterFile WHERE (tbORMasterFile.Category IN ('3') OR "
        "tbORMasterFile.Category  IN('4'))",
        "SELECT COUNT(1) FROM Patient_Data..tbORMasterFile WHERE tbORMasterFile.Category IN ('1','2')"};
    for (const QString& sql : counts)
        EXPECT_GT(value(sql).toLongLong(), 0) << qPrintable(sql);

    // Chapter 14's death types, summed over the year's deaths.
    db::Recordset deaths = db().query(QStringLiteral(
        "SELECT Case When IsNull(DeathType, '13') In ('3','4','5','6') Then 1 Else 0 End [Neonatal Death],"
        "Case When IsNull(DeathType, '13') IN ('7') Then 1 Else 0 End [Infant Death],"
        "Case When IsNull(DeathType, '13') IN ('8') Then 1 Else 0 End [Maternal Death],"
        "Case When IsNull(DeathType, '13') in ('11') Then 1 Else 0 End [DOA],"
        "Case when ServiceID In ('13') then 1 else 0 end as [NewBornDeaths] "
        "FROM Patient_Data..tbPatient WHERE ResultID = '4'"));
    std::vector<int> sums(5, 0);
    for (; !deaths.eof(); deaths.moveNext()) {
        for (int i = 0; i < 5; ++i)
            sums[size_t(i)] += deaths.text(i).toInt();
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(sums[size_t(i)], 0) << "death column " << i;

    for (const char* groups : {"IN ('EXP10','EXP07')", "IN ('EXP01','EXP19')", "IN ('EXP13')", "IN ('EXP03')",
                               "IN ('1','2')", "NOT IN ('EXP01', 'EXP19', 'EXP10', 'EXP07', 'EXP03','EXP13')",
                               "IN ('ASF10','ASF10-01')", "IN ('ASF12')"}) {
        const QString sql =
            "SELECT SUM(B.Amount) FROM Accounting_RUR..tbGLTransaction B INNER JOIN "
            "Accounting_RUR..tbGLAccount A ON A.AccountCode = B.AccountCode WHERE A.GLGroup " +
            QLatin1String(groups) +
            QString(inYear).replace(QStringLiteral("TransDate"), QStringLiteral("B.TransDate"));
        EXPECT_GT(value(sql).toDouble(), 0.0) << qPrintable(sql);
    }
    for (const char* condition : {"A.CLASS IN('H')", "A.CLASS IN('I')", "A.CLASS NOT IN ('I','R','H')",
                                  "A.CLASS IN('DOH')", "A.CLASS IN('LG')", "A.CLASS IN('PRIVATEDONATION')",
                                  "A.CLASS IN('DONOR')", "B.RevenueID in ('SD','SF')"}) {
        const QString sql =
            "SELECT SUM(B.Amount) FROM Billing..tbBillMaster A INNER JOIN Billing..tbBillDetail B "
            "ON A.BillNum = B.BillNum WHERE " +
            QLatin1String(condition);
        EXPECT_GT(value(sql).toDouble(), 0.0) << qPrintable(sql);
    }
}

} // namespace
