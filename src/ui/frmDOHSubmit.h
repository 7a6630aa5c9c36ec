#pragma once

#include "filing/FilingModels.h"
#include "filing/OhsrsClient.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace common {
class Log;
class Settings;
class UserInterface;
} // namespace common
namespace db {
class Connection;
}

namespace ui {

class ChapterWindowInterface;

// "Submit to DOH": files a year's tables with the DOH's online report (or writes the requests to
// a folder), compares them with what the service holds and tests the account, with progress, Stop
// and one result line per table.
class frmDOHSubmit : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        db::Connection& connection;
        common::UserInterface& messages;
        common::Log& log;
        QString hospitalCode;
        filing::OhsrsAccount account; // the endpoint box starts with its address
        filing::Reporter reporter;
    };
    frmDOHSubmit(Services services, const QString& year, QWidget* parent = nullptr);
    ~frmDOHSubmit() override;

    // The buttons' actions; false when nothing ran or something was not accepted.
    bool submit();
    bool compare();
    bool testAccount();
    void requestStop() { stopRequested_ = true; }
    bool running() const { return running_; }
    const filing::SubmissionResultsModel& results() const { return results_; }

private:
    // Runs one action with the buttons switched for it.
    template <typename Action> bool run(Action action);
    std::unique_ptr<filing::Submission> makeSubmission(filing::OhsrsClient& client);
    void setRunning(bool running);

    Services services_;
    filing::SubmissionResultsModel results_;
    std::unique_ptr<ChapterWindowInterface> windowUi_;
    QLineEdit* txtYear_ = nullptr;
    QLineEdit* txtEndpoint_ = nullptr;
    QCheckBox* chkDryRun_ = nullptr;
    QLineEdit* txtFolder_ = nullptr;
    QPushButton* cmdSubmit_ = nullptr;
    QPushButton* cmdCompare_ = nullptr;
    QPushButton* cmdTest_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QLabel* lblSummary_ = nullptr;
    bool stopRequested_ = false;
    bool running_ = false;
};

} // namespace ui
