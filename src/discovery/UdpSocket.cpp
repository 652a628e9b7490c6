/*
 * Wraps one IPv4 datagram socket and, except on Windows, a pipe whose only job is to cut a sleep
 * short. Construction opens both, and bind() sets the options and then m_bound, without which
 * readBatch() takes nothing. A reader thread cycles through waitReadable(), readBatch() and
 * pause(), while another thread may send and finally call wake(). m_woken is set once and never
 * cleared, so both waits refuse to sleep from then on.
 */
#include "UdpSocket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zeph::discovery {

namespace {

#ifdef _WIN32
using Native = SOCKET;
constexpr Native kInvalid = INVALID_SOCKET;
Native native(std::intptr_t fd) { return static_cast<Native>(fd); }
void closeNative(std::intptr_t fd) { ::closesocket(native(fd)); }
#else
using Native = int;
constexpr Native kInvalid = -1;
Native native(std::intptr_t fd) { return static_cast<Native>(fd); }
void closeNative(std::intptr_t fd) { ::close(native(fd)); }
#endif

template <class T>
void setOption(std::intptr_t fd, int level, int name, T value) {
    ::setsockopt(native(fd), level, name, reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// Allocates every receive slot at once, 64 * 9216 = 589824 bytes, so reading needs no buffer
// allocation; slot i starts at i * 9216. A failed socket() leaves m_fd at -1, which bind()
// reports.
UdpSocket::UdpSocket()
    : m_buffers(kBatchSlots * kMaxDatagramBytes) {
#ifdef _WIN32
    // Winsock has to be started before socket() can work; the destructor's WSACleanup() balances
    // this call.
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
#else
    int pipeEnds[2];
    // If no pipe can be made both ends stay -1, and the waits then notice wake() only when their
    // timeout ends.
    if (::pipe(pipeEnds) == 0) {
        m_wakeRead = pipeEnds[0];
        m_wakeWrite = pipeEnds[1];
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    }
#endif
    const Native fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (fd != kInvalid) m_fd = static_cast<std::intptr_t>(fd);
}

// No thread may still be waiting or reading here. UdpEndpoint sees to that by calling wake() and
// joining its reader before its members are destroyed.
UdpSocket::~UdpSocket() {
    if (m_fd != -1) closeNative(m_fd);
#ifdef _WIN32
    ::WSACleanup();
#else
    if (m_wakeRead != -1) ::close(static_cast<int>(m_wakeRead));
    if (m_wakeWrite != -1) ::close(static_cast<int>(m_wakeWrite));
#endif
}

// Reads the thread's last system error, so it has to run directly after the failed call, before
// another system call can replace the code.
std::string UdpSocket::lastError() const {
#ifdef _WIN32
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(::WSAGetLastError()), 0, text, sizeof text, nullptr);
    // Windows ends its message texts with a line break, which is cut off so that the reason can
    // stand inside a sentence.
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason;
#else
    return std::strerror(errno);
#endif
}

// The sharing options go before ::bind() because they are consulted while the address is being
// claimed. m_bound is set last, so after a failure isBound() stays false and UdpEndpoint starts no
// reader.
std::string UdpSocket::bind(std::uint16_t port) {
    if (m_fd == -1) return lastError();
    // Another lighting program may hold the port: share it (and on the BSDs
    // and macOS, where that takes SO_REUSEPORT, that too).
    setOption(m_fd, SOL_SOCKET, SO_REUSEADDR, 1);
#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    setOption(m_fd, SOL_SOCKET, SO_REUSEPORT, 1);
#endif
    // Without this option the system refuses sends to a broadcast address.
    setOption(m_fd, SOL_SOCKET, SO_BROADCAST, 1);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(native(m_fd), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return lastError();
#ifdef _WIN32
    u_long nonBlocking = 1;
    ::ioctlsocket(native(m_fd), FIONBIO, &nonBlocking);
#else
    ::fcntl(native(m_fd), F_SETFL, ::fcntl(native(m_fd), F_GETFL) | O_NONBLOCK);
#endif
    m_bound = true;
    return {};
}

// Asks the system rather than remembering bind()'s argument, because binding port 0 lets the
// system choose one. Gives 0 when there is no socket or the query fails.
std::uint16_t UdpSocket::localPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (m_fd == -1 ||
        ::getsockname(native(m_fd), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// The result of setting the option is not passed on; reading the size back shows what was really
// granted, which may be less than asked.
int UdpSocket::setReceiveBuffer(int bytes) {
    if (m_fd != -1) setOption(m_fd, SOL_SOCKET, SO_RCVBUF, bytes);
    return receiveBuffer();
}

int UdpSocket::receiveBuffer() const {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    if (m_fd == -1 || ::getsockopt(native(m_fd), SOL_SOCKET, SO_RCVBUF,
                                   reinterpret_cast<char*>(&bytes), &length) != 0)
        return 0;
    return bytes;
}

// Puts a request on the same scale as receiveBuffer(), so the two can be compared: on Linux a
// request of 4194304 is fully granted when 8388608 is reported.
int UdpSocket::reportedForRequest(int bytes) {
#ifdef __linux__
    return 2 * bytes;  // the kernel doubles the request for its bookkeeping
#else
    return bytes;
#endif
}

// Address and port come in host order and are converted here. Once bind() has made the socket
// non-blocking, a full send buffer gives an error text instead of a wait.
std::string UdpSocket::sendTo(const std::uint8_t* bytes, std::size_t size, std::uint32_t ipv4,
                              std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(ipv4);
    const auto sent = ::sendto(native(m_fd), reinterpret_cast<const char*>(bytes),
                               static_cast<int>(size), 0, reinterpret_cast<const sockaddr*>(&to),
                               sizeof to);
    return sent < 0 ? lastError() : std::string();
}

// True doesn't promise a datagram: a timeout gives true as well, and readBatch() then returns 0.
// The flag is tested before the wait to skip a needless sleep, and again after it to catch a
// wake() that came meanwhile.
bool UdpSocket::waitReadable(int timeoutMs) {
    if (m_woken) return false;
#ifdef _WIN32
    // wake() only sets the flag here: the timeout ends the wait.
    WSAPOLLFD fds[1] = {{native(m_fd), POLLRDNORM, 0}};
    ::WSAPoll(fds, 1, timeoutMs);
#else
    // The pipe is the second entry, so the count of 1 leaves it out when there is none.
    pollfd fds[2] = {{native(m_fd), POLLIN, 0}, {static_cast<int>(m_wakeRead), POLLIN, 0}};
    ::poll(fds, m_wakeRead == -1 ? 1 : 2, timeoutMs);
#endif
    return !m_woken;
}

// Watches the pipe but not the socket, so arriving datagrams pile up in the kernel instead of
// ending the pause; that is what lets the next read take several at once.
bool UdpSocket::pause(int timeoutMs) {
    if (m_woken) return false;
#ifndef _WIN32
    if (m_wakeRead != -1) {
        pollfd fds[1] = {{static_cast<int>(m_wakeRead), POLLIN, 0}};
        ::poll(fds, 1, timeoutMs);
        return !m_woken;
    }
#endif
    // No wake pipe: wake() is seen once the time is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return !m_woken;
}

// The flag is set before the byte is written, so a waiter roused by the byte finds it set. The
// byte is never read back, which keeps the pipe readable.
void UdpSocket::wake() {
    m_woken = true;
#ifndef _WIN32
    if (m_wakeWrite != -1) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(static_cast<int>(m_wakeWrite), &byte, 1);
    }
#endif
}

// The entries in out point into m_buffers, so the next call overwrites their bytes;
// UdpEndpoint::read() copies them first.
std::size_t UdpSocket::readBatch(std::vector<Datagram>& out) {
    out.clear();
    if (!m_bound) return 0;
#if defined(__linux__)
    mmsghdr messages[kBatchSlots];
    iovec slots[kBatchSlots];
    sockaddr_in sources[kBatchSlots];
    // Zeroing clears the control-data fields, which the loop doesn't fill in and the kernel would
    // otherwise take as real pointers and lengths.
    std::memset(messages, 0, sizeof messages);
    for (std::size_t i = 0; i < kBatchSlots; ++i) {
        slots[i] = {m_buffers.data() + i * kMaxDatagramBytes, kMaxDatagramBytes};
        messages[i].msg_hdr.msg_iov = &slots[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &sources[i];
        // The kernel reads this as the room for the address and overwrites it with the length
        // used, so it is set for each call.
        messages[i].msg_hdr.msg_namelen = sizeof sources[i];
    }
    const int n = ::recvmmsg(native(m_fd), messages, kBatchSlots, MSG_DONTWAIT, nullptr);
    if (n <= 0) return 0;
    for (int i = 0; i < n; ++i) {
        // The kernel sets this flag when a datagram didn't fit its slot: 9216 bytes pass whole,
        // 9217 are counted and skipped.
        if (messages[i].msg_hdr.msg_flags & MSG_TRUNC) {
            ++m_oversized;
            continue;
        }
        out.push_back({ntohl(sources[i].sin_addr.s_addr), messages[i].msg_len,
                       m_buffers.data() + static_cast<std::size_t>(i) * kMaxDatagramBytes});
    }
    // Counts skipped datagrams too. With 64 taken and 2 of them too long, out holds 62 but 64 is
    // returned, so the caller knows the batch was full and reads again.
    return static_cast<std::size_t>(n);
#else
    for (std::size_t i = 0; i < kBatchSlots; ++i) {
        sockaddr_in source{};
        socklen_t length = sizeof source;
        char* slot = reinterpret_cast<char*>(m_buffers.data() + i * kMaxDatagramBytes);
        // No flag asks for a non-blocking read here; the loop relies on the mode bind() gave the
        // socket to stop when nothing is pending.
        const auto got = ::recvfrom(native(m_fd), slot, static_cast<int>(kMaxDatagramBytes), 0,
                                    reinterpret_cast<sockaddr*>(&source), &length);
        // An empty datagram gives 0, not a negative result, and is passed on with size 0.
        if (got < 0) break;
        out.push_back({ntohl(source.sin_addr.s_addr), static_cast<std::size_t>(got),
                       m_buffers.data() + i * kMaxDatagramBytes});
    }
    return out.size();
#endif
}

}  // namespace zeph::discovery
