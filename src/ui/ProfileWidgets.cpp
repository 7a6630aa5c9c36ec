/*
 * Helpers that create profile-screen controls with an object name and caption, plus helpers for
 * masked date boxes and for turning a back colour into palette colours. Each factory gives the new
 * widget its parent, so Qt owns it.
 */
#include "ui/ProfileWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui {

namespace {

// Sets the object name from a Latin-1 string and returns the same widget, keeping its exact type.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

QLineEdit* profileBox(QWidget* parent, const char* name, int width)
{
    auto* box = named(new QLineEdit(parent), name);
    // A width of 0 or less leaves the box free to size itself.
    if (width > 0) box->setFixedWidth(width);
    return box;
}

QComboBox* profileList(QWidget* parent, const char* name)
{
    auto* list = named(new QComboBox(parent), name);
    // Keeps room for 24 characters, whatever items the list holds.
    list->setMinimumContentsLength(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

QCheckBox* profileCheck(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QCheckBox(caption, parent), name);
}

QRadioButton* profileOption(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QRadioButton(caption, parent), name);
}

QPushButton* profileButton(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QPushButton(caption, parent), name);
}

QLabel* profileLabel(QWidget* parent, const QString& caption)
{
    return new QLabel(caption, parent);
}

QGroupBox* profileFrame(QWidget* parent, const char* name, const QString& title)
{
    return named(new QGroupBox(title, parent), name);
}

QLineEdit* dateBox(QWidget* parent, const char* name)
{
    auto* box = profileBox(parent, name);
    // Each 0 takes one digit, the slashes are fixed, and a space fills the places not yet typed.
    box->setInputMask(QStringLiteral("00/00/0000; "));
    // The width fits a sample one digit longer than the mask, plus 16 pixels of margin.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return box;
}

QString dateBoxText(const QLineEdit* box)
{
    // displayText() returns the text as shown, blanks and slashes included, so an empty box reads
    // "  /  /    ".
    return box->displayText();
}

void setDateBoxText(QLineEdit* box, const QString& text)
{
    // A date of only slashes and blanks, or the empty mask text, clears the box instead of being
    // set as text.
    if (text.trimmed() == QLatin1String("/  /") || text == QLatin1String(profile::EmptyDateMask))
        box->clear();
    else
        box->setText(text);
}

QColor backColour(profile::BackColour colour)
{
    switch (colour) {
    case profile::BackColour::Grey:
        return QColor(0xE0, 0xE0, 0xE0);
    case profile::BackColour::Green:
        return QColor(0xC0, 0xFF, 0xC0);
    case profile::BackColour::Pink:
        return QColor(0xFF, 0xC0, 0xC0);
    case profile::BackColour::Default:
        break;
    }
    // Default falls through to an invalid colour.
    return {};
}

void applyControlState(QWidget* control, const profile::ControlState& state)
{
    control->setEnabled(state.enabled);
    const QColor colour = backColour(state.colour);
    // An invalid colour gives the control a fresh palette, so an earlier colour does not linger.
    if (!colour.isValid()) {
        control->setPalette(QPalette());
        return;
    }
    QPalette palette = control->palette();
    // Base paints edit fields and Button paints buttons. Setting both in all three groups keeps
    // the colour when the control is inactive or disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        palette.setColor(group, QPalette::Button, colour);
    }
    control->setPalette(palette);
}

} // namespace ui
