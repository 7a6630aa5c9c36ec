// The classification rules of the chapter processors, each as a table of cases.
#include "QtPrinting.h"
#include "chapters/ChapterDates.h"
#include "chapters/DischargeClassifier.h"
#include "chapters/NumericText.h"
#include "chapters/ServiceTypes.h"
#include "chapters/StepError.h"
#include "chapters/StepReporter.h"
#include "common/RecordingUserInterface.h"
#include "config/HospitalConfig.h"

#include <gtest/gtest.h>

using namespace chapters;

namespace {

// Shorthand for building the dates in the case tables.
QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// A classifier's look-ups answered from fixed values.
class FixedLookups : public DischargeLookups
{
public:
    bool isNamedAsMother(const QString& idNum) override { return mothers.contains(idNum); }
    // An unknown id gives nullopt rather than an empty string. The pay-class rules treat the two
    // differently: plan P with member "" is P, plan P with no member is N.
    std::optional<QString> memberType(const QString& idNum) override
    {
        if (!memberTypes.contains(idNum)) return std::nullopt;
        return memberTypes.value(idNum);
    }
    std::optional<QString> companyClass(const QString& accountNum) override
    {
        if (!companyClasses.contains(accountNum)) return std::nullopt;
        return companyClasses.value(accountNum);
    }
    // Look-up answers, filled in by each test before it classifies.
    QSet<QString> mothers;
    QHash<QString, QString> memberTypes;
    QHash<QString, QString> companyClasses;
};

// Six keys, each with a pipe-delimited list of service codes; key 5003 holds two codes. Tests that
// need another list change a copy with set.
config::HospitalConfig defaultServices()
{
    config::HospitalConfig cfg;
    cfg.set(5001, {}, QStringLiteral("|10|"));
    cfg.set(5002, {}, QStringLiteral("|16|"));
    cfg.set(5003, {}, QStringLiteral("|9|28|"));
    cfg.set(5004, {}, QStringLiteral("|14|"));
    cfg.set(5005, {}, QStringLiteral("|23|"));
    cfg.set(5008, {}, QStringLiteral("|13|"));
    return cfg;
}

} // namespace

