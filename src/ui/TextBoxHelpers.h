#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace common {
class UserInterface;
}

namespace ui {

// Selects the whole text of a box: selection from 0 over the length of its text.
void selectAllText(QLineEdit* box);

// Installed on text boxes whose whole text is selected when they get the focus.
class SelectAllOnFocus : public QObject
{
    Q_OBJECT
public:
    explicit SelectAllOnFocus(QObject* parent = nullptr) : QObject(parent) {}
    // Installs one filter (owned by the box) on each box.
    static void install(std::initializer_list<QLineEdit*> boxes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Lets only the allowed characters (and backspace when asked) be typed into a box; other keys
// are dropped with a beep. Ctrl+C and Ctrl+V pass untouched, and so do the keys that move
// between boxes; a pasted text is not filtered.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    KeyFilter(QString allowedCharacters, bool allowBackspace, common::UserInterface& ui,
              QObject* parent = nullptr);
    // A filter for digit-only boxes: "1234567890" with backspace.
    static KeyFilter* digitsOnly(QLineEdit* box, common::UserInterface& ui);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString allowed_;
    bool allowBackspace_;
    common::UserInterface& ui_;
};

} // namespace ui
