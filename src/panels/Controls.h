#pragma once
// Small helpers that give the window's widgets the operations the panels
// use: text of a field or label, state of a check box or radio button,
// background colour of a text field, pop-up items by tag. Every helper
// accepts nullptr and then does nothing (or answers the neutral value).

#include <QColor>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QObject;
class QSlider;
class QWidget;

namespace zeph::panels {

// Text of a QLineEdit, QLabel, QAbstractButton or title of a QGroupBox.
void setControlText(QObject* control, const QString& text);
QString controlText(const QObject* control);

// Integer value of a text field (IntegerValue.h) or of a slider.
int controlInteger(const QObject* control);

// Check box or radio button. Turning a radio button off works also when it
// is the checked button of an exclusive group. Set from code: emits no
// clicked().
void setOn(QAbstractButton* button, bool on);
bool isOn(const QAbstractButton* button);

void setShown(QWidget* widget, bool shown);
void setEnabled(QWidget* widget, bool enabled);

// Background of a text field (palette role Base).
void setBackground(QLineEdit* field, const QColor& colour);
QColor background(const QLineEdit* field);

// Selects the item whose tag (Qt::UserRole) equals tag. Pop-ups that have
// no such item get an extra "Unknown (0xNN)" item carrying the tag, so the
// stored byte survives a write; it is removed again by the next select.
void selectTag(QComboBox* popUp, int tag);
int selectedTag(const QComboBox* popUp);  // 0 when nothing is selected

// Puts the slider on its nominal range, widened where needed so that value
// is held exactly (a slider clamps what lies outside its range).
void setSliderValue(QSlider* slider, int value, int nominalMin, int nominalMax);

}  // namespace zeph::panels
