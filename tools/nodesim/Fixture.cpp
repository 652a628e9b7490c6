/*
 * Simulates one RDM responder that turns a request and the caller's clock into an answer message,
 * or into nothing for discovery, broadcasts and requests meant for another device. The address is
 * checked first; then a held late answer or the rest of a split one takes precedence, and only
 * otherwise is the request evaluated as a GET or SET. Those two pending states, m_queued and
 * m_overflow, link successive calls, so the result depends on the order of requests and on the
 * time passed in. SETs write into the same specification that GETs and the JSON dump read.
 */
#include "Fixture.h"

#include <QJsonArray>

#include "JsonReader.h"
#include "Wire.h"

#include <algorithm>

namespace zeph::nodesim {

using namespace rdm;

namespace {

constexpr quint16 kProtocolVersion = 0x0100;  // E1.20 1.0
constexpr int kAckTimerUnitMs = 100;

// Status types a GET of STATUS_MESSAGES or QUEUED_MESSAGE asks for.
constexpr quint8 kStatusNone = 0x00;
constexpr quint8 kStatusGetLastMessage = 0x01;
constexpr quint8 kStatusAdvisory = 0x02;
constexpr quint8 kStatusError = 0x04;

// PARAMETER_DESCRIPTION of a manufacturer-specific parameter.
constexpr quint8 kDataTypeUnsignedByte = 0x03;
constexpr quint8 kCommandClassGetOnly = 0x01;

// Optional parameters every fixture answers, listed in SUPPORTED_PARAMETERS;
// the required ones (DEVICE_INFO, SOFTWARE_VERSION_LABEL, DMX_START_ADDRESS,
// IDENTIFY_DEVICE, SUPPORTED_PARAMETERS, PARAMETER_DESCRIPTION) are not listed.
constexpr quint16 kListed[] = {
    kQueuedMessage, kStatusMessages, kDeviceModelDescription,   kManufacturerLabel,
    kDeviceLabel,   kDmxPersonality, kDmxPersonalityDescription};

void put8(QByteArray& d, quint8 v) { d.append(char(v)); }
// RDM sends the high byte first: 0x0123 becomes 01 23. put32 relies on this order for both of its
// halves.
void put16(QByteArray& d, quint16 v) {
    put8(d, quint8(v >> 8));
    put8(d, quint8(v));
}
void put32(QByteArray& d, quint32 v) {
    put16(d, quint16(v >> 16));
    put16(d, quint16(v));
}

// Parameter data length of a GET of each standard parameter the fixtures
// answer; a parameter missing here is unknown to them.
struct GetParameter {
    quint16 pid;
    // The exact size: get() refuses any other with a format error before it reads the data.
    int requestLength;
};
// Also used by set(), to tell a parameter that can only be read from an unknown one. A new entry
// needs a case in get(), or it falls into the manufacturer default there.
constexpr GetParameter kGetParameters[] = {
    {kQueuedMessage, 1},          {kStatusMessages, 1},      {kSupportedParameters, 0},
    {kParameterDescription, 2},   {kDeviceInfo, 0},          {kDeviceModelDescription, 0},
    {kManufacturerLabel, 0},      {kDeviceLabel, 0},         {kSoftwareVersionLabel, 0},
    {kDmxPersonality, 0},         {kDmxPersonalityDescription, 1}, {kDmxStartAddress, 0},
    {kIdentifyDevice, 0},
};

// Elements of a response that one part of an ACK_OVERFLOW must not split.
int elementSize(quint16 pid) {
    switch (pid) {
    case kSupportedParameters: return 2;
    // Sub-device 2, type 1, id 2 and two values of 2 bytes each, as statusMessages() writes them.
    case kStatusMessages: return 9;
    default: return 1;
    }
}

}  // namespace

Fixture::Reply Fixture::nack(quint8 commandClass, quint16 pid, quint16 reason) {
    QByteArray d;
    put16(d, reason);
    return Reply{commandClass, pid, kNackReason, d};
}

std::optional<int> Fixture::getRequestLength(quint16 pid) const {
    for (const GetParameter& p : kGetParameters)
        if (p.pid == pid)
            return p.requestLength;
    // With manufacturerParameters at 3, the first three PIDs of the manufacturer range are known
    // and take no data; the fourth is unknown.
    if (pid >= kFirstManufacturerPid && pid < kFirstManufacturerPid + m_s.manufacturerParameters)
        return 0;
    return std::nullopt;
}

int FixtureSpec::footprint() const {
    // personality counts from 1; a number outside the list yields 0 and not a read past its end.
    return personality >= 1 && personality <= personalities.size()
               ? personalities[personality - 1].footprint
               : 0;
}

Fixture::Fixture(FixtureSpec spec) : m_s(std::move(spec)) {}

std::optional<Message> Fixture::answer(const Message& q, qint64 nowMs) {
    if (q.commandClass != kGet && q.commandClass != kSet)
        return std::nullopt;  // discovery does not travel in ArtRdm
    if (q.destination != m_s.uid) {
        // A broadcast SET goes straight to evaluate(), so it neither waits for the late fault nor
        // disturbs a held or split answer.
        if (q.destination.isBroadcastTo(m_s.uid) && q.commandClass == kSet)
            evaluate(q.commandClass, q.pid, q.data);
        return std::nullopt;
    }
    // All sub-devices is a valid target for a SET only; a GET to it is refused as out of range,
    // without touching pending answers.
    const bool root =
        q.subDevice == kRootDevice || (q.subDevice == kAllSubDevices && q.commandClass == kSet);
    const Reply r = root ? respond(q, nowMs) : nack(q.commandClass, q.pid, kSubDeviceOutOfRange);
    Message m;
    m.destination = q.source;
    m.source = m_s.uid;
    m.transaction = q.transaction;
    m.portOrResponse = r.type;
    // Read after respond() has run, so an answer just put on hold is counted and one just handed
    // over is not.
    m.messageCount = m_queued ? 1 : 0;
    m.subDevice = q.subDevice;
    // In E1.20 a response class is the request class plus one: GET 0x20 is answered with 0x21.
    m.commandClass = quint8(r.commandClass + 1);
    // Taken from the reply because a GET of QUEUED_MESSAGE is answered under the PID of the held
    // answer, or under STATUS_MESSAGES.
    m.pid = r.pid;
    m.data = r.data;
    return m;
}

Fixture::Reply Fixture::respond(const Message& q, qint64 nowMs) {
    const auto ackTimer = [&](qint64 dueMs) {
        QByteArray d;
        // Rounded up to units of 100 ms so that a controller waiting exactly as told is not early:
        // 250 ms become 3 units. An overdue time still gives 1 unit, and the cap keeps the count
        // within 16 bits.
        const qint64 wait = std::max<qint64>(dueMs - nowMs, 1);
        put16(d, quint16(std::min<qint64>((wait + kAckTimerUnitMs - 1) / kAckTimerUnitMs, 0xFFFF)));
        return Reply{q.commandClass, q.pid, kAckTimer, d};
    };
    // A held answer is collected either by repeating the same request or by a GET of
    // QUEUED_MESSAGE.
    const bool repeat = m_queued && m_queued->commandClass == q.commandClass &&
                        m_queued->pid == q.pid && m_queued->requestData == q.data;
    const bool fetch = q.commandClass == kGet && q.pid == kQueuedMessage && q.data.size() == 1;
    if (m_queued && (repeat || fetch)) {
        // Asked too early: the remaining time is told again and the answer stays held.
        if (nowMs < m_queued->dueMs)
            return ackTimer(m_queued->dueMs);
        // Copied out first, since reset() destroys the held answer. It may still need splitting,
        // and later parts are then matched against the original request's data.
        Queued done = *m_queued;
        m_queued.reset();
        return deliver(done.reply, done.requestData);
    }
    if (m_overflow && m_overflow->commandClass == q.commandClass && m_overflow->pid == q.pid &&
        m_overflow->requestData == q.data)
        return nextPart();
    // Any other request gives up the rest of a split answer; asking for it again starts from the
    // first part.
    m_overflow.reset();
    Reply r = evaluate(q.commandClass, q.pid, q.data);
    // QUEUED_MESSAGE is exempt, or collecting an answer would itself be put off. There is one
    // slot, so a different late request replaces the held answer. With 250 ms of lateness, a
    // request at 1000 gets a timer of 3 units and its repeat at 1300 the answer.
    if (m_lateMs > 0 && q.pid != kQueuedMessage) {
        m_queued = Queued{q.commandClass, q.pid, q.data, nowMs + m_lateMs, r};
        return ackTimer(m_queued->dueMs);
    }
    return deliver(r, q.data);
}

Fixture::Reply Fixture::deliver(Reply r, const QByteArray& requestData) {
    if (r.type != kAck || r.data.size() <= kMaxData)
        return r;
    const int unit = elementSize(r.pid);
    // Rounded down to whole elements: with a limit of 231 bytes, status entries of 9 bytes would
    // be cut at 225 and PIDs of 2 bytes at 230.
    const int part = kMaxData / unit * unit;
    // The rest is saved before truncate() below cuts it off.
    m_overflow = Overflow{r.commandClass, r.pid, requestData, r.data.mid(part)};
    r.type = kAckOverflow;
    r.data.truncate(part);
    return r;
}

Fixture::Reply Fixture::nextPart() {
    Overflow& o = *m_overflow;
    const int part = kMaxData / elementSize(o.pid) * elementSize(o.pid);
    // The part is copied before the rest shrinks; o refers into m_overflow and must not be used
    // once that is reset.
    Reply r{o.commandClass, o.pid, kAck, o.rest.left(part)};
    o.rest.remove(0, part);
    // A plain ACK marks the last part. 1007 PIDs are 2014 bytes, which at 230 a part makes eight
    // overflow parts and a final one of 174.
    if (o.rest.isEmpty())
        m_overflow.reset();
    else
        r.type = kAckOverflow;
    return r;
}

Fixture::Reply Fixture::evaluate(quint8 commandClass, quint16 pid, const QByteArray& data) {
    return commandClass == kGet ? get(pid, data) : set(pid, data);
}

Fixture::Reply Fixture::get(quint16 pid, const QByteArray& data) {
    const auto ack = [pid](QByteArray d) { return Reply{kGet, pid, kAck, std::move(d)}; };
    const auto refuse = [pid](quint16 reason) { return nack(kGet, pid, reason); };
    // Labels over the limit are cut here, so they are not split into parts.
    const auto text = [&](const QByteArray& t) { return ack(t.left(kTextMax)); };
    const auto length = getRequestLength(pid);
    if (!length)
        return refuse(kUnknownPid);
    // This check is what keeps the reads of data[0] and be16() below within bounds.
    if (data.size() != *length)
        return refuse(kFormatError);
    switch (pid) {
    case kQueuedMessage:  // nothing queued: the status messages instead
    case kStatusMessages: {
        const quint8 type = quint8(data[0]);
        if (type > kStatusError)
            return refuse(kDataOutOfRange);
        return Reply{kGet, kStatusMessages, kAck, statusMessages(type)};
    }
    case kSupportedParameters: return ack(supportedParameters());
    case kParameterDescription: {
        // An empty description means the PID is outside this fixture's manufacturer range, so
        // standard parameters are refused too.
        const QByteArray d = parameterDescription(wire::be16(data, 0));
        return d.isEmpty() ? refuse(kDataOutOfRange) : ack(d);
    }
    case kDeviceInfo: return ack(deviceInfo());
    case kDeviceModelDescription: return text(m_s.modelDescription);
    case kManufacturerLabel: return text(m_s.manufacturerLabel);
    case kDeviceLabel: return text(m_s.deviceLabel);
    case kSoftwareVersionLabel: return text(m_s.softwareVersionLabel);
    case kDmxPersonality: {
        QByteArray d;
        put8(d, quint8(m_s.personality));
        put8(d, quint8(m_s.personalities.size()));
        return ack(d);
    }
    case kDmxPersonalityDescription: {
        const int n = quint8(data[0]);
        if (n < 1 || n > m_s.personalities.size())
            return refuse(kDataOutOfRange);
        QByteArray d;
        put8(d, quint8(n));
        put16(d, quint16(m_s.personalities[n - 1].footprint));
        d.append(m_s.personalities[n - 1].description.left(kTextMax));
        return ack(d);
    }
    case kDmxStartAddress: {
        QByteArray d;
        // 0xFFFF is how E1.20 says that a device without slots has no start address.
        put16(d, m_s.footprint() == 0 ? 0xFFFF : quint16(m_s.startAddress));
        return ack(d);
    }
    case kIdentifyDevice: return ack(QByteArray(1, m_identify ? '\x01' : '\x00'));
    // Only manufacturer PIDs get here, as the others in the table have cases above. The sixth
    // answers 5; past the 256th the low byte starts again at 0.
    default: return ack(QByteArray(1, char(pid - kFirstManufacturerPid)));  // a manufacturer's byte
    }
}

Fixture::Reply Fixture::set(quint16 pid, const QByteArray& data) {
    const auto ack = [pid] { return Reply{kSet, pid, kAck, {}}; };
    const auto refuse = [pid](quint16 reason) { return nack(kSet, pid, reason); };
    // Comes before the checks of PID and data, so while protected even an unknown parameter is
    // refused as write protected.
    if (m_protected)
        return refuse(kWriteProtect);
    switch (pid) {
    case kDeviceLabel:
        // An empty label is accepted and clears the old one.
        if (data.size() > kTextMax)
            return refuse(kFormatError);
        m_s.deviceLabel = data;
        return ack();
    case kDmxPersonality: {
        if (data.size() != 1)
            return refuse(kFormatError);
        const int n = quint8(data[0]);
        if (n < 1 || n > m_s.personalities.size())
            return refuse(kDataOutOfRange);
        m_s.personality = n;
        return ack();
    }
    case kDmxStartAddress: {
        if (data.size() != 2)
            return refuse(kFormatError);
        const int address = wire::be16(data, 0);
        if (address < 1 || address > 512)
            return refuse(kDataOutOfRange);
        m_s.startAddress = address;
        return ack();
    }
    case kIdentifyDevice:
        if (data.size() != 1)
            return refuse(kFormatError);
        if (quint8(data[0]) > 1)
            return refuse(kDataOutOfRange);
        m_identify = data[0] != 0;
        return ack();
    // A parameter that a GET would answer exists but cannot be set; the rest are unknown.
    default: return refuse(getRequestLength(pid) ? kUnsupportedCommandClass : kUnknownPid);
    }
}

QByteArray Fixture::supportedParameters() const {
    QByteArray d;
    for (quint16 pid : kListed)
        put16(d, pid);
    for (int i = 0; i < m_s.manufacturerParameters; ++i)
        put16(d, quint16(kFirstManufacturerPid + i));
    return d;
}

QByteArray Fixture::deviceInfo() const {
    // The E1.20 layout fixes the order and widths of these fields, 19 bytes in all.
    QByteArray d;
    put16(d, kProtocolVersion);
    put16(d, m_s.modelId);
    put16(d, m_s.category);
    put32(d, m_s.softwareVersionId);
    put16(d, quint16(m_s.footprint()));
    put8(d, quint8(m_s.personality));
    put8(d, quint8(m_s.personalities.size()));
    put16(d, m_s.footprint() == 0 ? 0xFFFF : quint16(m_s.startAddress));
    put16(d, 0);  // sub-devices
    put8(d, 0);   // sensors
    return d;
}

QByteArray Fixture::statusMessages(quint8 type) const {
    QByteArray d;
    if (type == kStatusNone)
        return d;
    // The fixture reports its standing conditions each time; the last
    // message is all of them again.
    const quint8 least = type == kStatusGetLastMessage ? kStatusAdvisory : type;
    for (const StatusMessage& s : m_s.statusMessages) {
        // Higher types are more severe: asking for 0x03 brings warnings and errors but leaves out
        // advisories.
        if (s.type < least)
            continue;
        put16(d, kRootDevice);
        put8(d, s.type);
        put16(d, s.id);
        // Negative values travel as two's complement, so -1 is sent as 0xFFFF.
        put16(d, quint16(s.data1));
        put16(d, quint16(s.data2));
    }
    return d;
}

QByteArray Fixture::parameterDescription(quint16 pid) const {
    // n is negative for a standard PID, which the first test below catches.
    const int n = pid - kFirstManufacturerPid;
    if (pid < kFirstManufacturerPid || n >= m_s.manufacturerParameters)
        return {};
    QByteArray d;
    put16(d, pid);
    put8(d, 1);  // parameter data length of its answer
    put8(d, kDataTypeUnsignedByte);
    put8(d, kCommandClassGetOnly);
    put8(d, 0);   // type
    put8(d, 0);   // unit: none
    put8(d, 0);   // prefix: none
    put32(d, 0);  // minimum
    put32(d, 255);
    // Has to stay the same low byte that the default case of get() returns.
    put32(d, quint32(n & 0xFF));  // default: what a GET answers
    d.append(QByteArray("Setting ") + QByteArray::number(n + 1));
    return d;
}

QJsonObject fixtureToJson(const FixtureSpec& f) {
    QJsonArray personalities;
    for (const Personality& p : f.personalities)
        personalities.append(QJsonObject{{"footprint", p.footprint},
                                         {"description", QString::fromUtf8(p.description)}});
    QJsonObject o{
        {"uid", f.uid.text()},
        {"manufacturerLabel", QString::fromUtf8(f.manufacturerLabel)},
        {"modelDescription", QString::fromUtf8(f.modelDescription)},
        {"deviceLabel", QString::fromUtf8(f.deviceLabel)},
        {"softwareVersionLabel", QString::fromUtf8(f.softwareVersionLabel)},
        {"startAddress", f.startAddress},
        {"personalities", personalities},
        {"personality", f.personality},
        {"modelId", wire::hexCode(f.modelId, 4)},
        {"category", wire::hexCode(f.category, 4)},
        {"softwareVersionId", wire::hexCode(f.softwareVersionId, 8)},
    };
    // Left out when zero, like the empty status list below, so a plain fixture's entry stays
    // short.
    if (f.manufacturerParameters)
        o.insert(QStringLiteral("manufacturerParameters"), f.manufacturerParameters);
    QJsonArray status;
    for (const StatusMessage& s : f.statusMessages)
        status.append(QJsonObject{{"type", s.type},
                                  {"id", wire::hexCode(s.id, 4)},
                                  {"data1", s.data1},
                                  {"data2", s.data2}});
    if (!status.isEmpty())
        o.insert(QStringLiteral("statusMessages"), status);
    return o;
}

QJsonObject Fixture::dump() const {
    // The specification carries the SETs made so far, so this shows current settings; the merged
    // keys add the faults and the state that a fixture entry does not hold.
    QJsonObject o = fixtureToJson(m_s);
    mergeJson(o, QJsonObject{{"footprint", m_s.footprint()},
                             {"identify", m_identify},
                             {"late", m_lateMs},
                             {"loss", m_loss},
                             {"protect", m_protected},
                             {"answerQueued", m_queued.has_value()}});
    return o;
}

}  // namespace zeph::nodesim
