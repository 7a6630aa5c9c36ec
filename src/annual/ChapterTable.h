#pragma once

#include <QString>
#include <array>

namespace annual {

// How a chapter's "Process" computes its table.
enum class Route {
    Script,             // the chapter's script file (chapter 4 also has the built-in summary)
    Chapter5Processor,  // chapter 5 processor (also fills chapters 6 and 8)
    FilledByChapter5,   // chapters 6 and 8: nothing of their own
    Chapter9Processor,  // chapter 9 processor (also fills chapter 10's table)
    Chapter12Processor, // chapter 12 processor
    None                // chapters 19 and 20: no table
};

// The fixed facts of one chapter of the annual report: its tab, its default table and database,
// and how its "Process" button looks and what it does.
struct ChapterDefinition
{
    int number = 0;
    QString tabCaption;       // "&&" shows as one ampersand on a tab
    QString table;            // default txtTableName(n), in Reports
    QString database;         // default txtDB(n)
    QString initialTitle;     // txtChapterName(n) before any script is loaded
    QString note;             // label on the tab ("Generated with Chapter 5."), may be empty
    QString processV2Caption; // caption of the second process button; empty when there is none
    Route route = Route::Script;
    bool processVisible = true; // cmdProcess(n)
    bool processEnabled = true; // cmdProcess(n)
};

inline constexpr int ChapterCount = 22;

// The note on the tabs of chapters 19 and 20, which have no table here.
inline const QString NotComputedNote =
    QStringLiteral("This program does not compute this chapter; it has no table to show.");

// The 22 chapters, index n - 1 for chapter n.
const std::array<ChapterDefinition, ChapterCount>& chapterDefinitions();
// Chapter n (1..22); throws std::out_of_range otherwise.
const ChapterDefinition& chapterDefinition(int n);

} // namespace annual
