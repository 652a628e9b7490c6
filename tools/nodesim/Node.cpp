/*
 * Plays one Art-Net node in memory: a datagram goes into handle, which picks a handler by op code
 * and returns the packets to send, so nothing here touches a socket. The spec describes the node
 * at power-on, and reset copies it into the live state that packets and setters then change.
 * Network settings live both in members and in the settings records, and syncRecords keeps the two
 * in step. Poll replies are built from this live state. The last poller is remembered for reports
 * of later changes.
 */
#include "Node.h"

#include "JsonReader.h"
#include "Wire.h"

namespace zeph::nodesim {

using namespace wire;

namespace {

// ArtPollReply layout.
constexpr int kPollReplySize = 239;
// Byte offsets from the start of the packet. The address goes out high byte first, the port low
// byte first.
constexpr int kReplyIpAt = 10;
constexpr int kReplyPortAt = 14;
constexpr int kReplyVersionAt = 16;
// The upper bits of the port address, sent once per reply and shared by all its ports.
constexpr int kReplyNetAt = 18;
constexpr int kReplySubAt = 19;
constexpr int kReplyOemAt = 20;
constexpr int kReplyStatus1At = 23;
constexpr int kReplyEstaAt = 24;
constexpr int kReplyShortNameAt = 26;
// This and the other text sizes leave room for a closing zero byte, so the names are cut to 17 and
// 63 bytes.
constexpr int kShortNameSize = 18;
constexpr int kReplyLongNameAt = 44;
constexpr int kLongNameSize = 64;
constexpr int kReplyReportAt = 108;
constexpr int kReportSize = 64;
// A two-byte count, high byte first; only the second byte is ever set.
constexpr int kReplyNumPortsAt = 172;
// The port fields hold four one-byte entries each, with port p at offset + p. That is why a reply
// covers at most four ports.
constexpr int kReplyPortTypesAt = 174;
constexpr int kReplyGoodOutputAt = 182;
constexpr int kReplySwInAt = 186;
constexpr int kReplySwOutAt = 190;
constexpr int kReplyMacAt = 201;
constexpr int kReplyBindIpAt = 207;
constexpr int kReplyBindIndexAt = 211;
constexpr int kReplyStatus2At = 212;

constexpr quint8 kStatus1 = 0xE0;  // indicators normal, addresses set by network
constexpr quint8 kStatus2 = 0x0C;  // DHCP capable, 15-bit port addresses
constexpr quint8 kStatus2Dhcp = 0x02;
constexpr quint8 kPortOutput = 0x80;
constexpr quint8 kPortInput = 0x40;
// Flag in an ArtPoll by which the sender asks to be told of later changes; changeReport tests it.
constexpr quint8 kTalkToMeChanges = 0x02;

// ArtPoll, ArtAddress, ArtTrigger, snapshot.
constexpr int kPollMinSize = 14;
constexpr int kPollFlagsAt = 12;
constexpr int kAddressMinSize = 107;
constexpr int kAddressBindIndexAt = 13;
constexpr int kAddressShortNameAt = 14;
constexpr int kAddressLongNameAt = 32;
// 18 bytes before the data and 512 of data.
constexpr int kTriggerSize = 530;
constexpr int kTriggerOemAt = 14;
constexpr int kTriggerKeyAt = 16;
constexpr int kTriggerSubKeyAt = 17;
constexpr int kTriggerDataAt = 18;
constexpr int kTriggerDataSize = 512;
constexpr int kSnapshotSize = 14;
constexpr int kSnapshotCommand = 1;

// The logs drop their oldest entry beyond this, so a long run does not grow them without end.
constexpr int kEventLogSize = 100;
constexpr int kSnapshotLogSize = 100;

// These values are stored as they are in the mode byte of the settings records, so they must not
// be renumbered.
enum NetworkMode : quint8 { kStatic = 0, kArtNet2 = 1, kArtNet10 = 2, kDhcp = 3 };

bool usableHost(quint32 a) {
    const quint32 first = a >> 24;
    return a != 0 && a != 0xFFFFFFFFu && first != 0 && first != 127 && first < 224;
}

QString endpoint(const QHostAddress& a, quint16 port) {
    return QStringLiteral("%1:%2").arg(a.toString()).arg(port);
}

}  // namespace

// The model has to be known before reset, which chooses the records by it.
Node::Node(int index, NodeSpec spec) : m_index(index), m_spec(std::move(spec)) {
    m_model = identifyModel(m_spec.mac, m_spec.oem);
    reset();
}

// A node whose model is not in the table counts as not pixel.
bool Node::isPixel() const {
    const Model* m = findModel(m_model);
    return m && m->pixel;
}

// Names, settings and counters changed since the start are lost. A MAC address set by setMac
// stays, because that is written into the spec itself.
void Node::reset() {
    m_faults = m_spec.faults;
    m_shortName = cutUtf8(m_spec.shortName, kShortNameSize - 1);
    m_longName = cutUtf8(m_spec.longName, kLongNameSize - 1);
    m_nodeReport = cutUtf8(m_spec.nodeReport, kReportSize - 1);
    m_records.clear();
    if (isMaker()) {
        for (Generation g : generationsFor(isPixel(), m_spec.firmwareMajor)) {
            // A record from the spec is used only when it has the full size, since the code
            // elsewhere reads it at fixed offsets. Otherwise the default one takes its place.
            QByteArray r = m_spec.records.value(g);
            if (r.size() != recordSize(g))
                r = defaultRecord(g, m_spec.mac, m_spec.serial);
            stampReply(g, r, m_spec.mac);
            m_records.insert(g, r);
        }
    }
    // Must come after the records are filled, as it writes the address, mask and gateway into each
    // of them.
    setNetwork(m_spec.ip, m_spec.mask, m_spec.gateway, m_spec.networkMode);
    const RecorderLevel level = isMaker() ? recorderLevelFor(m_spec.firmwareMajor, m_spec.firmwareMinor)
                                          : RecorderLevel::None;
    m_recorder = Recorder(level, m_spec.recorder);
    m_rdm.reset(m_spec.fixtures);
    m_firmwareMode = false;
    m_firmwareUpdates = 0;
    m_replyCounter = 0;
    m_extraBinds = m_spec.extraBinds;
    // No poller means no change reports until somebody polls again.
    m_poller = QHostAddress();
    m_pollerPort = 0;
    m_pollerFlags = 0;
    m_snapshotCounts = {};
    m_snapshotLog = QJsonArray();
    m_events = QJsonArray();
}

quint32 Node::address() const {
    const quint32 low = (quint32(quint8(m_spec.mac[3])) << 16) | (quint32(quint8(m_spec.mac[4])) << 8) |
                        quint32(quint8(m_spec.mac[5]));
    switch (m_mode) {
    case kArtNet2: return (2u << 24) | low;
    case kArtNet10: return (10u << 24) | low;
    default: return m_ip;
    }
}

quint32 Node::mask() const {
    return m_mode == kArtNet2 || m_mode == kArtNet10 ? 0xFF000000u : m_mask;
}

// Without a mode the present one stays, which serves updates through records that have no mode
// byte.
void Node::setNetwork(quint32 ip, quint32 mask, quint32 gateway, std::optional<quint8> mode) {
    m_ip = ip;
    m_mask = mask;
    m_gateway = gateway;
    if (mode)
        m_mode = *mode;
    syncRecords();
}

// A node may keep several generations of records, and a change made through one has to show in
// all. They get the configured address, which differs from address() in the derived modes.
void Node::syncRecords() {
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        setIpv4(it.value(), rec::kIpAt, m_ip);
        setIpv4(it.value(), rec::kMaskAt, m_mask);
        setIpv4(it.value(), rec::kGatewayAt, m_gateway);
        if (const auto at = modeOffset(it.key()))
            setU8(it.value(), *at, m_mode);
    }
}

