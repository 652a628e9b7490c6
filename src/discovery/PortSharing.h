#pragma once
// Other programs on this computer bound to the Art-Net port, from the
// kernel's UDP socket tables (Linux: /proc/net/udp and /proc/net/udp6), and
// the nodes whose replies go to one of them. A unicast datagram reaches one
// of the sockets sharing its port, so another program's IPv4 socket there
// may take the replies meant for this one (Linux prefers an IPv4 socket to
// an IPv6 dual-stack one, so such a program's replies may come here instead);
// a broadcast reaches every socket.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace zeph::discovery {

class NodeList;

class PortSharing {
public:
    // One socket of a UDP table.
    struct TableSocket {
        std::uint64_t inode = 0;
        std::uint32_t uid = 0;  // its owner
        bool ipv6 = false;      // of the IPv6 table
        friend bool operator==(const TableSocket&, const TableSocket&) = default;
    };
    // A program holding a socket on the port: found by its process, or only
    // by the socket's owner (a process this user may not look into).
    struct Holder {
        qint64 pid = 0;   // 0: not found
        QString program;  // the process's name (comm), as the window shows it
        std::uint32_t uid = 0;
        bool ipv4 = true;  // holds an IPv4 socket on the port (else IPv6 ones only)
        friend bool operator==(const Holder&, const Holder&) = default;
    };
    // Holders named on the status line at most, of each kind; the rest are counted.
    static constexpr int kMaxNamed = 3;

    // procRoot: where the proc file system is ("/proc"); empty: nothing is read.
    explicit PortSharing(QString procRoot = systemRoot());
    // "/proc" on Linux, empty elsewhere.
    static QString systemRoot();

    // The sockets bound to the local port in a table's text (either table's
    // format; an IPv6 line has a 32-digit address); the heading and malformed
    // lines are skipped.
    static std::vector<TableSocket> boundTo(QStringView table, std::uint16_t port);

    // The other programs' holders of the port, as the tables show them now;
    // none while this process holds no socket there (nothing is shared).
    // Processes are looked up again only when the other sockets change.
    QList<Holder> otherHolders(std::uint16_t port);

    // "olad (PID 1234) also listens on UDP 6454: node replies may go to it",
    // and of IPv6 holders that their replies may come to this program; with
    // takenReplies (what TakenReplies::describe() says) the replies are
    // being taken. Empty when there is neither.
    static QString statusText(const QList<Holder>& holders, std::uint16_t port,
                              const QString& takenReplies);

private:
    std::vector<TableSocket> tableSockets(std::uint16_t port) const;
    // Inodes of the sockets open in the process of that /proc directory.
    QSet<std::uint64_t> socketInodes(const QString& processDir) const;
    QList<Holder> lookUp(const std::vector<TableSocket>& sockets) const;

    QString m_root;
    std::vector<TableSocket> m_looked;  // the other sockets of the last look-up
    QList<Holder> m_holders;            // what it found
};

// Listed nodes that went offline while datagrams from their addresses (their
// broadcasts) still arrive: alive, but their replies to this program's polls
// go elsewhere.
class TakenReplies {
public:
    explicit TakenReplies(const NodeList& nodes) : m_nodes(nodes) {}

    // A datagram arrived from sourceHost (a listed address or not).
    void heard(const QString& sourceHost);
    // After NodeList::pollSent: the offline rows heard from since the last
    // poll join, rows online again (or gone) leave.
    void pollSent();
    void clear();
    bool isEmpty() const { return m_taken.isEmpty(); }
    // "FOH Bridge (10.77.0.11) stopped answering while its broadcasts still
    // arrive", "3 nodes stopped …"; empty for none.
    QString describe() const;

private:
    const NodeList& m_nodes;
    QSet<QString> m_heard;  // listed addresses heard from since the last poll
    QSet<QString> m_taken;  // addresses of the rows taken
};

}  // namespace zeph::discovery
