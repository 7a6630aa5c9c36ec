/*
 * A modal dialog over a code list model. Typing in the search box sets the model's filter and
 * selects the first remaining row; Enter, a double click or OK accepts the dialog. accept() copies
 * the current row's entry before closing, so picked() stays empty after a cancel. CodeSearchPicker
 * wraps the whole exchange in one call.
 */
#include "ui/CodeSearchWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

CodeSearchWindow::CodeSearchWindow(his::CodeListModel& list, QWidget* parent) : QDialog(parent), list_(list)
{
    setObjectName(QStringLiteral("frmCodeSearch"));
    setWindowTitle(list.title().isEmpty() ? tr("Search") : tr("Search %1").arg(list.title()));
    auto* layout = new QVBoxLayout(this);
    // The box starts with the model's current filter, so box and list agree when the dialog opens.
    search_ = new QLineEdit(list.filter(), this);
    search_->setObjectName(QStringLiteral("txtSearch"));
    layout->addWidget(new QLabel(tr("Search"), this));
    layout->addWidget(search_);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("lvwCodes"));
    view_->setModel(&list_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->verticalHeader()->hide();
    layout->addWidget(view_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        list_.setFilter(text);
        if (list_.rowCount() > 0) view_->selectRow(0);
    });
    connect(search_, &QLineEdit::returnPressed, this, &CodeSearchWindow::accept);
    connect(view_, &QTableView::doubleClicked, this, &CodeSearchWindow::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CodeSearchWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A row is also selected at the start, so OK or Enter has a current row without a click.
    if (list_.rowCount() > 0) view_->selectRow(0);
    resize(480, 420);
}

void CodeSearchWindow::accept()
{
    const QModelIndex index = view_->currentIndex();
    // Accepting is refused, and the dialog stays open, when no row is current or the filter has
    // just removed that row.
    if (!index.isValid() || index.row() >= list_.rowCount()) return; // nothing to pick yet
    picked_ = list_.entry(index.row());
    QDialog::accept();
}

std::optional<his::CodeEntry> CodeSearchPicker::pick(his::CodeListModel& list)
{
    CodeSearchWindow window(list, parent_);
    // Cancel, Escape or closing the window all yield no entry.
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.picked();
}

} // namespace ui
