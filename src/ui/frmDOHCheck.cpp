#include "ui/frmDOHCheck.h"

#include "common/UserInterface.h"
#include "db/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

frmDOHCheck::frmDOHCheck(db::Connection& connection, common::UserInterface& messages, const QString& year,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), connection_(connection), messages_(messages), model_(this)
{
    setObjectName(QStringLiteral("frmDOHCheck"));
    setWindowTitle(QStringLiteral("Check"));
    txtYear_ = new QLineEdit(year, this);
    txtYear_->setObjectName(QStringLiteral("txtYear"));
    txtYear_->setMaxLength(4);
    txtYear_->setFixedWidth(60);
    cmdCheck_ = new QPushButton(QStringLiteral("Check"), this);
    cmdCheck_->setObjectName(QStringLiteral("cmdCheck"));
    lblSummary_ = new QLabel(this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("lvwFindings"));
    grid->setModel(&model_);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setWordWrap(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(2, 300);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year:"), this));
    top->addWidget(txtYear_);
    top->addWidget(cmdCheck_);
    top->addWidget(lblSummary_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    resize(1000, 420);

    connect(cmdCheck_, &QPushButton::clicked, this, [this] { check(); });
    connect(&model_, &QAbstractItemModel::modelReset, grid, &QTableView::resizeRowsToContents);
}

bool frmDOHCheck::check()
{
    const QString year = txtYear_->text().trimmed();
    if (year.size() != 4 || year.toInt() < 1900) {
        messages_.message(QStringLiteral("Enter the reporting year as four digits."), QStringLiteral("Check"),
                          common::Icon::Exclamation);
        return false;
    }
    messages_.setBusy(true);
    try {
        model_.setFindings(filing::checkYear(connection_, year));
    } catch (const db::Error& e) {
        messages_.setBusy(false);
        messages_.message(e.description(), QStringLiteral("Check"), common::Icon::Critical);
        return false;
    }
    messages_.setBusy(false);
    int errors = 0;
    for (const filing::Finding& f : model_.findings())
        if (f.level == filing::Level::Error) ++errors;
    lblSummary_->setText(QStringLiteral("%1: %2 error(s), %3 warning(s)")
                             .arg(year)
                             .arg(errors)
                             .arg(int(model_.findings().size()) - errors));
    return true;
}

} // namespace ui
