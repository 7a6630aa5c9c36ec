#include "db/Connection.h"
#include "db/Error.h"
#include "support/DemoFixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class Procedures : public ::testing::Test
{
protected:
    void SetUp() override { connection_ = testing_support::openHospital(testing_support::copyOfSmallDemo()); }
    db::Connection& db() { return *connection_; }

    std::unique_ptr<db::Connection> connection_;
};

TEST_F(Procedures, TheLogRecordsOneRunPerCodeAndPeriodAndFindsItByPeriod)
{
    db().execute(
        QStringLiteral("Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/01/2024','03/31/2024'"));
    db().execute(
        QStringLiteral("Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/01/2024','03/31/2024'"));
    db().execute(
        QStringLiteral("Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'I.','03/01/2024','03/31/2024'"));
    db().execute(
        QStringLiteral("Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'I.','01/01/2024','03/31/2024'"));

    db::Recordset rows = db().query(
        QStringLiteral("Patient_Data..sp_DOH_Search_tbMedNewDOHReportLog '03/01/2024','03/31/2024'"),
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, db::CursorLocation::Client);
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text(QStringLiteral("ReportID")), QStringLiteral("I."));
    const QString updated = rows.text(QStringLiteral("LastUpdatedDate"));
    EXPECT_TRUE(updated.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << qPrintable(updated);
    rows.moveNext();
    EXPECT_EQ(rows.text(QStringLiteral("ReportID")), QStringLiteral("II."));

    EXPECT_EQ(db().query(QStringLiteral(
                             "Patient_Data..sp_DOH_Search_tbMedNewDOHReportLog '04/01/2024','04/30/2024'"))
                  .recordCount(),
              0);
}

TEST_F(Procedures, WrongArgumentsFailAsOnTheServer)
{
    const QStringList calls{
        "Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/01/2024'",
        "Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/41/2024','03/31/2024'",
        "Patient_Data..sp_DOH_Search_tbMedNewDOHReportLog 'x','03/31/2024'",
        "Patient_Data..sp_DOH_Search_tbMedNewDOHReportSetup 'x'",
        "Patient_Data..sp_DOH_Upload_SectionI 'a','b'",
        "BUILD_FILE..sp_Bui_Common_Load_tbCoService"};
    for (const QString& call : calls)
        EXPECT_THROW(db().execute(call), db::Error) << qPrintable(call);
}

TEST_F(Procedures, TheSetupSearchReturnsTheSetupRows)
{
    const QString search = QStringLiteral("Patient_Data..sp_DOH_Search_tbMedNewDOHReportSetup");
    EXPECT_EQ(db().query(search).recordCount(), 0); // the demo leaves the setup to the DOH setup screen
    db().execute(QStringLiteral(
        "INSERT INTO Patient_Data..tbMedNewDOHReportSetup (PediaAge, NewbornCode, SurgeryCode) "
        "VALUES ('14', '13', '23')"));
    db::Recordset rows = db().query(search);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text(QStringLiteral("SurgeryCode")), QStringLiteral("23"));
}

