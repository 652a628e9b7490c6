#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <QTabWidget>
#include <QWheelEvent>

#include "ui/MainWindow.h"

namespace {

// One notch of the wheel, towards the user, over the middle of the control.
void wheelOver(QWidget* control) {
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

}  // namespace

// Scrolling a panel past a pop-up or slider must not change a node's setting.
TEST(WheelGuard, WheelChangesAPanelControlOnlyWhileItHasFocus) {
    zeph::ui::MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    auto* tabs = window.findChild<QTabWidget*>("deviceTabs");
    auto* combo = window.findChild<QComboBox*>("showSelector");
    auto* slider = window.findChild<QSlider*>("rdmPacketSpacing1");
    ASSERT_TRUE(tabs && combo && slider);
    combo->addItems({"Show 1", "Show 2"});
    combo->setCurrentIndex(0);
    slider->setValue(10);

    window.findChild<QWidget*>("deviceTable")->setFocus();
    tabs->setCurrentIndex(1);  // DMX Ports
    wheelOver(slider);
    EXPECT_EQ(slider->value(), 10);
    tabs->setCurrentIndex(2);  // Recorder
    wheelOver(combo);
    EXPECT_EQ(combo->currentIndex(), 0);

    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    wheelOver(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    tabs->setCurrentIndex(1);
    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    wheelOver(slider);
    EXPECT_NE(slider->value(), 10);
}
