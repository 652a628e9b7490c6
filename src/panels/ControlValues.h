#pragma once
// Values of the window's controls beyond what discovery::Controls offers:
// integer values of fields and sliders, text-field backgrounds, pop-up items
// by tag and slider values that are never clamped.

#include <QColor>
#include <QString>

#include "discovery/Controls.h"

class QComboBox;
class QLineEdit;
class QSlider;

namespace zeph::panels {

// A slider's value, or a text field's integer value (IntegerValue.h).
int integerOf(const discovery::Controls& controls, const QString& name);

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
