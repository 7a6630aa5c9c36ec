/*
 * A top-level window with two stacked pages over one browse session. Page 0 shows the session's
 * model in a grid, with a find row and add, edit and delete buttons; page 1 is a form with one
 * line edit per form field. open() must run before the window is used, since it fills the find
 * fields and rebuilds the form from the session. Add and edit switch to the form through
 * showForm(). saveRecord() sends the boxes' texts to the session's add or edit, chosen by
 * editingRow_, and returns to the list only when that call succeeds.
 */
#include "ui/BrowseWindow.h"

#include "common/UserInterface.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

// The properties are moved into the session, so the body reads the title from session_ and not
// from the moved-from parameter. Both pages are built here but stay empty until open().
BrowseWindow::BrowseWindow(db::Connection& connection, common::UserInterface& ui,
                           his::BrowseProperties properties, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(ui), session_(connection, ui, std::move(properties))
{
    setObjectName(QStringLiteral("frmBrowse"));
    setWindowTitle(session_.properties().windowTitle);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    // Build order fixes the page indexes: the list is added first and becomes index 0, the form
    // becomes index 1, and every setCurrentIndex call relies on this.
    buildListPage();
    buildFormPage();
    resize(760, 480);
}

void BrowseWindow::buildListPage()
{
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);

    auto* findRow = new QHBoxLayout;
    findField_ = new QComboBox(page);
    findField_->setObjectName(QStringLiteral("cboFindField"));
    findText_ = new QLineEdit(page);
    findText_->setObjectName(QStringLiteral("txtFind"));
    auto* findButton = new QPushButton(tr("&Find"), page);
    findButton->setObjectName(QStringLiteral("cmdFind"));
    findRow->addWidget(new QLabel(tr("Find"), page));
    findRow->addWidget(findField_);
    findRow->addWidget(findText_, 1);
    findRow->addWidget(findButton);
    layout->addLayout(findRow);

    grid_ = new QTableView(page);
    grid_->setObjectName(QStringLiteral("grdBrowse"));
    // The grid views the session's own model, not a copy, so column headers and widths come from
    // that model.
    grid_->setModel(&session_.model());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Records change only through the form page, so in-place editing in the grid is turned off.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels; a 16-pixel font gives 22-pixel rows.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    addButton_ = new QPushButton(tr("&Add"), page);
    addButton_->setObjectName(QStringLiteral("cmdAdd"));
    editButton_ = new QPushButton(tr("&Edit"), page);
    editButton_->setObjectName(QStringLiteral("cmdEdit"));
    deleteButton_ = new QPushButton(tr("&Delete"), page);
    deleteButton_->setObjectName(QStringLiteral("cmdDelete"));
    auto* closeButton = new QPushButton(tr("&Close"), page);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(addButton_);
    buttons->addWidget(editButton_);
    buttons->addWidget(deleteButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    pages_->addWidget(page);

    connect(findButton, &QPushButton::clicked, this, &BrowseWindow::find);
    connect(findText_, &QLineEdit::returnPressed, this, &BrowseWindow::find);
    connect(addButton_, &QPushButton::clicked, this, &BrowseWindow::startAdd);
    connect(editButton_, &QPushButton::clicked, this, &BrowseWindow::startEdit);
    connect(deleteButton_, &QPushButton::clicked, this, &BrowseWindow::deleteRecord);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // A double click edits only when the properties allow it; the button itself is hidden in that
    // case.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (session_.properties().allowsEdit()) startEdit();
    });
}

