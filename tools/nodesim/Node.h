#pragma once
// One virtual node: its identity, network configuration, settings records,
// recorder and logs, and what it answers to each datagram addressed to it.
// No sockets here: the rig delivers datagrams and sends the answers.

#include <QByteArray>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <array>
#include <vector>

#include "Datagram.h"
#include "Models.h"
#include "RdmGateway.h"
#include "Recorder.h"
#include "Records.h"

namespace zeph::nodesim {

struct Faults {
    int pollDelayMinMs = 0;  // ArtPollReply after a poll
    int pollDelayMaxMs = 1000;
    int replyDelayMinMs = 0;  // every other answer
    int replyDelayMaxMs = 0;
    double loss = 0.0;    // probability that a datagram is not sent
    int duplicates = 0;   // extra copies of each datagram
    bool garbage = false; // a malformed datagram before each answer
    int discoveryMs = 300;  // RDM discovery after an AtcFlush
};

// How a node starts, and what a reset returns it to.
struct NodeSpec {
    QByteArray mac;  // 6 bytes
    quint16 oem = 0;
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    int ports = 1;
    int bindIndex = 1;
    int extraBinds = 0;  // bound devices answering with bind index 2, 3, ...
    static constexpr int kMaxExtraBinds = 16;
    // Bytes of each poll reply: the maker's 239, or another maker's 207
    // (Art-Net's least) to 300, cut or padded with zeros.
    static constexpr int kMakerReplyLength = 239;
    int replyLength = kMakerReplyLength;
    static constexpr int kMinReplyLength = 207;
    static constexpr int kMaxReplyLength = 300;
    quint32 ip = 0;
    quint32 mask = 0;
    quint32 gateway = 0;
    quint8 networkMode = 0;
    QByteArray shortName;
    QByteArray longName;
    QByteArray nodeReport;  // empty: a report with a reply counter
    QMap<Generation, QByteArray> records;  // full-size records; missing ones get defaults
    RecorderSetup recorder;
    Faults faults;
    PortFixtures fixtures;  // RDM responders on ports 1 to 4
    int serial = 1;  // varies the default contents
};

// What a node needs from the rig while it handles a datagram.
struct NodeEnv {
    qint64 nowMs = 0;
    qint64 utcSeconds = 0;
    QByteArray guard;  // 16 bytes
};

// Entries shared by rig files and dumps: mac, oem, firmware, ports,
// bindIndex, extraBinds; and the faults as pollDelay, replyDelay, loss,
// duplicates, garbage, discoveryTime.
QJsonObject identityToJson(const NodeSpec& spec);
QJsonObject faultsToJson(const Faults& faults);

class Node {
public:
    Node(int index, NodeSpec spec);

    void reset();

    int index() const { return m_index; }
    const NodeSpec& spec() const { return m_spec; }
    QString model() const { return m_model; }
    bool isMaker() const { return m_model != QLatin1String("Unknown"); }
    bool isPixel() const;
    // DMX nodes of the maker are RDM gateways; pixel controllers are not.
    bool answersRdm() const { return isMaker() && !isPixel(); }
    RdmGateway& rdm() { return m_rdm; }
    // The ports as configured now, for RDM.
    std::vector<GatewayPort> gatewayPorts() const;
    bool has(Generation g) const { return m_records.contains(g); }
    bool inFirmwareMode() const { return m_firmwareMode; }
    // The boot loader has written an uploaded image and starts it: the node
    // answers again, reporting the next minor firmware version.
    void installFirmware();
    // major.minor as the poll reply reports it now.
    QString firmwareText() const;
    Faults& faults() { return m_faults; }
    // Bound devices answering a poll besides the root (the rig file's count until
    // changed through the control socket or reset).
    int extraBinds() const { return m_extraBinds; }
    void setExtraBinds(int count) { m_extraBinds = count; }

    // The address the node answers from and its subnet, by its network mode.
    quint32 address() const;
    quint32 mask() const;
    quint32 directedBroadcast() const { return address() | ~mask(); }

    std::vector<Outgoing> handle(const Datagram& d, quint16 opCode, const NodeEnv& env);

    // Identity changes made through the control socket; a poller that asked
    // for change reports gets a poll reply.
    std::vector<Outgoing> setIdentityText(const QString& key, const QByteArray& value, QString* error);
    // Another device in the node's place (a spare): the MAC address changes,
    // in the records too; address, names and settings stay. A reset keeps it.
    void setMac(const QByteArray& mac);
    // Sets named fields of the node's record of that generation, as a rig
    // file's "fields" do; answers an error text, empty when set. The network
    // fields keep following the node's address.
    QString setFields(Generation g, const QJsonObject& fields);

    // The reply as it would leave now; sending one counts it in the report.
    QByteArray pollReply(int bindIndex) const;
    QByteArray recordReply(Generation g) const;

    QJsonObject dump(const NodeEnv& env) const;

private:
    std::vector<Outgoing> onPoll(const Datagram& d);
    std::vector<Outgoing> onAddress(const Datagram& d);
    std::vector<Outgoing> onTrigger(const Datagram& d, const NodeEnv& env);
    std::vector<Outgoing> onSnapshot(const Datagram& d, const NodeEnv& env);
    std::vector<Outgoing> onVendor(Generation g, const Datagram& d, const NodeEnv& env);
    std::vector<Outgoing> write(Generation g, const Datagram& d);
    std::vector<Outgoing> networkUpdate(Generation g, const Datagram& d);

    std::vector<Outgoing> changeReport();
    QByteArray sendPollReply(int bindIndex);
    QByteArray reportText() const;
    Outgoing answer(const Datagram& d, QByteArray data) const;
    void setNetwork(quint32 ip, quint32 mask, quint32 gateway, std::optional<quint8> mode);
    void syncRecords();
    quint16 portUniverse(int port) const;
    quint8 portType(int port) const;
    std::vector<Outgoing> onRdm(const Datagram& d, quint16 opCode, const NodeEnv& env);
    RecorderContext recorderContext(const NodeEnv& env) const;
    void log(const NodeEnv& env, const Datagram& d, const QString& what, const QString& result);
    int firmwareMinor() const;

    int m_index;
    NodeSpec m_spec;
    QString m_model;

    Faults m_faults;
    quint32 m_ip = 0;
    quint32 m_mask = 0;
    quint32 m_gateway = 0;
    quint8 m_mode = 0;
    QByteArray m_shortName;
    QByteArray m_longName;
    QByteArray m_nodeReport;  // empty: the counting report
    QMap<Generation, QByteArray> m_records;
    Recorder m_recorder;
    RdmGateway m_rdm;
    bool m_firmwareMode = false;
    int m_firmwareUpdates = 0;  // images installed since the reset
    int m_replyCounter = 0;
    int m_extraBinds = 0;

    // The last poller, for change reports (flags bit 0x02 of its poll).
    QHostAddress m_poller;
    quint16 m_pollerPort = 0;
    quint8 m_pollerFlags = 0;

    std::array<int, 4> m_snapshotCounts{};
    QJsonArray m_snapshotLog;
    QJsonArray m_events;
};

}  // namespace zeph::nodesim
