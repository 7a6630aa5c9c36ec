#pragma once

#include "filing/FilingModels.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace ui {

// "Check": the consistency checks of a year's chapters, one finding per line.
class frmDOHCheck : public QWidget
{
    Q_OBJECT
public:
    frmDOHCheck(db::Connection& connection, common::UserInterface& messages, const QString& year,
                QWidget* parent = nullptr);

    // Runs the checks for the year in txtYear; false when they could not run (shown).
    bool check();
    const filing::FindingsModel& findings() const { return model_; }

private:
    db::Connection& connection_;
    common::UserInterface& messages_;
    filing::FindingsModel model_;
    QLineEdit* txtYear_ = nullptr;
    QPushButton* cmdCheck_ = nullptr;
    QLabel* lblSummary_ = nullptr;
};

} // namespace ui
