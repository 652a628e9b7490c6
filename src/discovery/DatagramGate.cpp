#include "DatagramGate.h"

#include <QMetaObject>

namespace zeph::discovery {

DatagramGate::DatagramGate(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

void DatagramGate::offer(const QByteArray& datagram, const QString& sourceHost) {
    // Behind held datagrams a new one waits its turn, even after the release.
    if (m_holds > 0 || !m_queue.empty()) {
        m_queue.push_back({datagram, sourceHost});
        return;
    }
    m_sink(datagram, sourceHost);
}

void DatagramGate::hold() { ++m_holds; }

void DatagramGate::release() {
    if (m_holds > 0) --m_holds;
    if (m_holds == 0 && !m_queue.empty()) scheduleFlush();
}

void DatagramGate::scheduleFlush() {
    if (m_flushPending) return;
    m_flushPending = true;
    QMetaObject::invokeMethod(this, &DatagramGate::flush, Qt::QueuedConnection);
}

void DatagramGate::flush() {
    m_flushPending = false;
    // A dispatch that opens an alert holds the gate again: stop there.
    while (m_holds == 0 && !m_queue.empty()) {
        Held next = std::move(m_queue.front());
        m_queue.pop_front();
        m_sink(next.datagram, next.sourceHost);
    }
}

int HoldingAlerts::run(const Alert& alert) {
    m_gate.hold();
    const int answer = m_inner.run(alert);
    m_gate.release();
    return answer;
}

}  // namespace zeph::discovery
