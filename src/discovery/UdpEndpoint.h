#pragma once
// The real endpoint: one IPv4 UDP socket bound to 0.0.0.0 on the Art-Net
// port, read on a thread of its own in batches, so that a burst of replies
// is taken from the kernel as fast as it arrives whatever the window's
// thread is doing. The datagrams reach the window's thread in batches, in
// arrival order: received() for each, between batchStarted() and
// batchFinished().

#include <QByteArray>
#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "DatagramLink.h"
#include "Pace.h"
#include "ReaderPlacement.h"
#include "UdpSocket.h"

namespace zeph::discovery {

class UdpEndpoint : public DatagramLink {
    Q_OBJECT
public:
    // Requested after bind; the kernel may cap it (net.core.rmem_max).
    static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
    // Datagrams waiting for the window's thread at most; more are dropped
    // and counted (the thread is stuck; a held alert queues elsewhere).
    static constexpr std::size_t kMaxWaiting = 1 << 17;
    static constexpr std::size_t kMaxWaitingBytes = 64 * 1024 * 1024;
    // One delivery on the window's thread stops after this long and lets
    // the event loop run before the rest.
    static constexpr int kDeliverySliceMs = 8;
    // After taking what was pending, the reader may let up to kCoalesceMs
    // pass before it waits again, so that replies trickling in are read a few
    // per wake-up rather than one: only as long as some kCoalesceDatagrams
    // take to arrive at the rate of the last read, so that a burst is read as
    // it comes, and only with a receive buffer of kCoalesceBufferBytes or
    // more (as the kernel reports it; some 1600 replies), which a burst that
    // begins during a pause cannot fill in kCoalesceMs. A stock desktop's
    // (~330 replies) is read at every wake-up.
    static constexpr int kCoalesceMs = 2;
    static constexpr std::size_t kCoalesceDatagrams = 16;
    static constexpr int kCoalesceBufferBytes = 2 * 1024 * 1024;
    // The pause after a read that took `datagrams` over `since` (from the
    // end of the read before) with that receive buffer, in whole
    // milliseconds; 0: none.
    static int pauseAfterRead(std::size_t datagrams, std::chrono::microseconds since,
                              int receiveBufferBytes);
    // Deliveries follow each other at least this far apart, so that the
    // replies of a spread burst are handled (and listed) tens at a time
    // rather than one per wake-up; the first after a quiet spell goes at once.
    static constexpr int kDeliveryPaceMs = 40;
    // Answers a request waits for (ArtTodData, ArtRdm: one outstanding per
    // node port) are delivered at once, with whatever waits before them,
    // not a pace later: the pace would bound a port to 25 requests a second.
    static bool isAwaitedAnswer(const std::uint8_t* bytes, std::size_t size);

    // receiveBufferBytes: what to ask of the kernel (a benchmark asks for a
    // stock desktop's cap); receiveBufferBytes() tells what it granted.
    explicit UdpEndpoint(quint16 port, int receiveBufferBytes = kReceiveBufferBytes,
                         QObject* parent = nullptr);
    ~UdpEndpoint() override;

    void send(const QByteArray& datagram, const QString& host, quint16 port) override;
    QString bindError() const override { return m_bindError; }
    int receiveBufferAsked() const override { return UdpSocket::reportedForRequest(m_requestedBuffer); }
    int receiveBufferGranted() const override { return m_socket.receiveBuffer(); }

    bool isBound() const { return m_socket.isBound(); }
    quint16 localPort() const { return m_socket.localPort(); }
    // As the kernel reports it (Linux: twice the payload it accounts for).
    int receiveBufferBytes() const { return receiveBufferGranted(); }

private:
    // What one read took: the datagrams back to back in one allocation, so
    // that the reader and the window's thread share one heap block per read
    // rather than two per datagram.
    struct Batch {
        struct Datagram {
            std::uint32_t sourceIPv4;
            qsizetype offset;
            qsizetype size;
        };
        QByteArray bytes;
        std::vector<Datagram> datagrams;
    };

    void read();
    void deliver();
    // The source's dotted text, shared between its datagrams.
    const QString& hostText(std::uint32_t v4);

    UdpSocket m_socket;
    QString m_bindError;
    int m_requestedBuffer = 0;

    std::mutex m_mutex;
    std::deque<Batch> m_waiting;     // guarded by m_mutex
    std::size_t m_waitingDatagrams = 0, m_waitingBytes = 0;  // guarded by m_mutex
    // The window's thread's: batches in delivery, and the next datagram of
    // the first.
    std::deque<Batch> m_taken;
    std::size_t m_takenNext = 0;
    QHash<std::uint32_t, QString> m_hosts;
    bool m_deliveryPosted = false;  // guarded by m_mutex
    bool m_answerPosted = false;    // an immediate delivery is on its way; guarded by m_mutex
    Pace m_pace{kDeliveryPaceMs, [this] { deliver(); }};
    std::atomic<std::size_t> m_overflowed{0};
    std::size_t m_overflowShown = 0;
    std::atomic<std::size_t> m_oversized{0};  // the socket's count, as the reader saw it last
    std::size_t m_oversizedShown = 0;
    ReaderPlacement m_placement;  // before the reader starts, after it ends
    std::thread m_reader;
};

}  // namespace zeph::discovery
