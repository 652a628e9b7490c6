/*
 * Reads and writes widget values through free functions, with text going through a plain QObject
 * whose actual class picks the setter or getter. Null and unsupported objects match no cast, so
 * writes to them do nothing and reads give empty text. The one thing remembered between calls is
 * the mark selectTag() puts on an item it adds, stored in the pop-up itself.
 */
#include "panels/Controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSlider>

#include <algorithm>

#include "panels/IntegerValue.h"

namespace zeph::panels {

namespace {
constexpr int kUnknownItemRole = Qt::UserRole + 1;
}

// The four classes don't derive from one another, so at most one branch fits and their order
// doesn't matter. Subclasses such as check boxes and push buttons are caught by QAbstractButton.
void setControlText(QObject* control, const QString& text) {
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    }
}

QString controlText(const QObject* control) {
    if (auto* field = qobject_cast<const QLineEdit*>(control)) return field->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

// Sliders are asked first because controlText() has no text for them. Everything else, null
// included, goes through integerValue() as text.
int controlInteger(const QObject* control) {
    if (auto* slider = qobject_cast<const QSlider*>(control)) return slider->value();
    return integerValue(controlText(control));
}

// Returning early when the state already fits avoids touching the group's exclusivity. In the
// exclusive cases the setting is put back right after the switch, so the next button checked
// excludes the others again.
void setOn(QAbstractButton* button, bool on) {
    if (!button || button->isChecked() == on) return;
    if (on) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to switch its checked button off.
    QButtonGroup* group = button->group();
    if (group && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
    } else if (!group && button->autoExclusive()) {
        // Qt ignores autoExclusive for a button that belongs to a group, which is why this case is
        // limited to buttons without one.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    } else {
        button->setChecked(false);
    }
}

bool isOn(const QAbstractButton* button) { return button && button->isChecked(); }

// Changes the widget's own state only: one shown inside a hidden parent appears when the parent
// does.
void setShown(QWidget* widget, bool shown) {
    if (widget) widget->setVisible(shown);
}

// Enabling has no visible effect while a parent is disabled, as Qt keeps the children of a
// disabled widget disabled.
void setEnabled(QWidget* widget, bool enabled) {
    if (widget) widget->setEnabled(enabled);
}

void setBackground(QLineEdit* field, const QColor& colour) {
    if (!field) return;
    // Changing a copy and setting it back leaves the field's other colours alone.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

QColor background(const QLineEdit* field) {
    return field ? field->palette().color(QPalette::Base) : QColor();
}

// First clears out the item an earlier call added, so at most one unknown item exists, then looks
// for the tag. Removing the selected item moves the selection, so currentIndexChanged can fire
// before the final choice is made.
void selectTag(QComboBox* popUp, int tag) {
    if (!popUp) return;
    for (int i = popUp->count() - 1; i >= 0; --i) {
        if (popUp->itemData(i, kUnknownItemRole).toBool()) popUp->removeItem(i);
    }
    int index = popUp->findData(tag, Qt::UserRole);
    if (index < 0) {
        // The cast to unsigned keeps the masking well defined for negative tags: -1 is shown as
        // "FF", while the item keeps -1.
        const QString hex =
            QString::number(static_cast<unsigned>(tag) & 0xFFu, 16).rightJustified(2, u'0').toUpper();
        popUp->addItem(QStringLiteral("Unknown (0x%1)").arg(hex), tag);
        index = popUp->count() - 1;
        // Without this mark the item would stay in the list and pass for a regular choice.
        popUp->setItemData(index, true, kUnknownItemRole);
    }
    popUp->setCurrentIndex(index);
}

int selectedTag(const QComboBox* popUp) {
    if (!popUp || popUp->currentIndex() < 0) return 0;
    return popUp->currentData(Qt::UserRole).toInt();
}

// Narrowing the range may clamp the old value and emit valueChanged before the new one is set:
// going from 300 to 20 with limits 0 and 255 passes through 255.
void setSliderValue(QSlider* slider, int value, int nominalMin, int nominalMax) {
    if (!slider) return;
    slider->setRange(std::min(nominalMin, value), std::max(nominalMax, value));
    slider->setValue(value);
}

}  // namespace zeph::panels
