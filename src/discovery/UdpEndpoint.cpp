#include "UdpEndpoint.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <vector>

namespace zeph::discovery {

namespace {

// Dotted decimal without QHostAddress: the reader thread formats every
// datagram's source.
QString dotted(std::uint32_t v4) {
    char text[16];
    char* p = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned octet = (v4 >> shift) & 0xFF;
        if (octet >= 100) *p++ = static_cast<char>('0' + octet / 100);
        if (octet >= 10) *p++ = static_cast<char>('0' + octet / 10 % 10);
        *p++ = static_cast<char>('0' + octet % 10);
        if (shift) *p++ = '.';
    }
    return QString::fromLatin1(text, p - text);
}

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

void UdpEndpoint::read() {
    std::vector<UdpSocket::Datagram> batch;
    batch.reserve(UdpSocket::kBatchSlots);
    std::vector<Waiting> taken;
    taken.reserve(UdpSocket::kBatchSlots);
    while (m_socket.waitReadable(kWaitMs)) {
        // Everything pending, a batch per call, before going back to wait.
        while (m_socket.readBatch(batch) > 0) {
            taken.clear();
            for (const UdpSocket::Datagram& d : batch) {
                taken.push_back({QByteArray(reinterpret_cast<const char*>(d.bytes),
                                            static_cast<qsizetype>(d.size)),
                                 dotted(d.sourceIPv4)});
            }
            bool post = false;
            {
                const std::lock_guard lock(m_mutex);
                for (Waiting& w : taken) {
                    const auto bytes = static_cast<std::size_t>(w.datagram.size());
                    if (m_waiting.size() >= kMaxWaiting ||
                        m_waitingBytes + bytes > kMaxWaitingBytes) {
                        ++m_overflowed;
                        continue;
                    }
                    m_waitingBytes += bytes;
                    m_waiting.push_back(std::move(w));
                }
                post = !m_deliveryPosted;
                m_deliveryPosted = true;
            }
            if (post) QMetaObject::invokeMethod(this, &UdpEndpoint::deliver, Qt::QueuedConnection);
        }
    }
}

void UdpEndpoint::deliver() {
    // Everything waiting moves to the window's thread in one go, so that the
    // reader is kept from the queue as briefly as possible.
    {
        const std::lock_guard lock(m_mutex);
        m_deliveryPosted = false;
        for (Waiting& w : m_waiting) m_taken.push_back(std::move(w));
        m_waiting.clear();
        m_waitingBytes = 0;
    }
    // One datagram at a time from the front, so that a delivery that runs
    // inside this one (an alert's event loop) takes the next ones in arrival
    // order, and this one then goes on after them.
    QElapsedTimer slice;
    slice.start();
    emit batchStarted();
    for (int n = 1; !m_taken.empty(); ++n) {
        if (n % 64 == 0 && slice.elapsed() >= kDeliverySliceMs) {
            // The rest after the event loop has had its turn.
            const std::lock_guard lock(m_mutex);
            if (!m_deliveryPosted) {
                m_deliveryPosted = true;
                QMetaObject::invokeMethod(this, &UdpEndpoint::deliver, Qt::QueuedConnection);
            }
            break;
        }
        const Waiting next = std::move(m_taken.front());
        m_taken.pop_front();
        emit received(next.datagram, next.sourceHost);
    }
    emit batchFinished();
    if (const std::size_t total = m_overflowed; total != m_overflowShown) {
        m_overflowShown = total;
        emit overflowed(total);
    }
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
