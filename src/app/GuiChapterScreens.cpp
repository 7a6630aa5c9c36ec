#include "app/GuiChapterScreens.h"

#include "annual/Workbench.h"
#include "chapters/ProcessorServices.h"
#include "ui/frmChapter12.h"
#include "ui/frmChapter5.h"
#include "ui/frmChapter9.h"

#include <stdexcept>

namespace app {

namespace {

void requireCompletion(int chapter, chapters::RunOutcome outcome)
{
    if (outcome == chapters::RunOutcome::Completed) return;
    throw std::runtime_error(
        QStringLiteral("The chapter %1 processor did not complete its run.").arg(chapter).toStdString());
}

template <class Screen> void showWithYear(Screen& screen, const QString& year)
{
    screen.setYear(year);
    screen.show();
    screen.raise();
}

// Shows the screen with the year and runs its processor; Process ALL closes the screen afterwards.
template <class Screen>
void runOnScreen(int chapter, Screen& screen, const QString& year, const annual::Workbench* workbench)
{
    showWithYear(screen, year);
    const chapters::RunOutcome outcome = screen.process();
    if (workbench && workbench->batchRunning()) screen.close();
    requireCompletion(chapter, outcome);
}

} // namespace

GuiChapterScreens::GuiChapterScreens(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                                     std::function<QString()> pediaAge, common::UserInterface& ui,
                                     common::Log& log)
    : connection_(connection), hospitalConfig_(hospitalConfig), pediaAge_(std::move(pediaAge)), ui_(ui),
      log_(log)
{
}

GuiChapterScreens::~GuiChapterScreens() = default;

ui::frmChapter5& GuiChapterScreens::screen5()
{
    if (!chapter5_)
        chapter5_ = std::make_unique<ui::frmChapter5>(connection_, hospitalConfig_, pediaAge_, ui_, log_);
    return *chapter5_;
}

ui::frmChapter9& GuiChapterScreens::screen9()
{
    if (!chapter9_)
        chapter9_ = std::make_unique<ui::frmChapter9>(connection_, hospitalConfig_, pediaAge_, ui_, log_);
    // Chapter 9's processor writes the workbench's chapter 9 and 10 tables.
    if (workbench_) chapter9_->setTableNames(workbench_->chapter(9).table, workbench_->chapter(10).table);
    return *chapter9_;
}

ui::frmChapter12& GuiChapterScreens::screen12()
{
    if (!chapter12_)
        chapter12_ = std::make_unique<ui::frmChapter12>(connection_, hospitalConfig_, pediaAge_, ui_, log_);
    return *chapter12_;
}

void GuiChapterScreens::registerWith(annual::Workbench& workbench)
{
    workbench_ = &workbench;
    workbench.setChapterProcessor(
        5, [this](const QString& year) { runOnScreen(5, screen5(), year, workbench_); });
    workbench.setChapterProcessor(
        9, [this](const QString& year) { runOnScreen(9, screen9(), year, workbench_); });
    workbench.setChapterProcessor(
        12, [this](const QString& year) { runOnScreen(12, screen12(), year, workbench_); });
}

bool GuiChapterScreens::show(int chapter, const QString& year)
{
    switch (chapter) {
    case 5:
        showWithYear(screen5(), year);
        return true;
    case 9:
        showWithYear(screen9(), year);
        return true;
    case 12:
        showWithYear(screen12(), year);
        return true;
    default:
        return false;
    }
}

} // namespace app