// Ports count from 0. A node with both an extended and a legacy record goes by the extended one.
// Without any of these records the ports take universes 0, 1, 2 and so on.
quint16 Node::portUniverse(int port) const {
    if (isPixel() && has(Generation::Pixel))
        return be16(m_records[Generation::Pixel], rec::kPixelStartUniverseAt + 2 * port);
    if (has(Generation::Extended))
        return be16(m_records[Generation::Extended], rec::kExtendedUniverseAt + 2 * port);
    if (has(Generation::Legacy))
        return be16(m_records[Generation::Legacy],
                    rec::kLegacyPortAt + rec::kLegacyPortStride * port + rec::kLegacyUniverseOffset);
    return static_cast<quint16>(port);
}

quint8 Node::portType(int port) const {
    if (isPixel())
        return kPortOutput;  // pixel outputs
    // Without a record the port is an output. In a record, mode 1 means output and every other
    // value is reported as input.
    int mode = 1;
    if (has(Generation::Extended))
        mode = u8(m_records[Generation::Extended], rec::kExtendedOperationModeAt + port);
    else if (has(Generation::Legacy))
        mode = u8(m_records[Generation::Legacy], rec::kLegacyPortAt + rec::kLegacyPortStride * port);
    return mode == 1 ? kPortOutput : kPortInput;
}

