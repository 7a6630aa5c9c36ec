/*
 * Builds the setup window over a profile::DohSetup and keeps the two in step: the object holds the
 * values, and refresh copies its caption, pediatric age, codes and descriptions into the boxes.
 * Typed edits go straight into the object, while the search buttons and focus leaving a code box
 * ask the object to look the service up, after which the changed text is redrawn. Save, Cancel and
 * closing the window all ask the object whether the window may close. unload sets unloading_ so
 * that the close it triggers skips the cancel prompt and the focus-out lookups.
 */
#include "ui/frmDOHSetup.h"

#include "his/CodeSearch.h"
#include "profile/DohSetup.h"
#include "ui/TextBoxHelpers.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// A width of zero or less leaves the width to the layout. Read-only boxes also refuse focus, so
// tabbing passes over the description boxes.
QLineEdit* box(QWidget* parent, const char* name, int width, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (width > 0) edit->setFixedWidth(width);
    edit->setReadOnly(readOnly);
    if (readOnly) edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The three references are stored as references, so setup, codeSearch and ui must outlive the
// window; Qt::Window keeps it a separate top-level window even when it has a parent.
frmDOHSetup::frmDOHSetup(profile::DohSetup& setup, his::CodeSearch& codeSearch, common::UserInterface& ui,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), setup_(setup), codeSearch_(codeSearch), ui_(ui)
{
    setObjectName(QStringLiteral("frmDOHSetup"));
    // Only a starting title: refresh replaces it with setup_.caption().
    setWindowTitle(profile::DohSetup::Caption);

    txtPediaAge_ = box(this, "txtPediaAge", 50);
    txtNewBornCode_ = box(this, "txtNewBornCode", 70);
    txtNewbornDesc_ = box(this, "txtNewbornDesc", 0, true);
    txtSurgeryCode_ = box(this, "txtSurgeryCode", 70);
    txtSurgeryDesc_ = box(this, "txtSurgeryDesc", 0, true);
    auto* cmdNewbornCode = button(this, "cmdNewbornCode", QStringLiteral("..."));
    auto* cmdSurgeryCode = button(this, "cmdSurgeryCode", QStringLiteral("..."));
    cmdNewbornCode->setFixedWidth(30);
    cmdSurgeryCode->setFixedWidth(30);
    auto* cmdSave = button(this, "cmdSave", QStringLiteral("&Save"));
    auto* cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto* layout = new QVBoxLayout(this);
    auto* hospitalInfo = label(this, "lblHospitalInfo", QStringLiteral("Hosptial Info"));
    QFont bold = hospitalInfo->font();
    bold.setBold(true);
    hospitalInfo->setFont(bold);
    layout->addWidget(hospitalInfo);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, "lblPediaAge", QStringLiteral("Pedia Age <=")), 0, 0);
    auto* ageRow = new QHBoxLayout;
    ageRow->addWidget(txtPediaAge_);
    ageRow->addWidget(label(this, "lblYrsOld", QStringLiteral("yrs. old")));
    ageRow->addStretch(1);
    // The age row spans columns 1 to 3 so "yrs. old" sits beside the box instead of in the button
    // column.
    grid->addLayout(ageRow, 0, 1, 1, 3);
    grid->addWidget(label(this, "lblNewbornCode", QStringLiteral("Newborn code")), 1, 0);
    grid->addWidget(txtNewBornCode_, 1, 1);
    grid->addWidget(cmdNewbornCode, 1, 2);
    grid->addWidget(txtNewbornDesc_, 1, 3);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 2, 0, 1, 4);
    grid->addWidget(label(this, "lblSurgeryCode", QStringLiteral("Surgery code")), 3, 0);
    grid->addWidget(txtSurgeryCode_, 3, 1);
    grid->addWidget(cmdSurgeryCode, 3, 2);
    grid->addWidget(txtSurgeryDesc_, 3, 3);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(460, 170);

    // Only the three editable boxes get this; the read-only descriptions are left out.
    SelectAllOnFocus::install({txtPediaAge_, txtNewBornCode_, txtSurgeryCode_});
    // Lets eventFilter see focus leaving either code box, which starts a lookup of that code's
    // description.
    txtNewBornCode_->installEventFilter(this);
    txtSurgeryCode_->installEventFilter(this);

    // Only the person's own edits mark the setup changed; filling the boxes does not.
    connect(txtPediaAge_, &QLineEdit::textEdited, this,
            [this](const QString& text) { setup_.setPediaAge(text); });
    connect(txtNewBornCode_, &QLineEdit::textEdited, this,
            [this](const QString& text) { setup_.setNewbornCode(text); });
    connect(txtSurgeryCode_, &QLineEdit::textEdited, this,
            [this](const QString& text) { setup_.setSurgeryCode(text); });
    // The button search passes true where the focus-out lookup passes false; when it reports a
    // result, the whole form is redrawn from the object rather than only the description.
    connect(cmdNewbornCode, &QPushButton::clicked, this, [this] {
        if (setup_.searchService(profile::DohSetup::ServiceBox::Newborn, true, codeSearch_, ui_)) refresh();
    });
    connect(cmdSurgeryCode, &QPushButton::clicked, this, [this] {
        if (setup_.searchService(profile::DohSetup::ServiceBox::Surgery, true, codeSearch_, ui_)) refresh();
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmDOHSetup::save);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDOHSetup::cancel);
}

