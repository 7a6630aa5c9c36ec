#include "monthly/ReportingPeriod.h"

#include <gtest/gtest.h>

using namespace monthly;

namespace {

struct PeriodCase
{
    int period;
    const char* year;
    const char* start;
    const char* end;
};

TEST(ReportingPeriod, BoundsOfEveryKindOfPeriod)
{
    const PeriodCase cases[] = {
        {0, "2024", "01/01/2024", "12/31/2024"},
        {2, "2024", "02/01/2024", "02/29/2024"}, // leap year
        {2, "2023", "02/01/2023", "02/28/2023"},
        {2, "1900", "02/01/1900", "02/28/1900"}, // a century that is not a leap year
        {2, "2000", "02/01/2000", "02/29/2000"},
        {3, "2024", "03/01/2024", "03/31/2024"},
        {4, "2024", "04/01/2024", "04/30/2024"},
        {12, "2023", "12/01/2023", "12/31/2023"}, // the month's end crosses into the next year
        {13, "2024", "01/01/2024", "03/31/2024"},
        {14, "2024", "04/01/2024", "06/30/2024"},
        {15, "2024", "07/01/2024", "09/30/2024"},
        {16, "2024", "10/01/2024", "12/31/2024"},
        {17, "2024", "01/01/2024", "06/30/2024"},
        {18, "2024", "07/01/2024", "12/31/2024"},
        {1, "999", "01/01/0999", "01/31/0999"}, // the year padded to four digits
        {19, "2024", "", ""},
        {-1, "2024", "", ""},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " of " << c.year);
        EXPECT_EQ(getPeriodStartDate(c.period, QString::fromLatin1(c.year)), QLatin1String(c.start));
        EXPECT_EQ(getPeriodEndDate(c.period, QString::fromLatin1(c.year)), QLatin1String(c.end));
    }
}

TEST(ReportingPeriod, MonthBoundsEqualThePeriodsOfTheSameIndex)
{
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(getMonthStartDate(month, QStringLiteral("2024")),
                  getPeriodStartDate(month, QStringLiteral("2024")));
        EXPECT_EQ(getMonthEndDate(month, QStringLiteral("2024")),
                  getPeriodEndDate(month, QStringLiteral("2024")));
    }
    EXPECT_EQ(getMonthStartDate(13, QStringLiteral("2024")), QString()) << "a quarter is no month";
}

TEST(ReportingPeriod, YearQuarterAndHalfShareTheirBounds)
{
    const QString y = QStringLiteral("2025");
    EXPECT_EQ(getPeriodStartDate(period::Yearly, y), getPeriodStartDate(period::FirstQuarter, y));
    EXPECT_EQ(getPeriodStartDate(period::Yearly, y), getPeriodStartDate(period::FirstSemiAnnual, y));
    EXPECT_EQ(getPeriodEndDate(period::Yearly, y), getPeriodEndDate(period::FourthQuarter, y));
    EXPECT_EQ(getPeriodEndDate(period::Yearly, y), getPeriodEndDate(period::SecondSemiAnnual, y));
    EXPECT_EQ(getPeriodStartDate(period::ThirdQuarter, y), getPeriodStartDate(period::SecondSemiAnnual, y));
    EXPECT_EQ(getPeriodEndDate(period::SecondQuarter, y), getPeriodEndDate(period::FirstSemiAnnual, y));
}

TEST(ReportingPeriod, CaptionsAndTheirLookUp)
{
    const QStringList& captions = periodCaptions();
    ASSERT_EQ(captions.size(), 19);
    EXPECT_EQ(captions.first(), QStringLiteral("Yearly"));
    EXPECT_EQ(captions[12], QStringLiteral("December"));
    EXPECT_EQ(captions[13], QStringLiteral("First Quarter"));
    EXPECT_EQ(captions.last(), QStringLiteral("Second SemiAnnual"));
    EXPECT_EQ(periodFromText(QStringLiteral("first quarter")), 13);
    EXPECT_EQ(periodFromText(QStringLiteral("3")), 3);
    EXPECT_EQ(periodFromText(QStringLiteral("19")), std::nullopt);
    EXPECT_EQ(periodFromText(QStringLiteral("Spring")), std::nullopt);
}

TEST(ReportingPeriod, YearChoicesFromTodayDownTo1950AndTheDefaultMonth)
{
    const QStringList years = yearChoices(QDate(2026, 7, 4));
    EXPECT_EQ(years.size(), 77);
    EXPECT_EQ(years.first(), QStringLiteral("2026"));
    EXPECT_EQ(years.last(), QStringLiteral("1950"));
    EXPECT_EQ(defaultPeriod(QDate(2026, 7, 4)), 7) << "the current month, never Yearly";
}

TEST(ReportingPeriod, LastUpdatedFormat)
{
    EXPECT_EQ(formatLastUpdated(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("March 05, 2024 | 14:07:09"));
    EXPECT_EQ(formatLastUpdated(QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0))),
              QStringLiteral("December 31, 2023 | 00:00:00"));
    EXPECT_EQ(formatLastUpdated(QDateTime()), QString());
}

} // namespace
