// The start-up steps after sign-in: header, setup switches, configuration, facility code and the
// DOH setup values, with the failures that must end the start-up cleanly.
#include "app/MainDohSetupFlags.h"
#include "app/MainStartup.h"
#include "common/RecordingUserInterface.h"
#include "db/Error.h"
#include "gui_scripted_prompt.h"
#include "profile/DemoSettings.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

namespace {

using gui_test::folder;
using gui_test::ScriptedPrompt;

class GuiStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataFolder = testing_support::copyOfSmallDemo();
        direct = testing_support::openHospital(dataFolder);
        profile::writeDemoSettings(*direct);
    }
    app::StartResult start()
    {
        prompt.answers = {folder(dataFolder)};
        return app::runStartup(state, prompt, folder(QString()), recorder);
    }
    void setFlags(const QString& values)
    {
        direct->execute(QStringLiteral("DELETE FROM Patient_Data..tbDOHSetup"));
        direct->execute(QStringLiteral("INSERT INTO Patient_Data..tbDOHSetup (IsAllowERCases, "
                                       "IsAllowConsultationCauses, IsAllowDOHVer9) VALUES (%1)")
                            .arg(values));
    }

    QString dataFolder;
    std::unique_ptr<db::Connection> direct;
    app::ProcessState state;
    ScriptedPrompt prompt;
    common::RecordingUserInterface recorder;
};

TEST_F(GuiStartup, LoadsTheHeaderSwitchesFacilityCodeAndSetupInOrder)
{
    setFlags(QStringLiteral("1, 0, 0"));
    ASSERT_EQ(start(), app::StartResult::Ready);

    db::Recordset header =
        direct->query(QStringLiteral("SELECT COMPANY, ADDRESS1 FROM Patient_Data..tbHospitalInfo"));
    EXPECT_EQ(state.hospitalName, header.text(0));
    EXPECT_EQ(state.hospitalAddress, header.text(1));
    EXPECT_FALSE(state.hospitalName.isEmpty());
    db::Recordset code =
        direct->query(QStringLiteral("SELECT DOHhfhudcode FROM Patient_Data..tbDOH_HospitalInfo"));
    EXPECT_EQ(state.hospitalCode, code.text(0));

    EXPECT_EQ(state.uploadVersion, 2);
    EXPECT_EQ(state.currentUser.passwordDeptCode(), QStringLiteral("1"));
    EXPECT_EQ(state.currentUser.sqlconnection().connectionTimeout(), 240);
    EXPECT_TRUE(state.flags.isAllowDOHVer9); // the stored 0 never survives
    EXPECT_TRUE(state.flags.isAllowERCases);
    EXPECT_FALSE(state.flags.isAllowConsultationCauses);
    EXPECT_TRUE(state.reportSwitches.isShown(app::SectionTitle::EmergencyCasesOld));
    EXPECT_FALSE(state.reportSwitches.isShown(app::SectionTitle::ConsultationCausesOld));
    EXPECT_FALSE(state.reportSwitches.isShown(app::SectionTitle::AllocationOfBeds));
    EXPECT_TRUE(state.reportSwitches.isShown(app::SectionTitle::SummaryOfPatients));

    EXPECT_TRUE(state.codeSearch.searchMode());
    EXPECT_EQ(state.codeSearch.connection(), &state.currentUser.sqlconnection());
    db::Recordset configured =
        direct->query(QStringLiteral("SELECT Data FROM Reports..tbHospitalConfig WHERE Section = 9001"));
    EXPECT_EQ(state.hospitalConfig.data(9001), configured.text(0));
    EXPECT_FALSE(state.hospitalConfig.data(9001).isEmpty());
    EXPECT_EQ(state.dohSetup.connection(), &state.currentUser.sqlconnection());
    EXPECT_EQ(state.dohSetup.newbornCode(), QStringLiteral("13"));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(GuiStartup, EmptySetupTableLeavesTheOldSectionsOff)
{
    direct->execute(QStringLiteral("DELETE FROM Patient_Data..tbDOHSetup"));
    ASSERT_EQ(start(), app::StartResult::Ready);
    EXPECT_FALSE(state.flags.isAllowERCases);
    EXPECT_FALSE(state.flags.isAllowConsultationCauses);
    EXPECT_TRUE(state.flags.isAllowDOHVer9);
}

TEST_F(GuiStartup, CancelledSignInEndsSilently)
{
    EXPECT_EQ(app::runStartup(state, prompt, folder(dataFolder), recorder), app::StartResult::NotSignedIn);
    EXPECT_FALSE(state.currentUser.connected());
    EXPECT_TRUE(recorder.messages.empty());
}

// Failures that end the program: shown and logged, then the start-up stops instead of crashing.
TEST_F(GuiStartup, MissingHeaderRowOrSetupColumnEndsTheStartUpWithTheErrorShown)
{
    struct Case
    {
        const char* name;
        const char* damage;
    };
    const std::vector<Case> cases{
        {"no hospital row", "DELETE FROM Patient_Data..tbHospitalInfo"},
        {"no setup table", "DROP TABLE Patient_Data..tbDOHSetup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        direct->execute(QString::fromLatin1(c.damage));
        app::ProcessState fresh;
        common::RecordingUserInterface shown;
        ScriptedPrompt answers;
        answers.answers = {folder(dataFolder)};
        EXPECT_EQ(app::runStartup(fresh, answers, folder(QString()), shown), app::StartResult::Failed);
        ASSERT_EQ(shown.messages.size(), 1u);
        EXPECT_EQ(shown.messages.front().icon, common::Icon::Critical);
        EXPECT_TRUE(fresh.currentUser.logLines().stringList().join('\n').contains(
            shown.messages.front().text.section('\n', 0, 0)));
    }
}

TEST(GuiStartupFlags, TruthValuesOfTheSetupColumns)
{
    struct Case
    {
        QVariant value;
        bool expected;
    };
    const std::vector<Case> cases{{QVariant(1), true},
                                  {QVariant(0), false},
                                  {QVariant(QStringLiteral("True")), true},
                                  {QVariant(QStringLiteral("false")), false},
                                  {QVariant(QStringLiteral("-1")), true},
                                  {QVariant(), false}};
    for (const Case& c : cases)
        EXPECT_EQ(app::truthValue(c.value, QStringLiteral("X")), c.expected)
            << c.value.toString().toStdString();
    EXPECT_THROW(app::truthValue(QVariant(QStringLiteral("yes please")), QStringLiteral("X")), db::Error);
}

} // namespace
