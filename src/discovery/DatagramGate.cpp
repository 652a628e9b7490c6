#include "DatagramGate.h"

#include <QMetaObject>
#include <algorithm>

#include "protocol/ArtNetNode.h"
#include "protocol/Framing.h"

namespace zeph::discovery {

namespace {

// An Art-Net datagram no longer than the dispatch takes: the bound on the
// count then bounds the bytes held too.
bool mayWait(const QByteArray& datagram) {
    const auto& id = protocol::kPacketId;
    return datagram.size() >= static_cast<qsizetype>(id.size()) &&
           datagram.size() <= static_cast<qsizetype>(protocol::ArtNetNode::kLongestInput) &&
           std::equal(id.begin(), id.end(), datagram.begin(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

}  // namespace

DatagramGate::DatagramGate(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

void DatagramGate::offer(const QByteArray& datagram, const QString& sourceHost) {
    // Behind held datagrams a new one waits its turn, even after the release.
    if (m_holds > 0 || !m_queue.empty()) {
        // Only what the dispatch could use waits, and no more than the bound.
        if (!mayWait(datagram) || m_queue.size() >= kMaxHeld) {
            emit droppedChanged(++m_dropped);
            return;
        }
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