// Ends the silence that the boot loader command began. Each update raises the reported minor
// version by one.
void Node::installFirmware() {
    m_firmwareMode = false;
    ++m_firmwareUpdates;
}

// Capped because the poll reply carries it in one byte: 250 and 7 updates give 255, not 1.
int Node::firmwareMinor() const { return std::min(m_spec.firmwareMinor + m_firmwareUpdates, 255); }

QString Node::firmwareText() const {
    return QStringLiteral("%1.%2").arg(m_spec.firmwareMajor).arg(firmwareMinor());
}

// Does not count the reply, so dump can show one without changing the node. Replies that are
// really sent go through sendPollReply.
QByteArray Node::pollReply(int bindIndex) const {
    QByteArray r = packet(kOpPollReply, kPollReplySize);
    setIpv4(r, kReplyIpAt, address());  // over the version bytes: the reply has none
    setLe16(r, kReplyPortAt, kArtNetPort);
    setU8(r, kReplyVersionAt, static_cast<quint8>(m_spec.firmwareMajor));
    setU8(r, kReplyVersionAt + 1, static_cast<quint8>(firmwareMinor()));
    // A bound device (bind index 2, 3, ...) has the next group of four ports.
    const int group = std::max(0, bindIndex - 1);
    // Bind index 2 gives group 1, whose universes lie 4 above those of the root. Indexes 0 and 1
    // both mean the root.
    const auto universe = [this, group](int port) {
        return static_cast<quint16>(portUniverse(port) + 4 * group);
    };
    const quint16 universe1 = universe(0);
    // Universe 0x0123 splits into net 1, sub-net 2 and a low digit 3 in the port entries. Only the
    // first port sets net and sub-net; the others add just their low digit.
    setU8(r, kReplyNetAt, static_cast<quint8>((universe1 >> 8) & 0x7F));
    setU8(r, kReplySubAt, static_cast<quint8>((universe1 >> 4) & 0x0F));
    setU8(r, kReplyOemAt, static_cast<quint8>(m_spec.oem >> 8));
    setU8(r, kReplyOemAt + 1, static_cast<quint8>(m_spec.oem));
    setU8(r, kReplyStatus1At, kStatus1);
    setU8(r, kReplyEstaAt, 'K');
    setU8(r, kReplyEstaAt + 1, 'Z');
    setText(r, kReplyShortNameAt, kShortNameSize, m_shortName);
    setText(r, kReplyLongNameAt, kLongNameSize, m_longName);
    setText(r, kReplyReportAt, kReportSize, reportText());
    // Nodes with more ports show the first four here, as the entries have no room for more.
    const int ports = std::clamp(m_spec.ports, 0, 4);
    setU8(r, kReplyNumPortsAt + 1, static_cast<quint8>(ports));
    for (int p = 0; p < ports; ++p) {
        const quint8 type = portType(p);
        setU8(r, kReplyPortTypesAt + p, type);
        setU8(r, kReplyGoodOutputAt + p, type == kPortOutput ? 0x80 : 0x00);
        setU8(r, kReplySwInAt + p, static_cast<quint8>(universe(p) & 0x0F));
        setU8(r, kReplySwOutAt + p, static_cast<quint8>(universe(p) & 0x0F));
    }
    // The MAC must be 6 bytes long, or all the fields after it would shift.
    r.replace(kReplyMacAt, 6, m_spec.mac);
    setIpv4(r, kReplyBindIpAt, address());
    setU8(r, kReplyBindIndexAt, static_cast<quint8>(bindIndex));
    setU8(r, kReplyStatus2At, kStatus2 | (m_mode == kDhcp ? kStatus2Dhcp : 0));
    // Cuts the reply or pads it with zeros. A length of 207 ends it right after the MAC, without
    // bind address, bind index and second status byte.
    r.resize(m_spec.replyLength, '\0');
    return r;
}

