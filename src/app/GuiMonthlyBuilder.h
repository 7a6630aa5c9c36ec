#pragma once

#include <memory>

namespace common {
class UserInterface;
}
namespace ui {
class frmDOHSetup;
class frmNewDOHBuildFile;
} // namespace ui

namespace app {

class ProcessState;

// The monthly builder and the DOH setup screen it opens: single process-wide instances created
// on first use, on the shared connection, listing the sections the report switches allow.
class GuiMonthlyBuilder
{
public:
    GuiMonthlyBuilder(ProcessState& state, common::UserInterface& ui);
    ~GuiMonthlyBuilder();
    GuiMonthlyBuilder(const GuiMonthlyBuilder&) = delete;
    GuiMonthlyBuilder& operator=(const GuiMonthlyBuilder&) = delete;

    // InitializeForm with the connection, then LoadForm.
    void show();
    ui::frmNewDOHBuildFile* builder() const { return builder_.get(); }

private:
    void showSetup();

    ProcessState& state_;
    common::UserInterface& ui_;
    std::unique_ptr<ui::frmNewDOHBuildFile> builder_;
    std::unique_ptr<ui::frmDOHSetup> setup_;
};

} // namespace app
