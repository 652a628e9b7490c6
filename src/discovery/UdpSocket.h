#pragma once
// One IPv4 UDP socket of the operating system, for the endpoint: bind with
// the port shared, broadcast, the receive buffer, a send, and batched
// non-blocking reads for a reader thread (recvmmsg where the system has it,
// else one recvfrom per datagram). Standard library and the system's socket
// calls only.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeph::discovery {

class UdpSocket {
public:
    // The largest datagram read whole; a longer one is dropped (no Art-Net
    // packet comes near it).
    static constexpr std::size_t kMaxDatagramBytes = 9216;
    // Datagrams taken by one read call.
    static constexpr std::size_t kBatchSlots = 64;

    struct Datagram {
        std::uint32_t sourceIPv4 = 0;  // host order
        std::size_t size = 0;
        const std::uint8_t* bytes = nullptr;  // valid until the next readBatch
    };

    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds 0.0.0.0:port, shared with other programs that share it, with
    // broadcast on. Empty on success, else the system's reason.
    std::string bind(std::uint16_t port);
    bool isBound() const { return m_bound; }
    std::uint16_t localPort() const;

    // Asks the kernel for this receive buffer (after bind) and returns what
    // it reports granting, in bytes (Linux reports twice what it accounts
    // for payload).
    int setReceiveBuffer(int bytes);
    int receiveBuffer() const;
    // The buffer asked for, expressed as the kernel reports a full grant.
    static int reportedForRequest(int bytes);

    // Empty when the datagram went out, else the system's reason.
    std::string sendTo(const std::uint8_t* bytes, std::size_t size, std::uint32_t ipv4,
                       std::uint16_t port);

    // Waits until a datagram is readable, wake() is called, or timeoutMs
    // passes; false once the socket is woken for good.
    bool waitReadable(int timeoutMs);
    // Sleeps timeoutMs unless wake() is called; false once woken for good.
    bool pause(int timeoutMs);
    // From another thread: makes waitReadable and pause return false from
    // now on.
    void wake();

    // Reads what is pending, at most kBatchSlots datagrams, without
    // blocking, into out. Datagrams longer than kMaxDatagramBytes are
    // skipped and counted on Linux; elsewhere the system's recvfrom decides.
    // Returns how many it took off the socket, skipped ones included: fewer
    // than kBatchSlots means nothing more was pending.
    std::size_t readBatch(std::vector<Datagram>& out);
    // The datagrams readBatch skipped for their length, since the socket
    // was made (Linux; elsewhere 0). On the reading thread.
    std::size_t oversized() const { return m_oversized; }

private:
    std::string lastError() const;

    std::intptr_t m_fd = -1;
    bool m_bound = false;
    std::intptr_t m_wakeRead = -1;   // a pipe on POSIX systems
    std::intptr_t m_wakeWrite = -1;
    std::atomic<bool> m_woken{false};
    std::vector<std::uint8_t> m_buffers;
    std::size_t m_oversized = 0;
};

}  // namespace zeph::discovery