// A text that was set is used as it is. Otherwise the counter appears in four digits: after 12
// replies it reads [0012], and after 9999 it starts over at 0000.
QByteArray Node::reportText() const {
    if (!m_nodeReport.isEmpty())
        return m_nodeReport;
    return QByteArray("#0001 [") + QByteArray::number(m_replyCounter % 10000).rightJustified(4, '0') +
           "] Power On Tests successful";
}

// Counts after building, so the first reply after a reset shows 0000.
QByteArray Node::sendPollReply(int bindIndex) {
    QByteArray r = pollReply(bindIndex);
    ++m_replyCounter;
    return r;
}

// The legacy record is kept at full size even on a one-port node and shortened only on its way
// out.
QByteArray Node::recordReply(Generation g) const {
    QByteArray r = m_records.value(g);
    if (g == Generation::Legacy && m_spec.ports == 1)
        r.truncate(rec::kLegacyOnePortSize);
    return r;
}

// Answers go to the address and port the datagram came from, not to a fixed port.
Outgoing Node::answer(const Datagram& d, QByteArray data) const {
    return Outgoing{std::move(data), d.from, d.fromPort, false};
}

// Each branch either sets `what` for the common log entry at the end or returns early because its
// handler logs for itself. Op codes that nobody handles leave no trace.
std::vector<Outgoing> Node::handle(const Datagram& d, quint16 opCode, const NodeEnv& env) {
    // In firmware-update mode the node neither answers nor logs, until installFirmware or reset.
    if (m_firmwareMode)
        return {};
    std::vector<Outgoing> out;
    QString what;
    QString result = QStringLiteral("ignored");
    switch (opCode) {
    case kOpPoll:
        what = QStringLiteral("poll");
        out = onPoll(d);
        break;
    case kOpAddress:
        what = QStringLiteral("address");
        out = onAddress(d);
        break;
    case kOpTrigger:
        // Key and sub-key are bytes 16 and 17, so 18 bytes are enough to name them in the log.
        // onTrigger demands the full packet.
        if (d.data.size() >= kTriggerDataAt)
            what = QStringLiteral("trigger %1/%2").arg(u8(d.data, kTriggerKeyAt)).arg(u8(d.data, kTriggerSubKeyAt));
        else
            what = QStringLiteral("trigger");
        out = onTrigger(d, env);
        break;
    case kOpSnapshot:
        what = QStringLiteral("snapshot");
        out = onSnapshot(d, env);
        // A snapshot is never answered, so its result cannot be told from the output as for the
        // other packets.
        if (d.data.size() == kSnapshotSize && isMaker())
            result = QStringLiteral("recorded");
        break;
    case kOpTodRequest:
    case kOpTodControl:
    case kOpRdm: return onRdm(d, opCode, env);  // logs its own events
    default:
        if (const auto g = generationOfRequestOpCode(opCode))
            return onVendor(*g, d, env);  // logs its own events
        return {};
    }
    if (!out.empty())
        result = QStringLiteral("answered");
    log(env, d, what, result);
    return out;
}

