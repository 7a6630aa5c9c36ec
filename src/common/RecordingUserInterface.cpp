#include "common/RecordingUserInterface.h"

namespace common {

void RecordingUserInterface::message(const QString& text, const QString& title, Icon icon)
{
    messages.push_back({text, title, icon});
}

Answer RecordingUserInterface::ask(const QString& text, const QString& title, Buttons buttons)
{
    Q_UNUSED(buttons);
    questions.push_back({text, title, Icon::Question});
    if (answers.empty()) return defaultAnswer;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

void RecordingUserInterface::progress(int value, int maximum, const QString& label)
{
    Q_UNUSED(label);
    lastProgress = value;
    lastMaximum = maximum;
}

} // namespace common
