/*
 * Exercises the hospital profile save and load against a writable copy of the small demo database,
 * plus the helpers they rely on: date conversion, classification lookups and configuration
 * maintenance. Each fixture test loads the stored profile, turns it into screen entries with
 * entriesFromLoad, edits them, saves with saveHospitalInfo and reloads to compare. This shows
 * which values are trimmed, which are converted and which are kept. The tests also cover a table
 * holding only a key or no row at all, and show that one bad value stops the whole save.
 */
#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "profile/ClassificationLookups.h"
#include "profile/ConfigMaintenance.h"
#include "profile/HospitalProfileRecord.h"
#include "profile/ProfileEntries.h"
#include "profile/ProfileSave.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace profile;

// A writable copy of the demo hospital and its profile as the screen would show it.
class ProfileSaveTest : public ::testing::Test
{
protected:
    // Each test gets its own copy of the demo hospital, so saves and deletes in one test never
    // reach another.
    ProfileSaveTest() : connection_(testing_support::openHospital(testing_support::copyOfSmallDemo())) {}

    // Uses EXPECT rather than ASSERT, so a failed load is reported and the test goes on with
    // whatever loadDohHospitalInfo filled in.
    HospitalInfoLoad load()
    {
        HospitalInfoLoad loaded;
        EXPECT_TRUE(loadDohHospitalInfo(*connection_, ui_, loaded));
        return loaded;
    }
    // Returns the text of the first column of the query's result; the tests use it to read stored
    // columns directly and bypass the load path.
    QString value(const QString& sql) { return connection_->query(sql).text(0); }

    std::unique_ptr<db::Connection> connection_;
    common::RecordingUserInterface ui_;
    // Filled by saveHospitalInfo with the facility code as typed, untrimmed; it starts empty in
    // every test.
    QString hospitalCode_;
};

TEST_F(ProfileSaveTest, EditedProfileWithQuotesSavesAndLoadsBackIntact)
{
    ProfileEntries e = entriesFromLoad(load());
    // Item ids are the hidden code boxes behind the lists, and the save writes these rather than
    // the list positions.
    e.itemIds[ServiceCapabilityList] = QStringLiteral("2");
    e.itemIds[GeneralList] = QStringLiteral("0");
    e.itemIds[SpecialtyList] = QStringLiteral("4");
    // The leading and trailing spaces check that the save trims this text: it comes back as
    // "Children's eye ward".
    e.specialtySpecify = QStringLiteral("  Children's eye ward  ");
    // Quotes, a semicolon and a comment marker must all be stored as literal text and survive the
    // round trip unchanged.
    e.ownershipOthers = QStringLiteral("O'Neil's; DROP TABLE x --");
    e.qmDescription = QStringLiteral("ISO 9001 'quality'");
    e.qmCertifyingBody = QStringLiteral("TÜV \"Rheinland\"");
    e.isoCertified = false;
    e.pcaho = true;
    // 2024 is a leap year, so this date is valid; the 02/30/2024 case in ProfileSaveDates shows
    // that an impossible day is rejected.
    e.dates[PcahoFromDate] = QStringLiteral("02/29/2024");
    e.dates[PcahoToDate] = QStringLiteral("12/31/2026");
    e.dates[InternationalFromDate] = QStringLiteral("03/  /2024"); // incomplete
    e.dates[ValidityFromDate] = QStringLiteral("  /  /    ");
    // Bed counts are trimmed and then stored as numbers, so " 200 " reloads as 200.
    e.authorizedBeds = QStringLiteral(" 200 ");
    e.facilityCode = QStringLiteral(" DOH'77 ");
    ASSERT_TRUE(saveHospitalInfo(*connection_, ui_, e, hospitalCode_));
    EXPECT_EQ(ui_.messages.back().text, QStringLiteral("Hospital Information was saved."));
    // The out-parameter takes the code untrimmed, while the stored hospital code is trimmed, as
    // checked after the reload.
    EXPECT_EQ(hospitalCode_, QStringLiteral(" DOH'77 "));

    const HospitalInfoLoad back = load();
    const HospitalProfileRecord& r = back.record;
    EXPECT_EQ(r.serviceCapability, 2);
    EXPECT_EQ(r.general, 0);
    EXPECT_EQ(r.specialty, 4);
    EXPECT_EQ(r.specialtySpecify, QStringLiteral("Children's eye ward"));
    EXPECT_EQ(r.ownershipOthers, QStringLiteral("O'Neil's; DROP TABLE x --"));
    EXPECT_EQ(r.qmDescription, QStringLiteral("ISO 9001 'quality'"));
    EXPECT_EQ(r.qmCertifyingBody, QStringLiteral("TÜV \"Rheinland\""));
    EXPECT_EQ(r.pcaho, 1);
    EXPECT_EQ(r.isoCertified, 0);
    EXPECT_EQ(r.pcahoValidityFrom, QStringLiteral("02/29/2024"));
    EXPECT_EQ(r.pcahoValidityTo, QStringLiteral("12/31/2026"));
    // Incomplete and empty dates are stored as 01/01/1900: empty except in the two ISO boxes.
    EXPECT_EQ(r.internationalValidityFrom, QStringLiteral("  /  /    "));
    EXPECT_EQ(r.validityFrom, QStringLiteral("01/01/1900"));
    // The raw column shows the stored value is the 1900-01-01 marker even though the load turns it
    // back into an empty date mask.
    EXPECT_EQ(
        value(QStringLiteral("SELECT QMInternationalValidityFrom FROM Patient_Data..tbDOH_HospitalInfo")),
        QStringLiteral("1900-01-01 00:00:00"));
    EXPECT_EQ(r.authorizedBeds, 200);
    EXPECT_EQ(back.hospitalCode, QStringLiteral("DOH'77"));
    // Specialty 4 keeps the specify box after the reload.
    EXPECT_TRUE(back.lists.specialtySpecify);
    // Service capability 2 leaves the general list unavailable after the reload.
    EXPECT_FALSE(back.lists.general);
}

