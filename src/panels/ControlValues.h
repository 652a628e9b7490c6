#pragma once
// Values of the window's controls as the behaviour reads and sets them:
// text set from code, buttons switched off inside exclusive groups, integer
// values of fields and sliders, text-field backgrounds, pop-up items by tag
// and slider values that are never clamped.

#include <QColor>
#include <QString>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QWidget;

namespace zeph::panels {

// Text set from code. A line edit shows the start of its text; a label shows
// plain text only.
void setText(QLineEdit* field, const QString& text);
void setText(QLabel* label, const QString& text);
void setText(QPlainTextEdit* editor, const QString& text);
void setText(QAbstractButton* button, const QString& text);
void setText(QGroupBox* box, const QString& title);

// Switching a button of an exclusive group off lifts the exclusivity for it.
void setChecked(QAbstractButton* button, bool on);

// Shown unless hidden itself (whatever its parents are).
bool isShown(const QWidget* widget);

// Controls whose behaviour is not built yet: setOffered never enables them.
void markPending(QWidget* control);
void setOffered(QWidget* control, bool enabled);

// A slider's value; a text field's integer value (IntegerValue.h).
int integerOf(const QSlider* slider);
int integerOf(const QLineEdit* field);


// Background of a text field (palette role Base).
void setBackground(QLineEdit* field, const QColor& colour);
QColor background(const QLineEdit* field);

// Selects the item whose tag (Qt::UserRole) equals tag. A pop-up without such
// an item gets an extra "Unknown (0xNN)" item carrying the tag, so that the
// stored byte survives a write; the next select removes it again.
void selectTag(QComboBox* popUp, int tag);
int selectedTag(const QComboBox* popUp);  // 0 when nothing is selected

// Puts the slider on its nominal range, widened where needed so that value
// is held exactly (a slider clamps what lies outside its range).
void setSliderValue(QSlider* slider, int value, int nominalMin, int nominalMax);

}  // namespace zeph::panels
