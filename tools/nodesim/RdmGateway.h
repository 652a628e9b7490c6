#pragma once
// The RDM side of a DMX node's output ports: the fixtures connected to each
// port, the table of devices its last discovery found, and the Art-Net 4
// packets that reach them (ArtTodRequest, ArtTodControl, ArtRdm).

#include <QJsonArray>
#include <QString>

#include <array>
#include <vector>

#include "Datagram.h"
#include "Fixture.h"

namespace zeph::nodesim {

// A port as the node has it configured now.
struct GatewayPort {
    int index = 0;  // 0-based
    quint16 portAddress = 0;  // 15 bits: net, sub-net, universe
    bool output = false;      // only output ports are RDM gateways
};

struct GatewayOutcome {
    std::vector<Outgoing> out;
    QString what;    // for the node's event log; empty: not for this node
    QString result;
};

class RdmGateway {
public:
    static constexpr int kMaxUidsPerPacket = 200;
    static constexpr int kMaxFixturesPerPort = 1000;

    // Back to the given fixtures, each port's table holding them all.
    void reset(const PortFixtures& fixtures);

    GatewayOutcome onTodRequest(const Datagram& d, const std::vector<GatewayPort>& ports,
                                int bindIndex, qint64 nowMs);
    // AtcFlush empties the port's table and discovers for `discoveryMs`;
    // then the table holds the fixtures found and goes to the sender.
    GatewayOutcome onTodControl(const Datagram& d, const std::vector<GatewayPort>& ports,
                                int bindIndex, qint64 nowMs, int discoveryMs);
    GatewayOutcome onRdm(const Datagram& d, const std::vector<GatewayPort>& ports, qint64 nowMs);

    // Fixtures connected or disconnected now; the table follows at the next
    // discovery.
    Fixture* find(const rdm::Uid& uid);
    bool remove(const rdm::Uid& uid);
    bool add(int port, FixtureSpec spec, QString* error);
    std::vector<rdm::Uid> uids() const;
    QList<FixtureSpec> fixtureStates(int port) const;

    QJsonArray dump(const std::vector<GatewayPort>& ports, qint64 nowMs) const;

private:
    struct Port {
        std::vector<Fixture> fixtures;
        std::vector<rdm::Uid> table;
        std::vector<rdm::Uid> found;  // by the discovery under way
        qint64 discoveryEndMs = -1;   // -1: none under way
    };

    static bool discovering(const Port& p, qint64 nowMs);
    static const std::vector<rdm::Uid>& tableAt(const Port& p, qint64 nowMs);
    void settle(qint64 nowMs);
    // The ArtTodData packets of a table; none given: one that says the table
    // is not available.
    static std::vector<QByteArray> todData(const GatewayPort& gp, int bindIndex,
                                           const std::vector<rdm::Uid>* uids);

    std::array<Port, 4> m_ports;
};

}  // namespace zeph::nodesim