TEST_F(ProfileSaveTest, UntouchedListsKeepTheirLoadedValuesAndMinusOneSavesAsZero)
{
    const HospitalInfoLoad before = load();
    ProfileEntries e = entriesFromLoad(before);
    // Positions of -1 mean nothing is chosen on screen; the saved values still come from itemIds,
    // as the trauma and service checks below show.
    e.positions.fill(-1); // what the lists show does not matter: the hidden code boxes are saved
    e.itemIds[PrivateList] = QStringLiteral("-1");
    e.itemIds[QualityMgmtTypeList] = QString();
    ASSERT_TRUE(saveHospitalInfo(*connection_, ui_, e, hospitalCode_));
    // saveHospitalInfo takes the entries by reference and rewrites a private code of "-1" as "0"
    // before storing it.
    EXPECT_EQ(e.itemIds[PrivateList], QStringLiteral("0"));
    const HospitalInfoLoad after = load();
    EXPECT_EQ(after.record.traumaCapability, before.record.traumaCapability);
    // The demo's trauma code is nonzero, so the equality check above really shows that the value
    // was kept and not zeroed.
    EXPECT_NE(before.record.traumaCapability, 0);
    EXPECT_EQ(after.record.serviceCapability, before.record.serviceCapability);
    EXPECT_EQ(after.record.privateOwnership, 0);
    // An empty code box is saved as 0, just as -1 is.
    EXPECT_EQ(after.record.qualityMgmtType, 0);
    EXPECT_EQ(after.record.phicValidityTo, before.record.phicValidityTo);
}

TEST_F(ProfileSaveTest, NullOnlyRecordLoadsAsNothingChosenAndSavesZeros)
{
    // Leaves one row whose columns other than HospitalID are all NULL.
    connection_->execute(QStringLiteral("DELETE FROM Patient_Data..tbDOH_HospitalInfo"));
    connection_->execute(
        QStringLiteral("INSERT INTO Patient_Data..tbDOH_HospitalInfo (HospitalID) VALUES (1)"));
    ProfileEntries e = entriesFromLoad(load());
    for (int list = 0; list < ProfileListCount; ++list) {
        // A NULL code loads as position 0, which is the "Please select an item" entry, with code
        // "0".
        EXPECT_EQ(e.positions[list], 0) << list;
        EXPECT_EQ(e.itemIds[list], QStringLiteral("0")) << list;
    }
    ASSERT_TRUE(saveHospitalInfo(*connection_, ui_, e, hospitalCode_));
    // listColumn maps each list index to its table column, so every list's column is checked for
    // the stored 0.
    for (int list = 0; list < ProfileListCount; ++list)
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM Patient_Data..tbDOH_HospitalInfo")
                            .arg(QLatin1String(listColumn(list)))),
                  QStringLiteral("0"))
            << listColumn(list);
    // The save must update the existing row and not add another one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbDOH_HospitalInfo")),
              QStringLiteral("1"));
}

