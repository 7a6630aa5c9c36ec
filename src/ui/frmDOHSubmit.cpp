/*
 * Builds the Submit to DOH window and runs its three actions, submit, compare and account test,
 * through the run template. Each run copies the account with the endpoint box's address, makes an
 * OhsrsClient and a filing::Submission wired to the connection, progress bar, log, stop flag and
 * results model, and calls the action while the action buttons are off and Stop is on. Actions run
 * inside the click and report through message boxes, the results table and the summary label. A
 * db::Error thrown inside an action becomes a critical message and a false result.
 */
#include "ui/frmDOHSubmit.h"

#include "common/UserInterface.h"
#include "db/Error.h"
#include "ui/frmChapterShared.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {
// Serves as both the window title and the title of every message box this window shows.
const QString kTitle = QStringLiteral("Submit to DOH");
}

// results_ is given this window as its Qt parent; the services are moved in, so their references
// keep pointing at the caller's objects.
frmDOHSubmit::frmDOHSubmit(Services services, const QString& year, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services)), results_(this)
{
    setObjectName(QStringLiteral("frmDOHSubmit"));
    setWindowTitle(kTitle);
    progressBar1_ = makeChapterProgressBar(this);
    // The submission reports through this object, which pairs the message service with the
    // progress bar, so its messages and progress reach this window.
    windowUi_ = std::make_unique<ChapterWindowInterface>(services_.messages, progressBar1_);

    txtYear_ = new QLineEdit(year, this);
    txtYear_->setObjectName(QStringLiteral("txtYear"));
    txtYear_->setMaxLength(4);
    txtYear_->setFixedWidth(60);
    txtEndpoint_ = new QLineEdit(services_.account.endpoint, this);
    txtEndpoint_->setObjectName(QStringLiteral("txtEndpoint"));
    txtEndpoint_->setToolTip(QStringLiteral("The address of the DOH's web service (training or production)"));
    chkDryRun_ = new QCheckBox(QStringLiteral("Dry run: write the requests to the folder"), this);
    chkDryRun_->setObjectName(QStringLiteral("chkDryRun"));
    // Used only when the dry-run box is checked.
    txtFolder_ = new QLineEdit(QDir::home().filePath(QStringLiteral("ohsrs-requests")), this);
    txtFolder_->setObjectName(QStringLiteral("txtFolder"));
    cmdSubmit_ = new QPushButton(QStringLiteral("Submit"), this);
    cmdSubmit_->setObjectName(QStringLiteral("cmdSubmit"));
    cmdCompare_ = new QPushButton(QStringLiteral("Compare"), this);
    cmdCompare_->setObjectName(QStringLiteral("cmdCompare"));
    cmdTest_ = new QPushButton(QStringLiteral("Test Account"), this);
    cmdTest_->setObjectName(QStringLiteral("cmdTest"));
    cmdStop_ = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop_->setObjectName(QStringLiteral("cmdStop"));
    // Enabled only while an action runs, through setRunning.
    cmdStop_->setEnabled(false);
    lblSummary_ = new QLabel(this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("lvwResults"));
    grid->setModel(&results_);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // The first four columns fit their contents and the last one takes the remaining width.
    for (int c = 0; c < 4; ++c)
        grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);

    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("Year:"), this));
    first->addWidget(txtYear_);
    first->addWidget(new QLabel(QStringLiteral("Service:"), this));
    first->addWidget(txtEndpoint_, 1);
    auto* second = new QHBoxLayout;
    second->addWidget(chkDryRun_);
    second->addWidget(txtFolder_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSubmit_);
    buttons->addWidget(cmdCompare_);
    buttons->addWidget(cmdTest_);
    buttons->addWidget(cmdStop_);
    buttons->addWidget(lblSummary_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addLayout(buttons);
    layout->addWidget(progressBar1_);
    layout->addWidget(grid, 1);
    resize(900, 520);

    // The lambdas drop the bool results; these are returned for callers that invoke the actions
    // directly.
    connect(cmdSubmit_, &QPushButton::clicked, this, [this] { submit(); });
    connect(cmdCompare_, &QPushButton::clicked, this, [this] { compare(); });
    connect(cmdTest_, &QPushButton::clicked, this, [this] { testAccount(); });
    connect(cmdStop_, &QPushButton::clicked, this, [this] { requestStop(); });
}

frmDOHSubmit::~frmDOHSubmit() = default;

void frmDOHSubmit::setRunning(bool running)
{
    // Stop is always the opposite of the three action buttons, so only one action can be started
    // at a time.
    running_ = running;
    for (QPushButton* b : {cmdSubmit_, cmdCompare_, cmdTest_})
        b->setEnabled(!running);
    cmdStop_->setEnabled(running);
}

