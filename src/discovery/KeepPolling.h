#pragma once
// Keep Polling: after a scan window has ended, one poll every interval until
// the next scan starts or the item is switched off. The first poll goes one
// interval after the previous one (the scan's own), not one interval after
// the window: nodes that forget a controller after 3 s see no longer gap.

#include <QObject>
#include <QTimer>
#include <functional>

namespace zeph::discovery {

class KeepPolling : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 3000;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit KeepPolling(std::function<void()> poll, QObject* parent = nullptr);
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setIntervalMs(int ms) { m_timer.setInterval(ms); }
    int intervalMs() const { return m_timer.interval(); }
    bool isPolling() const { return m_first.isActive() || m_timer.isActive(); }
    // Milliseconds until the next poll goes; -1 while none is due.
    int msUntilPoll() const;

    // The scan's poll goes now, or went pollAgeMs ago (the start-up poll).
    void scanStarted(qint64 pollAgeMs = 0);
    void scanEnded();

private:
    void update();
    void poll();

    std::function<void()> m_poll;
    Clock m_clock;
    QTimer m_first;  // single shot: the first poll after a window
    QTimer m_timer;  // the polls after it, every interval
    qint64 m_lastPollMs = 0;
    bool m_enabled = false;
    bool m_scanEnded = false;
};

}  // namespace zeph::discovery
