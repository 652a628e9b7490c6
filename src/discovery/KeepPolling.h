#pragma once
// Keep Polling: after a scan window has ended, one poll every interval until
// the next scan starts or the item is switched off.

#include <QObject>
#include <QTimer>
#include <functional>

namespace zeph::discovery {

class KeepPolling : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 3000;

    explicit KeepPolling(std::function<void()> poll, QObject* parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setIntervalMs(int ms) { m_timer.setInterval(ms); }
    int intervalMs() const { return m_timer.interval(); }
    bool isPolling() const { return m_timer.isActive(); }

    void scanStarted();
    void scanEnded();

private:
    void update();

    std::function<void()> m_poll;
    QTimer m_timer;
    bool m_enabled = false;
    bool m_scanEnded = false;
};

}  // namespace zeph::discovery
