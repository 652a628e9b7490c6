#pragma once
// Keeps an action at least an interval apart from its last run: requested
// after a quiet spell it runs at once, requested sooner it runs once when the
// interval is over (requests meanwhile join that run).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace zeph::discovery {

class Pace : public QObject {
    Q_OBJECT
public:
    Pace(int intervalMs, std::function<void()> action, QObject* parent = nullptr);

    void request();
    // Runs the action after ms whatever the interval (a continuation).
    void runIn(int ms) { m_later.start(ms); }
    // The action is running now (whoever called it): the interval starts,
    // and a run waiting for it is not needed.
    void running();
    void cancel() { m_later.stop(); }

private:
    int m_intervalMs;
    std::function<void()> m_action;
    QElapsedTimer m_last;
    QTimer m_later;
};

}  // namespace zeph::discovery
