#pragma once

#include "chapters/Chapter9Processor.h"
#include "ui/frmChapterShared.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {

// The chapter 9 processor screen, "Chapter 9 and 10": the year, Process, Stop and the progress
// bar (both shown only while a run is going), Grid1 and the ranked diagnoses (Grid2). The target
// tables are the workbench's chapter 9 and 10 tables (setTableNames).
class frmChapter9 : public QWidget
{
    Q_OBJECT
public:
    frmChapter9(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                std::function<QString()> pediaAge, common::UserInterface& messages, common::Log& log,
                QWidget* parent = nullptr);
    ~frmChapter9() override;

    void setYear(const QString& year);
    QString year() const;
    // The workbench's txtTableName(9) and txtTableName(10).
    void setTableNames(const QString& summaryTable, const QString& diagnosisTable);
    // cmdProcess1_Click.
    chapters::RunOutcome process();
    chapters::Chapter9Processor& processor() { return *processor_; }

private:
    std::unique_ptr<ChapterWindowInterface> windowUi_;
    std::unique_ptr<chapters::Chapter9Processor> processor_;
    QLineEdit* txtYear_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QPushButton* cmdProcess1_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
};

} // namespace ui
