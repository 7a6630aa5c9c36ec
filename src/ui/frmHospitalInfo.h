#pragma once

#include "profile/ProfileEntries.h"
#include "ui/frmHospitalInfoV1.h"

#include <QWidget>
#include <array>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace config {
class HospitalConfig;
}
namespace db {
class Connection;
}
namespace his {
class KorvalClasses;
}

namespace ui {

// The hospital profile screen: the DOH classification (v2 EMR) with its dependent pick lists,
// validation and save, the older Section I part behind "Show V1", and the maintenance tab with
// the configuration, DOH setup and script tools. The logic lives in src/profile; this window
// copies its controls into profile::ProfileEntries and back.
class frmHospitalInfo : public QWidget
{
    Q_OBJECT
public:
    // What the screen borrows; all must outlive it.
    struct Services
    {
        common::UserInterface& ui;
        common::Log& log;
        config::HospitalConfig& hospitalConfig; // reloaded after every configuration change
        QString& hospitalCode;                  // the process-wide DOH facility code
        his::KorvalClasses* korvalClasses = nullptr;
        bool dohVersion9 = true;                         // IsAllowDOHVer9: the v2 part is shown
        std::function<void()> openDohSetup;              // DOH Setup...
        std::function<void()> resetTableNames;           // Reset Table Names
        std::function<QString()> regenerateScripts;      // Re-generate Scripts: the last script written
        std::function<void(const QString&)> codeChanged; // the facility code after a save
    };

    enum Tab {
        HospitalInformationTab = 0,
        ClassificationTab,
        QualityManagementTab,
        BedCapacityTab,
        ConfigurationTab
    };

    explicit frmHospitalInfo(Services services, QWidget* parent = nullptr);

    // InitializeForm: the shared connection; the full load of LoadForm runs only after this.
    void initializeForm(db::Connection* connection);
    // LoadForm: the fixed lists, the full load when initialised, then shows the screen modeless.
    void loadForm();
    // Selects a tab; an index past the last one selects the configuration tab.
    void showTab(int index);

    QTabWidget* tabs() const { return SSTab1_; }
    // The screen's v2 entries as they stand.
    profile::ProfileEntries entries() const;

    // The buttons.
    bool verifyV2(bool tellSuccess = true);
    bool saveV2();
    bool verifyV1(bool tellSuccess = true);
    bool saveV1();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSummary(QWidget* page, QBoxLayout* layout);
    void showSummary();
    void buildClassification(QWidget* page, QBoxLayout* layout);
    void buildQualityManagement(QWidget* page, QBoxLayout* layout);
    void buildBedCapacity(QWidget* page, QBoxLayout* layout);
    void buildConfiguration(QWidget* page);
    QLayout* buildButtons();
    void wireLists();

    void receiveDataFromBO();
    void fillLookups();
    void showEntries(const profile::ProfileEntries& e);
    void showChoices(const profile::ProfileEntries& e);
    void listLostFocus(int list);
    void showV1(bool visible);
    void syncDateBoxes();
    void reloadConfig();
    void browseConfig();
    void setDefaultConfig();
    void resetDb();

    Services services_;
    db::Connection* connection_ = nullptr;
    QTabWidget* SSTab1_ = nullptr;
    QList<QWidget*> v2Frames_;
    std::array<QComboBox*, profile::ProfileListCount> lists_{};
    std::array<QLineEdit*, profile::ProfileListCount> itemIds_{}; // txtDOHItemID(0..10), hidden
    std::array<profile::ControlState, profile::ProfileListCount> listStates_{};
    profile::ControlState specifyState_;
    QLineEdit* txtDOHSpecialtySpecify_ = nullptr;
    QLineEdit* txtDOHOwnershipOthers_ = nullptr;
    QLineEdit* txtQMDescription_ = nullptr;
    QLineEdit* txtQMCertifyingBody_ = nullptr;
    QCheckBox* chkQMISO_ = nullptr;
    QCheckBox* chkQMInternational_ = nullptr;
    QCheckBox* chkQMgmtPCAHO_ = nullptr;
    std::array<QLineEdit*, profile::ProfileDateCount> dates_{};
    QLineEdit* txtBCAuthorizedBeds_ = nullptr;
    QLineEdit* txtBCImplementingBeds_ = nullptr;
    QLineEdit* txtBCAdditionalBeds_ = nullptr;
    QLineEdit* txtDOHhfhudcode_ = nullptr;
    QPlainTextEdit* txtVerify_ = nullptr;
    QLabel* lblSummary_ = nullptr;
    QPlainTextEdit* txtSQL_ = nullptr;
    QCheckBox* chkShowV1_ = nullptr;
    QList<QWidget*> v1Buttons_;
    HospitalInfoV1 v1_;
    bool applying_ = false;
};

} // namespace ui
