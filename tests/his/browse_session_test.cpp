#include "common/RecordingUserInterface.h"
#include "config/ConfigStore.h"
#include "db/Connection.h"
#include "his/BrowseSession.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

using common::RecordingUserInterface;

his::BrowseProperties configProperties()
{
    his::BrowseProperties p;
    p.table = QStringLiteral("tbHospitalConfig");
    p.databaseName = QStringLiteral("Reports");
    p.operation = QStringLiteral("AED");
    p.windowTitle = QStringLiteral("DOH Hospital Config");
    p.fieldNameId = QStringLiteral("Section");
    p.fieldList = QStringLiteral("Section,Config,Data");
    p.fieldSizes = QStringLiteral("800,3000,5500");
    p.findField1 = QStringLiteral("Section");
    p.findField2 = QStringLiteral("Config");
    p.staffAllowAdd = p.staffAllowEdit = p.staffAllowDelete = true;
    return p;
}

QStringList dataOf(db::Connection& connection, const QString& section)
{
    QStringList values;
    for (db::Recordset r =
             connection.query(QStringLiteral("SELECT Config, Data FROM Reports..tbHospitalConfig WHERE "
                                             "Section = '") +
                              section + QLatin1Char('\''));
         !r.eof(); r.moveNext())
        values << r.text(0) + QLatin1Char('|') + r.text(1);
    return values;
}

qint64 rowCount(db::Connection& connection)
{
    return connection.query(QStringLiteral("SELECT COUNT(*) FROM Reports..tbHospitalConfig"))
        .value(0)
        .toLongLong();
}

int rowOf(his::BrowseSession& session, const QString& section)
{
    auto& model = session.model();
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data().toString() == section) return row;
    return -1;
}

class BrowseSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
        RecordingUserInterface setupUi;
        ASSERT_TRUE(config::writeDefaultConfig(*connection, setupUi));
    }
    std::unique_ptr<db::Connection> connection;
    RecordingUserInterface ui;
};

TEST_F(BrowseSessionTest, ListsTheChosenFieldsWithTheirWidths)
{
    his::BrowseSession session(*connection, ui, configProperties());
    ASSERT_TRUE(session.open());
    auto& model = session.model();
    EXPECT_EQ(model.rowCount(), 92);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Section"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Data"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, his::BrowseTableModel::TwipsWidthRole).toInt(), 3000);
    EXPECT_EQ(his::twipsToPixels(800, 96), 53);
    // The record form shows every field of the table.
    EXPECT_EQ(session.formFields(), (QStringList{"ID", "Name", "Section", "Config", "Data"}));
    EXPECT_EQ(session.findFields(), (QStringList{"Section", "Config"}));
}

