#pragma once
// Between the endpoint and the reply dispatch: while held (an alert is open)
// datagrams are queued in arrival order and handed on after the release, from
// the event loop, so that the code that opened the alert finishes first.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

#include "Alerts.h"

namespace zeph::discovery {

class DatagramGate : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QByteArray&, const QString&)>;

    // At most this many datagrams wait, each no longer than the dispatch
    // takes (ArtNetNode::kLongestInput); more are dropped and counted.
    static constexpr std::size_t kMaxHeld = 65536;

    explicit DatagramGate(Sink sink, QObject* parent = nullptr);

    void offer(const QByteArray& datagram, const QString& sourceHost);
    void hold();
    void release();

    bool isHeld() const { return m_holds > 0; }
    // Runs a dialogue (its nested event loop) with the gate held; answers its answer.
    template <class Dialogue>
    auto heldWhile(Dialogue dialogue) {
        hold();
        auto answer = dialogue();
        release();
        return answer;
    }
    std::size_t queued() const { return m_queue.size(); }
    // Datagrams dropped instead of held: not Art-Net, longer than the
    // dispatch takes, or beyond kMaxHeld.
    std::size_t dropped() const { return m_dropped; }
    void resetDropped() { m_dropped = 0; }

signals:
    void droppedChanged(std::size_t dropped);

private:
    void scheduleFlush();
    void flush();

    struct Held {
        QByteArray datagram;
        QString sourceHost;
    };
    Sink m_sink;
    std::deque<Held> m_queue;
    int m_holds = 0;
    bool m_flushPending = false;
    std::size_t m_dropped = 0;
};

// Holds the gate for as long as the wrapped alert is open.
class HoldingAlerts : public Alerts {
public:
    HoldingAlerts(Alerts& inner, DatagramGate& gate) : m_inner(inner), m_gate(gate) {}
    int run(const Alert& alert) override;

private:
    Alerts& m_inner;
    DatagramGate& m_gate;
};

}  // namespace zeph::discovery
