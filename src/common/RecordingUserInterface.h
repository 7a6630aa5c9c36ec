#pragma once

#include "common/UserInterface.h"

#include <QStringList>
#include <deque>

namespace common {

// A user interface that answers from a queue and records what was shown: used by tests
// and by batch runs that must not block on a question.
class RecordingUserInterface : public UserInterface
{
public:
    struct Shown
    {
        QString text;
        QString title;
        Icon icon = Icon::None;
    };

    void message(const QString& text, const QString& title = {}, Icon icon = Icon::None) override;
    Answer ask(const QString& text, const QString& title, Buttons buttons) override;
    void setBusy(bool busy) override { busy_ = busy; }
    void processEvents() override { ++eventsProcessed; }
    void progress(int value, int maximum, const QString& label = {}) override;
    void beep() override { ++beeps; }

    // Answers given to the next questions, in order; when empty, questions get defaultAnswer.
    std::deque<Answer> answers;
    Answer defaultAnswer = Answer::No;

    std::vector<Shown> messages;
    std::vector<Shown> questions;
    int beeps = 0;
    int eventsProcessed = 0;
    int lastProgress = 0;
    int lastMaximum = 0;
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};

// A log that keeps its lines in memory.
class MemoryLog : public Log
{
public:
    void add(const QString& text, bool flag = false) override
    {
        Q_UNUSED(flag);
        lines << text;
    }
    QStringList lines;
};

} // namespace common
