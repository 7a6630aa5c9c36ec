#pragma once

#include "common/UserInterface.h"

namespace ui {

// The user interface of the program's windows: Qt message boxes over the active window, the
// wait cursor, and the application's event loop.
class GuiUserInterface : public common::UserInterface
{
public:
    GuiUserInterface() = default;
    ~GuiUserInterface() override;
    GuiUserInterface(const GuiUserInterface&) = delete;
    GuiUserInterface& operator=(const GuiUserInterface&) = delete;

    void message(const QString& text, const QString& title = {},
                 common::Icon icon = common::Icon::None) override;
    common::Answer ask(const QString& text, const QString& title, common::Buttons buttons) override;
    void setBusy(bool busy) override;
    void processEvents() override;
    void progress(int value, int maximum, const QString& label = {}) override;
    void beep() override;

private:
    bool busy_ = false;
};

} // namespace ui
