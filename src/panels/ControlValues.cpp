#include "panels/ControlValues.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QSlider>

#include <algorithm>

#include "panels/IntegerValue.h"

namespace zeph::panels {

namespace {
constexpr int kUnknownItemRole = Qt::UserRole + 1;
}

int integerOf(const discovery::Controls& controls, const QString& name) {
    if (auto* slider = qobject_cast<QSlider*>(controls.get<QObject>(name))) return slider->value();
    return integerValue(controls.text(name));
}

void setBackground(QLineEdit* field, const QColor& colour) {
    if (!field) return;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

QColor background(const QLineEdit* field) {
    return field ? field->palette().color(QPalette::Base) : QColor();
}

void selectTag(QComboBox* popUp, int tag) {
    if (!popUp) return;
    for (int i = popUp->count() - 1; i >= 0; --i) {
        if (popUp->itemData(i, kUnknownItemRole).toBool()) popUp->removeItem(i);
    }
    int index = popUp->findData(tag, Qt::UserRole);
    if (index < 0) {
        const QString hex =
            QString::number(static_cast<unsigned>(tag) & 0xFFu, 16).rightJustified(2, u'0').toUpper();
        popUp->addItem(QStringLiteral("Unknown (0x%1)").arg(hex), tag);
        index = popUp->count() - 1;
        popUp->setItemData(index, true, kUnknownItemRole);
    }
    popUp->setCurrentIndex(index);
}

int selectedTag(const QComboBox* popUp) {
    if (!popUp || popUp->currentIndex() < 0) return 0;
    return popUp->currentData(Qt::UserRole).toInt();
}

void setSliderValue(QSlider* slider, int value, int nominalMin, int nominalMax) {
    if (!slider) return;
    slider->setRange(std::min(nominalMin, value), std::max(nominalMax, value));
    slider->setValue(value);
}

}  // namespace zeph::panels