std::unique_ptr<filing::Submission> frmDOHSubmit::makeSubmission(filing::OhsrsClient& client)
{
    // The submission polls stopRequested_ through the first lambda and adds each table result to
    // the grid through the second. It holds client by reference, so it must not outlive the client
    // it was given.
    return std::make_unique<filing::Submission>(
        filing::Submission::Services{services_.connection, *windowUi_, services_.log, services_.hospitalCode,
                                     [this] { return stopRequested_; }, services_.reporter,
                                     [this](const filing::TableResult& r) { results_.add(r); }},
        client);
}

template <typename Action> bool frmDOHSubmit::run(Action action)
{
    // A second action asked for while one is in progress returns false at once without touching
    // the results.
    if (running_) return false;
    // A copy, so the edited endpoint applies to this run only and services_.account keeps its
    // starting address.
    filing::OhsrsAccount account = services_.account;
    account.endpoint = txtEndpoint_->text().trimmed();
    filing::OhsrsClient client(account);
    // Declared after client, so it is destroyed first while the client it refers to still exists.
    const std::unique_ptr<filing::Submission> submission = makeSubmission(client);
    // Each run starts with an empty table, summary and stop flag.
    results_.clear();
    lblSummary_->clear();
    stopRequested_ = false;
    setRunning(true);
    bool ok = false;
    try {
        ok = action(*submission);
    } catch (const db::Error& e) {
        services_.messages.message(e.description(), kTitle, common::Icon::Critical);
    }
    setRunning(false);
    return ok;
}

bool frmDOHSubmit::submit()
{
    // Read before run; the lambda captures them by reference, which is valid because run calls it
    // before submit returns.
    const QString year = txtYear_->text().trimmed();
    const bool dryRun = chkDryRun_->isChecked();
    const QString folder = txtFolder_->text().trimmed();
    return run([&](filing::Submission& submission) {
        // An empty text means the submission is ready; any other text is shown and nothing is
        // sent.
        if (const QString problem = submission.notReady(); !problem.isEmpty()) {
            services_.messages.message(problem, kTitle, common::Icon::Exclamation);
            return false;
        }
        // mkpath also succeeds when the folder already exists, so only an empty name or a folder
        // that cannot be created stops a dry run.
        if (dryRun && (folder.isEmpty() || !QDir().mkpath(folder))) {
            services_.messages.message(QStringLiteral("The folder \"%1\" cannot be made.").arg(folder),
                                       kTitle, common::Icon::Exclamation);
            return false;
        }
        // Only a live submission asks for confirmation; any answer but Yes ends the run quietly
        // with false.
        if (!dryRun &&
            services_.messages.ask(
                QStringLiteral("Submit the tables of %1 to %2?").arg(year, txtEndpoint_->text().trimmed()),
                kTitle, common::Buttons::YesNo) != common::Answer::Yes)
            return false;
        // The folder is passed only for a dry run; a live run passes an empty string.
        const std::vector<filing::TableResult> results =
            submission.submit(year, {}, dryRun ? folder : QString());
        // For example, 12 results with 2 not ok show "2 table(s) not accepted." and return false.
        int problems = 0;
        for (const filing::TableResult& r : results)
            if (!r.ok()) ++problems;
        lblSummary_->setText(problems == 0 ? (dryRun ? QStringLiteral("Every request written.")
                                                     : QStringLiteral("Every table accepted."))
                                           : QStringLiteral("%1 table(s) not accepted.").arg(problems));
        return problems == 0;
    });
}

bool frmDOHSubmit::compare()
{
    const QString year = txtYear_->text().trimmed();
    return run([&](filing::Submission& submission) {
        if (const QString problem = submission.notReady(); !problem.isEmpty()) {
            services_.messages.message(problem, kTitle, common::Icon::Exclamation);
            return false;
        }
        // Each difference becomes a row, and the result is true only when the service and the
        // stored data match everywhere.
        const std::vector<filing::Difference> differences = submission.compare(year);
        for (const filing::Difference& d : differences)
            results_.addDifference(d);
        lblSummary_->setText(differences.empty()
                                 ? QStringLiteral("The service holds what is stored.")
                                 : QStringLiteral("%1 difference(s).").arg(differences.size()));
        return differences.empty();
    });
}

bool frmDOHSubmit::testAccount()
{
    return run([&](filing::Submission& submission) {
        // A single row is shown, and any status other than Accepted counts as refused.
        const filing::TableResult r = submission.testAccount();
        results_.add(r);
        lblSummary_->setText(r.status == filing::TableResult::Status::Accepted
                                 ? QStringLiteral("The account works.")
                                 : QStringLiteral("The account was refused."));
        return r.status == filing::TableResult::Status::Accepted;
    });
}

} // namespace ui
