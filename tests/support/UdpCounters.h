#pragma once
// The kernel's UDP counters of this network namespace (Linux), for the tests
// and benchmarks on the private network. Standard library and POSIX only.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace zeph::testing {

// The "Udp:" counters of /proc/net/snmp. The kernel counts InDatagrams when a
// program reads a datagram, and InErrors (RcvbufErrors among them) when it
// drops one, a full receive buffer included.
struct UdpCounters {
    long long inDatagrams = 0;
    long long noPorts = 0;
    long long inErrors = 0;
    long long outDatagrams = 0;
    long long rcvbufErrors = 0;
    bool ok = false;

    UdpCounters operator-(const UdpCounters& earlier) const {
        return {inDatagrams - earlier.inDatagrams,   noPorts - earlier.noPorts,
                inErrors - earlier.inErrors,         outDatagrams - earlier.outDatagrams,
                rcvbufErrors - earlier.rcvbufErrors, ok && earlier.ok};
    }
};

// One read of a small file, with plain system calls: cheap enough to sample
// while a burst arrives.
inline std::string readSmallFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

inline UdpCounters readUdpCounters() {
    // Two "Udp:" lines: the names, then the values.
    std::istringstream lines(readSmallFile("/proc/net/snmp"));
    std::vector<std::string> names;
    UdpCounters c;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Udp: ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        if (names.empty()) {
            for (std::string w; words >> w;) names.push_back(w);
            continue;
        }
        long long value = 0;
        for (std::size_t i = 0; i < names.size() && words >> value; ++i) {
            if (names[i] == "InDatagrams") c.inDatagrams = value;
            else if (names[i] == "NoPorts") c.noPorts = value;
            else if (names[i] == "InErrors") c.inErrors = value;
            else if (names[i] == "OutDatagrams") c.outDatagrams = value;
            else if (names[i] == "RcvbufErrors") c.rcvbufErrors = value;
        }
        c.ok = true;
        break;
    }
    return c;
}

// A stock desktop's net.core.rmem_max; the kernel grants twice what is asked.
inline constexpr int kStockReceiveBufferCap = 212992;

}  // namespace zeph::testing
