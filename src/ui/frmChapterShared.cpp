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
    QCoreApplication::processEvents();
}

void ChapterWindowInterface::progress(int value, int maximum, const QString& label)
{
    Q_UNUSED(label);
    if (!progressBar_) return;
    if (progressBar_->maximum() != maximum) progressBar_->setMaximum(maximum);
    progressBar_->setValue(std::min(value, maximum));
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
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setDefaultSectionSize(90);
    return view;
}

QProgressBar* makeChapterProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    return bar;
}

QLineEdit* makeChapterYearBox(QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("2018"), parent);
    box->setObjectName(QStringLiteral("txtYear"));
    box->setMaxLength(4);
    return box;
}

} // namespace ui
