/*
 * Checks the profile rules that need no database: the v2 list of problems, the text built from it,
 * the older v1 bed check, and the way leaving a list changes the lists that depend on it. A table
 * of named cases starts from one complete profile, changes one thing and compares the full ordered
 * list of messages. The dependent-choice tests drive listLostFocus step by step on one
 * ProfileEntries. They check what it enables, colours, clears, codes and focuses next.
 */
#include "profile/DependentChoices.h"
#include "profile/ProfileValidation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace profile;

// A profile that passes every rule: general level 2, trauma capable, private corporation, ISO,
// PhilHealth with its dates.
ProfileEntries complete()
{
    // The eleven positions follow the list enum order; -1 marks a list with nothing chosen, where
    // the rules do not ask for one.
    ProfileEntries e;
    e.positions = {1, 2, -1, 1, 2, -1, -1, -1, 3, 1, 1};
    // The hidden code boxes mirror the positions, with -1 stored as 0, as a screen save would
    // leave them.
    for (int i = 0; i < ProfileListCount; ++i)
        e.itemIds[i] = QString::number(std::max(e.positions[i], 0));
    e.qmDescription = QStringLiteral("ISO 9001");
    e.qmCertifyingBody = QStringLiteral("TUV");
    e.isoCertified = true;
    // Every date box holds a full valid date, so no date rule fires whichever boxes are ticked.
    e.dates.fill(QStringLiteral("01/01/2024"));
    e.authorizedBeds = e.implementingBeds = e.additionalBeds = QStringLiteral("10");
    return e;
}

// One table row: the name becomes the test name, change edits a complete profile, and expected
// lists the messages in the order v2Problems gives them.
struct Case
{
    const char* name;
    std::function<void(ProfileEntries&)> change;
    QStringList expected;
};

class V2Validation : public ::testing::TestWithParam<Case>
{
};

TEST_P(V2Validation, ListsTheProblemsInOrder)
{
    ProfileEntries e = complete();
    GetParam().change(e);
    EXPECT_EQ(v2Problems(e), GetParam().expected);
}

const QString underGovernment = QStringLiteral("No Nature of ownership under government .");

