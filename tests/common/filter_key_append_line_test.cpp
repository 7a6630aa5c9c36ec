#include "common/KeyFilter.h"
#include "common/MessageLines.h"
#include "common/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    int key;
    const char* allowed;
    bool allowBackspace;
    int expected;
};

class FilterKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(FilterKeyTest, PassesAllowedKeysAndBeepsOnTheRest)
{
    const KeyCase c = GetParam();
    common::RecordingUserInterface ui;
    EXPECT_EQ(common::filterKey(c.key, QString::fromLatin1(c.allowed), c.allowBackspace, ui), c.expected);
    EXPECT_EQ(ui.beeps, c.expected == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterKeyTest,
                         ::testing::Values(KeyCase{'a', "abc", false, 'a'},       // same case
                                           KeyCase{'A', "abc", false, 'A'},       // upper key, lower list
                                           KeyCase{'b', "ABC", false, 'b'},       // lower key, upper list
                                           KeyCase{'d', "abc", false, 0},         // not in the list
                                           KeyCase{'7', "1234567890", true, '7'}, // digit box
                                           KeyCase{'x', "1234567890", true, 0},   // letter in a digit box
                                           KeyCase{8, "1234567890", true, 8},     // backspace allowed
                                           KeyCase{8, "1234567890", false, 0},    // backspace not allowed
                                           KeyCase{0, "1234567890", true, 0},     // no character at all
                                           KeyCase{' ', "1234567890", true, 0})); // blank is not a digit

struct LineCase
{
    const char* message;
    const char* line;
    const char* expected;
};

class AppendLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(AppendLineTest, JoinsLinesWithCrLf)
{
    const LineCase c = GetParam();
    QString message = QString::fromLatin1(c.message);
    common::appendLine(message, QString::fromLatin1(c.line));
    EXPECT_EQ(message, QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendLineTest,
    ::testing::Values(LineCase{"", "Newborn code is required.", "Newborn code is required."},
                      LineCase{"  ", "Newborn code is required.", "Newborn code is required."},
                      LineCase{"Pedia Age should be numeric.", "Newborn code is required.",
                               "Pedia Age should be numeric.\r\nNewborn code is required."},
                      LineCase{"a\r\nb", "c", "a\r\nb\r\nc"}));

} // namespace