std::vector<Outgoing> Node::onPoll(const Datagram& d) {
    if (d.data.size() < kPollMinSize || u8(d.data, kVersionLoAt) < kProtocolVersion)
        return {};
    // Only the latest poller is kept, so change reports go to one controller.
    m_poller = d.from;
    m_pollerPort = d.fromPort;
    m_pollerFlags = u8(d.data, kPollFlagsAt);
    std::vector<Outgoing> out;
    // One reply for the root and one for each extra bind: two extra binds answer as the root's own
    // index, then 2 and 3. Each one raises the reply counter.
    for (int b = 0; b <= m_extraBinds; ++b) {
        Outgoing o = answer(d, sendPollReply(b == 0 ? m_spec.bindIndex : b + 1));
        o.pollReply = true;
        out.push_back(std::move(o));
    }
    return out;
}

// An empty name field leaves that name as it is, so a controller can change one without knowing
// the other. The reply already shows the new names.
std::vector<Outgoing> Node::onAddress(const Datagram& d) {
    if (d.data.size() < kAddressMinSize || u8(d.data, kVersionLoAt) < kProtocolVersion)
        return {};
    if (u8(d.data, kAddressBindIndexAt) > 1)
        return {};  // addressed to a bound device; only the root takes names
    const QByteArray shortName = text(d.data, kAddressShortNameAt, kShortNameSize);
    const QByteArray longName = text(d.data, kAddressLongNameAt, kLongNameSize);
    if (!shortName.isEmpty())
        m_shortName = cutUtf8(shortName, kShortNameSize - 1);
    if (!longName.isEmpty())
        m_longName = cutUtf8(longName, kLongNameSize - 1);
    return {answer(d, sendPollReply(m_spec.bindIndex))};
}

// Worked out anew on each call, because a written record can change a port's universe or
// direction. The universe is cut to the 15 bits of a port address.
std::vector<GatewayPort> Node::gatewayPorts() const {
    std::vector<GatewayPort> ports;
    for (int p = 0; p < std::clamp(m_spec.ports, 0, 4); ++p)
        ports.push_back(
            GatewayPort{p, quint16(portUniverse(p) & 0x7FFF), portType(p) == kPortOutput});
    return ports;
}

// The gateway keeps the fixtures but not the ports, so it gets the current ones with each packet.
// An empty `what` means there is nothing to log.
std::vector<Outgoing> Node::onRdm(const Datagram& d, quint16 opCode, const NodeEnv& env) {
    if (!answersRdm())
        return {};
    GatewayOutcome o;
    if (opCode == kOpTodRequest)
        o = m_rdm.onTodRequest(d, gatewayPorts(), m_spec.bindIndex, env.nowMs);
    else if (opCode == kOpTodControl)
        o = m_rdm.onTodControl(d, gatewayPorts(), m_spec.bindIndex, env.nowMs,
                               m_faults.discoveryMs);
    else
        o = m_rdm.onRdm(d, gatewayPorts(), env.nowMs);
    if (!o.what.isEmpty())
        log(env, d, o.what, o.result);
    // `out` is a member of a local object, so without the move it would be copied.
    return std::move(o.out);
}

// Date format and time server come from the extended record. A node without one counts as having
// neither.
RecorderContext Node::recorderContext(const NodeEnv& env) const {
    RecorderContext ctx{env.nowMs, env.utcSeconds, false, false, m_spec.ports};
    if (has(Generation::Extended)) {
        const QByteArray& r = m_records[Generation::Extended];
        ctx.usDate = (be16(r, rec::kExtendedRpOptions2At) & rec::kRpOptions2UsDate) != 0;
        ctx.hasNtpServer = ipv4(r, rec::kExtendedNtpServerAt) != 0;
    }
    return ctx;
}

