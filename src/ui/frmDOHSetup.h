#pragma once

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
namespace his {
class CodeSearch;
}
namespace profile {
class DohSetup;
}

namespace ui {

// The DOH setup screen: pediatric age limit, newborn and surgery service codes, with the service
// search beside each code. A thin layer over profile::DohSetup, which keeps the values when the
// screen is closed.
class frmDOHSetup : public QWidget
{
    Q_OBJECT
public:
    frmDOHSetup(profile::DohSetup& setup, his::CodeSearch& codeSearch, common::UserInterface& ui,
                QWidget* parent = nullptr);

    // InitializeForm: the shared connection the screen reads and writes through.
    void initializeForm(db::Connection* connection);
    // LoadRecord without showing the screen.
    void loadRecord();
    // LoadForm: LoadRecord, then show the screen modeless.
    void loadForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void save();
    void cancel();
    void unload();

    profile::DohSetup& setup_;
    his::CodeSearch& codeSearch_;
    common::UserInterface& ui_;
    QLineEdit* txtPediaAge_ = nullptr;
    QLineEdit* txtNewBornCode_ = nullptr;
    QLineEdit* txtNewbornDesc_ = nullptr;
    QLineEdit* txtSurgeryCode_ = nullptr;
    QLineEdit* txtSurgeryDesc_ = nullptr;
    bool unloading_ = false;
};

} // namespace ui
