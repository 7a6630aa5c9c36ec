#pragma once

#include "chapters/Chapter5Processor.h"
#include "ui/frmChapterShared.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ui {

// The chapter 5 processor screen, "Chapter 5 , 6, &  8": the year, the patient count, the mother
// check, the three target tables, Process and Stop, and the patient grid (Grid1) with the totals
// grids Grid2, Grid3 and Grid8. The work is the processor's; the screen shows its models.
class frmChapter5 : public QWidget
{
    Q_OBJECT
public:
    // messages: the program's user interface (message boxes); the other arguments are lent to the
    // processor and must outlive the screen.
    frmChapter5(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                std::function<QString()> pediaAge, common::UserInterface& messages, common::Log& log,
                QWidget* parent = nullptr);
    ~frmChapter5() override;

    // The workbench copies its year here.
    void setYear(const QString& year);
    QString year() const;
    // cmdProcess1_Click: what the button and the workbench's batch run.
    chapters::RunOutcome process();
    chapters::Chapter5Processor& processor() { return *processor_; }

private:
    void stop();

    std::unique_ptr<ChapterWindowInterface> windowUi_;
    std::unique_ptr<chapters::Chapter5Processor> processor_;
    QLineEdit* txtYear_ = nullptr;
    QLineEdit* txtPatientCount_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QCheckBox* chkCheckMotherID_ = nullptr;
    std::array<QLineEdit*, 3> txtTableName_{}; // indexes 5, 6, 8
    QPushButton* cmdProcess1_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
};

} // namespace ui
