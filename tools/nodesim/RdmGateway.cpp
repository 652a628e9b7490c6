/*
 * Answers ArtTodRequest, ArtTodControl and ArtRdm for a node's output ports, using the simulated
 * fixtures on them. A port keeps its fixtures apart from the table of UIDs it reports, and a flush
 * or reset is what rebuilds that table. Discovery needs no timer: a flush stores the coming table
 * and an end time, and later calls compare that time with nowMs. The handlers therefore call
 * settle before they read or replace a table. They return datagrams with a log text instead of
 * sending, and an empty outcome when the datagram does not concern these ports.
 */
#include "RdmGateway.h"

#include "Wire.h"

#include <QJsonObject>

#include <algorithm>

namespace zeph::nodesim {

using namespace wire;

namespace {

// ArtTodRequest and ArtTodControl.
constexpr int kTodNetAt = 21;
constexpr int kTodCommandAt = 22;
constexpr int kTodRequestCountAt = 23;
// Also the least size of a request: one that ends here lists no addresses and so matches no port.
constexpr int kTodRequestAddressAt = 24;
constexpr int kTodRequestMaxAddresses = 32;
constexpr int kTodControlAddressAt = 23;
constexpr int kTodControlSize = 24;
constexpr quint8 kTodFull = 0x00;
constexpr quint8 kAtcFlush = 0x01;

// ArtTodData.
constexpr int kDataRdmVersionAt = 12;
constexpr int kDataPortAt = 13;
constexpr int kDataBindIndexAt = 20;
constexpr int kDataNetAt = 21;
constexpr int kDataResponseAt = 22;
constexpr int kDataAddressAt = 23;
constexpr int kDataTotalAt = 24;  // big-endian
constexpr int kDataBlockAt = 26;
constexpr int kDataCountAt = 27;
constexpr int kDataUidsAt = 28;
constexpr quint8 kRdmStandard = 0x01;
constexpr quint8 kTodNak = 0xFF;

// ArtRdm.
constexpr int kRdmVersionAt = 12;
constexpr int kRdmNetAt = 21;
constexpr int kRdmCommandAt = 22;
constexpr int kRdmAddressAt = 23;
constexpr int kRdmPacketAt = 24;
constexpr quint8 kArProcess = 0x00;

// The size is tested first, so the version byte is read only from a long enough datagram. Callers
// pass a minSize that covers the fixed fields they read afterwards.
bool versionOk(const Datagram& d, int minSize) {
    return d.data.size() >= minSize && u8(d.data, kVersionLoAt) >= kProtocolVersion;
}

QString commandName(quint8 cc) {
    switch (cc) {
    case rdm::kGet: return QStringLiteral("GET");
    case rdm::kSet: return QStringLiteral("SET");
    default: return QStringLiteral("class ") + hexCode(cc, 2);
    }
}

QString responseName(const rdm::Message& m) {
    switch (m.portOrResponse) {
    case rdm::kAck: return QStringLiteral("ACK");
    case rdm::kAckTimer: return QStringLiteral("ACK_TIMER");
    case rdm::kAckOverflow: return QStringLiteral("ACK_OVERFLOW");
    // The reason is the first two data bytes; shorter data is shown as reason 0000.
    default: return QStringLiteral("NACK ") + hexCode(m.data.size() >= 2 ? be16(m.data, 0) : 0, 4);
    }
}

std::vector<rdm::Uid> sortedUids(const std::vector<Fixture>& fixtures) {
    std::vector<rdm::Uid> uids;
    for (const Fixture& f : fixtures)
        uids.push_back(f.uid());
    std::sort(uids.begin(), uids.end());  // the order a binary-search discovery finds them in
    return uids;
}

}  // namespace

// Rebuilds the ports from the specs and drops a running discovery. The table is filled at once, so
// a request right after a reset gets UIDs and not a refusal.
void RdmGateway::reset(const PortFixtures& fixtures) {
    for (size_t p = 0; p < m_ports.size(); ++p) {
        Port& port = m_ports[p];
        port.fixtures.clear();
        for (const FixtureSpec& s : fixtures[p])
            port.fixtures.emplace_back(s);
        port.table = sortedUids(port.fixtures);  // discovered at power-on
        port.found.clear();
        port.discoveryEndMs = -1;
    }
}

// discoveryEndMs is -1 when no discovery is pending. A flush at 1000 with 300 ms sets 1300: at
// 1299 the port is still discovering, at 1300 it is done.
bool RdmGateway::discovering(const Port& p, qint64 nowMs) {
    return p.discoveryEndMs >= 0 && nowMs < p.discoveryEndMs;
}

// For const callers, which cannot settle: once the end time has passed, the result still waits in
// found and is read from there.
const std::vector<rdm::Uid>& RdmGateway::tableAt(const Port& p, qint64 nowMs) {
    return p.discoveryEndMs >= 0 && nowMs >= p.discoveryEndMs ? p.found : p.table;
}

void RdmGateway::settle(qint64 nowMs) {
    for (Port& p : m_ports) {
        if (p.discoveryEndMs >= 0 && nowMs >= p.discoveryEndMs) {
            p.table = std::move(p.found);
            // A moved-from vector has no guaranteed content, so it is cleared explicitly.
            p.found.clear();
            p.discoveryEndMs = -1;
        }
    }
}

// Builds the ArtTodData packets for one port. A null uids means the table is not available and
// gives a single kTodNak packet; an empty list gives a single kTodFull packet with total 0.
std::vector<QByteArray> RdmGateway::todData(const GatewayPort& gp, int bindIndex,
                                            const std::vector<rdm::Uid>* uids) {
    const int total = uids ? int(uids->size()) : 0;
    std::vector<QByteArray> packets;
    int block = 0;
    // The loop runs at least once, so that an empty table is answered too. One UID more than
    // kMaxUidsPerPacket makes two packets, with blocks 0 and 1 and counts kMaxUidsPerPacket and 1;
    // both carry the full total.
    do {
        const int first = block * kMaxUidsPerPacket;
        const int count = std::min(kMaxUidsPerPacket, total - first);
        QByteArray p = packet(kOpTodData, kDataUidsAt + rdm::Uid::kSize * count);
        setU8(p, kDataRdmVersionAt, kRdmStandard);
        setU8(p, kDataPortAt, quint8(gp.index + 1));
        setU8(p, kDataBindIndexAt, quint8(bindIndex));
        // The port address is split in two: 0x0123 goes out as net 0x01 here and address 0x23
        // below.
        setU8(p, kDataNetAt, quint8(gp.portAddress >> 8));
        setU8(p, kDataResponseAt, uids ? kTodFull : kTodNak);
        setU8(p, kDataAddressAt, quint8(gp.portAddress));
        setBe16(p, kDataTotalAt, quint16(total));
        setU8(p, kDataBlockAt, quint8(block));
        setU8(p, kDataCountAt, quint8(count));
        for (int i = 0; i < count; ++i)
            (*uids)[first + i].write(p, kDataUidsAt + rdm::Uid::kSize * i);
        packets.push_back(p);
        ++block;
    } while (block * kMaxUidsPerPacket < total);
    return packets;
}

GatewayOutcome RdmGateway::onTodRequest(const Datagram& d, const std::vector<GatewayPort>& ports,
                                        int bindIndex, qint64 nowMs) {
    if (!versionOk(d, kTodRequestAddressAt) || u8(d.data, kTodCommandAt) != kTodFull)
        return {};
    // Ends an expired discovery first, because the loop below reads p.table directly.
    settle(nowMs);
    const int count = std::min<int>(u8(d.data, kTodRequestCountAt), kTodRequestMaxAddresses);
    // mid stops at the end of the data, so a count larger than the bytes present adds no
    // addresses.
    const QByteArray wanted = d.data.mid(kTodRequestAddressAt, count);
    const quint8 net = u8(d.data, kTodNetAt);
    GatewayOutcome o{{}, QStringLiteral("tod request"), {}};
    QStringList answered;
    for (const GatewayPort& gp : ports) {
        // The request has one net for the whole list: port address 0x0123 needs net 0x01 and a
        // 0x23 among the addresses. An address listed twice still gives one answer per port.
        if (!gp.output || (gp.portAddress >> 8) != net ||
            !wanted.contains(char(gp.portAddress & 0xFF)))
            continue;
        const Port& p = m_ports[gp.index];
        const bool busy = discovering(p, nowMs);
        // During discovery the null list turns the answer into a refusal; the table is empty then
        // and would look like a port without fixtures.
        for (QByteArray& packet : todData(gp, bindIndex, busy ? nullptr : &p.table))
            o.out.push_back(Outgoing{std::move(packet), d.from, d.fromPort});
        answered << QStringLiteral("port %1%2")
                        .arg(gp.index + 1)
                        .arg(busy ? QStringLiteral(" (discovering)") : QString());
    }
    if (answered.isEmpty())
        return {};  // none of its ports
    o.result = QStringLiteral("answered ") + answered.join(QStringLiteral(", "));
    return o;
}

GatewayOutcome RdmGateway::onTodControl(const Datagram& d, const std::vector<GatewayPort>& ports,
                                        int bindIndex, qint64 nowMs, int discoveryMs) {
    if (!versionOk(d, kTodControlSize) || u8(d.data, kTodCommandAt) != kAtcFlush)
        return {};
    // Completes finished discoveries before a new one overwrites found and the end time.
    settle(nowMs);
    const quint16 address = quint16(u8(d.data, kTodNetAt) << 8 | u8(d.data, kTodControlAddressAt));
    GatewayOutcome o{{}, QStringLiteral("tod flush"), {}};
    QStringList flushed;
    for (const GatewayPort& gp : ports) {
        if (!gp.output || gp.portAddress != address)
            continue;
        Port& p = m_ports[gp.index];
        p.table.clear();
        // The result is fixed at the moment of the flush: fixtures added or removed during the
        // discovery do not change it. Another flush before the end takes a new list and restarts
        // the time.
        p.found = sortedUids(p.fixtures);
        p.discoveryEndMs = nowMs + discoveryMs;
        // The packets are built now, from the coming table, and carry discoveryMs so that they
        // match the end of the discovery. With an empty port one packet with total 0 still goes
        // out.
        for (QByteArray& packet : todData(gp, bindIndex, &p.found))
            o.out.push_back(Outgoing{std::move(packet), d.from, d.fromPort, false, discoveryMs});
        flushed << QStringLiteral("port %1").arg(gp.index + 1);
    }
    if (flushed.isEmpty())
        return {};
    o.result = QStringLiteral("discovering ") + flushed.join(QStringLiteral(", "));
    return o;
}

GatewayOutcome RdmGateway::onRdm(const Datagram& d, const std::vector<GatewayPort>& ports,
                                 qint64 nowMs) {
    if (!versionOk(d, kRdmPacketAt) || u8(d.data, kRdmCommandAt) != kArProcess)
        return {};
    const quint16 address = quint16(u8(d.data, kRdmNetAt) << 8 | u8(d.data, kRdmAddressAt));
    // Several ports may share a port address, so the request is offered to the fixtures on all of
    // them. Matching comes before parsing, so a malformed message is logged only if it was
    // addressed to one of these ports.
    std::vector<const GatewayPort*> matching;
    for (const GatewayPort& gp : ports)
        if (gp.output && gp.portAddress == address)
            matching.push_back(&gp);
    if (matching.empty())
        return {};
    const auto request = rdm::parse(d.data.mid(kRdmPacketAt));
    if (!request)
        return {{}, QStringLiteral("rdm"), QStringLiteral("ignored: malformed")};
    GatewayOutcome o{{},
                     QStringLiteral("rdm %1 %2 %3")
                         .arg(commandName(request->commandClass), hexCode(request->pid, 4),
                              request->destination.text()),
                     QStringLiteral("no such fixture")};
    // The text set here stays if no fixture reacts; with several answers the last one is logged,
    // though each answer is sent.
    for (const GatewayPort* gp : matching) {
        for (Fixture& f : m_ports[gp->index].fixtures) {
            // The fixture itself decides whether the request is for it. No response is normal for
            // a foreign UID, and the broadcast test only picks the log text.
            const auto response = f.answer(*request, nowMs);
            if (!response) {
                if (request->destination.isBroadcastTo(f.uid()))
                    o.result = QStringLiteral("broadcast");
                continue;
            }
            QByteArray p = packet(kOpRdm, kRdmPacketAt);
            setU8(p, kRdmVersionAt, kRdmStandard);
            setU8(p, kRdmNetAt, quint8(gp->portAddress >> 8));
            setU8(p, kRdmCommandAt, kArProcess);
            setU8(p, kRdmAddressAt, quint8(gp->portAddress));
            // The header packet ends at kRdmPacketAt, exactly where the encoded message has to
            // start.
            p.append(rdm::encode(*response));
            o.out.push_back(Outgoing{p, d.from, d.fromPort, false, 0, f.loss()});
            o.result = QStringLiteral("answered ") + responseName(*response);
        }
    }
    return o;
}

// The pointer goes into a port's vector, so it must not be kept across add, remove or reset. If a
// UID occurs twice, the first in port order is found.
Fixture* RdmGateway::find(const rdm::Uid& uid) {
    for (Port& p : m_ports)
        for (Fixture& f : p.fixtures)
            if (f.uid() == uid)
                return &f;
    return nullptr;
}

// Takes out the first fixture with this UID. The port's table stays as it was, so the UID is still
// reported until a new discovery replaces it, while RDM requests to it already find no fixture.
bool RdmGateway::remove(const rdm::Uid& uid) {
    for (Port& p : m_ports) {
        const auto it = std::find_if(p.fixtures.begin(), p.fixtures.end(),
                                     [&](const Fixture& f) { return f.uid() == uid; });
        if (it != p.fixtures.end()) {
            p.fixtures.erase(it);
            return true;
        }
    }
    return false;
}

// The port counts from 0, though the error texts count from 1. On failure nothing changes and
// error is written, so it must not be null. A new fixture answers RDM at once but enters the table
// with the next flush.
bool RdmGateway::add(int port, FixtureSpec spec, QString* error) {
    if (port < 0 || port >= int(m_ports.size())) {
        *error = QStringLiteral("no port %1").arg(port + 1);
        return false;
    }
    if (int(m_ports[port].fixtures.size()) >= kMaxFixturesPerPort) {
        *error = QStringLiteral("port %1 holds %2 fixtures already")
                     .arg(port + 1)
                     .arg(kMaxFixturesPerPort);
        return false;
    }
    m_ports[port].fixtures.emplace_back(std::move(spec));
    return true;
}

// Lists the fixtures present, in port order and unsorted, whatever the discovery tables hold.
std::vector<rdm::Uid> RdmGateway::uids() const {
    std::vector<rdm::Uid> out;
    for (const Port& p : m_ports)
        for (const Fixture& f : p.fixtures)
            out.push_back(f.uid());
    return out;
}

// The port counts from 0 and must exist; it is not checked here.
QList<FixtureSpec> RdmGateway::fixtureStates(int port) const {
    QList<FixtureSpec> out;
    for (const Fixture& f : m_ports[size_t(port)].fixtures)
        out.append(f.state());
    return out;
}

QJsonArray RdmGateway::dump(const std::vector<GatewayPort>& ports, qint64 nowMs) const {
    QJsonArray out;
    for (const GatewayPort& gp : ports) {
        const Port& p = m_ports[gp.index];
        QJsonArray fixtures;
        for (const Fixture& f : p.fixtures)
            fixtures.append(f.dump());
        QJsonArray table;
        const bool busy = discovering(p, nowMs);
        // A discovering port shows an empty table. Otherwise tableAt also covers a discovery that
        // has ended but is not yet settled, since this const method leaves the state alone.
        if (!busy)
            for (const rdm::Uid& u : tableAt(p, nowMs))
                table.append(u.text());
        out.append(QJsonObject{{"port", gp.index + 1},
                               {"portAddress", gp.portAddress},
                               {"output", gp.output},
                               {"discovering", busy},
                               {"table", table},
                               {"fixtures", fixtures}});
    }
    return out;
}

}  // namespace zeph::nodesim
