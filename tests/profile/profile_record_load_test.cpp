/*
 * Tests loading the DOH hospital profile from tbDOH_HospitalInfo into a HospitalInfoLoad, using an
 * empty embedded database in a temporary folder whose table is built from the schema's column
 * definitions. loadDohHospitalInfo fills the hospital code, the record values, the array of item
 * ids and the starting state of the dependent choice lists. It reports a failure through the user
 * interface and returns false. The cases cover NULL columns, date display, a missing row or table,
 * and a number too large for sixteen bits, plus dependentListState on its own.
 */
#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "his/Schema.h"
#include "profile/HospitalProfileRecord.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An empty data folder with PATIENT_DATA..tbDOH_HospitalInfo as the hospital system defines it.
class ProfileRecordTest : public ::testing::Test
{
protected:
    // dir_ is declared before connection_, so it is constructed first and its path is valid here;
    // in reverse order, the connection closes before the folder is removed. Each schema column
    // becomes a "name type" pair in the CREATE TABLE text.
    ProfileRecordTest() : connection_(db::Connection::openEmbedded(dir_.path(), true))
    {
        const his::TableDef* table =
            his::findTable(QStringLiteral("Patient_Data"), QStringLiteral("tbDOH_HospitalInfo"));
        QStringList columns;
        for (const his::ColumnDef& c : table->columns)
            columns << QStringLiteral("%1 %2").arg(QString::fromLatin1(c.name), QString::fromLatin1(c.type));
        connection_->execute(
            QStringLiteral("CREATE TABLE PATIENT_DATA..tbDOH_HospitalInfo (%1)").arg(columns.join(", ")));
    }

    // Returns the load's success; any message it shows lands in ui_.messages.
    bool load() { return profile::loadDohHospitalInfo(*connection_, ui_, loaded_); }

    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> connection_;
    common::RecordingUserInterface ui_;
    profile::HospitalInfoLoad loaded_;
};

// A row with only HospitalID set loads without a message. The code is overwritten with empty,
// every item id reads "0", blank dates show the empty mask, and the lists take their default
// state.
TEST_F(ProfileRecordTest, NullColumnsLoadAsNothingChosen)
{
    connection_->execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbDOH_HospitalInfo (HospitalID) VALUES (1)"));
    loaded_.hospitalCode = QStringLiteral("previous");
    ASSERT_TRUE(load());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(loaded_.hospitalCode, QString());
    for (const QString& id : loaded_.itemIds)
        EXPECT_EQ(id, QStringLiteral("0"));
    // The load reads ISNULL(QMValidityFrom,'') and ISNULL takes the datetime type of its first
    // argument: SQL Server makes '' the date 1900-01-01, which the ISO box shows as it stands.
    EXPECT_EQ(loaded_.record.validityFrom, QStringLiteral("01/01/1900"));
    EXPECT_EQ(loaded_.record.pcahoValidityTo, QStringLiteral("  /  /    "));
    EXPECT_EQ(loaded_.lists, profile::DependentListState{});
}

// The load takes the row with HospitalID 1, and the second row does not affect the result. Every
// item column not given in the INSERT reads as "0" in the eleven-entry id array.
TEST_F(ProfileRecordTest, ValuesCodeAndDatesAreRead)
{
    connection_->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbDOH_HospitalInfo (HospitalID, "
                                        "DOHhfhudcode, DOHServiceCapability, DOHSpecialty, "
                                        "DOHNatureOfOwnerShip, DOHGovernment, QMPhilHealthAccreditation, "
                                        "AuthorizedBeds, QMPCAHO, QMValidityFrom, "
                                        "QMValidityTo, QMPHICValidityFrom, QMPHICValidityTo, "
                                        "DOHSpecialtySpecify) VALUES (1, 'DOH000123', 2, 4, 1, 2, "
                                        "3, 150, 1, '1900-01-01 00:00:00', '2024-06-30 00:00:00', "
                                        "'1900-01-01 00:00:00', '2023-01-15 00:00:00', "
                                        "'Eye')"));
    connection_->execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbDOH_HospitalInfo (HospitalID, DOHhfhudcode) VALUES (2, 'second')"));
    ASSERT_TRUE(load());
    EXPECT_EQ(loaded_.hospitalCode, QStringLiteral("DOH000123"));
    EXPECT_EQ(loaded_.record.authorizedBeds, 150);
    EXPECT_EQ(loaded_.record.pcaho, 1);
    EXPECT_EQ(loaded_.record.specialtySpecify, QStringLiteral("Eye"));
    EXPECT_EQ(loaded_.itemIds,
              (std::array<QString, 11>{"2", "0", "4", "0", "1", "2", "0", "0", "0", "0", "3"}));
    // A stored 01/01/1900 shows in the two ISO boxes and as empty in the others.
    EXPECT_EQ(loaded_.record.validityFrom, QStringLiteral("01/01/1900"));
    EXPECT_EQ(loaded_.record.validityTo, QStringLiteral("06/30/2024"));
    EXPECT_EQ(loaded_.record.phicValidityFrom, QStringLiteral("  /  /    "));
    EXPECT_EQ(loaded_.record.phicValidityTo, QStringLiteral("01/15/2023"));
}