void frmDOHSetup::initializeForm(db::Connection* connection)
{
    setup_.initializeForm(connection);
}

void frmDOHSetup::loadRecord()
{
    // The object loads first, then the boxes are filled from it; setText does not emit textEdited,
    // so filling them writes nothing back.
    setup_.loadRecord(ui_);
    refresh();
}

void frmDOHSetup::loadForm()
{
    // raise and activateWindow bring an already open window to the front instead of leaving it
    // behind others.
    loadRecord();
    show();
    raise();
    activateWindow();
}

void frmDOHSetup::refresh()
{
    setWindowTitle(setup_.caption());
    txtPediaAge_->setText(setup_.pediaAge());
    txtNewBornCode_->setText(setup_.newbornCode());
    txtNewbornDesc_->setText(setup_.newbornDescription());
    txtSurgeryCode_->setText(setup_.surgeryCode());
    txtSurgeryDesc_->setText(setup_.surgeryDescription());
}

bool frmDOHSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Lookups are skipped while unloading, since refresh rewrites the boxes and close moves the
    // focus, and while the window is hidden. Only the description box is rewritten, so the code
    // the person typed stays as it is.
    if (event->type() == QEvent::FocusOut && !unloading_ && isVisible()) {
        if (watched == txtNewBornCode_ &&
            setup_.searchService(profile::DohSetup::ServiceBox::Newborn, false, codeSearch_, ui_))
            txtNewbornDesc_->setText(setup_.newbornDescription());
        else if (watched == txtSurgeryCode_ &&
                 setup_.searchService(profile::DohSetup::ServiceBox::Surgery, false, codeSearch_, ui_))
            txtSurgeryDesc_->setText(setup_.surgeryDescription());
    }
    // The event is always passed on, never consumed, so the box still handles its own focus
    // change.
    return QWidget::eventFilter(watched, event);
}

void frmDOHSetup::save()
{
    // A failed save leaves the window open with what was typed.
    if (setup_.save(ui_)) unload();
}

void frmDOHSetup::cancel()
{
    // Any answer other than Close keeps the window open.
    if (setup_.cancel(ui_) == profile::DohSetup::CloseAction::Close) unload();
}

void frmDOHSetup::unload()
{
    // close calls closeEvent straight away, and with the flag set it accepts without asking the
    // object to cancel a second time. Clearing the flag afterwards sends a later close through the
    // cancel path again.
    unloading_ = true;
    refresh();
    close();
    unloading_ = false;
}

void frmDOHSetup::closeEvent(QCloseEvent* event)
{
    // Set only inside unload, which has already saved or cancelled.
    if (unloading_) {
        event->accept();
        return;
    }
    // Closing the window is the cancel button.
    if (setup_.cancel(ui_) == profile::DohSetup::CloseAction::Close) {
        refresh();
        event->accept();
    } else {
        // Ignoring the event keeps the window open with its current entries.
        event->ignore();
    }
}

} // namespace ui
