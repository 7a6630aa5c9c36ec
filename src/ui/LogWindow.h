#pragma once

#include <QWidget>

class QAbstractItemModel;
class QListView;

namespace ui {

// The log window: every ADDLOG line of this run, newest at the bottom, following new lines.
class LogWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LogWindow(QAbstractItemModel& lines, QWidget* parent = nullptr);
    QListView* view() const { return view_; }

private:
    QListView* view_ = nullptr;
};

} // namespace ui