std::vector<Outgoing> Node::onTrigger(const Datagram& d, const NodeEnv& env) {
    if (d.data.size() < kTriggerSize || u8(d.data, kVersionLoAt) < kProtocolVersion)
        return {};
    // Triggers with another OEM code are meant for other devices and get no answer.
    if (u8(d.data, kTriggerOemAt) != kTriggerOemHi || u8(d.data, kTriggerOemAt + 1) != kTriggerOemLo)
        return {};
    const auto reply = m_recorder.handle(u8(d.data, kTriggerKeyAt), u8(d.data, kTriggerSubKeyAt),
                                         text(d.data, kTriggerDataAt, kTriggerDataSize),
                                         recorderContext(env));
    if (!reply)
        return {};
    // The answer has the full size however short its text is, and carries the same OEM code as the
    // request.
    QByteArray p = packet(kOpTrigger, kTriggerSize);
    setU8(p, kTriggerOemAt, kTriggerOemHi);
    setU8(p, kTriggerOemAt + 1, kTriggerOemLo);
    setU8(p, kTriggerKeyAt, reply->key);
    setU8(p, kTriggerSubKeyAt, reply->subKey);
    setText(p, kTriggerDataAt, kTriggerDataSize, reply->text);
    return {answer(d, p)};
}

std::vector<Outgoing> Node::onSnapshot(const Datagram& d, const NodeEnv& env) {
    if (d.data.size() != kSnapshotSize || !isMaker() || u8(d.data, rec::kCommandAt) != kSnapshotCommand)
        return {};
    // Bit 0 stands for port 1: a mask of 0x05 counts ports 1 and 3. Bits above the node's ports
    // have no effect.
    const quint8 portMask = u8(d.data, rec::kCommandAt + 1);
    for (int p = 0; p < std::min(m_spec.ports, 4); ++p) {
        if (!(portMask & (1 << p)))
            continue;
        ++m_snapshotCounts[p];
        m_snapshotLog.append(QJsonObject{{"port", p + 1}, {"t", env.nowMs}});
        if (m_snapshotLog.size() > kSnapshotLogSize)
            m_snapshotLog.removeFirst();
    }
    return {};
}

// Handles reading and writing of the settings records, network updates and the boot loader
// command. Packets for another MAC get no answer and no log entry in the first two groups. Later
// refusals are logged with their reason, and the first failed check names it.
std::vector<Outgoing> Node::onVendor(Generation g, const Datagram& d, const NodeEnv& env) {
    // The packet must reach past the MAC field before the fields below are read.
    if (!isMaker() || d.data.size() <= rec::kMacAt + 6)
        return {};
    const quint8 command = u8(d.data, rec::kCommandAt);
    const bool forMe = d.data.mid(rec::kMacAt, 6) == m_spec.mac;
    const bool guardOk = d.data.mid(rec::kGuardAt, rec::kGuardSize) == env.guard;
    const int size = int(d.data.size());
    const bool fullSize = size == recordSize(g);
    const QString gen = generationName(g);

    // Logs and passes the packets on. Its arguments are evaluated first, so a write has already
    // taken effect when it is logged as applied.
    auto done = [&](const QString& what, const QString& result, std::vector<Outgoing> out = {}) {
        log(env, d, what, result);
        return out;
    };

    switch (command) {
    case kCmdRequest:
        if (!forMe || !fullSize)
            return {};
        if (!has(g))
            return done(QStringLiteral("request ") + gen, QStringLiteral("ignored: no such record"));
        return done(QStringLiteral("request ") + gen, QStringLiteral("answered"),
                    {answer(d, recordReply(g))});
    case kCmdWrite:
    case kCmdWriteSelf:
    case kCmdNetwork: {
        if (!forMe)
            return {};
        // The legacy 0x85 is the older models' network update.
        const bool isWrite =
            command != kCmdNetwork && !(g == Generation::Legacy && command == kCmdWriteSelf);
        const QString what =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(isWrite ? "write" : "network"), gen, hexCode(command, 2));
        // A legacy packet may also have the shorter one-port length, whatever the number of ports
        // of this node.
        const bool lengthOk = fullSize || (g == Generation::Legacy && size == rec::kLegacyOnePortSize);
        if (!lengthOk)
            return done(what, QStringLiteral("ignored: length %1").arg(size));
        if (!guardOk)
            return done(what, QStringLiteral("ignored: guard"));
        // Every model takes the legacy network update: recovery sends it to all of them.
        if (!has(g) && (isWrite || g != Generation::Legacy))
            return done(what, QStringLiteral("ignored: no such record"));
        // Checked even when the mode derives the address from the MAC, since the configured one is
        // stored all the same.
        const quint32 ip = ipv4(d.data, rec::kIpAt);
        if (!usableHost(ip))
            return done(what, QStringLiteral("ignored: address %1").arg(ipText(ip)));
        return done(what, QStringLiteral("applied"), isWrite ? write(g, d) : networkUpdate(g, d));
    }
    case kCmdBootLoader: {
        const QString what = QStringLiteral("bootloader ") + gen;
        if (!fullSize)
            return done(what, QStringLiteral("ignored: length %1").arg(size));
        if (!guardOk)
            return done(what, QStringLiteral("ignored: guard"));
        // Pixel controllers take their own command, DMX nodes the others.
        if ((g == Generation::Pixel) != isPixel())
            return done(what, QStringLiteral("ignored: other family"));
        // Set after all the checks, because from here on handle drops every packet.
        m_firmwareMode = true;
        return done(what, QStringLiteral("firmware-update mode"));
    }
    default: return {};
    }
}