TEST_F(ProfileSaveTest, EmptyTableGetsItsRow)
{
    connection_->execute(QStringLiteral("DELETE FROM Patient_Data..tbDOH_HospitalInfo"));
    // A default ProfileEntries with every code set to 1 and the bed boxes filled is enough for the
    // save to create the row.
    ProfileEntries e;
    e.itemIds.fill(QStringLiteral("1"));
    e.authorizedBeds = e.implementingBeds = e.additionalBeds = QStringLiteral("5");
    e.facilityCode = QStringLiteral("NEW1");
    ASSERT_TRUE(saveHospitalInfo(*connection_, ui_, e, hospitalCode_));
    // With the table empty, the save inserts the row and gives it HospitalID 1.
    EXPECT_EQ(value(QStringLiteral("SELECT HospitalID FROM Patient_Data..tbDOH_HospitalInfo")),
              QStringLiteral("1"));
    EXPECT_EQ(load().record.traumaCapability, 1);
}

TEST_F(ProfileSaveTest, ValueThatCannotBeStoredWritesNothingButTheCodeTakesEffect)
{
    // Read once before the loop; no failing case may change it.
    const QString before =
        value(QStringLiteral("SELECT AuthorizedBeds FROM Patient_Data..tbDOH_HospitalInfo"));
    struct Case
    {
        const char* what;
        std::function<void(ProfileEntries&)> change;
    };
    // Each case spoils a different field: a bed count that is not a number, a date that cannot
    // exist, and a code box that is not a number.
    const Case cases[] = {
        {"letters in a bed box", [](ProfileEntries& e) { e.implementingBeds = QStringLiteral("12a"); }},
        {"an impossible date",
         [](ProfileEntries& e) { e.dates[PhilHealthToDate] = QStringLiteral("99/99/9999"); }},
        {"a code that is no number", [](ProfileEntries& e) { e.itemIds[LocalList] = QStringLiteral("x"); }},
    };
    for (const Case& c : cases) {
        // Entries are rebuilt from a fresh load for each case, so one case's change does not carry
        // into the next.
        ProfileEntries e = entriesFromLoad(load());
        e.authorizedBeds = QStringLiteral("999");
        e.facilityCode = QStringLiteral("TYPED");
        c.change(e);
        ui_.messages.clear();
        // The save checks every value before writing, so it returns false and reports once.
        EXPECT_FALSE(saveHospitalInfo(*connection_, ui_, e, hospitalCode_)) << c.what;
        ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
        EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("nothing was saved"))) << c.what;
        // The typed facility code reaches the out-parameter even though the save failed.
        EXPECT_EQ(hospitalCode_, QStringLiteral("TYPED"));
        // The 999 typed into the authorized beds box was not written, which shows that the valid
        // fields were not stored either.
        EXPECT_EQ(value(QStringLiteral("SELECT AuthorizedBeds FROM Patient_Data..tbDOH_HospitalInfo")),
                  before)
            << c.what;
    }
}

TEST(ProfileSaveDates, IncompleteOrEmptyBoxesSaveAsNoDate)
{
    // dateToSave returns this 1900-01-01 marker for blank or partly filled masks and std::nullopt
    // for a full date that does not exist.
    const QDate none(1900, 1, 1);
    EXPECT_EQ(dateToSave(QStringLiteral("  /  /    ")), none);
    EXPECT_EQ(dateToSave(QStringLiteral("03/  /2024")), none);
    EXPECT_EQ(dateToSave(QString()), none);
    EXPECT_EQ(dateToSave(QStringLiteral("03/15/2024")), QDate(2024, 3, 15));
    EXPECT_EQ(dateToSave(QStringLiteral("02/30/2024")), std::nullopt);
}

