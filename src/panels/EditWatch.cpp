#include "panels/EditWatch.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>

namespace zeph::panels {

EditWatch::EditWatch(const QList<QWidget*>& panels, QObject* parent) : QObject(parent) {
    for (QWidget* panel : panels) {
        for (auto* field : panel->findChildren<QLineEdit*>())
            connect(field, &QLineEdit::textEdited, this, &EditWatch::noteEdit);
        // Check boxes, radio buttons and the steppers edit; a command button
        // (a snapshot) does not.
        for (auto* button : panel->findChildren<QAbstractButton*>()) {
            if (button->isCheckable() || button->autoRepeat())
                connect(button, &QAbstractButton::clicked, this, &EditWatch::noteEdit);
        }
        for (auto* popUp : panel->findChildren<QComboBox*>())
            connect(popUp, &QComboBox::activated, this, &EditWatch::noteEdit);
        // actionTriggered: the user's drag, click or key, not setValue from code.
        for (auto* slider : panel->findChildren<QAbstractSlider*>())
            connect(slider, &QAbstractSlider::actionTriggered, this, &EditWatch::noteEdit);
    }
}

}  // namespace zeph::panels
