#pragma once

#include "chapters/DiagnosisRanking.h"
#include "chapters/OutpatientVisits.h"
#include "chapters/ProcessorServices.h"
#include "chapters/TextGrid.h"
#include "common/DateRange.h"

#include <QString>
#include <memory>

namespace chapters {

class TextGridModel;

// The chapter 9 processor (frmChapter9, "Chapter 9 and 10"): counts the year's out-patient visits
// (new and revisits, adults and children, kinds of service) and ranks their diagnoses, then
// replaces the year's summary record (chapter 9) and diagnosis records (chapter 10). The visits'
// diagnoses, earlier visits and category names are read once for the year.
class Chapter9Processor
{
public:
    static const QString Caption;
    static const QString DefaultSummaryTable;   // txtTableName(9) of the workbench
    static const QString DefaultDiagnosisTable; // txtTableName(10)

    explicit Chapter9Processor(ProcessorServices services);
    ~Chapter9Processor();
    Chapter9Processor(const Chapter9Processor&) = delete;
    Chapter9Processor& operator=(const Chapter9Processor&) = delete;

    // The workbench's chapter table boxes 9 and 10.
    void setSummaryTable(const QString& table) { summaryTable_ = table; }
    void setDiagnosisTable(const QString& table) { diagnosisTable_ = table; }
    QString summaryTable() const { return summaryTable_; }
    QString diagnosisTable() const { return diagnosisTable_; }

    // cmdProcess1. An error ends the run: it is shown, and nothing more is written.
    RunOutcome run(const QString& year);
    // The counting and ranking alone over a date range (a year is 1 January to 31 December),
    // writing no table; the annual run and the monthly sections share it. Throws db::Error and
    // StepError as a run meets them.
    RunOutcome compute(const common::DateRange& range);
    // cmdStop: honoured after the current visit.
    void requestStop() { stopRequested_ = true; }
    bool isRunning() const { return running_; }

    const OutpatientCounts& counts() const { return counts_; }
    // Grid2: the ranked diagnoses.
    const TextGrid& diagnosisGrid() const { return diagnoses_.grid(); }
    TextGridModel* grid1Model() const { return grid1Model_.get(); }
    TextGridModel* grid2Model() const { return grid2Model_.get(); }

private:
    RunOutcome process(const QString& year);
    void write(const QString& year);
    void refreshModels();

    ProcessorServices services_;
    QString summaryTable_;
    QString diagnosisTable_;
    bool running_ = false;
    bool stopRequested_ = false;
    OutpatientCounts counts_;
    DiagnosisTally diagnoses_;
    TextGrid grid1_;
    std::unique_ptr<TextGridModel> grid1Model_;
    std::unique_ptr<TextGridModel> grid2Model_;
};

} // namespace chapters