TEST(ClassificationLookups, ListsStartWithPleaseSelectAndFollowTheCodeOrder)
{
    // The expected queries are compared character for character, including the double space before
    // ORDER BY.
    EXPECT_EQ(lookupQuery(ServiceCapabilityList),
              QStringLiteral(
                  "Select scCode,scDesc From Patient_Data..tbDOH_ServiceCapability  ORDER BY scCode asc"));
    EXPECT_EQ(
        lookupQuery(PhilHealthAccreditationList),
        QStringLiteral("Select qmpCode,qmpDesc From Patient_Data..tbDOH_PhilHealthAccreditation  ORDER BY "
                       "qmpCode asc"));
    // Lookup tables are edited on a private copy so that the order and NULL handling can be
    // checked.
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    // Codes that are not 1, 2, 3 still load; the position is the rank of the code.
    hospital->execute(QStringLiteral("DELETE FROM Patient_Data..tbDOH_NatureOfOwnership"));
    hospital->execute(QStringLiteral(
        "INSERT INTO Patient_Data..tbDOH_NatureOfOwnership (noCode, noDesc) VALUES (20, 'Private'), (5, "
        "'Government'), (30, NULL)"));
    // The rows are ordered by code (5, 20, 30), not by insertion order, and the NULL description
    // appears as an empty string after the "Please select an item" entry.
    EXPECT_EQ(loadLookup(*hospital, NatureOfOwnershipList),
              (QStringList{"Please select an item", "Government", "Private", ""}));
    hospital->execute(QStringLiteral("DELETE FROM Patient_Data..tbDOH_TraumaCapability"));
    // An empty lookup table still gives the list its first entry.
    EXPECT_EQ(loadLookup(*hospital, TraumaCapabilityList), QStringList{"Please select an item"});
    // Four entries: the "Please select an item" entry plus three demo rows.
    EXPECT_EQ(loadLookup(*hospital, ServiceCapabilityList).size(), 4);
}

TEST(ConfigMaintenance, ResetAskedNoChangesNothingAndEveryChangeReloadsTheStore)
{
    auto hospital = testing_support::openHospital(testing_support::copyOfSmallDemo());
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    config::HospitalConfig store;
    // ConfigMaintenance works on the database, the user interface, the log and the in-memory store
    // passed here; the checks read the store to see when it was refilled.
    ConfigMaintenance tools(*hospital, ui, log, store);
    ASSERT_TRUE(tools.setDefault());
    // A direct database change is not seen by the store until something reloads it.
    hospital->execute(
        QStringLiteral("UPDATE Reports..tbHospitalConfig SET Data = 'site' WHERE Section = '12011'"));
    EXPECT_NE(store.data(12011), QStringLiteral("site"));

    // The recorded user interface answers the reset question with No.
    ui.answers = {common::Answer::No};
    // Declining returns false, leaves the table as it was and writes nothing to the log.
    EXPECT_FALSE(tools.resetDb());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, QStringLiteral("All settings with be reset. Continue?"));
    EXPECT_EQ(
        hospital->query(QStringLiteral("SELECT Data FROM Reports..tbHospitalConfig WHERE Section = '12011'"))
            .text(0),
        QStringLiteral("site"));
    EXPECT_TRUE(log.lines.isEmpty());

    // reload copies the table into the store, so the direct change now shows.
    ASSERT_TRUE(tools.reload());
    EXPECT_EQ(store.data(12011), QStringLiteral("site"));
    // setDefault overwrites the site value with the default and refills the store.
    ASSERT_TRUE(tools.setDefault());
    EXPECT_EQ(store.data(12011), QStringLiteral("Radiology..tbXRRequest"));

    hospital->execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig"));
    ui.answers = {common::Answer::Yes};
    // With the table emptied, a confirmed reset rewrites the full set of rows and reloads the
    // store from them.
    ASSERT_TRUE(tools.resetDb());
    EXPECT_EQ(store.data(21003), QStringLiteral("IN ('EXP13')"));
    EXPECT_EQ(hospital->query(QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig")).text(0),
              QStringLiteral("92"));
}

} // namespace