// Age grows only once the birthday has been reached in the source year. A 29 February birth counts
// on 1 March in a non-leap year, and a source date before the birth gives 0.
TEST(GetAge, WholeYearsByBirthday)
{
    struct Case
    {
        QDate source, birth;
        int age;
    } cases[] = {
        {d(2023, 5, 10), d(2000, 5, 10), 23}, // birthday reached that day
        {d(2023, 5, 9), d(2000, 5, 10), 22},  // the day before
        {d(2023, 4, 30), d(2000, 5, 1), 22},  // an earlier month
        {d(2023, 2, 28), d(2000, 2, 29), 22}, // 29 February not reached on 28 February
        {d(2023, 3, 1), d(2000, 2, 29), 23},  // reached on 1 March
        {d(2024, 2, 29), d(2000, 2, 29), 24},
        {d(2020, 1, 1), d(2021, 1, 1), 0}, // a date before the birth date
        {d(2023, 1, 1), d(2023, 1, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getAge(c.source, c.birth), c.age)
            << c.source.toString().toStdString() << " " << c.birth.toString().toStdString();
}

// 255 is the largest age accepted: 2155 minus 1900 returns 255, and one year more throws
// StepError.
TEST(GetAge, AboveTwoHundredFiftyFiveIsAnOverflow)
{
    EXPECT_EQ(getAge(d(2155, 1, 1), d(1900, 1, 1)), 255);
    EXPECT_THROW(getAge(d(2156, 1, 1), d(1900, 1, 1)), StepError);
}

// The age is the whole part of (days + 1) / 365.25. For example, 2000-01-02 to 2018-01-01 is 6,574
// days, and 6,575 / 365.25 ≈ 18.001 gives 18. One day earlier, 6,574 / 365.25 ≈ 17.998 gives 17;
// the 23:00 time does not add a day. "01/02/2000" is read month first (2 January), which also
// gives 18. A text that cannot be read gives 0.
TEST(ComputeAge, DaysPlusOneOverYearLength)
{
    struct Case
    {
        const char* birth;
        const char* visit;
        int age;
    } cases[] = {
        {"2000-01-02 00:00:00", "2018-01-01 00:00:00", 18}, // 6,575 days / 365.25
        {"2000-01-02 00:00:00", "2017-12-31 23:00:00", 17},
        {"2000-01-01 00:00:00", "2018-01-01 10:30:00.250", 18}, // text up to the "." is the date
        {"01/02/2000", "2018-01-01 09:00:00", 18},
        {"  /  /    ", "2018-01-01 00:00:00", 0}, // the empty date mask
        {"not a date", "2018-01-01 00:00:00", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computeAge(QLatin1String(c.birth), QLatin1String(c.visit)), c.age)
            << c.birth << " " << c.visit;
}

// dateDiffer counts the midnights between the two dates and ignores the hours. It can be negative,
// and it returns 0 when either text is missing or cannot be read as a valid date and time.
TEST(DayBoundaries, DeathsWithinOrAfterFortyEightHoursByCalendarDays)
{
    common::MemoryLog log;
    struct Case
    {
        const char* admission;
        const char* discharge;
        int days;
    } cases[] = {
        {"2023-03-01 23:00:00", "2023-03-03 01:00:00", 2},  // 26 hours across two midnights
        {"2023-03-01 00:05:00", "2023-03-02 23:55:00", 1},  // 47 h 50 min
        {"2022-12-31 22:00:00", "2023-01-01 02:00:00", 1},  // across the year
        {"2023-03-05 10:00:00", "2023-03-01 10:00:00", -4}, // discharge before admission
        {"", "2023-03-01 10:00:00", 0},                     // no admission: 0
        {"2023-02-30 10:00:00", "2023-03-01 10:00:00", 0},  // not a date
        {"2023-02-27 24:00:00", "2023-03-01 10:00:00", 0},  // not a time
        {"02/27/2023 10:00", "2023-03-01 10:00:00.250", 2}, // other written forms
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateDiffer(QLatin1String(c.admission), QLatin1String(c.discharge), log), c.days)
            << c.admission;
}

// match removes blanks and leading zeros and cuts the code at the first non-digit. A code with no
// digits becomes "0". Codes match whole entries between pipes, so "2" does not match "28". A code
// found in no list gets key 0.
TEST(ServiceTypeKey, NormalisedCodeMatchesTheFirstListHoldingIt)
{
    config::HospitalConfig cfg = defaultServices();
    cfg.set(5004, {}, QStringLiteral("|14|10|")); // 10 is under 5001 and 5004: the lower key wins
    ServiceTypeTable table(cfg);
    struct Case
    {
        const char* raw;
        const char* normalised;
        int key;
    } cases[] = {
        {"10", "10", 5001}, {"010", "10", 5001}, {" 10", "10", 5001}, {"10A", "10", 5001},
        {"9", "9", 5003},   {"28", "28", 5003},  {"2", "2", 0},       {"PT", "0", 0},
        {"", "0", 0},       {"150", "150", 0},   {"13", "13", 5008},  {"1 3", "13", 5008},
    };
    for (const Case& c : cases) {
        const auto& match = table.match(QLatin1String(c.raw));
        EXPECT_EQ(match.normalised, QLatin1String(c.normalised)) << c.raw;
        EXPECT_EQ(match.key, c.key) << c.raw;
    }
}

// leadingNumber skips leading blanks and blanks inside the digits ("1 0" is 10). It accepts a
// sign, a decimal point and an exponent, and gives 0 when the text does not start with a number.
// numberText writes whole values without a decimal part.
TEST(LeadingNumber, ReadsTheNumberAtTheStart)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {{"14", 14}, {" 14 yrs", 14}, {"", 0},      {"abc", 0},
                 {"-3", -3}, {"1.5x", 1.5},   {"1E2", 100}, {"1 0", 10}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(numberText(10), QLatin1String("10"));
    EXPECT_EQ(numberText(1.5), QLatin1String("1.5"));
}

// outcomeColumn maps a result and disposition pair to one column from 11 to 15, or 0 for none.
// Codes are compared exactly, so "1 " is unknown. Among the listed cases, disposition 2 gives 13
// with every result, while result 3 gives 15 unless disposition 2, 5 or 6 decides first.
TEST(Outcome, PairTablesDecideOneColumn)
{
    struct Case
    {
        const char* result;
        const char* disposition;
        int column;
    } cases[] = {
        {"", "", 11},
        {"", "1", 11},
        {"1", "", 11},
        {"1", "1", 11},
        {"1", "4", 11},
        {"2", "", 11},
        {"2", "1", 11},
        {"2", "4", 11},
        {"5", "", 11},
        {"5", "1", 11},

        {"", "5", 12},
        {"", "6", 12},
        {"1", "5", 12},
        {"1", "6", 12},
        {"2", "5", 12},
        {"2", "6", 12},
        {"3", "5", 12},
        {"3", "6", 12},
        {"5", "5", 12},
        {"5", "4", 12},
        {"5", "6", 12},
        {"6", "3", 12},
        {"6", "5", 12},
        {"6", "6", 12},
        {"6", "1", 12},

        {"", "2", 13},
        {"1", "2", 13},
        {"2", "2", 13},
        {"3", "2", 13},
        {"5", "2", 13},
        {"6", "2", 13},

        {"", "3", 14},
        {"1", "3", 14},
        {"2", "3", 14},
        {"5", "3", 14},

        {"3", "", 15},
        {"3", "1", 15},
        {"3", "3", 15},
        {"3", "4", 15},

        // none: every death, unknown pairs, codes that differ only by a blank
        {"4", "", 0},
        {"4", "1", 0},
        {"4", "5", 0},
        {"6", "", 0},
        {"6", "4", 0},
        {"1 ", "1", 0},
        {"7", "1", 0},
        {"", "4", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcomeColumn(QLatin1String(c.result), QLatin1String(c.disposition)), c.column)
            << c.result << "," << c.disposition;
}

TEST(PayClass, PlanMembershipAndCompanyDecide)
{
    const std::optional<QString> none;
    auto some = [](const char* text) { return std::optional<QString>(QLatin1String(text)); };
    struct Case
    {
        const char* plan;
        std::optional<QString> member;
        std::optional<QString> company;
        char payClass;
        PayMark mark;
        int flagColumn;
    } cases[] = {
        {"I", some("1"), none, 'H', PayMark::Empty, 26}, // plan I beats a PhilHealth row
        {"P", some("3"), none, 'O', PayMark::Empty, 27},
        {"P", some("4"), none, 'P', PayMark::Service, 25},
        {"P", some("7"), none, 'P', PayMark::Service, 25},
        {"P", some("8"), none, 'P', PayMark::Service, 25},
        {"P", some("1"), none, 'P', PayMark::Pay, 23},
        {"P", some("5"), none, 'P', PayMark::Pay, 23},
        {"P", some(""), none, 'P', PayMark::Pay, 23},
        {"C", some("2"), some("I"), 'P', PayMark::Pay, 23}, // membership first
        {"C", none, some("I"), 'H', PayMark::Empty, 26},
        {"C", none, some("R"), 'N', PayMark::Pay, 21},
        {"P", none, none, 'N', PayMark::Pay, 21},
        {"", none, none, 'N', PayMark::Pay, 21},
    };
    for (const Case& c : cases) {
        const PayClass pay = payClassOf(QLatin1String(c.plan), c.member, c.company);
        EXPECT_EQ(pay.payClass, c.payClass)
            << c.plan << " " << c.member.value_or(QStringLiteral("-")).toStdString();
        EXPECT_EQ(pay.mark, c.mark) << c.plan;
        // The column comes from the class and mark just computed, not from the plan directly.
        EXPECT_EQ(payFlagColumn(pay.payClass, pay.mark), c.flagColumn) << c.plan;
    }
}

TEST(DischargeClassifier, WritesTheGridRowOfADischarge)
{
    config::HospitalConfig cfg = defaultServices();
    ServiceTypeTable services(cfg);
    FixedLookups lookups;
    lookups.memberTypes.insert(QStringLiteral("A2"), QStringLiteral("4"));
    lookups.memberTypes.insert(QStringLiteral("A3"), QStringLiteral("1"));
    lookups.companyClasses.insert(QStringLiteral("CO1"), QStringLiteral("I"));
    lookups.mothers.insert(QStringLiteral("M1"));
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    StepReporter reporter(ui, log);
    // The pediatric age limit is 14, and true turns on the mother look-up for obstetrics, which
    // the later newborn test switches off.
    DischargeClassifier classifier(services, 14, true, lookups, reporter, log);

    // Every record has the same admission and discharge, 26 hours apart across two midnights, so
    // dateDiffer gives 2 for each. The account "H" has no company class.
    auto record = [](const char* id, const char* birth, const char* service, const char* result,
                     const char* disposition, const char* plan = "P") {
        DischargeRecord r;
        r.idNum = QLatin1String(id);
        r.birthdate = QLatin1String(birth);
        r.admDate = QStringLiteral("2023-03-01 23:00:00");
        r.dcrDate = QStringLiteral("2023-03-03 01:00:00");
        r.serviceId = QLatin1String(service);
        r.resultId = QLatin1String(result);
        r.dispositionId = QLatin1String(disposition);
        r.hospPlan = QLatin1String(plan);
        r.hospNum = QStringLiteral("H");
        r.accountNum = QStringLiteral("H");
        return r;
    };
    struct Case
    {
        DischargeRecord record;
        QString expected; // the cells 2, 5, 6, 7, 11..17, 19, 21..28 joined with "|"
    } cases[] = {
        // age 14 equals the limit: pediatric, surgery of a child; died after 48 h (26 h, two midnights)
        {record("A1", "2009-03-01 00:00:00", "23", "4", ""), "14|5|N|PAY|||||||1|2|1|0|0|0|0|0|0|1"},
        // one year older: adult surgery; PhilHealth member type 4 is service; recovered
        {record("A2", "2008-03-01 00:00:00", "023", "1", "1"), "15|6|P|SERVICE|1|||||||2|0|0|0|0|1|0|0|0"},
        // obstetrics named as mother stays 2; not named becomes gynecology
        {record("M1", "1990-01-01", "16", "2", "2"), "33|2|N|PAY|||1|||||2|1|0|0|0|0|0|0|0"},
        {record("M2", "1990-01-01", "16", "", "3"), "33|3|N|PAY||||1||||2|1|0|0|0|0|0|0|0"},
        // no birth date: empty age, pediatric; an unmapped service is medicine
        {record("A3", "", "PT", "3", "4", "I"), "|1|H||||||1|||2|0|0|0|0|0|1|0|1"},
        // plan C with an account of class I
        {[&] {
             DischargeRecord r = record("A4", "1980-01-01", "10", "5", "4", "C");
             r.accountNum = QStringLiteral("CO1");
             return r;
         }(),
         "43|1|H|||1||||||2|0|0|0|0|0|1|0|0"},
    };
    // The twenty checked cells of each classified row are joined with "|" to compare with the
    // expected text.
    for (const Case& c : cases) {
        const ClassifiedDischarge row = classifier.classify(c.record);
        QStringList cells;
        for (int col : {2, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 19, 21, 22, 23, 24, 25, 26, 27, 28})
            cells << row.cell(col);
        EXPECT_EQ(cells.join(QLatin1Char('|')), c.expected) << c.record.idNum.toStdString();
    }
    // No step failed on these records, so no message box was raised.
    EXPECT_TRUE(ui.messages.empty());
}

// Service 13 maps to the newborn key. Cell 5 is 9 for a well baby and 8 otherwise.
TEST(DischargeClassifier, NewbornsByWellBabyMarkAndMotherCheckOff)
{
    config::HospitalConfig cfg = defaultServices();
    ServiceTypeTable services(cfg);
    FixedLookups lookups;
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    StepReporter reporter(ui, log);
    DischargeClassifier classifier(services, 14, false, lookups, reporter, log);
    DischargeRecord r;
    r.admDate = QStringLiteral("2023-03-01 08:00:00");
    r.dcrDate = QStringLiteral("2023-03-02 08:00:00");
    r.serviceId = QStringLiteral("13");
    r.wellBaby = true;
    EXPECT_EQ(classifier.classify(r).cell(5), QLatin1String("9"));
    EXPECT_EQ(classifier.lastKey(), NewbornKey);
    r.wellBaby = false;
    EXPECT_EQ(classifier.classify(r).cell(5), QLatin1String("8"));
    r.serviceId = QStringLiteral("16"); // the mother check is off: obstetrics without a look-up
    EXPECT_EQ(classifier.classify(r).cell(5), QLatin1String("2"));
}

// A failing step leaves its cell empty, raises one message box per kind of failure and lets the
// row's other steps go on. The reporter still counts every failure.
TEST(DischargeClassifier, FailingStepsAreReportedByNameAndTheRowGoesOn)
{
    config::HospitalConfig cfg = defaultServices();
    ServiceTypeTable services(cfg);
    FixedLookups lookups;
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    StepReporter reporter(ui, log);
    DischargeClassifier classifier(services, 14, false, lookups, reporter, log);
    DischargeRecord r;
    r.idNum = QStringLiteral("X1");
    r.birthdate = QStringLiteral("1700-01-01 00:00:00"); // 323 years: above 255
    r.admDate = QStringLiteral("2023-03-01 08:00:00");
    r.dcrDate = QStringLiteral("2023-03-02 08:00:00");
    r.serviceId = QStringLiteral("10");
    r.resultId = QStringLiteral("4");
    // X1's age is too large, so only the age step fails.
    ClassifiedDischarge row = classifier.classify(r);
    EXPECT_EQ(row.cell(2), QString());           // the age step failed
    EXPECT_EQ(row.cell(28), QLatin1String("1")); // empty age counts as 0
    EXPECT_EQ(row.cell(16), QLatin1String("1")); // the next steps went on
    r.admDate.clear();                           // a death without an admission date
    r.idNum = QStringLiteral("X2");
    // X2 has no admission date, so the age step and the result step both fail on a null.
    row = classifier.classify(r);
    EXPECT_EQ(row.cell(16) + row.cell(17), QString());
    EXPECT_EQ(row.cell(19), QLatin1String("0"));
    ASSERT_EQ(ui.messages.size(), 3u); // one box per kind of failure, however often it happens
    EXPECT_EQ(ui.messages[0].text, QLatin1String("process Overflow part:Age  "));
    EXPECT_EQ(ui.messages[1].text, QLatin1String("process Invalid use of Null part:Age  "));
    EXPECT_EQ(ui.messages[2].text, QLatin1String("process Invalid use of Null part:ResID 4"));
    r.idNum = QStringLiteral("X3");
    classifier.classify(r);
    EXPECT_EQ(ui.messages.size(), 3u);
    // Five failures in all: 1 from X1, 2 from X2 and 2 more from X3. The repeated ones from X3
    // raise no further boxes.
    EXPECT_EQ(reporter.failureCount(), 5);
    // Each failure is also logged, and the line ends with the id of the record.
    EXPECT_TRUE(log.lines.last().endsWith(QLatin1String("IDNum X3")));
}
