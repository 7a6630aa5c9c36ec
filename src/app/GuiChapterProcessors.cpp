#include "app/GuiChapterProcessors.h"

#include "annual/Workbench.h"

#include <stdexcept>

namespace app {

namespace {

// Completed and stopped runs end normally; a refused or failed one is a failed chapter.
void requireCompletion(int chapter, chapters::RunOutcome outcome)
{
    if (outcome == chapters::RunOutcome::Completed || outcome == chapters::RunOutcome::Stopped) return;
    throw std::runtime_error(
        QStringLiteral("The chapter %1 processor did not complete its run.").arg(chapter).toStdString());
}

} // namespace

GuiChapterProcessors::GuiChapterProcessors(const chapters::ProcessorServices& services)
    : chapter5_(services), chapter9_(services), chapter12_(services)
{
}

void GuiChapterProcessors::registerWith(annual::Workbench& workbench)
{
    workbench.setChapterProcessor(5,
                                  [this](const QString& year) { requireCompletion(5, chapter5_.run(year)); });
    workbench.setChapterProcessor(9,
                                  [this](const QString& year) { requireCompletion(9, chapter9_.run(year)); });
    workbench.setChapterProcessor(
        12, [this](const QString& year) { requireCompletion(12, chapter12_.run(year)); });
}

} // namespace app
