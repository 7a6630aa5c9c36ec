/*
 * Implements the program's user-interface calls with Qt. message and ask show modal boxes over the
 * active window, setBusy switches an application-wide wait cursor, and progress does nothing.
 * While the busy flag is set, each box pushes an arrow cursor and pops it on return, so the wait
 * cursor comes back afterwards.
 */
#include "ui/GuiUserInterface.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

// Maps the program's icons onto message box icons; None and any unlisted value give no icon.
QMessageBox::Icon boxIcon(common::Icon icon)
{
    switch (icon) {
    case common::Icon::Information:
        return QMessageBox::Information;
    case common::Icon::Exclamation:
        return QMessageBox::Warning;
    case common::Icon::Critical:
        return QMessageBox::Critical;
    case common::Icon::Question:
        return QMessageBox::Question;
    case common::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString boxTitle(const QString& title)
{
    // An empty title falls back to the program's fixed caption.
    return title.isEmpty() ? QStringLiteral("KORVAL VELMAR") : title;
}

// A short text ("Done.") makes a narrow box whose title bar cuts the title: the box is made at
// least as wide as its title needs.
void fitTitle(QMessageBox& box)
{
    // The label gets a minimum width of the title's width plus 80 pixels; a 200-pixel title gives
    // 280.
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(titleWidth - 80));
}

// A box shows the normal pointer even while the program is busy.
class NormalPointerWhileAsking
{
public:
    explicit NormalPointerWhileAsking(bool busy) : busy_(busy)
    {
        if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointerWhileAsking()
    {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    NormalPointerWhileAsking(const NormalPointerWhileAsking&) = delete;
    NormalPointerWhileAsking& operator=(const NormalPointerWhileAsking&) = delete;

private:
    bool busy_;
};

} // namespace

GuiUserInterface::~GuiUserInterface()
{
    // Releases any wait cursor still set, so the override cursor stack is not left pushed.
    setBusy(false);
}

void GuiUserInterface::message(const QString& text, const QString& title, common::Icon icon)
{
    NormalPointerWhileAsking pointer(busy_);
    QMessageBox box(boxIcon(icon), boxTitle(title), text, QMessageBox::Ok, QApplication::activeWindow());
    fitTitle(box);
    box.exec();
}

common::Answer GuiUserInterface::ask(const QString& text, const QString& title, common::Buttons buttons)
{
    NormalPointerWhileAsking pointer(busy_);
    QMessageBox::StandardButtons choices = QMessageBox::Yes | QMessageBox::No;
    if (buttons == common::Buttons::YesNoCancel) choices |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, boxTitle(title), text, choices, QApplication::activeWindow());
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return common::Answer::Yes;
    case QMessageBox::No:
        return common::Answer::No;
    default:
        // Escape or closing the box answers Cancel when Cancel was offered, and No otherwise.
        return buttons == common::Buttons::YesNoCancel ? common::Answer::Cancel : common::Answer::No;
    }
}

void GuiUserInterface::setBusy(bool busy)
{
    // A repeated value is ignored, which keeps each set and restore of the override cursor paired.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void GuiUserInterface::processEvents()
{
    QCoreApplication::processEvents();
}

void GuiUserInterface::progress(int value, int maximum, const QString& label)
{
    // Progress bars belong to the windows, which follow the logic's own progress signals.
    Q_UNUSED(value);
    Q_UNUSED(maximum);
    Q_UNUSED(label);
}

void GuiUserInterface::beep()
{
    QApplication::beep();
}

} // namespace ui
