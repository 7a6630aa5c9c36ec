#include "db/Connection.h"
#include "his/CodeSearch.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

// Picks the entry with the given code from what the list shows, or closes the list.
class PickCode : public his::CodePicker
{
public:
    explicit PickCode(QString code) : code_(std::move(code)) {}
    std::optional<his::CodeEntry> pick(his::CodeListModel& list) override
    {
        shownRows = list.rowCount();
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.entry(row).code == code_) return list.entry(row);
        return std::nullopt;
    }
    int shownRows = -1;

private:
    QString code_;
};

class CodeSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = testing_support::openHospital(testing_support::smallDemoFolder());
        codeSearch.setSearchMode(true);
        codeSearch.initializeClasses();
        codeSearch.setConnection(connection.get());
    }
    std::unique_ptr<db::Connection> connection;
    his::CodeSearch codeSearch;
};

TEST_F(CodeSearchTest, APickFillsTheServiceRecord)
{
    PickCode picker(QStringLiteral("23"));
    codeSearch.setPicker(&picker);
    ASSERT_TRUE(codeSearch.searchListing(QString(), his::CodeSearch::ServiceListing));
    EXPECT_EQ(codeSearch.serviceRecord().resultCode, QStringLiteral("23"));
    EXPECT_EQ(codeSearch.serviceRecord().service, QStringLiteral("SURGERY"));
    const qint64 services = connection->query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoService"))
                                .value(0)
                                .toLongLong();
    EXPECT_EQ(picker.shownRows, services);
}

TEST_F(CodeSearchTest, ClosingTheListPicksNothing)
{
    PickCode picker(QStringLiteral("no such code"));
    codeSearch.setPicker(&picker);
    EXPECT_FALSE(codeSearch.searchListing(QString(), his::CodeSearch::ServiceListing));
    EXPECT_TRUE(codeSearch.serviceRecord().resultCode.isEmpty());
    EXPECT_THROW(codeSearch.searchListing(QString(), 3), std::invalid_argument);
}

TEST_F(CodeSearchTest, TheSearchTextNarrowsTheListByCodeOrName)
{
    his::CodeListModel list;
    list.setEntries(codeSearch.listing(his::CodeSearch::ServiceListing));
    list.setFilter(QStringLiteral("gyne"));
    ASSERT_EQ(list.rowCount(), 2); // GYNECOLOGY, GYNECOLOGIC ONCOLOGY
    list.setFilter(QStringLiteral("er"));
    bool hasEmergency = false;
    for (int row = 0; row < list.rowCount(); ++row)
        hasEmergency |= list.entry(row).code == QLatin1String("ER");
    EXPECT_TRUE(hasEmergency);
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
}

} // namespace
