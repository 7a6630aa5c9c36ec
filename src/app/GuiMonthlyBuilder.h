#pragma once

#include <functional>
#include <memory>

namespace common {
class UserInterface;
}
namespace ui {
class frmNewDOHBuildFile;
} // namespace ui

namespace app {

class ProcessState;

// The monthly builder: a single process-wide instance created on first use, on the shared
// connection, listing the sections the report switches allow. Its Info and Setup buttons open the
// program's hospital profile and DOH setup screens through the given openers.
class GuiMonthlyBuilder
{
public:
    GuiMonthlyBuilder(ProcessState& state, common::UserInterface& ui,
                      std::function<void()> openHospitalProfile, std::function<void()> openDohSetup);
    ~GuiMonthlyBuilder();
    GuiMonthlyBuilder(const GuiMonthlyBuilder&) = delete;
    GuiMonthlyBuilder& operator=(const GuiMonthlyBuilder&) = delete;

    // InitializeForm with the connection, then LoadForm.
    void show();
    ui::frmNewDOHBuildFile* builder() const { return builder_.get(); }

private:
    ProcessState& state_;
    common::UserInterface& ui_;
    std::unique_ptr<ui::frmNewDOHBuildFile> builder_;
    std::function<void()> openHospitalProfile_;
    std::function<void()> openDohSetup_;
};

} // namespace app
