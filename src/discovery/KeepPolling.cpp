/*
 * Runs the poll callback periodically while two conditions hold: the item is switched on and the
 * scan window has ended. Each change of either goes through update, which stops both timers or
 * starts the single shot; that shot polls and hands over to the repeating timer.
 */
#include "KeepPolling.h"

#include <QElapsedTimer>
#include <algorithm>

namespace zeph::discovery {

KeepPolling::KeepPolling(std::function<void()> poll, QObject* parent)
    : QObject(parent), m_poll(std::move(poll)), m_clock([] {
          static QElapsedTimer since = [] {
              QElapsedTimer t;
              t.start();
              return t;
          }();
          return since.elapsed();
      }) {
    m_timer.setInterval(kIntervalMs);
    // A coarse timer may fire 5 % late: past the 3 s nodes allow.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_first.setTimerType(Qt::PreciseTimer);
    m_first.setSingleShot(true);
    connect(&m_first, &QTimer::timeout, this, [this] {
        KeepPolling::poll();
        m_timer.start();
    });
    connect(&m_timer, &QTimer::timeout, this, &KeepPolling::poll);
}

void KeepPolling::setEnabled(bool on) {
    m_enabled = on;
    update();
}

void KeepPolling::scanStarted(qint64 pollAgeMs) {
    m_scanEnded = false;
    // Dated back by the poll's age, so the interval counts from the poll and not from this call.
    m_lastPollMs = m_clock() - pollAgeMs;
    update();
}

void KeepPolling::scanEnded() {
    m_scanEnded = true;
    update();
}

int KeepPolling::msUntilPoll() const {
    if (m_first.isActive()) return std::max(0, m_first.remainingTime());
    return m_timer.isActive() ? std::max(0, m_timer.remainingTime()) : -1;
}

void KeepPolling::poll() {
    m_lastPollMs = m_clock();
    m_poll();
}

void KeepPolling::update() {
    if (!m_enabled || !m_scanEnded) {
        m_first.stop();
        m_timer.stop();
    } else if (!isPolling()) {
        // Due one interval after the last poll; at once when that has passed.
        const qint64 due = m_lastPollMs + m_timer.interval() - m_clock();
        // With a 3000 ms interval, a poll 2000 ms ago leaves 1000 ms to wait; one 5000 ms ago
        // gives -2000, clamped to 0.
        m_first.start(static_cast<int>(std::clamp<qint64>(due, 0, m_timer.interval())));
    }
}

}  // namespace zeph::discovery
