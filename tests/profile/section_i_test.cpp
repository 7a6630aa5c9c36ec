#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "profile/SectionI.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace profile;

TEST(SectionI, LoadsTheDemoHospitalAndSavesTextsWithQuotesIntact)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    common::RecordingUserInterface ui;
    SectionIInfo info;
    ASSERT_TRUE(loadSectionI(*hospital, ui, info));
    EXPECT_EQ(info.facilityName, QStringLiteral("MABINI DEMO MEDICAL CENTER, INC."));
    EXPECT_TRUE(info.secondLevel);
    EXPECT_FALSE(info.firstLevel);
    EXPECT_EQ(info.ownership, 7);
    EXPECT_TRUE(info.certifiedIso);
    EXPECT_EQ(info.authorizedBed, QStringLiteral("150"));
    EXPECT_EQ(info.trauma, 2);
    EXPECT_EQ(info.localParticular, QStringLiteral("City"));
    EXPECT_TRUE(info.qmPhilHealth);
    EXPECT_EQ(info.philHealthParticular, QStringLiteral("Basic Participation"));

    info.facilityName = QStringLiteral("St. Jude's Hospital");
    info.region = QStringLiteral("Region 'III'");
    info.special = true;
    info.specialSpecify = QStringLiteral("Children's");
    info.ownership = 3;
    info.actualBed = QStringLiteral("121");
    info.specialty = 3;
    info.trauma = 1;
    // Leading and trailing spaces check that the save trims this text; it reloads as "Mayor's
    // office".
    info.govOthers = QStringLiteral("  Mayor's office ");
    info.pcahoPeriod = QStringLiteral("2024 - 2026");
    info.qmIso = false;
    ASSERT_TRUE(saveSectionI(*hospital, ui, info));
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Hospital Information was saved."));

    SectionIInfo back;
    ASSERT_TRUE(loadSectionI(*hospital, ui, back));
    EXPECT_EQ(back.facilityName, QStringLiteral("St. Jude's Hospital"));
    EXPECT_EQ(back.region, QStringLiteral("Region 'III'"));
    EXPECT_TRUE(back.special);
    EXPECT_EQ(back.specialSpecify, QStringLiteral("Children's"));
    EXPECT_EQ(back.ownership, 3);
    EXPECT_EQ(back.actualBed, QStringLiteral("121"));
    EXPECT_EQ(back.specialty, 3);
    EXPECT_EQ(back.trauma, 1);
    EXPECT_EQ(back.govOthers, QStringLiteral("Mayor's office"));
    EXPECT_EQ(back.pcahoPeriod, QStringLiteral("2024 - 2026"));
    EXPECT_FALSE(back.qmIso);
    // The local particular was not edited, so its demo value must come back unchanged.
    EXPECT_EQ(back.localParticular, QStringLiteral("City"));
}

TEST(SectionI, CallPassesThirtyOneArgumentsInOrderWithQuotesDoubled)
{
    SectionIInfo info;
    info.region = QStringLiteral("R'1");
    info.thirdLevel = true;
    info.ownership = 12; // not an option: national
    info.authorizedBed = QStringLiteral("25");
    info.province = QStringLiteral("Tarlac");
    // Builds the stored-procedure call as one string; each single quote inside a value is doubled,
    // so R'1 appears as 'R''1'.
    const QString call = sectionIUploadCall(info);
    EXPECT_TRUE(call.startsWith(
        QStringLiteral("PATIENT_DATA..sp_DOH_Upload_SectionI 'R''1','','','',0,0,0,0,0,0,1,0,'',1,''")))
        << qPrintable(call);
    EXPECT_TRUE(call.endsWith(QStringLiteral(",'25','0','0','','','','','Tarlac'"))) << qPrintable(call);
    // The update text is compared exactly, including the missing space before From.
    EXPECT_TRUE(hospitalInfo2Update(info).endsWith(
        QStringLiteral("A.PhilhealthAccreditationParticular = ''From PASSWORD..tbHospitalInfo2 A")));
}

TEST(SectionI, StoredOwnershipOutsideTheOptionsIsNational)
{
    // Stored values outside the options, 0 and 12 here, map to option 1, while 2 and 11 are kept.
    EXPECT_EQ(ownershipOption(0), 1);
    EXPECT_EQ(ownershipOption(12), 1);
    EXPECT_EQ(ownershipOption(11), 11);
    EXPECT_EQ(ownershipOption(2), 2);
}

TEST(SectionI, AFailedStepIsShownWithItsLineAndTheLoadGoesOn)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    // Dropping the table makes the first load step fail.
    hospital->execute(QStringLiteral("DROP TABLE Patient_Data..tbDOH_SectionI"));
    common::RecordingUserInterface ui;
    SectionIInfo info;
    // The load reports one Application Error whose text ends with the form, procedure and line
    // where it failed, and it returns false.
    EXPECT_FALSE(loadSectionI(*hospital, ui, info));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(ui.messages[0].text.endsWith(
        QStringLiteral("\r\nin Pelmora.frmHospitalInfo.ReceiveDataFromBO at line 10")));
    EXPECT_EQ(info.localParticular, QStringLiteral("City")); // the second step still ran
    // A failing save writes nothing: the update after the failed call does not run.
    info.govOthers = QStringLiteral("changed");
    // The failed procedure call returns false before the update runs, so the column stays empty.
    EXPECT_FALSE(saveSectionI(*hospital, ui, info));
    EXPECT_EQ(
        hospital->query(QStringLiteral("SELECT OwnershipGovOthers FROM PASSWORD..tbHospitalInfo2")).text(0),
        QString());
}

} // namespace
