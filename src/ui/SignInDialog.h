#pragma once

#include "his/SignIn.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {

// The sign-in window of the current-user component: an embedded data folder on this computer, or
// a SQL Server (server, database, user, password, ODBC driver). The password box is never saved.
class SignInDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SignInDialog(QWidget* parent = nullptr);

    // Fills the boxes from a proposal and shows why the last attempt was refused.
    void setProposal(const his::SignInRequest& request, const QString& error = {});
    // What the boxes hold.
    his::SignInRequest request() const;

private:
    void fitHeight();
    void browseFolder();
    void updateEnabled();

    QRadioButton* embedded_ = nullptr;
    QRadioButton* sqlServer_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QComboBox* driver_ = nullptr;
    QLabel* error_ = nullptr;
    QWidget* folderRow_ = nullptr;
    QWidget* serverBox_ = nullptr;
};

// The prompt of the program: shows the sign-in window, modal, until the person signs in or
// cancels. With autoCancel the window closes itself as soon as it is shown (unattended runs).
class SignInDialogPrompt : public his::SignInPrompt
{
public:
    explicit SignInDialogPrompt(bool autoCancel = false) : autoCancel_(autoCancel) {}
    std::optional<his::SignInRequest> ask(const his::SignInRequest& proposal, const QString& error) override;

private:
    bool autoCancel_;
};

} // namespace ui
