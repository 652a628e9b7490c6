#include "ui/WheelGuard.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace zeph::ui {

namespace {
void guard(QWidget* control, QObject* filter) {
    // Wheel focus would hand a control focus (and the wheel) as the pointer passes.
    if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(filter);
}
}  // namespace

WheelGuard::WheelGuard(QWidget* root) : QObject(root) {
    for (auto* combo : root->findChildren<QComboBox*>()) guard(combo, this);
    for (auto* slider : root->findChildren<QAbstractSlider*>()) guard(slider, this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (control->hasFocus()) return false;
    // Offer the wheel to the panel around the control (its scroll area) instead.
    if (QWidget* parent = control->parentWidget()) QApplication::sendEvent(parent, event);
    return true;
}

}  // namespace zeph::ui