TEST_F(BrowseSessionTest, SearchesByEitherFindField)
{
    his::BrowseSession session(*connection, ui, configProperties());
    ASSERT_TRUE(session.open());
    ASSERT_TRUE(session.search(QStringLiteral("Section"), QStringLiteral("1201")));
    EXPECT_EQ(session.model().rowCount(), 3); // 12011, 12012, 12013
    ASSERT_TRUE(session.search(QStringLiteral("Config"), QStringLiteral("x-ray o'")));
    EXPECT_EQ(session.model().rowCount(), 0); // a quote in the search text is only a character
    ASSERT_TRUE(session.search(QStringLiteral("Config"), QStringLiteral("mammography")));
    EXPECT_EQ(session.model().rowCount(), 3);
    ASSERT_TRUE(session.search(QStringLiteral("Config"), QString()));
    EXPECT_EQ(session.model().rowCount(), 92);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseSessionTest, AddsEditsAndDeletesRecords)
{
    his::BrowseSession session(*connection, ui, configProperties());
    ASSERT_TRUE(session.open());
    // ID, Name, Section, Config, Data; the identity column is left to the database.
    ASSERT_TRUE(session.add({"", "", "23000", "Extra", "value"}));
    EXPECT_EQ(dataOf(*connection, QStringLiteral("23000")), QStringList{"Extra|value"});
    EXPECT_EQ(session.model().rowCount(), 93);

    const int row = rowOf(session, QStringLiteral("12011"));
    ASSERT_GE(row, 0);
    std::optional<QStringList> record = session.record(row);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->at(2), QStringLiteral("12011"));
    EXPECT_EQ(record->at(4), QStringLiteral("Radiology..tbXRRequest"));
    (*record)[4] = QStringLiteral("Radiology..tbXRRequest2");
    ASSERT_TRUE(session.edit(row, *record));
    EXPECT_EQ(dataOf(*connection, QStringLiteral("12011")),
              QStringList{"X-Ray Request Table|Radiology..tbXRRequest2"});

    ASSERT_TRUE(session.remove(rowOf(session, QStringLiteral("23000"))));
    EXPECT_TRUE(dataOf(*connection, QStringLiteral("23000")).isEmpty());
    EXPECT_EQ(rowCount(*connection), 92);
    EXPECT_EQ(session.model().rowCount(), 92);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowseSessionTest, ADuplicateSectionIsRefusedWithAMessageAndNothingWritten)
{
    his::BrowseSession session(*connection, ui, configProperties());
    ASSERT_TRUE(session.open());
    EXPECT_FALSE(session.add({"", "", "5001", "Again", "|99|"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("The record was not saved.")));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("DOH Hospital Config"));
    EXPECT_EQ(rowCount(*connection), 92);

    // Renaming a row onto an existing Section leaves both rows as they were.
    const int row = rowOf(session, QStringLiteral("5002"));
    std::optional<QStringList> record = session.record(row);
    ASSERT_TRUE(record);
    (*record)[2] = QStringLiteral("5001");
    (*record)[4] = QStringLiteral("|77|");
    EXPECT_FALSE(session.edit(row, *record));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(dataOf(*connection, QStringLiteral("5002")), QStringList{"5. ServiceType 2. Obstetrics||16|"});
    EXPECT_EQ(dataOf(*connection, QStringLiteral("5001")), QStringList{"5. ServiceType 1. Medicine||10|"});
}

TEST_F(BrowseSessionTest, ARecordDeletedMeanwhileIsNotEditedOrDeleted)
{
    his::BrowseSession session(*connection, ui, configProperties());
    ASSERT_TRUE(session.open());
    const int row = rowOf(session, QStringLiteral("6"));
    connection->execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig WHERE Section = '6'"));
    EXPECT_FALSE(session.edit(row, {"", "x", "6", "x", "x"}));
    EXPECT_FALSE(session.remove(row));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(rowCount(*connection), 91);
}

TEST_F(BrowseSessionTest, WithoutAFieldListEveryFieldIsListed)
{
    his::BrowseProperties p;
    p.table = QStringLiteral("tbDOH_HospitalInfo");
    p.databaseName = QStringLiteral("PATIENT_DATA");
    p.operation = QStringLiteral("AED");
    p.fieldNameId = QStringLiteral("HospitalID");
    his::BrowseSession session(*connection, ui, p);
    ASSERT_TRUE(session.open());
    EXPECT_GT(session.model().columnCount(), 5);
    EXPECT_EQ(session.listFields(), session.formFields());
    EXPECT_EQ(session.model().rowCount(), 1);
    EXPECT_EQ(session.keyField(), QStringLiteral("HospitalID"));
}

TEST_F(BrowseSessionTest, AMissingTableIsReportedNotListed)
{
    his::BrowseProperties p = configProperties();
    p.table = QStringLiteral("tbNoSuchTable");
    his::BrowseSession session(*connection, ui, p);
    EXPECT_FALSE(session.open());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Reports..tbNoSuchTable")));
    EXPECT_EQ(session.model().rowCount(), 0);
}

} // namespace