// Each case maps capability/specialty/ownership/government to enabled lists. Capability 1 enables
// general only, and capability 2 enables specialty, adding specify only for specialty 4.
// Capability 0 enables both. Ownership 1 disables private, and government 1 or 2 also disables
// local or national. Ownership 2 disables all government lists and enables private.
TEST(DependentLists, StartingStateFollowsTheLoadedClassification)
{
    struct Case
    {
        qint16 capability, specialty, ownership, government;
        profile::DependentListState expected;
    };
    auto state = [](bool general, bool specialty, bool specify, bool government, bool national, bool local,
                    bool priv) {
        return profile::DependentListState{general, specialty, specify, government, national, local, priv};
    };
    const Case cases[] = {
        {1, 0, 0, 0, state(true, false, false, true, true, true, true)},
        {2, 4, 0, 0, state(false, true, true, true, true, true, true)},
        {2, 3, 0, 0, state(false, true, false, true, true, true, true)},
        {0, 0, 1, 0, state(true, true, true, true, true, true, false)},
        {0, 0, 1, 1, state(true, true, true, true, true, false, false)},
        {0, 0, 1, 2, state(true, true, true, true, false, true, false)},
        {0, 0, 2, 1, state(true, true, true, false, false, false, true)},
    };
    for (const Case& c : cases) {
        profile::HospitalProfileRecord r;
        r.serviceCapability = c.capability;
        r.specialty = c.specialty;
        r.natureOfOwnership = c.ownership;
        r.government = c.government;
        EXPECT_EQ(profile::dependentListState(r), c.expected)
            << c.capability << "/" << c.specialty << "/" << c.ownership << "/" << c.government;
    }
}

// With an empty table the load fails with one message ending in the update hint, and the earlier
// hospital code stays untouched. A dropped table gives the same hint.
TEST_F(ProfileRecordTest, MissingRowOrTableIsShownWithTheUpdateHint)
{
    loaded_.hospitalCode = QStringLiteral("kept");
    EXPECT_FALSE(load());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(
        ui_.messages[0].text.endsWith(QStringLiteral(".Update PATIENT_DATA..tbDOH_HospitalInfo Database")));
    EXPECT_EQ(loaded_.hospitalCode, QStringLiteral("kept"));

    connection_->execute(QStringLiteral("DROP TABLE PATIENT_DATA..tbDOH_HospitalInfo"));
    ui_.messages.clear();
    EXPECT_FALSE(load());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(
        ui_.messages[0].text.endsWith(QStringLiteral(".Update PATIENT_DATA..tbDOH_HospitalInfo Database")));
}

// 40000 is above the qint16 maximum of 32767. The load reports "Overflow" and returns false,
// leaving authorizedBeds at 0 while the other columns, such as 20 beds and code H9, still load.
TEST_F(ProfileRecordTest, ValueOutsideSixteenBitsIsShownAndTheRestLoads)
{
    connection_->execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbDOH_HospitalInfo (HospitalID, DOHhfhudcode, "
                       "AuthorizedBeds, ImplementingBeds) VALUES (1, 'H9', 40000, 20)"));
    EXPECT_FALSE(load());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              QStringLiteral("Overflow.Update PATIENT_DATA..tbDOH_HospitalInfo Database"));
    EXPECT_EQ(loaded_.record.authorizedBeds, 0);
    EXPECT_EQ(loaded_.record.implementingBeds, 20);
    EXPECT_EQ(loaded_.hospitalCode, QStringLiteral("H9"));
}

} // namespace
