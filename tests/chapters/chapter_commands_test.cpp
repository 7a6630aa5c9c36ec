// The chapter processors as the command line and the workbench's batch call them.
#include "ChapterFixture.h"
#include "QtPrinting.h"
#include "app/ChapterCommands.h"
#include "app/CliSupport.h"
#include "db/Quote.h"

#include <gtest/gtest.h>

using chapters_test::Hospital;

// runChapterProcessor returns 2 for a chapter without a processor or a year that is not four
// digits, and 0 when a run succeeds.
TEST(ChapterCommands, RunsAProcessorAndReportsTheExitStatus)
{
    Hospital h;
    app::ConsoleUserInterface console(common::Answer::Yes, true);
    struct Case
    {
        int chapter;
        QString year;
        int status;
    } cases[] = {
        {7, h.year, 2},                  // no processor for chapter 7
        {12, QStringLiteral("20x5"), 2}, // not a four-digit year
        {12, h.year, 0},
        {9, h.year, 0},
        {5, h.year, 0},
    };
    // All cases run on one hospital, so the table checks below see the rows written by the three
    // successful runs.
    for (const Case& c : cases)
        EXPECT_EQ(app::runChapterProcessor(*h.connection, h.config, h.pediaAge, c.chapter, c.year, console),
                  c.status)
            << c.chapter;
    // Each of the three report tables holds at least one row for the year after the successful
    // runs.
    for (const char* table : {"tbDohDischargesTesting", "tbDohDischargesOPV", "tbDohDischargesSpecialty"}) {
        EXPECT_GT(h.number(QStringLiteral("SELECT COUNT(*) FROM Reports..") + QLatin1String(table) +
                           QStringLiteral(" WHERE ReportingYear = ") + db::quoted(h.year)),
                  0)
            << table;
    }
}

// The workbench's processor callable throws std::runtime_error when a run does not complete, for a
// year carrying extra SQL text or a chapter without a processor. A good year runs without
// throwing.
TEST(ChapterCommands, WorkbenchProcessorThrowsWhenTheRunDoesNotComplete)
{
    Hospital h;
    // The pediatric age limit is passed as a function, so it is read when a run needs it.
    app::CommandLineChapters processors(
        *h.connection, h.config, [&] { return h.pediaAge; }, h.ui, h.log);
    const auto chapter12 = processors.processor(12);
    EXPECT_NO_THROW(chapter12(h.year));
    EXPECT_THROW(chapter12(QStringLiteral("1990; DROP")), std::runtime_error);
    EXPECT_THROW(processors.processor(3)(h.year), std::runtime_error);
}
