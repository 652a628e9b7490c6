#pragma once
// The boot loaders' TFTP server: write requests (RFC 1350, octet mode, with
// the blksize option of RFC 2347/2348) to UDP port 69 at the address of a
// node in firmware-update mode. One socket on port 69 takes the requests for
// every node (a request's destination address says which); each transfer
// then answers from a socket of its own bound to the node's address, RFC
// 1350's new transfer ID. The node keeps the image; two seconds after its
// last block it leaves the boot loader and answers polls again.

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace zeph::nodesim {

class Node;

struct TftpFaults {
    double blockLoss = 0.0;  // probability that an arriving data block is dropped
    double ackLoss = 0.0;    // probability that an acknowledgement is not sent
    // In each transfer, the first copy of this data block is dropped / the
    // first acknowledgement of it is not sent.
    int loseBlock = -1;
    int loseAck = -1;
    int errorCode = -1;      // answer with this TFTP error (0 to 8)...
    int errorAtBlock = 0;    // ...to this data block; 0: to the write request
    int stopAfter = -1;      // after acknowledging this many blocks: silent
    // What the boot loader does with options (RFC 2347): takes blksize,
    // ignores them all (RFC 1350 alone), or refuses a request that has any.
    enum class Options { Take, Ignore, Refuse };
    Options options = Options::Take;
};

class TftpServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 69;
    // Block sizes above one Ethernet frame are cut to it.
    static constexpr int kMaxBlockSize = 1468;
    // What the boot loader has room for.
    static constexpr qint64 kCapacity = 16 * 1024 * 1024;
    static constexpr int kLeaveAfterMs = 2000;
    // The last packet goes again after a second of silence; a transfer
    // silent for 30 s is given up.
    static constexpr int kResendMs = 1000;
    static constexpr int kGiveUpResends = 30;

    // The nodes answering at an address.
    using Lookup = std::function<std::vector<Node*>(quint32 address)>;

    TftpServer(Lookup lookup, quint32 seed, QObject* parent = nullptr);
    ~TftpServer() override;

    bool start(const QHostAddress& address, quint16 port, QString* error);
    // The top-level dump entry: port, and why there is no server.
    QJsonObject status() const;

    // Control keys tftpBlockLoss, tftpAckLoss, tftpLoseBlock, tftpLoseAck,
    // tftpError, tftpStopAfter, tftpOptions.
    static bool isKey(const QString& key);
    bool set(Node& node, const QString& key, const QStringList& values, QString* error);
    // Back to no image, no faults, no transfer.
    void reset(Node& node);
    // The node's image (name, size, SHA-256, block size), transfer, faults, counters.
    QJsonObject dump(const Node& node) const;

private:
    struct Transfer;
    struct NodeState;

    void readRequests();
    void request(const QByteArray& data, const QHostAddress& from, quint16 fromPort, quint32 to);
    void readTransfer(Transfer& t);
    void data(Transfer& t, quint16 block, const QByteArray& payload);
    void complete(Transfer& t);
    void timeout(Transfer& t);
    // An error packet from a socket bound to the node's address.
    void refuse(Node& node, const QHostAddress& to, quint16 port, int code, const QString& text);
    void send(Transfer& t, const QByteArray& packet, bool acknowledgement);
    void end(int node, const QString& result);
    NodeState& state(Node& node);
    bool chance(double probability);

    Lookup m_lookup;
    QUdpSocket m_socket;
    quint16 m_port = 0;
    QString m_startError;
    std::mt19937 m_random;
    std::map<int, NodeState> m_nodes;  // by node index
};

}  // namespace zeph::nodesim
