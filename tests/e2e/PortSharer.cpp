// port-sharer: binds UDP 0.0.0.0:PORT (default 6454) as another lighting
// program sharing it would (SO_REUSEADDR and SO_REUSEPORT), prints "bound",
// then reads and drops what reaches it until its standard input closes.
// Bound after the application, it is the socket Linux gives unicast
// datagrams to.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 6454;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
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
