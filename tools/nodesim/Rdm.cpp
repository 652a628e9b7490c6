/*
 * Converts between Message and the bytes ArtRdm carries, and turns UIDs into text, bytes and back.
 * encode and parse mirror each other: both place fields by the offsets in the header and take the
 * checksum over what precedes it. parse gives nothing on bad input, while encode always yields a
 * packet.
 */
#include "Rdm.h"

#include "Wire.h"

#include <QRegularExpression>

namespace zeph::nodesim::rdm {

using namespace wire;

QString Uid::text() const {
    return QStringLiteral("%1:%2")
        .arg(manufacturer, 4, 16, QLatin1Char('0'))
        .arg(device, 8, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<Uid> Uid::parse(const QString& text) {
    // The fixed digit counts keep both parts in range, so the toUInt results need no check.
    static const QRegularExpression kUid(QStringLiteral("^([0-9A-Fa-f]{4}):([0-9A-Fa-f]{8})$"));
    const QRegularExpressionMatch m = kUid.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return Uid{quint16(m.captured(1).toUInt(nullptr, 16)),
               quint32(m.captured(2).toUInt(nullptr, 16))};
}

Uid Uid::read(const QByteArray& d, int at) { return Uid{be16(d, at), ipv4(d, at + 2)}; }

void Uid::write(QByteArray& d, int at) const {
    setBe16(d, at, manufacturer);
    setIpv4(d, at + 2, device);  // four bytes, most significant first
}

// 7FF1:FFFFFFFF reaches 7FF1:00000101 but no device of manufacturer 7FF2. A fixture's own UID does
// not count as a broadcast.
bool Uid::isBroadcastTo(const Uid& uid) const {
    return device == kAllDevices && (manufacturer == 0xFFFF || manufacturer == uid.manufacturer);
}

quint16 checksum(const QByteArray& bytes, int count) {
    // The start code is not in the bytes but belongs to the sum, so it is the initial value.
    quint32 sum = kStartCode;
    for (int i = 0; i < count; ++i)
        sum += u8(bytes, i);
    return quint16(sum);
}

std::optional<Message> parse(const QByteArray& bytes) {
    // The shortest message takes 24 - 1 + 2 = 25 bytes; this also makes the fixed offsets below
    // readable.
    if (bytes.size() < kBaseLength - 1 + kChecksumSize || u8(bytes, kSubStartAt) != kSubStartCode)
        return std::nullopt;
    const int length = u8(bytes, kLengthAt);
    // The length byte counts the absent start code, so the checksum sits at offset length - 1.
    const int withoutStartCode = length - 1;
    if (length < kBaseLength || bytes.size() < withoutStartCode + kChecksumSize)
        return std::nullopt;
    const int dataLength = u8(bytes, kDataLengthAt);
    if (length != kBaseLength + dataLength)
        return std::nullopt;
    if (be16(bytes, withoutStartCode) != checksum(bytes, withoutStartCode))
        return std::nullopt;
    Message m;
    m.destination = Uid::read(bytes, kDestinationAt);
    m.source = Uid::read(bytes, kSourceAt);
    m.transaction = u8(bytes, kTransactionAt);
    m.portOrResponse = u8(bytes, kPortOrResponseAt);
    m.messageCount = u8(bytes, kMessageCountAt);
    m.subDevice = be16(bytes, kSubDeviceAt);
    m.commandClass = u8(bytes, kCommandClassAt);
    m.pid = be16(bytes, kPidAt);
    m.data = bytes.mid(kDataAt, dataLength);
    return m;
}

QByteArray encode(const Message& m) {
    // Longer data is cut, because the length byte holds at most 24 + 231 = 255.
    const int dataLength = int(std::min<qsizetype>(m.data.size(), kMaxData));
    const int withoutStartCode = kBaseLength - 1 + dataLength;
    QByteArray d(withoutStartCode + kChecksumSize, '\0');
    setU8(d, kSubStartAt, kSubStartCode);
    setU8(d, kLengthAt, quint8(kBaseLength + dataLength));
    m.destination.write(d, kDestinationAt);
    m.source.write(d, kSourceAt);
    setU8(d, kTransactionAt, m.transaction);
    setU8(d, kPortOrResponseAt, m.portOrResponse);
    setU8(d, kMessageCountAt, m.messageCount);
    setBe16(d, kSubDeviceAt, m.subDevice);
    setU8(d, kCommandClassAt, m.commandClass);
    setBe16(d, kPidAt, m.pid);
    setU8(d, kDataLengthAt, quint8(dataLength));
    d.replace(kDataAt, dataLength, m.data.left(dataLength));
    // Must come last, since it sums the fields set above.
    setBe16(d, withoutStartCode, checksum(d, withoutStartCode));
    return d;
}

}  // namespace zeph::nodesim::rdm
