#include "UdpEndpoint.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <algorithm>
#include <vector>

#include "QtText.h"
#include "protocol/Framing.h"
#include "protocol/Ipv4.h"

namespace zeph::discovery {

namespace {

constexpr int kWaitMs = 250;  // bounds how long the reader sleeps unwoken

}  // namespace

UdpEndpoint::UdpEndpoint(quint16 port, int receiveBufferBytes, QObject* parent)
    : DatagramLink(parent), m_requestedBuffer(receiveBufferBytes) {
    m_bindError = QString::fromStdString(m_socket.bind(port));
    if (!m_socket.isBound()) return;
    m_socket.setReceiveBuffer(receiveBufferBytes);
    m_reader = std::thread([this] { read(); });
}

UdpEndpoint::~UdpEndpoint() {
    m_socket.wake();
    if (m_reader.joinable()) m_reader.join();
}

int UdpEndpoint::pauseAfterRead(std::size_t datagrams, std::chrono::microseconds since,
                                int receiveBufferBytes) {
    if (datagrams == 0 || receiveBufferBytes < kCoalesceBufferBytes) return 0;
    // The time kCoalesceDatagrams take at the rate of this read.
    const auto fill = since * static_cast<std::int64_t>(kCoalesceDatagrams) /
                      static_cast<std::int64_t>(datagrams);
    return static_cast<int>(std::min<std::int64_t>(
        kCoalesceMs, std::chrono::duration_cast<std::chrono::milliseconds>(fill).count()));
}

bool UdpEndpoint::isAwaitedAnswer(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> datagram(bytes, size);
    return protocol::isPacket(datagram, protocol::OpCode::TodData, 0) ||
           protocol::isPacket(datagram, protocol::OpCode::Rdm, 0);
}

void UdpEndpoint::read() {
    using Clock = std::chrono::steady_clock;
    m_placement.placeReader();
    std::vector<UdpSocket::Datagram> read;
    read.reserve(UdpSocket::kBatchSlots);
    const int buffer = m_socket.receiveBuffer();
    Clock::time_point lastRead = Clock::now();
    while (m_socket.waitReadable(kWaitMs)) {
        // Everything pending, a batch per call, before going back to wait.
        std::size_t drained = 0;
        for (bool more = true; more;) {
            const std::size_t taken = m_socket.readBatch(read);
            drained += taken;
            more = taken == UdpSocket::kBatchSlots;
            const bool took = !read.empty();
            // Datagrams too long to read are counted by a delivery too.
            const bool skipped = m_socket.oversized() != m_oversized;
            if (!took && !skipped) break;
            m_oversized = m_socket.oversized();
            Batch batch;
            qsizetype total = 0;
            bool answer = false;
            for (const UdpSocket::Datagram& d : read) {
                total += static_cast<qsizetype>(d.size);
                answer = answer || isAwaitedAnswer(d.bytes, d.size);
            }
            batch.bytes.reserve(total);
            batch.datagrams.reserve(read.size());
            for (const UdpSocket::Datagram& d : read) {
                batch.datagrams.push_back({d.sourceIPv4, batch.bytes.size(),
                                           static_cast<qsizetype>(d.size)});
                batch.bytes.append(reinterpret_cast<const char*>(d.bytes),
                                   static_cast<qsizetype>(d.size));
            }
            bool post = false, now = false;
            {
                const std::lock_guard lock(m_mutex);
                const auto bytes = static_cast<std::size_t>(total);
                if (m_waitingDatagrams + read.size() > kMaxWaiting ||
                    m_waitingBytes + bytes > kMaxWaitingBytes) {
                    m_overflowed += read.size();
                    continue;
                }
                if (took) {
                    m_waitingDatagrams += read.size();
                    m_waitingBytes += bytes;
                    m_waiting.push_back(std::move(batch));
                }
                post = !m_deliveryPosted;
                m_deliveryPosted = true;
                now = answer && !m_answerPosted;
                m_answerPosted = m_answerPosted || now;
            }
            if (now) {
                QMetaObject::invokeMethod(this, &UdpEndpoint::deliver, Qt::QueuedConnection);
            } else if (post) {
                QMetaObject::invokeMethod(&m_pace, &Pace::request, Qt::QueuedConnection);
            }
        }
        const Clock::time_point now = Clock::now();
        const int pause = pauseAfterRead(
            drained, std::chrono::duration_cast<std::chrono::microseconds>(now - lastRead), buffer);
        lastRead = now;
        if (pause > 0 && !m_socket.pause(pause)) break;
    }
}

void UdpEndpoint::deliver() {
    m_pace.running();
    // Everything waiting moves to the window's thread in one go, so that the
    // reader is kept from the queue as briefly as possible.
    bool waited = false;
    {
        const std::lock_guard lock(m_mutex);
        waited = !m_waiting.empty();
        m_answerPosted = false;
        // While replies keep coming the next delivery is due a pace later
        // without the reader waking this thread for it; one that finds
        // nothing waiting leaves the next to the reader.
        m_deliveryPosted = waited;
        for (Batch& batch : m_waiting) m_taken.push_back(std::move(batch));
        m_waiting.clear();
        m_waitingDatagrams = m_waitingBytes = 0;
    }
    if (waited) m_pace.runIn(kDeliveryPaceMs);
    // One datagram at a time from the front, so that a delivery that runs
    // inside this one (an alert's event loop) takes the next ones in arrival
    // order, and this one then goes on after them.
    QElapsedTimer slice;
    slice.start();
    const bool any = !m_taken.empty();
    if (any) emit batchStarted();
    for (int n = 1; !m_taken.empty(); ++n) {
        if (n % 64 == 0 && slice.elapsed() >= kDeliverySliceMs) {
            // The rest once the event loop has had its turn.
            {
                const std::lock_guard lock(m_mutex);
                m_deliveryPosted = true;  // the pace timer takes what comes meanwhile
            }
            m_pace.runIn(0);
            break;
        }
        const Batch& front = m_taken.front();
        const Batch::Datagram d = front.datagrams[m_takenNext];
        const QByteArray datagram(front.bytes.constData() + d.offset, d.size);
        const QString host = hostText(d.sourceIPv4);  // a nested delivery may grow the cache
        if (++m_takenNext == front.datagrams.size()) {
            m_taken.pop_front();
            m_takenNext = 0;
        }
        emit received(datagram, host);
    }
    if (any) emit batchFinished();
    if (const std::size_t total = m_overflowed; total != m_overflowShown) {
        m_overflowShown = total;
        emit overflowed(total);
    }
    if (const std::size_t total = m_oversized; total != m_oversizedShown) {
        m_oversizedShown = total;
        emit oversized(total);
    }
}

const QString& UdpEndpoint::hostText(std::uint32_t v4) {
    if (static_cast<std::size_t>(m_hosts.size()) > kMaxWaiting) m_hosts.clear();  // forged sources
    auto it = m_hosts.find(v4);
    if (it == m_hosts.end()) it = m_hosts.insert(v4, qs(protocol::formatIpv4(v4)));
    return it.value();
}

void UdpEndpoint::send(const QByteArray& datagram, const QString& host, quint16 port) {
    bool ok = false;
    const quint32 v4 = QHostAddress(host).toIPv4Address(&ok);
    if (!ok) {
        emit sendFailed(host, QStringLiteral("not an IPv4 address"));
        return;
    }
    const std::string error =
        m_socket.sendTo(reinterpret_cast<const std::uint8_t*>(datagram.constData()),
                        static_cast<std::size_t>(datagram.size()), v4, port);
    if (!error.empty()) emit sendFailed(host, QString::fromStdString(error));
}

}  // namespace zeph::discovery
