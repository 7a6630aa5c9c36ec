#include "annual/ScriptRunner.h"
#include "common/DateRange.h"
#include "db/Error.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptRange, YearBoundsBecomeTheRangesBounds)
{
    const QString script = QStringLiteral("SELECT 1 FROM t WHERE d >= '01/01/<YEAR>' AND d < DATEADD(yy, 1, "
                                          "CONVERT(DATETIME, '01/01/<YEAR>'))");
    EXPECT_EQ(
        annual::withRange(script, {QDate(2024, 2, 1), QDate(2024, 2, 29)}),
        QStringLiteral("SELECT 1 FROM t WHERE d >= '02/01/2024' AND d < CONVERT(DATETIME, '03/01/2024')"));
    EXPECT_EQ(
        annual::withRange(script, common::DateRange::ofYear(2023)),
        QStringLiteral("SELECT 1 FROM t WHERE d >= '01/01/2023' AND d < CONVERT(DATETIME, '01/01/2024')"));
}

TEST(ScriptRange, AYearInAnotherFormIsRefused)
{
    // A script that counts the year in a form it cannot narrow would count the whole year.
    EXPECT_THROW(annual::withRange(QStringLiteral("SELECT 1 FROM t WHERE YEAR(d) = <YEAR>"),
                                   {QDate(2024, 3, 1), QDate(2024, 3, 31)}),
                 db::Error);
}

} // namespace
