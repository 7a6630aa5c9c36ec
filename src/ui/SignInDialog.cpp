/*
 * A sign-in dialog that chooses between a local data folder and a database server reached through
 * a named driver. Its two radio buttons enable one group of fields and disable the other.
 * setProposal() fills every field from a request and shows an error text, and request() reads the
 * fields back, trimming all but the password. SignInDialogPrompt runs the dialog modally and
 * returns no request when it is cancelled.
 */
#include "ui/SignInDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

SignInDialog::SignInDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SignInDialog"));
    setWindowTitle(QStringLiteral("KORVAL VELMAR - Sign In"));

    embedded_ = new QRadioButton(QStringLiteral("Data folder on this computer"), this);
    embedded_->setObjectName(QStringLiteral("optEmbedded"));
    sqlServer_ = new QRadioButton(QStringLiteral("SQL Server"), this);
    sqlServer_->setObjectName(QStringLiteral("optSqlServer"));

    folderRow_ = new QWidget(this);
    folder_ = new QLineEdit(folderRow_);
    folder_->setObjectName(QStringLiteral("txtDataFolder"));
    auto* browse = new QPushButton(QStringLiteral("Browse..."), folderRow_);
    browse->setObjectName(QStringLiteral("cmdBrowseFolder"));
    auto* folderLayout = new QHBoxLayout(folderRow_);
    // A 20-pixel left indent sets the folder row under its radio button.
    folderLayout->setContentsMargins(20, 0, 0, 0);
    folderLayout->addWidget(folder_);
    folderLayout->addWidget(browse);

    serverBox_ = new QWidget(this);
    server_ = new QLineEdit(serverBox_);
    server_->setObjectName(QStringLiteral("txtServer"));
    database_ = new QLineEdit(serverBox_);
    database_->setObjectName(QStringLiteral("txtDatabase"));
    user_ = new QLineEdit(serverBox_);
    user_->setObjectName(QStringLiteral("txtUser"));
    password_ = new QLineEdit(serverBox_);
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    driver_ = new QComboBox(serverBox_);
    driver_->setObjectName(QStringLiteral("cboDriver"));
    // The list is editable, so a driver name not listed can be typed.
    driver_->setEditable(true);
    driver_->addItems({QStringLiteral("FreeTDS"), QStringLiteral("ODBC Driver 18 for SQL Server"),
                       QStringLiteral("ODBC Driver 17 for SQL Server"), QStringLiteral("SQL Server")});
    auto* form = new QFormLayout(serverBox_);
    form->setContentsMargins(20, 0, 0, 0);
    form->addRow(QStringLiteral("Server:"), server_);
    form->addRow(QStringLiteral("Database:"), database_);
    form->addRow(QStringLiteral("User:"), user_);
    form->addRow(QStringLiteral("Password:"), password_);
    form->addRow(QStringLiteral("ODBC driver:"), driver_);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("lblError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The label stays hidden until setProposal() is given a non-empty error.
    error_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Sign In"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdSignIn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(embedded_);
    layout->addWidget(folderRow_);
    layout->addWidget(sqlServer_);
    layout->addWidget(serverBox_);
    layout->addWidget(error_);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &SignInDialog::browseFolder);
    // Only the first button's toggled signal is connected. Both buttons share a parent, so they
    // are exclusive and every switch toggles both.
    connect(embedded_, &QRadioButton::toggled, this, &SignInDialog::updateEnabled);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The folder choice is the default until setProposal() says otherwise.
    embedded_->setChecked(true);
    updateEnabled();
    // The width is fixed at 460 pixels and the height is what the layout asks for.
    resize(460, sizeHint().height());
}

void SignInDialog::setProposal(const his::SignInRequest& request, const QString& error)
{
    const bool server = request.kind == his::SignInRequest::Kind::SqlServer;
    (server ? sqlServer_ : embedded_)->setChecked(true);
    folder_->setText(request.dataFolder);
    server_->setText(request.odbc.server);
    database_->setText(request.odbc.database);
    user_->setText(request.odbc.user);
    password_->setText(request.odbc.password);
    // On an editable combo box this puts any driver name in the edit, whether listed or not.
    driver_->setCurrentText(request.odbc.driver);
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    updateEnabled();
    fitHeight();
}

void SignInDialog::fitHeight()
{
    // A wrapped error of several lines needs height: the fields keep theirs, the dialog grows.
    QLayout* box = layout();
    // activate() runs first, so the size figures take account of the error label just shown or
    // hidden.
    box->activate();
    // A word-wrapped label's height depends on width, so the needed height is computed for the
    // current width.
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : sizeHint().height();
    // The dialog only grows here. A taller dialog keeps its height, but it can no longer shrink
    // below what the error text needs.
    setMinimumHeight(needed);
    if (height() < needed) resize(width(), needed);
}

his::SignInRequest SignInDialog::request() const
{
    his::SignInRequest request;
    request.kind =
        sqlServer_->isChecked() ? his::SignInRequest::Kind::SqlServer : his::SignInRequest::Kind::Embedded;
    // Every field but the password is trimmed, since spaces may belong to a password.
    request.dataFolder = folder_->text().trimmed();
    request.odbc.server = server_->text().trimmed();
    request.odbc.database = database_->text().trimmed();
    request.odbc.user = user_->text().trimmed();
    request.odbc.password = password_->text();
    request.odbc.driver = driver_->currentText().trimmed();
    return request;
}

void SignInDialog::browseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Data folder"), folder_->text());
    // An empty result means the folder dialog was cancelled, so the current text is kept.
    if (!folder.isEmpty()) folder_->setText(folder);
}

void SignInDialog::updateEnabled()
{
    folderRow_->setEnabled(embedded_->isChecked());
    serverBox_->setEnabled(sqlServer_->isChecked());
}

std::optional<his::SignInRequest> SignInDialogPrompt::ask(const his::SignInRequest& proposal,
                                                          const QString& error)
{
    SignInDialog dialog;
    dialog.setProposal(proposal, error);
    // With autoCancel_ set, a zero-delay timer rejects the dialog as soon as exec() starts its
    // event loop, so the call returns no request without waiting for input.
    if (autoCancel_) QTimer::singleShot(0, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.request();
}

} // namespace ui
