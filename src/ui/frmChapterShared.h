#pragma once

#include "common/UserInterface.h"

#include <QElapsedTimer>
#include <QString>

class QLineEdit;
class QProgressBar;
class QTableView;
class QAbstractItemModel;
class QWidget;

namespace ui {

// The user interface a chapter processor screen gives its processor: message boxes and questions
// go to the program's user interface, progress to the screen's ProgressBar1, and pending window
// events (a Stop click, repainting) run at most every few hundredths of a second, so that a run
// over hundreds of thousands of records is not slowed by the event loop.
class ChapterWindowInterface : public common::UserInterface
{
public:
    ChapterWindowInterface(common::UserInterface& messages, QProgressBar* progressBar);

    void message(const QString& text, const QString& title = {},
                 common::Icon icon = common::Icon::None) override;
    common::Answer ask(const QString& text, const QString& title, common::Buttons buttons) override;
    void setBusy(bool busy) override;
    void processEvents() override;
    void progress(int value, int maximum, const QString& label = {}) override;
    void beep() override;

private:
    void showProgress();

    common::UserInterface& messages_;
    QProgressBar* progressBar_;
    QElapsedTimer sinceEvents_;
    QElapsedTimer sinceProgress_;
    int pendingValue_ = 0;
    int pendingMaximum_ = 0;
    bool busy_ = false;
};

// A read-only grid view over a processor's model, named for the tests and the screens' layout.
QTableView* makeChapterGrid(const QString& objectName, QAbstractItemModel* model, QWidget* parent);

// The screens' ProgressBar1 and their txtYear box (design default "2018", four characters).
QProgressBar* makeChapterProgressBar(QWidget* parent);
// A completed run shows the bar full.
void showFinished(QProgressBar* bar);
QLineEdit* makeChapterYearBox(QWidget* parent);

} // namespace ui
