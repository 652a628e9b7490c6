#pragma once
// Keeps the mouse wheel from changing a setting by accident: over a pop-up or
// slider that does not have keyboard focus, the wheel scrolls the panel
// instead of changing the value. Click (or Tab) into the control first to
// use the wheel on it.

#include <QObject>

class QWidget;

namespace zeph::ui {

class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards every QComboBox and QAbstractSlider below root.
    explicit WheelGuard(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zeph::ui