void BrowseWindow::buildFormPage()
{
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    formHeading_ = new QLabel(page);
    formHeading_->setObjectName(QStringLiteral("lblRecord"));
    layout->addWidget(formHeading_);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    formFields_ = new QWidget(scroll);
    // The form layout is owned by formFields_, and open() finds it again through layout().
    new QFormLayout(formFields_);
    scroll->setWidget(formFields_);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(tr("&Save"), page);
    save->setObjectName(QStringLiteral("cmdSaveRecord"));
    auto* cancel = new QPushButton(tr("&Cancel"), page);
    cancel->setObjectName(QStringLiteral("cmdCancelRecord"));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    pages_->addWidget(page);

    // The saved flag is ignored here; when the save fails, the form stays on screen.
    connect(save, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(cancel, &QPushButton::clicked, this, &BrowseWindow::cancelRecord);
}

bool BrowseWindow::open()
{
    // If the session cannot open, the method returns false before any widget is filled, and the
    // window is left as built.
    if (!session_.open()) return false;
    findField_->clear();
    findField_->addItems(session_.findFields());
    // With no find fields the combo box is disabled rather than hidden.
    findField_->setEnabled(findField_->count() > 0);

    // The form is rebuilt on each open. The old rows and their boxes are removed, then one box is
    // added per form field in the same order as formBoxes_. showForm() and saveRecord() index that
    // vector by position.
    auto* form = static_cast<QFormLayout*>(formFields_->layout());
    formBoxes_.clear();
    while (form->rowCount() > 0)
        form->removeRow(0);
    for (const QString& field : session_.formFields()) {
        auto* box = new QLineEdit(formFields_);
        box->setObjectName(QStringLiteral("txt") + field);
        box->setReadOnly(session_.properties().isReadOnly(field));
        form->addRow(field, box);
        formBoxes_.push_back(box);
    }
    applyColumnWidths();
    updateButtons();
    pages_->setCurrentIndex(0);
    return true;
}

void BrowseWindow::applyColumnWidths()
{
    // Twips are converted with the horizontal logical DPI, falling back to 96 when none is
    // reported. A column whose header gives no positive twips width keeps its current width.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    auto& model = session_.model();
    for (int column = 0; column < model.columnCount(); ++column) {
        const int twips =
            model.headerData(column, Qt::Horizontal, his::BrowseTableModel::TwipsWidthRole).toInt();
        if (twips > 0) grid_->setColumnWidth(column, his::twipsToPixels(twips, dpi));
    }
}

void BrowseWindow::updateButtons()
{
    const his::BrowseProperties& p = session_.properties();
    // Buttons whose action the properties forbid are hidden, not disabled; each slot checks the
    // same flag again.
    addButton_->setVisible(p.allowsAdd());
    editButton_->setVisible(p.allowsEdit());
    deleteButton_->setVisible(p.allowsDelete());
}

int BrowseWindow::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void BrowseWindow::showForm(const QString& heading, const QStringList& values)
{
    formHeading_->setText(heading);
    // values.value() gives an empty string past the end of the list. An empty list, as for add,
    // clears every box, and a short list blanks the remaining boxes.
    for (std::size_t i = 0; i < formBoxes_.size(); ++i)
        formBoxes_[i]->setText(values.value(int(i)));
    pages_->setCurrentIndex(1);
    if (!formBoxes_.empty()) formBoxes_.front()->setFocus();
}

void BrowseWindow::startAdd()
{
    if (!session_.properties().allowsAdd()) return;
    // -1 marks the form as a new record, so saveRecord() calls add.
    editingRow_ = -1;
    showForm(tr("New record"), {});
}

void BrowseWindow::startEdit()
{
    if (!session_.properties().allowsEdit()) return;
    const int row = currentRow();
    if (row < 0) {
        ui_.message(tr("Select a record first."), windowTitle(), common::Icon::Information);
        return;
    }
    const std::optional<QStringList> values = session_.record(row);
    // If the row cannot be read, the list stays shown and editingRow_ keeps its old value; it is
    // set only after a successful read.
    if (!values) return;
    editingRow_ = row;
    showForm(tr("Edit record"), *values);
}

bool BrowseWindow::saveRecord()
{
    QStringList values;
    // Texts are collected in form-box order, which is the order of the session's form fields.
    for (QLineEdit* box : formBoxes_)
        values << box->text();
    // A negative editingRow_ means add; otherwise the row read by startEdit() is edited, so row 3
    // goes to edit(3, values).
    const bool saved = editingRow_ < 0 ? session_.add(values) : session_.edit(editingRow_, values);
    if (saved) {
        pages_->setCurrentIndex(0);
        // Column widths are reapplied from the model's header data after each successful save.
        applyColumnWidths();
    }
    return saved;
}

void BrowseWindow::cancelRecord()
{
    pages_->setCurrentIndex(0);
}

void BrowseWindow::deleteRecord()
{
    if (!session_.properties().allowsDelete()) return;
    const int row = currentRow();
    if (row < 0) {
        ui_.message(tr("Select a record first."), windowTitle(), common::Icon::Information);
        return;
    }
    // Any answer but Yes, including closing the box, cancels the delete.
    if (ui_.ask(tr("Delete this record?"), windowTitle(), common::Buttons::YesNo) != common::Answer::Yes)
        return;
    session_.remove(row);
}

void BrowseWindow::find()
{
    // Searches on the chosen field name, which is empty when the list has no find fields.
    session_.search(findField_->currentText(), findText_->text());
}

} // namespace ui
