#include "common/RecordingUserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "monthly/MonthlyGeneration.h"
#include "monthly/ReportCatalogue.h"
#include "monthly/ReportLog.h"
#include "support/DemoFixture.h"

#include <gtest/gtest.h>

using namespace monthly;

namespace {

// Progress as the builder would show it, recorded.
struct RecordedProgress : GenerationProgress
{
    void start(int maximum) override { events << QStringLiteral("start %1").arg(maximum); }
    void section(const QString& label) override { events << label; }
    void advance() override { ++advances; }
    void finish() override { events << QStringLiteral("finish"); }
    QStringList events;
    int advances = 0;
};

// The small demo hospital with every upload procedure replaced by one that records its call
// (so the test sees the order of the calls); the log procedures are the demo hospital's own.
class GenerationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
        for (const CatalogueEntry& entry : reportCatalogue()) {
            if (!entry.procedure) continue;
            const QString name = entry.procedureName();
            connection->procedures().add(QStringLiteral("Patient_Data"), name,
                                         [this, name](db::Connection&, const QVariantList& args) {
                                             if (name == failing)
                                                 throw db::Error(QStringLiteral("Upload failed"));
                                             QStringList texts;
                                             for (const QVariant& a : args)
                                                 texts << a.toString();
                                             calls << name + QLatin1Char(' ') + texts.join(QLatin1Char(','));
                                             return std::optional<QString>();
                                         });
        }
        connection->setStatementLog([this](const QString& sql) {
            if (sql.startsWith(QLatin1String("Patient_Data..sp_"))) statements << sql;
        });
    }

    GenerationResult generate(const QStringList& titles, int period = 3,
                              const QString& year = QStringLiteral("2024"))
    {
        return generateMonthlyData(*connection, ui, progress, {titles, period, year, 2},
                                   [this] { ++refreshes; });
    }

    std::unique_ptr<db::Connection> connection;
    common::RecordingUserInterface ui;
    RecordedProgress progress;
    QStringList statements;
    QStringList calls;
    QString failing;
    int refreshes = 0;
};

TEST_F(GenerationTest, TwoSecondSectionsGiveTwoLogUpdatesAndTwoUploadsInListOrder)
{
    const GenerationResult result =
        generate({QStringLiteral("II. Hospital Operations. B. Discharges"), QStringLiteral("II. C. Deaths")});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(statements,
              (QStringList{"Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/01/2024','03/31/2024'",
                           "Patient_Data..sp_DOH_Upload_SectionII21 '03/01/2024','03/31/2024'",
                           "Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/01/2024','03/31/2024'",
                           "Patient_Data..sp_DOH_Upload_SectionIII '03/01/2024','03/31/2024'"}));
    EXPECT_EQ(progress.events, (QStringList{"start 3", "Processing II. Hospital Operations. B. Discharges...",
                                            "Processing II. C. Deaths...", "finish"}));
    EXPECT_EQ(progress.advances, 2);
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, SavedText);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(ui.messages[0].icon, common::Icon::Information);
    EXPECT_FALSE(ui.busy());

    // The log holds one run of II. for March 2024.
    const std::vector<LoggedRun> runs =
        searchReportLog(*connection, QStringLiteral("03/01/2024"), QStringLiteral("03/31/2024"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].reportId, QStringLiteral("II."));
    EXPECT_TRUE(runs[0].lastUpdated.isValid());
    EXPECT_TRUE(
        searchReportLog(*connection, QStringLiteral("03/01/2023"), QStringLiteral("03/31/2023")).empty());
}

TEST_F(GenerationTest, GeneralInformationLogsAndUploadsNothingElse)
{
    generate({QStringLiteral("I. Hospital General Information")});
    EXPECT_EQ(
        statements,
        (QStringList{"Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'I.','03/01/2024','03/31/2024'"}));
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, SavedText);
}

TEST_F(GenerationTest, FirstQuarterArgumentsAndTheUploadVersion)
{
    generate({QStringLiteral("I.9 Laboratory Services"), QStringLiteral("II.8 Surgical Operations")}, 13);
    EXPECT_EQ(calls, (QStringList{"sp_DOH_Upload_SectionI9 01/01/2024,03/31/2024,2",
                                  "sp_DOH_Upload_SectionII8 01/01/2024,03/31/2024,2"}));
}

TEST_F(GenerationTest, NothingCheckedRunsNothingAndSaysNothing)
{
    const GenerationResult result = generate({});
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(progress.events.isEmpty());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(result.processed, 0);
}

TEST_F(GenerationTest, AFailedSectionIsNamedAndTheOthersStillRun)
{
    failing = QStringLiteral("sp_DOH_Upload_SectionII21");
    // A procedure the site's database lacks fails the same way.
    const GenerationResult result =
        generate({QStringLiteral("II. Hospital Operations. A.Summary of Patients in the Hospital"),
                  QStringLiteral("II. Hospital Operations. B. Discharges"), QStringLiteral("II. C. Deaths"),
                  QStringLiteral("Not a section")});
    EXPECT_EQ(calls, (QStringList{"sp_DOH_Upload_SectionII1 03/01/2024,03/31/2024",
                                  "sp_DOH_Upload_SectionIII 03/01/2024,03/31/2024"}));
    EXPECT_EQ(result.failedTitles(), QStringList{QStringLiteral("II. Hospital Operations. B. Discharges")});
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Application Error"));
    EXPECT_EQ(ui.messages[0].icon, common::Icon::Exclamation);
    EXPECT_EQ(
        ui.messages[0].text,
        QStringLiteral("Upload failed\r\nin Pelmora.frmNewDOHBuildFile.GenerateMonthlyData at line 4.6"));
    EXPECT_TRUE(ui.messages[1].text.contains(QLatin1String("not saved")));
    EXPECT_TRUE(ui.messages[1].text.contains(QLatin1String("II. Hospital Operations. B. Discharges")));
    EXPECT_EQ(refreshes, 1) << "the closing steps still run";
    EXPECT_EQ(progress.events.last(), QStringLiteral("finish"));
}

TEST_F(GenerationTest, ALostConnectionGivesOneMessagePerFailedStatement)
{
    connection->procedures().add(QStringLiteral("Patient_Data"),
                                 QStringLiteral("sp_DOH_Update_tbMedNewDOHReportLog"),
                                 [](db::Connection&, const QVariantList&) -> std::optional<QString> {
                                     throw db::Error(QStringLiteral("Connection lost"));
                                 });
    failing = QStringLiteral("sp_DOH_Upload_SectionIII");
    const GenerationResult result = generate({QStringLiteral("II. C. Deaths")});
    EXPECT_EQ(result.failures.size(), 2u);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[0].text.endsWith(QLatin1String("at line 4.3")));
    EXPECT_TRUE(ui.messages[1].text.endsWith(QLatin1String("at line 4.6")));
    EXPECT_EQ(result.failedTitles(), QStringList{QStringLiteral("II. C. Deaths")});
}

TEST_F(GenerationTest, SetupCheckFollowsTheSetupTable)
{
    connection->execute(QStringLiteral("DELETE FROM Patient_Data..tbMedNewDOHReportSetup"));
    EXPECT_FALSE(isReportSetupDone(*connection));
    connection->execute(
        QStringLiteral("INSERT INTO Patient_Data..tbMedNewDOHReportSetup (PediaAge, NewbornCode, "
                       "SurgeryCode) VALUES ('14', '13', '40')"));
    EXPECT_TRUE(isReportSetupDone(*connection));
}

} // namespace
