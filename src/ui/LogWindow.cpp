#include "ui/LogWindow.h"

#include <QAbstractItemModel>
#include <QFontDatabase>
#include <QListView>
#include <QVBoxLayout>

namespace ui {

LogWindow::LogWindow(QAbstractItemModel& lines, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LogWindow"));
    setWindowTitle(QStringLiteral("Log"));
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("lvwLog"));
    view_->setModel(&lines);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each line as wide as its text (a long statement scrolls sideways, it is not cut); laid out
    // in batches so that thousands of lines open quickly.
    view_->setUniformItemSizes(false);
    view_->setLayoutMode(QListView::Batched);
    view_->setBatchSize(500);
    view_->setTextElideMode(Qt::ElideNone);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(&lines, &QAbstractItemModel::rowsInserted, view_, &QListView::scrollToBottom);
    resize(800, 400);
    view_->scrollToBottom();
}

} // namespace ui
