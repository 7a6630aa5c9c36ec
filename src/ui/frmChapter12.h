#pragma once

#include "chapters/Chapter12Processor.h"
#include "ui/frmChapterShared.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {

// The chapter 12 processor screen, "Chapter 12": the year, the target table, Process, Stop, the
// progress bar, the rows written (Grid1) and the sources counted (Grid2).
class frmChapter12 : public QWidget
{
    Q_OBJECT
public:
    frmChapter12(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                 std::function<QString()> pediaAge, common::UserInterface& messages, common::Log& log,
                 QWidget* parent = nullptr);
    ~frmChapter12() override;

    void setYear(const QString& year);
    QString year() const;
    // cmdProcess1_Click.
    chapters::RunOutcome process();
    chapters::Chapter12Processor& processor() { return *processor_; }

private:
    std::unique_ptr<ChapterWindowInterface> windowUi_;
    std::unique_ptr<chapters::Chapter12Processor> processor_;
    QLineEdit* txtYear_ = nullptr;
    QLineEdit* txtTableName_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QPushButton* cmdProcess1_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
};

} // namespace ui
