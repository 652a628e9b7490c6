/*
 * Spaces out runs of an action. The interval counts from running(), which the action itself has to
 * call; until the first such call, requests run at once.
 */
#include "Pace.h"

namespace zeph::discovery {

Pace::Pace(int intervalMs, std::function<void()> action, QObject* parent)
    : QObject(parent), m_intervalMs(intervalMs), m_action(std::move(action)) {
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, [this] { m_action(); });
}

void Pace::request() {
    if (m_later.isActive()) return;
    const qint64 since = m_last.isValid() ? m_last.elapsed() : m_intervalMs;
    if (since >= m_intervalMs) {
        m_action();
    } else {
        // With a 500 ms interval and 120 ms gone, waits 380 ms.
        m_later.start(static_cast<int>(m_intervalMs - since));
    }
}

void Pace::running() {
    m_later.stop();
    m_last.start();
}

}  // namespace zeph::discovery