// The caller has checked the length and that the record exists, so the copy fits and the lookup
// does not create a new entry.
std::vector<Outgoing> Node::write(Generation g, const Datagram& d) {
    QByteArray& r = m_records[g];
    const quint32 before = address();
    // Only the bytes sent are replaced: a short legacy packet leaves the rest of the stored
    // record, with its further ports, as it was.
    r.replace(0, d.data.size(), d.data);
    stampReply(g, r, m_spec.mac);
    const auto at = modeOffset(g);
    // The network fields are taken from the record just written and spread to the other
    // generations. Those without a mode byte leave the mode alone.
    setNetwork(ipv4(r, rec::kIpAt), ipv4(r, rec::kMaskAt), ipv4(r, rec::kGatewayAt),
               at ? std::optional<quint8>(u8(r, *at)) : std::nullopt);
    // Compares the address in effect, not the configured one. In a derived mode a new configured
    // address moves nothing, and the change is reported as usual.
    if (address() != before) {
        m_poller = QHostAddress();  // restarted at its new address
        return {};
    }
    return changeReport();
}

// Takes only the network fields from the packet and needs no stored record, so it also works on a
// node without the legacy one. The poller is forgotten in every case, even when the address stays
// the same.
std::vector<Outgoing> Node::networkUpdate(Generation g, const Datagram& d) {
    const auto at = modeOffset(g);
    setNetwork(ipv4(d.data, rec::kIpAt), ipv4(d.data, rec::kMaskAt), ipv4(d.data, rec::kGatewayAt),
               at ? std::optional<quint8>(u8(d.data, *at)) : std::nullopt);
    m_poller = QHostAddress();
    return {};
}

// Sends to whoever polled last, and only if that poll asked for changes.
std::vector<Outgoing> Node::changeReport() {
    if (m_poller.isNull() || !(m_pollerFlags & kTalkToMeChanges))
        return {};
    return {Outgoing{sendPollReply(m_spec.bindIndex), m_poller, m_pollerPort, false}};
}

// `error` is written only for an unknown key, and then nothing changes. An empty nodeReport brings
// back the generated text with the counter.
std::vector<Outgoing> Node::setIdentityText(const QString& key, const QByteArray& value, QString* error) {
    if (key == QLatin1String("shortName"))
        m_shortName = cutUtf8(value, kShortNameSize - 1);
    else if (key == QLatin1String("longName"))
        m_longName = cutUtf8(value, kLongNameSize - 1);
    else if (key == QLatin1String("nodeReport"))
        m_nodeReport = cutUtf8(value, kReportSize - 1);
    else {
        *error = QStringLiteral("unknown key \"%1\"").arg(key);
        return {};
    }
    return changeReport();
}

// In a derived mode this moves the node's address as well. The model is worked out anew, but the
// set of records stays as it is until the next reset.
void Node::setMac(const QByteArray& mac) {
    m_spec.mac = mac;
    m_model = identifyModel(m_spec.mac, m_spec.oem);
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        stampReply(it.key(), it.value(), mac);
}

