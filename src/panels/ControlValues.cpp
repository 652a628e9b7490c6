/*
 * Sets and reads widget values through small free functions that accept a null widget, doing
 * nothing or giving an empty, zero or false result. No state is kept here; what must outlast a
 * call is stored on the widget itself. markPending() leaves a property that setOffered() obeys,
 * and selectTag() marks the item it adds so that its next call can remove it.
 */
#include "panels/ControlValues.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSlider>

#include <algorithm>

#include "panels/IntegerValue.h"

namespace zeph::panels {

namespace {
// Kept apart from Qt::UserRole, which holds the tag, so the search for a tag never meets this
// mark.
constexpr int kUnknownItemRole = Qt::UserRole + 1;
constexpr char kPendingProperty[] = "zephPending";
}  // namespace

void setText(QLineEdit* field, const QString& text) {
    if (!field) return;
    field->setText(text);
    // Setting the text leaves the cursor at its end, which would scroll a long text to its tail.
    field->setCursorPosition(0);
}

void setText(QLabel* label, const QString& text) {
    if (!label) return;
    // By default a label guesses the format from its text, so "<b>" would vanish as markup instead
    // of being shown.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void setText(QPlainTextEdit* editor, const QString& text) {
    if (editor) editor->setPlainText(text);
}

void setText(QAbstractButton* button, const QString& text) {
    if (button) button->setText(text);
}

void setText(QGroupBox* box, const QString& title) {
    if (box) box->setTitle(title);
}

// An exclusive group won't let its checked button be switched off, so the exclusivity is lifted
// for that one step and then restored, leaving the group with no button checked. Switching on
// needs no such detour, as the group itself releases the other button.
void setChecked(QAbstractButton* button, bool on) {
    if (!button || button->isChecked() == on) return;
    if (on) {
        button->setChecked(true);
        return;
    }
    if (QButtonGroup* group = button->group(); group && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
    } else if (button->autoExclusive()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    } else {
        button->setChecked(false);
    }
}

// isVisible() would also be false while a parent is hidden, for instance on a tab page that isn't
// in front.
bool isShown(const QWidget* widget) { return widget && !widget->isHidden(); }

// Nothing here takes the mark off again, so setOffered() keeps the control disabled from now on.
void markPending(QWidget* control) {
    if (!control) return;
    control->setProperty(kPendingProperty, true);
    control->setEnabled(false);
}

// A control that was never marked has no such property, which reads as false, so enabled alone
// decides.
void setOffered(QWidget* control, bool enabled) {
    if (control) control->setEnabled(enabled && !control->property(kPendingProperty).toBool());
}

int integerOf(const QSlider* slider) { return slider ? slider->value() : 0; }

int integerOf(const QLineEdit* field) { return field ? integerValue(field->text()) : 0; }

void setBackground(QLineEdit* field, const QColor& colour) {
    if (!field) return;
    // Works on a copy of the current palette, so the other colour roles are kept.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

QColor background(const QLineEdit* field) {
    return field ? field->palette().color(QPalette::Base) : QColor();
}

void selectTag(QComboBox* popUp, int tag) {
    if (!popUp) return;
    // Runs from the end because removing an item shifts the indexes after it.
    for (int i = popUp->count() - 1; i >= 0; --i) {
        if (popUp->itemData(i, kUnknownItemRole).toBool()) popUp->removeItem(i);
    }
    int index = popUp->findData(tag, Qt::UserRole);
    if (index < 0) {
        // Only the low byte is shown, in two digits: 5 gives "05" and 0x1AB gives "AB". The item
        // still carries the whole tag.
        const QString hex =
            QString::number(static_cast<unsigned>(tag) & 0xFFu, 16).rightJustified(2, u'0').toUpper();
        popUp->addItem(QStringLiteral("Unknown (0x%1)").arg(hex), tag);
        index = popUp->count() - 1;
        popUp->setItemData(index, true, kUnknownItemRole);
    }
    popUp->setCurrentIndex(index);
}

// 0 is also what an item with tag 0 gives, so the result alone doesn't tell the two apart.
int selectedTag(const QComboBox* popUp) {
    if (!popUp || popUp->currentIndex() < 0) return 0;
    return popUp->currentData(Qt::UserRole).toInt();
}

// The range goes first, since setValue() clamps to it. With nominal limits 0 and 255, a value of
// 300 widens the range to 0..300, and a later 20 brings it back to 0..255.
void setSliderValue(QSlider* slider, int value, int nominalMin, int nominalMax) {
    if (!slider) return;
    slider->setRange(std::min(nominalMin, value), std::max(nominalMax, value));
    slider->setValue(value);
}

}  // namespace zeph::panels
