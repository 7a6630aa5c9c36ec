#include "ui/frmChapterShared.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

namespace ui {

namespace {
constexpr qint64 EventInterval = 30; // milliseconds between two looks at pending events
}

ChapterWindowInterface::ChapterWindowInterface(common::UserInterface& messages, QProgressBar* progressBar)
    : messages_(messages), progressBar_(progressBar)
{
}

void ChapterWindowInterface::message(const QString& text, const QString& title, common::Icon icon)
{
    messages_.message(text, title, icon);
}

common::Answer ChapterWindowInterface::ask(const QString& text, const QString& title, common::Buttons buttons)
{
    return messages_.ask(text, title, buttons);
}

void ChapterWindowInterface::setBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ChapterWindowInterface::processEvents()
{
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < EventInterval) return;
    sinceEvents_.start();
    showProgress();
    QCoreApplication::processEvents();
}

void ChapterWindowInterface::progress(int value, int maximum, const QString& label)
{
    Q_UNUSED(label);
    // A processor reports per record; the bar (which repaints at once on every new percentage)
    // follows at the pace of the event loop, and at once when the run reaches the end.
    pendingValue_ = value;
    pendingMaximum_ = maximum;
    if (value >= maximum || !sinceProgress_.isValid() || sinceProgress_.elapsed() >= EventInterval)
        showProgress();
}

void ChapterWindowInterface::showProgress()
{
    if (!progressBar_ || pendingMaximum_ <= 0) return;
    sinceProgress_.start();
    if (progressBar_->maximum() != pendingMaximum_) progressBar_->setMaximum(pendingMaximum_);
    progressBar_->setValue(std::min(pendingValue_, pendingMaximum_));
}

void ChapterWindowInterface::beep()
{
    messages_.beep();
}

QTableView* makeChapterGrid(const QString& objectName, QAbstractItemModel* model, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setDefaultSectionSize(90);
    // Columns fit their headings and texts (long descriptions up to a wide limit); columns without
    // a heading are work columns the screen does not need to show.
    view->horizontalHeader()->setMaximumSectionSize(view->fontMetrics().averageCharWidth() * 60);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setResizeContentsPrecision(200); // a year's patients: a sample is enough
    const auto fit = [view] {
        QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c)
            view->setColumnHidden(c, m->headerData(c, Qt::Horizontal).toString().isEmpty());
        view->resizeColumnsToContents();
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, view, fit);
    fit();
    return view;
}

QProgressBar* makeChapterProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    return bar;
}

void showFinished(QProgressBar* bar)
{
    if (bar->maximum() <= bar->minimum()) bar->setRange(0, 100);
    bar->setValue(bar->maximum());
}

QLineEdit* makeChapterYearBox(QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("2018"), parent);
    box->setObjectName(QStringLiteral("txtYear"));
    box->setMaxLength(4);
    return box;
}

} // namespace ui
