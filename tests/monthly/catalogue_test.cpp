#include "monthly/ReportCatalogue.h"
#include "monthly/ReportLog.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace monthly;

namespace {

// The switches as the start-up sets them: sections 2, 3, 12, 13 and 14 off, the two old ones by
// their setup flags, the others shown.
std::function<bool(const QString&)> defaultSwitches(bool erCases, bool consultationCauses)
{
    return [=](const QString& title) {
        const CatalogueEntry* entry = findCatalogueEntry(title);
        switch (entry->offering) {
        case Offering::Always:
            return true;
        case Offering::Never:
            return false;
        case Offering::WhenERCases:
            return erCases;
        case Offering::WhenConsultationCauses:
            return consultationCauses;
        }
        return false;
    };
}

TEST(ReportCatalogue, SectionCodesAreTheTextBeforeTheFirstBlank)
{
    EXPECT_EQ(getSectionCode(QStringLiteral("I.3.4 Allocation of Beds")), QStringLiteral("I.3.4"));
    EXPECT_EQ(getSectionCode(QStringLiteral("II. C. Deaths")), QStringLiteral("II."));
    EXPECT_EQ(getSectionCode(QStringLiteral("I. Hospital General Information")), QStringLiteral("I."));
    QSet<QString> codes;
    int secondSections = 0;
    for (const CatalogueEntry& entry : reportCatalogue()) {
        codes.insert(getSectionCode(entry.titleText()));
        if (getSectionCode(entry.titleText()) == QLatin1String("II.")) ++secondSections;
    }
    EXPECT_EQ(reportCatalogue().size(), 18u);
    EXPECT_EQ(secondSections, 10) << "ten titles share the log key II.";
    EXPECT_EQ(codes.size(), 9);
}

TEST(ReportCatalogue, LookUpIsExactAndCaseSensitive)
{
    const CatalogueEntry* deaths = findCatalogueEntry(QStringLiteral("II. C. Deaths"));
    ASSERT_NE(deaths, nullptr);
    EXPECT_STREQ(deaths->procedure, "sp_DOH_Upload_SectionIII");
    EXPECT_STREQ(deaths->reportFile, "rptNewDOHDeathsNew.rpt");
    EXPECT_EQ(findCatalogueEntry(QStringLiteral("II. C. deaths")), nullptr);
    EXPECT_EQ(findCatalogueEntry(QStringLiteral("II. C. Deaths ")), nullptr);
    const CatalogueEntry* infections =
        findCatalogueEntry(QStringLiteral("II. D. Health Associated Infections"));
    ASSERT_NE(infections, nullptr);
    EXPECT_STREQ(infections->reportFile, "rtpHealthAssociatedInf.rpt");
    const CatalogueEntry* general = findCatalogueEntry(QStringLiteral("I. Hospital General Information"));
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->procedure, nullptr);
    EXPECT_EQ(general->parameters, ReportParameters::Year);
}

TEST(ReportCatalogue, UploadCallsAsTheDatabaseReceivesThem)
{
    const QString start = QStringLiteral("03/01/2024");
    const QString end = QStringLiteral("03/31/2024");
    EXPECT_EQ(uploadCall(*findCatalogueEntry(QStringLiteral("I.3.4 Allocation of Beds")), start, end, 2),
              QStringLiteral("Patient_Data..sp_DOH_Upload_SectionI34 '03/01/2024','03/31/2024'"));
    EXPECT_EQ(uploadCall(*findCatalogueEntry(QStringLiteral("I.9 Laboratory Services")), start, end, 2),
              QStringLiteral("Patient_Data..sp_DOH_Upload_SectionI9 '03/01/2024','03/31/2024',2"));
    QStringList withVersion;
    for (const CatalogueEntry& entry : reportCatalogue())
        if (entry.uploadVersion) withVersion << entry.procedureName();
    EXPECT_EQ(withVersion, (QStringList{"sp_DOH_Upload_SectionI9", "sp_DOH_Upload_SectionII8",
                                        "sp_DOH_Upload_SectionIII114", "sp_DOH_Upload_SectionII103"}));
    EXPECT_EQ(
        logUpdateCall(QStringLiteral("II."), start, end),
        QStringLiteral("Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog 'II.','03/01/2024','03/31/2024'"));
    EXPECT_EQ(logSearchCall(start, end),
              QStringLiteral("Patient_Data..sp_DOH_Search_tbMedNewDOHReportLog '03/01/2024','03/31/2024'"));
}

TEST(ReportCatalogue, OfferingFollowsTheSwitches)
{
    const QStringList plain = offeredTitles(defaultSwitches(false, false));
    ASSERT_EQ(plain.size(), 11);
    EXPECT_EQ(plain.first(), QStringLiteral("I. Hospital General Information"));
    EXPECT_EQ(plain.last(), QStringLiteral("II. E. Surgical Operations"));
    for (const QString& title : plain)
        EXPECT_FALSE(findCatalogueEntry(title)->uploadVersion) << qPrintable(title);

    const QStringList both = offeredTitles(defaultSwitches(true, true));
    ASSERT_EQ(both.size(), 13);
    EXPECT_EQ(both[11], QStringLiteral("III.11.4 Leading Causes of Consultation (OPD)(OLD)"));
    EXPECT_EQ(both[12], QStringLiteral("II.9.3 10 Leading Causes of Emergency Cases(OLD)"));
    EXPECT_EQ(offeredTitles(defaultSwitches(true, false)).last(),
              QStringLiteral("II.9.3 10 Leading Causes of Emergency Cases(OLD)"));
}

TEST(ReportLog, LastUpdatedFillsEveryTitleOfTheCodeAndLaterRunsWin)
{
    const QStringList titles{QStringLiteral("I. Hospital General Information"),
                             QStringLiteral("II. C. Deaths"),
                             QStringLiteral("II. Hospital Operations. B. Discharges"),
                             QStringLiteral("II.9.1 10 Leading Major Operations")};
    const std::vector<LoggedRun> runs{
        {QStringLiteral("II."), QDateTime(QDate(2024, 4, 1), QTime(8, 0, 0))},
        {QStringLiteral("II."), QDateTime(QDate(2024, 4, 2), QTime(9, 30, 5))},
        {QStringLiteral("III."), QDateTime(QDate(2024, 4, 3), QTime(1, 0, 0))},
    };
    const QStringList texts = lastUpdatedTexts(titles, runs);
    EXPECT_EQ(texts, (QStringList{QString(), QStringLiteral("April 02, 2024 | 09:30:05"),
                                  QStringLiteral("April 02, 2024 | 09:30:05"), QString()}));
}

} // namespace
