#pragma once
// The rig: one UDP socket on port 6454 for every node. It hands each
// datagram to the nodes it is addressed to, sends their answers from each
// node's own address after the node's delay, and applies the node's faults.

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUdpSocket>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Node.h"
#include "RigConfig.h"
#include "Tftp.h"

class QNetworkDatagram;

namespace zeph::nodesim {

struct RigOptions {
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = 6454;
    quint16 tftpPort = TftpServer::kPort;  // the boot loaders' TFTP server; 0: none
    // Interface that takes the new address of a node moved by a network
    // update (the rig side of the private network); empty: none.
    QString interfaceName;
    quint32 seed = 0;
};

class Rig : public QObject {
    Q_OBJECT
public:
    Rig(RigConfig config, QByteArray guard, RigOptions options, QObject* parent = nullptr);
    ~Rig() override;

    bool start(QString* error);
    int nodeCount() const { return int(m_nodes.size()); }
    const QByteArray& guard() const { return m_guard; }

    // Control operations. A selector is "*" (every node), a node index, a
    // range of indices FIRST-LAST (both included), an IPv4 address (the nodes
    // answering from it) or a MAC address.
    QJsonObject dump(const QString& selector, QString* error) const;
    bool reset(const QString& selector, QString* error);
    bool set(const QString& selector, const QString& key, const QStringList& values, QString* error);
    // Sends `data` at once from from:port (an address of the rig's host, such
    // as a node's) to to:6454, as another host on the network would: no
    // node's delays, faults or counters apply.
    bool send(quint32 from, quint32 to, const QByteArray& data, QString* error);

    // RDM fixtures by UID (unique in the rig). Keys: late MS (ACK_TIMER
    // first, the answer when the request is repeated MS later; 0: on
    // time), loss P (share of answers lost).
    bool setFixture(const QString& uid, const QString& key, const QStringList& values,
                    QString* error);
    // Disconnects or connects a fixture; the port's table of devices follows
    // at its next discovery. Without JSON a generated fixture at the port's
    // next free address. Answers the new fixture's UID, empty on failure.
    bool removeFixture(const QString& uid, QString* error);
    QString addFixture(const QString& selector, int port, const QString& json, QString* error);

private:
    struct Pending {
        int node;
        quint64 epoch;
        QHostAddress from;
        Outgoing out;
    };

    void readPending();
    void dispatch(const QNetworkDatagram& datagram);
    void deliver(Node& node, const Datagram& d, quint16 opCode, const NodeEnv& env);
    void schedule(Node& node, std::vector<Outgoing> outs);
    void sendDue();
    void armTimer();
    void index(Node& node);
    void unindex(Node& node);
    void ensureLocalAddress(const Node& node);
    void readLocalAddresses();
    std::vector<Node*> select(const QString& selector, QString* error) const;
    NodeEnv env() const;
    QByteArray garbage(const QByteArray& reply);
    int randomDelay(int min, int max);
    Fixture* findFixture(const QString& uid, Node** node, QString* error);

    RigOptions m_options;
    QByteArray m_guard;
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<quint64> m_epochs;        // per node; a reset drops its pending answers
    struct IndexKeys {
        quint32 address = 0;
        quint32 broadcast = 0;
    };
    std::vector<IndexKeys> m_indexedAt;  // where each node is indexed
    QHash<quint32, std::vector<Node*>> m_byAddress;
    QHash<quint32, std::vector<Node*>> m_byBroadcast;
    QSet<quint32> m_localAddresses;

    QUdpSocket m_socket;
    TftpServer m_tftp;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::multimap<qint64, Pending> m_pending;
    std::mt19937 m_random;
    int m_garbageTurn = 0;
    int m_addedFixtures = 0;  // picks the kind of the next generated one

    struct Counters {
        qint64 received = 0;
        qint64 notArtNet = 0;
        qint64 unaddressed = 0;
        qint64 sent = 0;
        qint64 lost = 0;
        qint64 garbage = 0;
        qint64 sendErrors = 0;
    } m_counters;
};

}  // namespace zeph::nodesim