TEST_F(Procedures, SectionOneComesBackAsUploaded)
{
    db::Recordset before = db().query(QStringLiteral("Patient_Data..sp_DOH_Report_Section1"));
    ASSERT_EQ(before.recordCount(), 1);
    const QStringList columns{"HealthFacilityName",
                              "CompleteAddress",
                              "Region",
                              "ContactNo",
                              "FaxNo",
                              "EmailAddress",
                              "IsBirthingHome",
                              "IsInfirmary",
                              "IsAcuteChronic",
                              "IsCustodialPsychiatric",
                              "IsFirstLevel",
                              "IsSecondLevel",
                              "IsThirdLevel",
                              "IsSpecial",
                              "SpecialSpecify",
                              "NatureOfOwnership",
                              "OtherAgencySpecify",
                              "IsCertifiedISO",
                              "CertifiedISOSpecify",
                              "IsPCAHO",
                              "IsOtherCertifying",
                              "OtherCertifyingSpecify",
                              "CertifiedISOValidity",
                              "PCAHOValidity",
                              "OtherCertifyingValidity",
                              "AuthorizedBed",
                              "ActualBed",
                              "AdditionalBed",
                              "StreetAddress",
                              "Municipality",
                              "Province"};
    EXPECT_EQ(before.fieldNames().join(QLatin1Char(',')).toStdString(),
              columns.join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(before.text(QStringLiteral("IsSecondLevel")), QStringLiteral("X"));
    EXPECT_EQ(before.text(QStringLiteral("IsThirdLevel")), QString());

    // The 31 arguments in the screen's order; a quote inside a text is kept, not a syntax error.
    db().execute(QStringLiteral(
        "PATIENT_DATA..sp_DOH_Upload_SectionI 'Region I','(072) 111','(072) 112','a@b.ph',1,0,0,0,0,0,1,1,"
        "'Children''s care',6,'',1,'ISO 9001',0,1,'PCAHO-like','2024-2027','','2025',' 25','','7',"
        "'St. Luke''s Annex','Full address','Street','Town','Province'"));
    db::Recordset after = db().query(QStringLiteral("Patient_Data..sp_DOH_Report_Section1"));
    ASSERT_EQ(after.recordCount(), 1);
    const std::vector<std::pair<const char*, const char*>> expected{
        {"Region", "Region I"},
        {"ContactNo", "(072) 111"},
        {"IsBirthingHome", "X"},
        {"IsInfirmary", ""},
        {"IsThirdLevel", "X"},
        {"IsSpecial", "X"},
        {"SpecialSpecify", "Children's care"},
        {"NatureOfOwnership", "6"},
        {"IsCertifiedISO", "X"},
        {"IsPCAHO", ""},
        {"IsOtherCertifying", "X"},
        {"AuthorizedBed", "25"},
        {"ActualBed", "0"},
        {"AdditionalBed", "7"},
        {"HealthFacilityName", "St. Luke's Annex"},
        {"Province", "Province"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(after.text(QLatin1String(column)), QLatin1String(value)) << column;

    // A bed count that is no number fails as the conversion fails on the server; the row stays.
    EXPECT_THROW(
        db().execute(QStringLiteral(
            "PATIENT_DATA..sp_DOH_Upload_SectionI 'R','','','',0,0,0,0,0,0,0,0,'',1,'',0,'',0,0,'','','','',"
            "'twenty','','','Name','','','','' ")),
        db::Error);
    EXPECT_EQ(
        db().query(QStringLiteral("Patient_Data..sp_DOH_Report_Section1")).text(QStringLiteral("Region")),
        QStringLiteral("Region I"));
}

TEST_F(Procedures, TheServiceLoadFindsACodeAndNothingElse)
{
    struct Case
    {
        const char* call;
        const char* service; // nullptr: no row
    };
    for (const Case& c : {Case{"BUILD_FILE..sp_Bui_Common_Load_tbCoService '13'", "NEWBORN"},
                          Case{"BUILD_FILE..sp_Bui_Common_Load_tbCoService '23'", "SURGERY"},
                          Case{"BUILD_FILE..sp_Bui_Common_Load_tbCoService 'pt'", "PHYSICAL THERAPY"},
                          Case{"BUILD_FILE..sp_Bui_Common_Load_tbCoService '999'", nullptr},
                          Case{"BUILD_FILE..sp_Bui_Common_Load_tbCoService '1'' OR ''1''=''1'", nullptr}}) {
        db::Recordset rows = db().query(QLatin1String(c.call));
        if (c.service) {
            ASSERT_EQ(rows.recordCount(), 1) << c.call;
            EXPECT_EQ(rows.text(QStringLiteral("Service")), QLatin1String(c.service)) << c.call;
        } else {
            EXPECT_EQ(rows.recordCount(), 0) << c.call;
        }
    }
}

} // namespace
