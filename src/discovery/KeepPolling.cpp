/*
 * Polls from a repeating timer that runs only while polling is enabled and a scan has ended; each
 * setter stores its flag and leaves starting or stopping to update().
 */
#include "KeepPolling.h"

namespace zeph::discovery {

KeepPolling::KeepPolling(std::function<void()> poll, QObject* parent)
    : QObject(parent), m_poll(std::move(poll)) {
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_poll(); });
}

void KeepPolling::setEnabled(bool on) {
    m_enabled = on;
    update();
}

void KeepPolling::scanStarted() {
    m_scanEnded = false;
    update();
}

void KeepPolling::scanEnded() {
    m_scanEnded = true;
    update();
}

void KeepPolling::update() {
    if (!m_enabled || !m_scanEnded) {
        m_timer.stop();
    } else if (!m_timer.isActive()) {
        // Starting an active timer again would restart its interval and delay the next poll.
        m_timer.start();
    }
}

}  // namespace zeph::discovery
