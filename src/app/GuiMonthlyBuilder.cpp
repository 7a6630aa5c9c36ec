#include "app/GuiMonthlyBuilder.h"

#include "app/ProcessState.h"
#include "ui/frmDOHSetup.h"
#include "ui/frmNewDOHBuildFile.h"

namespace app {

GuiMonthlyBuilder::GuiMonthlyBuilder(ProcessState& state, common::UserInterface& ui) : state_(state), ui_(ui)
{
}

GuiMonthlyBuilder::~GuiMonthlyBuilder() = default;

void GuiMonthlyBuilder::show()
{
    if (!builder_) {
        builder_ = std::make_unique<ui::frmNewDOHBuildFile>(ui::frmNewDOHBuildFile::Services{
            ui_,
            [this](const QString& title) { return state_.reportSwitches.isShown(title); },
            state_.uploadVersion ? state_.uploadVersion : 2,
            [this] { showSetup(); },
            // The hospital profile screen is not part of the program yet.
            {}});
    }
    builder_->initializeForm(&state_.currentUser.sqlconnection());
    builder_->loadForm();
    builder_->raise();
    builder_->activateWindow();
}

void GuiMonthlyBuilder::showSetup()
{
    if (!setup_) setup_ = std::make_unique<ui::frmDOHSetup>(state_.dohSetup, state_.codeSearch, ui_);
    setup_->initializeForm(&state_.currentUser.sqlconnection());
    setup_->loadForm();
}

} // namespace app
