#include "ui/RepaintThrottle.h"

namespace zeph::ui {

RepaintThrottle::RepaintThrottle(QList<QWidget*> widgets, int intervalMs, QObject* parent)
    : QObject(parent) {
    for (QWidget* widget : widgets) m_widgets << widget;
    m_interval.setSingleShot(true);
    m_interval.setInterval(intervalMs);
    connect(&m_interval, &QTimer::timeout, this, &RepaintThrottle::intervalEnded);
}

void RepaintThrottle::changed() {
    if (!m_interval.isActive()) {
        m_interval.start();  // this change paints as usual; the next ones wait
        return;
    }
    hold(true);
}

void RepaintThrottle::flush() {
    hold(false);
}

void RepaintThrottle::intervalEnded() {
    if (!m_holding) return;  // quiet: the next change paints at once
    hold(false);
    m_interval.start();
}

void RepaintThrottle::hold(bool held) {
    if (held == m_holding) return;
    m_holding = held;
    // Enabling updates again repaints each widget whole.
    for (QWidget* widget : m_widgets)
        if (widget) widget->setUpdatesEnabled(!held);
}

}  // namespace zeph::ui
