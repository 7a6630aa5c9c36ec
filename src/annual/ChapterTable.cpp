#include "annual/ChapterTable.h"

#include <stdexcept>

namespace annual {

namespace {

ChapterDefinition script(int n, const char* caption, const char* table, const char* database = "Patient_Data")
{
    ChapterDefinition d;
    d.number = n;
    d.tabCaption = QString::fromLatin1(caption);
    d.table = QString::fromLatin1(table);
    d.database = QString::fromLatin1(database);
    return d;
}

std::array<ChapterDefinition, ChapterCount> makeChapters()
{
    std::array<ChapterDefinition, ChapterCount> c{
        script(1, "Chapter 1", "tbDohGeneralClassification"),
        script(2, "2 QM", "tbDohQualityManagement"),
        script(3, "3 Beds", "tbDohBedCapacity"),
        script(4, "4", "tbDohSummaryOfPatients"),
        script(5, "5 Discharges 6 && 8", "tbDohDischargesSpecialty"),
        script(6, "6", "tbDohDischargesSpecialtyOthers"),
        script(7, "7", "tbDohDischargesMorbidity"),
        script(8, "8", "tbDohDischargesNumberDeliveries"),
        script(9, "9", "tbDohDischargesOPV"),
        script(10, "10", "tbDohDischargesOPD"),
        script(11, "11", "tbDohDischargesER"),
        script(12, "12", "tbDohDischargesTesting"),
        script(13, "13", "tbDohDischargesEV"),
        script(14, "14", "tbDohOperationsDeaths"),
        script(15, "15", "tbDohOperationsMortalityDeaths"),
        script(16, "16", "tbDohOperationsHAI"),
        script(17, "17", "tbDohOperationsMajorOpt"),
        script(18, "18", "tbDohOperationsMinorOpt"),
        script(19, "19", "", ""),
        script(20, "20", "", ""),
        script(21, "21", "tbDohExpenses", "ACCOUNTING_RUR"),
        script(22, "22", "tbDohRevenues", "BILLING"),
    };

    c[3].processV2Caption = QStringLiteral("Summary Of Patients v2");

    ChapterDefinition& five = c[4];
    five.route = Route::Chapter5Processor;
    five.initialTitle = QStringLiteral("II. Hospital Operations - Discharges");
    five.processVisible = false;
    five.processEnabled = false;

    for (int index : {5, 7}) {
        c[index].route = Route::FilledByChapter5;
        c[index].note = QStringLiteral("Generated with Chapter 5.");
        c[index].processVisible = false;
        c[index].processEnabled = false;
    }

    c[8].route = Route::Chapter9Processor;
    c[8].processV2Caption = QStringLiteral("Summary Of Patients v2");
    c[8].processVisible = false;

    c[11].route = Route::Chapter12Processor;
    c[11].processV2Caption = QStringLiteral("Process Ver2");
    c[11].processVisible = false;

    for (int index : {18, 19}) {
        c[index].route = Route::None;
        c[index].processEnabled = false;
        c[index].note = NotComputedNote;
    }
    return c;
}

} // namespace

const std::array<ChapterDefinition, ChapterCount>& chapterDefinitions()
{
    static const std::array<ChapterDefinition, ChapterCount> chapters = makeChapters();
    return chapters;
}

const ChapterDefinition& chapterDefinition(int n)
{
    if (n < 1 || n > ChapterCount) throw std::out_of_range("chapter number outside 1..22");
    return chapterDefinitions()[std::size_t(n - 1)];
}

} // namespace annual
