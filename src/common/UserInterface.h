#pragma once

#include <QString>

namespace common {

// The answers a question box can give.
enum class Answer { Ok, Yes, No, Cancel };

// The icon of a message box.
enum class Icon { None, Information, Exclamation, Critical, Question };

// Which buttons a question offers.
enum class Buttons { YesNo, YesNoCancel };

// How logic reaches the person: message boxes, questions, the busy pointer, progress and
// letting pending window events run. The GUI shows Qt dialogs, the command line prints,
// tests record. Logic never includes a widget header; it talks through this interface.
class UserInterface
{
public:
    virtual ~UserInterface() = default;

    // A message box with an OK button.
    virtual void message(const QString& text, const QString& title = {}, Icon icon = Icon::None) = 0;
    // A question box; returns the button pressed.
    virtual Answer ask(const QString& text, const QString& title, Buttons buttons) = 0;
    // Hourglass pointer on (true) or off (false).
    virtual void setBusy(bool busy) = 0;
    // Lets pending window events run (repaint, a Stop button's click).
    virtual void processEvents() = 0;
    // Progress of long work: value out of maximum, with an optional label.
    virtual void progress(int value, int maximum, const QString& label = {}) = 0;
    // The system beep (a key that a filter drops).
    virtual void beep() = 0;
};

// The current user's log (ADDLOG): one line per call.
class Log
{
public:
    virtual ~Log() = default;
    virtual void add(const QString& text, bool flag = false) = 0;
};

} // namespace common