QString Node::setFields(Generation g, const QJsonObject& fields) {
    if (!has(g))
        return QStringLiteral("the node keeps no %1 record").arg(generationName(g));
    // The fields go into a copy first, so an error in one of them leaves the stored record as it
    // was.
    QByteArray record = m_records.value(g);
    if (const QString e = fieldsFromJson(g, record, fields); !e.isEmpty())
        return e;
    m_records.insert(g, record);
    // Puts the node's own address, mask, gateway and mode back over any given among the fields.
    // Those change through setNetwork.
    syncRecords();
    return {};
}

void Node::log(const NodeEnv& env, const Datagram& d, const QString& what, const QString& result) {
    m_events.append(QJsonObject{{"t", env.nowMs},
                                {"what", what},
                                {"from", endpoint(d.from, d.fromPort)},
                                {"to", d.to.toString()},
                                {"result", result}});
    if (m_events.size() > kEventLogSize)
        m_events.removeFirst();
}

QJsonObject identityToJson(const NodeSpec& s) {
    return QJsonObject{
        {"mac", macText(s.mac)},
        {"oem", QStringLiteral("%1").arg(s.oem, 4, 16, QLatin1Char('0')).toUpper()},
        {"firmware", QStringLiteral("%1.%2").arg(s.firmwareMajor).arg(s.firmwareMinor)},
        {"ports", s.ports},
        {"bindIndex", s.bindIndex},
        {"extraBinds", s.extraBinds},
        {"replyLength", s.replyLength},
    };
}

// The delays become [min, max] pairs in milliseconds, the form Reader::range accepts.
QJsonObject faultsToJson(const Faults& f) {
    return QJsonObject{{"pollDelay", QJsonArray{f.pollDelayMinMs, f.pollDelayMaxMs}},
                       {"replyDelay", QJsonArray{f.replyDelayMinMs, f.replyDelayMaxMs}},
                       {"loss", f.loss},
                       {"duplicates", f.duplicates},
                       {"garbage", f.garbage},
                       {"discoveryTime", f.discoveryMs}};
}

QJsonObject Node::dump(const NodeEnv& env) const {
    QJsonObject records;
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        // Shows the record as a request would get it, so a one-port node lists the shortened
        // legacy record.
        const QByteArray r = recordReply(it.key());
        records.insert(generationName(it.key()),
                       QJsonObject{{"length", int(r.size())},
                                   {"hex", hex(r)},
                                   {"fields", fieldsToJson(it.key(), r, int(r.size()))}});
    }
    QJsonArray counts;
    for (int p = 0; p < std::min(m_spec.ports, 4); ++p)
        counts.append(m_snapshotCounts[p]);
    // These values come from the spec, as the node started.
    QJsonObject o = identityToJson(m_spec);
    const QJsonObject state{
        {"index", m_index},
        {"model", m_model},
        {"extraBinds", m_extraBinds},
        {"ip", ipText(address())},
        {"mask", ipText(mask())},
        {"gateway", ipText(m_gateway)},
        {"networkMode", m_mode},
        {"shortName", QString::fromUtf8(m_shortName)},
        {"longName", QString::fromUtf8(m_longName)},
        {"nodeReport", QString::fromUtf8(reportText())},
        {"firmwareMode", m_firmwareMode},
        {"firmware", firmwareText()},
        {"faults", faultsToJson(m_faults)},
        {"pollReply", hex(pollReply(m_spec.bindIndex))},
        {"records", records},
        {"snapshots", QJsonObject{{"counts", counts}, {"log", m_snapshotLog}}},
        {"recorder", m_recorder.dump(recorderContext(env))},
        {"rdm", answersRdm() ? QJsonValue(m_rdm.dump(gatewayPorts(), env.nowMs)) : QJsonValue()},
        {"events", m_events},
    };
    // The state goes over the identity, so the live firmware version and number of extra binds
    // replace those from the start.
    mergeJson(o, state);
    return o;
}

}  // namespace zeph::nodesim