// The expected messages are compared exactly, so the space before each full stop and the other
// spacing inside them must match.
INSTANTIATE_TEST_SUITE_P(
    Rules, V2Validation,
    ::testing::Values(Case{"complete", [](ProfileEntries&) {}, {}},
                      Case{"all empty",
                           [](ProfileEntries& e) { e = ProfileEntries{}; },
                           {"No Service capability .", "No Trauma capability .", "No Nature of ownership .",
                            "No Quality management Type .", "No Quality management - Description .",
                            "No Quality management - Certifying body .", "No PHIC Accreditation .",
                            "No Authorized Beds .", "No Implementing Beds .", "No Additional Beds ."}},
                      Case{"general without class",
                           [](ProfileEntries& e) { e.positions[GeneralList] = 0; },
                           {"No General classification."}},
                      Case{"specialty without class",
                           [](ProfileEntries& e) {
                               // Service capability 2 asks for a specialty, and general at -1
                               // shows that the general rule is then skipped.
                               e.positions[ServiceCapabilityList] = 2;
                               e.positions[GeneralList] = -1;
                           },
                           {"No Specialty classification ."}},
                      Case{"specialty 4 without text",
                           [](ProfileEntries& e) {
                               e.positions[ServiceCapabilityList] = 2;
                               e.positions[SpecialtyList] = 4;
                           },
                           {"No Specialty Others."}},
                      Case{"specialty 3 without text",
                           [](ProfileEntries& e) {
                               // Only specialty 4 needs the specify text; 3 passes without it.
                               e.positions[ServiceCapabilityList] = 2;
                               e.positions[SpecialtyList] = 3;
                           },
                           {}},
                      Case{"government without kind",
                           [](ProfileEntries& e) {
                               // Ownership position 1 asks for a government kind; the private list
                               // at -1 is not checked then.
                               e.positions[NatureOfOwnershipList] = 1;
                               e.positions[PrivateList] = -1;
                           },
                           {underGovernment}},
                      Case{"national without list",
                           [](ProfileEntries& e) {
                               // Government kind 1 needs a national choice and kind 2 a local one;
                               // each missing case gives the same government message.
                               e.positions[NatureOfOwnershipList] = 1;
                               e.positions[GovernmentList] = 1;
                               e.positions[LocalList] = 2;
                           },
                           {underGovernment}},
                      Case{"local without list",
                           [](ProfileEntries& e) {
                               e.positions[NatureOfOwnershipList] = 1;
                               e.positions[GovernmentList] = 2;
                               e.positions[NationalList] = 1;
                           },
                           {underGovernment}},
                      Case{"private without list",
                           [](ProfileEntries& e) { e.positions[PrivateList] = 0; },
                           {"No Nature of ownership under private ."}},
                      Case{"ISO dates incomplete",
                           [](ProfileEntries& e) {
                               e.dates[ValidityFromDate] = QStringLiteral("  /  /    ");
                               // Surrounding spaces and a two-digit year both make the box
                               // invalid.
                               e.dates[ValidityToDate] = QStringLiteral(" 01/01/20 ");
                           },
                           {"Invalid Date. Please check ISO Certification validity from.",
                            "Invalid Date. Please check ISO Certification validity to."}},
                      Case{"ISO not ticked",
                           [](ProfileEntries& e) {
                               // The ISO date rules apply only while isoCertified is set.
                               e.isoCertified = false;
                               e.dates[ValidityFromDate] = QStringLiteral("  /  /    ");
                           },
                           {}},
                      Case{
                          "impossible date passes",
                          [](ProfileEntries& e) { e.dates[ValidityFromDate] = QStringLiteral("99/99/9999"); },
                          {}},
                      Case{"every date rule",
                           [](ProfileEntries& e) {
                               // Ticking international and PCAHO turns on their date pairs; the
                               // messages come in the order ISO, international, PHIC, PCAHO, each
                               // as from and then to.
                               e.internationalAccreditation = true;
                               e.pcaho = true;
                               e.dates.fill(QStringLiteral("  /  /    "));
                           },
                           {"Invalid Date. Please check ISO Certification validity from.",
                            "Invalid Date. Please check ISO Certification validity to.",
                            "Invalid Date.Please check International validity from.",
                            "Invalid Date. Please check International validity to.",
                            "Invalid Date. Please check PHIC validity from.",
                            "Invalid Date. Please check PHIC validity to.",
                            "Invalid Date. Please check PCAHO validity from.",
                            "Invalid Date. Please check PCAHO validity to."}},
                      Case{"PHIC rules read the hidden box",
                           [](ProfileEntries& e) {
                               // With the PHIC code box at 0 no PHIC date is required, even though
                               // its list position still shows a choice, so the date rules read
                               // the code box.
                               e.itemIds[PhilHealthAccreditationList] = QStringLiteral("0");
                               e.dates.fill(QString());
                               e.isoCertified = false;
                           },
                           {}},
                      Case{"PHIC hidden box not a number skips its rules",
                           [](ProfileEntries& e) {
                               // A code that does not parse as a number also skips the PHIC date
                               // rules, while PCAHO dates are still checked.
                               e.itemIds[PhilHealthAccreditationList] = QStringLiteral("abc");
                               e.dates.fill(QString());
                               e.isoCertified = false;
                               e.pcaho = true;
                           },
                           {"Invalid Date. Please check PCAHO validity from.",
                            "Invalid Date. Please check PCAHO validity to."}},
                      Case{"texts and beds",
                           [](ProfileEntries& e) {
                               e.qmDescription.clear();
                               e.additionalBeds.clear();
                           },
                           {"No Quality management - Description .", "No Additional Beds ."}}),
    [](const ::testing::TestParamInfo<Case>& testInfo) {
        // Test names cannot contain spaces, so the case names are converted with underscores.
        QString name = QString::fromLatin1(testInfo.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(V2Validation, VerifyTextEndsEveryProblemWithALineEnd)
{
    // Each problem is followed by CRLF, the last one too; an empty list gives an empty string.
    EXPECT_EQ(verifyText({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(verifyText({}), QString());
}

// v1Check takes the authorized, actual and additional bed texts and reports only the first one
// that is not numeric.
TEST(V1Check, StopsAtTheFirstBedThatIsNotNumeric)
{
    // Surrounding spaces, a negative decimal and exponent form all count as numeric.
    EXPECT_EQ(v1Check(QStringLiteral(" 25 "), QStringLiteral("-3.5"), QStringLiteral("1e2")), std::nullopt);
    // "2O" ends in a letter O, so the actual box fails, and the empty additional box is never
    // reached.
    const auto actual = v1Check(QStringLiteral("25"), QStringLiteral("2O"), QString());
    ASSERT_TRUE(actual);
    EXPECT_EQ(actual->box, V1Bed::Actual);
    EXPECT_EQ(actual->message, QStringLiteral("Actual bed should be numeric."));
    // An empty authorized box is not numeric.
    EXPECT_EQ(v1Check(QString(), QStringLiteral("x"), QString())->message,
              QStringLiteral("Authorized bed should be numeric."));
    // "nan" is rejected as not numeric.
    EXPECT_EQ(v1Check(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("nan"))->message,
              QStringLiteral("Additional bed should be numeric."));
}

// The dependent choices: what each choice enables, clears, colours and resets.
TEST(DependentChoices, ServiceCapabilityAndSpecialty)
{
    // Starts with a specialty and its text already chosen to show that choosing service capability
    // 1 clears both.
    ProfileEntries e;
    e.positions[ServiceCapabilityList] = 1;
    e.positions[SpecialtyList] = 4;
    e.itemIds[SpecialtyList] = QStringLiteral("4");
    e.specialtySpecify = QStringLiteral("Eye");
    // Leaving a list first copies its position into its code box, then updates the lists that
    // depend on it.
    listLostFocus(e, ServiceCapabilityList);
    EXPECT_EQ(e.itemIds[ServiceCapabilityList], QStringLiteral("1"));
    // Service capability 1 enables general and marks it pink, greys the specialty list and its
    // specify box, and moves focus to general.
    EXPECT_EQ(e.lists[GeneralList], (ControlState{true, BackColour::Pink}));
    EXPECT_EQ(e.lists[SpecialtyList], (ControlState{false, BackColour::Grey}));
    EXPECT_EQ(e.specifyBox, (ControlState{false, BackColour::Grey}));
    EXPECT_EQ(e.positions[SpecialtyList], -1);
    EXPECT_EQ(e.itemIds[SpecialtyList], QStringLiteral("0"));
    EXPECT_TRUE(e.specialtySpecify.isEmpty());
    EXPECT_EQ(e.focus, GeneralList);

    // Specialty after general clears the general list and resets its code.
    e.positions[GeneralList] = 2;
    listLostFocus(e, GeneralList);
    EXPECT_EQ(e.itemIds[GeneralList], QStringLiteral("2"));
    // Switching to capability 2 resets the general position to -1 and its code to 0, then enables
    // specialty and focuses it.
    e.positions[ServiceCapabilityList] = 2;
    listLostFocus(e, ServiceCapabilityList);
    EXPECT_EQ(e.positions[GeneralList], -1);
    EXPECT_EQ(e.itemIds[GeneralList], QStringLiteral("0"));
    EXPECT_EQ(e.lists[SpecialtyList], (ControlState{true, BackColour::Pink}));
    EXPECT_EQ(e.focus, SpecialtyList);

    e.positions[SpecialtyList] = 4;
    // Specialty 4 enables the specify box; moving to 3 greys it again and empties the typed text.
    listLostFocus(e, SpecialtyList);
    EXPECT_EQ(e.specifyBox, (ControlState{true, BackColour::Pink}));
    e.specialtySpecify = QStringLiteral("Eye");
    e.positions[SpecialtyList] = 3;
    listLostFocus(e, SpecialtyList);
    EXPECT_EQ(e.specifyBox, (ControlState{false, BackColour::Grey}));
    EXPECT_TRUE(e.specialtySpecify.isEmpty());

    e.positions[ServiceCapabilityList] = 0;
    // The "Please select an item" entry zeroes both dependent codes, disables general and leaves
    // focus at -1 (no list).
    listLostFocus(e, ServiceCapabilityList);
    EXPECT_EQ(e.itemIds[GeneralList], QStringLiteral("0"));
    EXPECT_EQ(e.itemIds[SpecialtyList], QStringLiteral("0"));
    EXPECT_FALSE(e.lists[GeneralList].enabled);
    EXPECT_EQ(e.focus, -1);
}

TEST(DependentChoices, OwnershipAndGovernment)
{
    ProfileEntries e;
    // Ownership 2 enables the private list in green and focuses it.
    e.positions[NatureOfOwnershipList] = 2;
    listLostFocus(e, NatureOfOwnershipList);
    EXPECT_EQ(e.lists[PrivateList], (ControlState{true, BackColour::Green}));
    EXPECT_EQ(e.focus, PrivateList);
    e.positions[PrivateList] = 3;
    listLostFocus(e, PrivateList);
    EXPECT_EQ(e.itemIds[PrivateList], QStringLiteral("3"));

    // Government after private greys and clears the private list but keeps its code.
    e.positions[NatureOfOwnershipList] = 1;
    // Government clears the private position but keeps its stored code 3; only the
    // ownership-to-"Please select an item" step further down writes codes for all four lists.
    listLostFocus(e, NatureOfOwnershipList);
    EXPECT_EQ(e.positions[PrivateList], -1);
    EXPECT_EQ(e.itemIds[PrivateList], QStringLiteral("3"));
    EXPECT_EQ(e.lists[PrivateList], (ControlState{false, BackColour::Grey}));
    EXPECT_EQ(e.lists[GovernmentList], (ControlState{true, BackColour::Green}));
    EXPECT_EQ(e.focus, GovernmentList);

    // Government kind 2 enables local and greys and clears national; it is set to 1 beforehand to
    // show the clear.
    e.positions[GovernmentList] = 2;
    e.positions[NationalList] = 1;
    listLostFocus(e, GovernmentList);
    EXPECT_EQ(e.lists[LocalList], (ControlState{true, BackColour::Green}));
    EXPECT_EQ(e.lists[NationalList], (ControlState{false, BackColour::Grey}));
    EXPECT_EQ(e.positions[NationalList], -1);
    EXPECT_EQ(e.focus, LocalList);
    // Kind 0 stores code 0 and disables local.
    e.positions[GovernmentList] = 0;
    listLostFocus(e, GovernmentList);
    EXPECT_EQ(e.itemIds[GovernmentList], QStringLiteral("0"));
    EXPECT_FALSE(e.lists[LocalList].enabled);

    // "Please select an item" as the ownership disables and clears all four and stores 0.
    e.positions[NatureOfOwnershipList] = 0;
    // Setting the government position first shows that the reset clears a choice already made.
    e.positions[GovernmentList] = 1;
    listLostFocus(e, NatureOfOwnershipList);
    for (int list : {GovernmentList, NationalList, LocalList, PrivateList}) {
        EXPECT_EQ(e.lists[list], (ControlState{false, BackColour::Grey})) << list;
        EXPECT_EQ(e.positions[list], -1) << list;
    }
    EXPECT_EQ(e.itemIds[NatureOfOwnershipList], QStringLiteral("0"));

    // The private list writes 0 for no selection; other lists write their position as it is.
    listLostFocus(e, PrivateList);
    EXPECT_EQ(e.itemIds[PrivateList], QStringLiteral("0"));
    listLostFocus(e, LocalList);
    EXPECT_EQ(e.itemIds[LocalList], QStringLiteral("-1"));
}

} // namespace
