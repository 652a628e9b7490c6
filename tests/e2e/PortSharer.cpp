// port-sharer [PORT] [--dual-stack]: binds UDP 0.0.0.0:PORT (default 6454)
// as another lighting program sharing it would (SO_REUSEADDR and
// SO_REUSEPORT), or with --dual-stack [::]:PORT for IPv4 and IPv6 with
// SO_REUSEADDR only (as a Qt program's shared QUdpSocket on Any does), prints
// "bound", then reads and drops what reaches it until its standard input
// closes. Bound after the application, the IPv4 socket is the one Linux gives
// unicast datagrams to; the dual-stack one is passed over for it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The socket bound to `address`, shared as the flags say; -1 when it cannot be.
template <typename Address>
int boundSocket(int family, const Address& address, bool reusePort) {
    const int fd = ::socket(family, SOCK_DGRAM, IPPROTO_UDP);
    const int on = 1;
    const int off = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (reusePort) ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    if (family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

int bindIpv4(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return boundSocket(AF_INET, address, true);
}

int bindDualStack(int port) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<std::uint16_t>(port));
    address.sin6_addr = in6addr_any;
    return boundSocket(AF_INET6, address, false);
}

}  // namespace

int main(int argc, char** argv) {
    int port = 6454;
    bool dualStack = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dual-stack") == 0) {
            dualStack = true;
        } else {
            port = std::atoi(argv[i]);
        }
    }
    const int fd = dualStack ? bindDualStack(port) : bindIpv4(port);
    if (fd < 0) {
        std::perror("port-sharer: bind");
        return 1;
    }
    std::puts("bound");
    std::fflush(stdout);
    pollfd watched[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    char datagram[9216];
    char input[256];
    for (;;) {
        if (::poll(watched, 2, -1) < 0) return 1;
        if (watched[0].revents & POLLIN) (void)::recv(fd, datagram, sizeof datagram, 0);
        if (watched[1].revents & (POLLIN | POLLHUP) && ::read(STDIN_FILENO, input, sizeof input) <= 0)
            return 0;
    }
}
