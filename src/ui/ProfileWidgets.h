#pragma once

#include "profile/ProfileEntries.h"

#include <QColor>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {

// Small factories for the profile screen's controls: each gets its object name (the control name
// the hospital system uses) and caption.
QLineEdit* profileBox(QWidget* parent, const char* name, int width = 0);
QComboBox* profileList(QWidget* parent, const char* name);
QCheckBox* profileCheck(QWidget* parent, const char* name, const QString& caption);
QRadioButton* profileOption(QWidget* parent, const char* name, const QString& caption);
QPushButton* profileButton(QWidget* parent, const char* name, const QString& caption);
QLabel* profileLabel(QWidget* parent, const QString& caption);
QGroupBox* profileFrame(QWidget* parent, const char* name, const QString& title);

// A masked date box (mm/dd/yyyy, blanks as the empty positions): its text reads "  /  /    "
// when empty.
QLineEdit* dateBox(QWidget* parent, const char* name);
QString dateBoxText(const QLineEdit* box);
void setDateBoxText(QLineEdit* box, const QString& text);

// The colour of a back colour (grey E0E0E0, green C0FFC0, pink FFC0C0); invalid for the default.
QColor backColour(profile::BackColour colour);
// Enables or disables a control and paints its background.
void applyControlState(QWidget* control, const profile::ControlState& state);

} // namespace ui
