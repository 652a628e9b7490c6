#pragma once
// What the benchmarks on the private network read of the system (Linux): the
// kernel's UDP counters of this network namespace, the process's CPU time,
// the receive-buffer cap, and plain UDP sockets on the Art-Net port.
// Standard library and POSIX only.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/UdpCounters.h"  // tests/

namespace zeph::bench {

using testing::readSmallFile;
using testing::readUdpCounters;
using testing::UdpCounters;

// User and system CPU time of the whole process (every thread), in seconds.
inline double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// CPU time of the calling thread, in seconds.
inline double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// net.core.rmem_max: the most a program may ask for; 0 when unreadable.
inline int receiveBufferCap() { return std::atoi(readSmallFile("/proc/sys/net/core/rmem_max").c_str()); }

using testing::kStockReceiveBufferCap;

// A UDP socket on 0.0.0.0:port that shares the port (address reuse), may
// broadcast and asks for receiveBufferBytes (0: the default). -1 and the
// reason in *error when it cannot be had.
inline int openSharedUdpSocket(std::uint16_t port, int receiveBufferBytes, std::string* error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        *error = "bind to port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (receiveBufferBytes > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    return fd;
}

// What the kernel reports for the socket's receive buffer.
inline int grantedReceiveBuffer(int fd) {
    int bytes = 0;
    socklen_t size = sizeof bytes;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, &size);
    return bytes;
}

// "Art-Net", 0 and OpCode 0x2000 (low byte first): an ArtPoll.
inline bool isArtPoll(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kHeader[] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x20};
    return size >= 14 && std::memcmp(data, kHeader, sizeof kHeader) == 0;
}

inline std::string bufferText(int bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace zeph::bench
