#include "ui/TextBoxHelpers.h"

#include "common/KeyFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace ui {

namespace {
constexpr int ctrlC = 3;
constexpr int ctrlV = 22;
} // namespace

void selectAllText(QLineEdit* box)
{
    if (box) box->setSelection(0, int(box->text().size()));
}

void SelectAllOnFocus::install(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* box : boxes)
        box->installEventFilter(new SelectAllOnFocus(box));
}

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            selectAllText(box);
            // A mouse click that gave the focus places the cursor after this event: select again then.
            QTimer::singleShot(0, box, [box] { selectAllText(box); });
        }
    }
    return false;
}

KeyFilter::KeyFilter(QString allowedCharacters, bool allowBackspace, common::UserInterface& ui,
                     QObject* parent)
    : QObject(parent), allowed_(std::move(allowedCharacters)), allowBackspace_(allowBackspace), ui_(ui)
{
}

KeyFilter* KeyFilter::digitsOnly(QLineEdit* box, common::UserInterface& ui)
{
    auto* filter = new KeyFilter(QStringLiteral("1234567890"), true, ui, box);
    box->installEventFilter(filter);
    return filter;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // Copy and paste keep working, whatever text the platform gives the key press.
    if ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_C || key->key() == Qt::Key_V))
        return false;
    int code = 0;
    if (key->key() == Qt::Key_Backspace)
        code = common::BackspaceKey;
    else if (!key->text().isEmpty())
        code = key->text().at(0).unicode();
    else
        return false; // arrows, Home, End and other keys that type nothing
    if (code == ctrlC || code == ctrlV) return false;
    return common::filterKey(code, allowed_, allowBackspace_, ui_) == 0;
}

} // namespace ui
