// The chapter 12 processor on requests written for one year (1995) into a copy of the demo.
#include "ChapterFixture.h"
#include "QtPrinting.h"
#include "chapters/Chapter12Processor.h"
#include "db/Quote.h"

#include <gtest/gtest.h>

using chapters::Chapter12Processor;
using chapters::RunOutcome;
using chapters_test::Hospital;

namespace {

void imaging(Hospital& h, const char* table, const char* revenue, const char* code, const char* swfin,
             const char* when = "1995-06-01 10:00:00")
{
    h.connection->execute(
        QStringLiteral("INSERT INTO Radiology..%1 (RequestNum, RevenueID, Code, TransDate, swfin) "
                       "VALUES ('Q', '%2', '%3', '%4', '%5')")
            .arg(QLatin1String(table), QLatin1String(revenue), QLatin1String(code), QLatin1String(when),
                 QLatin1String(swfin)));
}

void lab(Hospital& h, const char* section, const char* item, const char* status,
         const char* when = "1995-06-01 10:00:00")
{
    h.connection->execute(
        QStringLiteral("INSERT INTO LABORATORY..tbLABMaster (RequestNum, RevenueID, SectionID, "
                       "ItemID, RequestStatus, TransDate) VALUES ('Q', 'LB', '%1', '%2', '%3', '%4')")
            .arg(QLatin1String(section), QLatin1String(item), QLatin1String(status), QLatin1String(when)));
}

const QString storedRows =
    QStringLiteral("SELECT TestingGroup, Testing, Number FROM Reports..tbDohDischargesTesting "
                   "WHERE ReportingYear = '1995' ORDER BY Testing");

} // namespace

TEST(Chapter12Processor, CountsEveryTestOfTheYear)
{
    Hospital h;
    imaging(h, "tbXRRequest", "XR", "101", "F");
    imaging(h, "tbXRRequest", "XR", "101", "F", "1995-12-31 23:59:00");
    imaging(h, "tbXRRequest", "XR", "101", "F", "1996-01-01 00:00:00"); // next year
    imaging(h, "tbXRRequest", "XR", "101", "C");                        // cancelled
    imaging(h, "tbXRRequest", "XR", "112", "C");                        // mammography counts cancelled ones
    imaging(h, "tbXRRequest", "XR", "155", "F");                        // dental, not X-ray
    imaging(h, "tbULRequest", "US", "201", "F");
    imaging(h, "tbnucmaster", "AG", "605", "F"); // angiography from the radiology revenues
    imaging(h, "tbnucmaster", "NM", "601", "F"); // other imaging
    imaging(h, "tbnucmaster", "FL", "610", "F");
    imaging(h, "tbnucmaster", "NM", "601", "C"); // cancelled
    lab(h, "A", "1", "W");                       // hematology
    lab(h, "A", "1", "C");
    lab(h, "E", "262", "W"); // blood units, not immunology
    lab(h, "E", "262", "W");
    lab(h, "E", "262", "C");
    lab(h, "E", "100", "W"); // immunology
    lab(h, "B", "317", "W"); // urinalysis

    Chapter12Processor processor(h.services());
    ASSERT_EQ(processor.run(QStringLiteral("1995")), RunOutcome::Completed);
    EXPECT_TRUE(h.ui.messages.empty());
    // group, testing, number: configured items in testing order, linear accelerator not configured
    const std::vector<QStringList> expected{
        {"1", "1", "2"},  {"1", "2", "1"},  {"1", "3", "0"},  {"1", "4", "0"},  {"1", "5", "1"},
        {"1", "6", "1"},  {"1", "8", "1"},  {"1", "9", "2"},  {"2", "10", "1"}, {"2", "11", "0"},
        {"2", "12", "1"}, {"2", "13", "0"}, {"2", "14", "1"}, {"2", "15", "0"}, {"2", "16", "0"},
        {"2", "17", "0"}, {"2", "18", "0"}, {"3", "19", "2"}};
    EXPECT_EQ(h.rows(storedRows), expected);
    EXPECT_EQ(processor.resultGrid().rowCount(), int(expected.size()) + 1);
}

TEST(Chapter12Processor, FailingCountKeepsTheYearsRowsAndStopWritesNothing)
{
    Hospital h;
    h.connection->execute(
        QStringLiteral("INSERT INTO Reports..tbDohDischargesTesting (TestingGroup, Testing, Number, "
                       "ReportingYear) VALUES (1, 1, 42, '1995')"));
    h.config.set(12011, QStringLiteral("X-Ray Request Table"), QStringLiteral("Radiology..tbNoSuchTable"));
    Chapter12Processor processor(h.services());
    EXPECT_EQ(processor.run(QStringLiteral("1995")), RunOutcome::Failed);
    ASSERT_EQ(h.ui.messages.size(), 1u);
    EXPECT_TRUE(h.ui.messages[0].text.startsWith(QLatin1String("process ")));
    EXPECT_TRUE(h.ui.messages[0].text.endsWith(QLatin1String(" part:X-ray")));
    const std::vector<QStringList> previous{{"1", "1", "42"}};
    EXPECT_EQ(h.rows(storedRows), previous);

    h.config.set(12011, QStringLiteral("X-Ray Request Table"), QStringLiteral("Radiology..tbXRRequest"));
    processor.requestStop();
    struct StopAtOnce : common::RecordingUserInterface
    {
        Chapter12Processor* processor = nullptr;
        void processEvents() override
        {
            if (processor) processor->requestStop();
        }
    } ui;
    chapters::ProcessorServices services = h.services();
    Chapter12Processor stopping(
        {services.connection, services.hospitalConfig, services.pediaAgeLimit, ui, h.log});
    ui.processor = &stopping;
    EXPECT_EQ(stopping.run(QStringLiteral("1995")), RunOutcome::Stopped);
    EXPECT_EQ(h.rows(storedRows), previous);
    EXPECT_EQ(processor.run(QStringLiteral("1995")), RunOutcome::Completed);
    EXPECT_EQ(h.rows(storedRows).size(), 18u);
}
