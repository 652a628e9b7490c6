/*
 * Reads and writes the numbers, addresses and text fields of Art-Net datagrams held in a
 * QByteArray, and converts bytes and addresses to and from readable strings. The 16-bit and IPv4
 * helpers go through u8 and setU8, which leave the bounds to the caller, so the buffer must be
 * long enough before a field is touched. For sending, packet makes a zeroed buffer and stampHeader
 * frames it; on receipt, opCodeOf tests that framing. The parsers return nullopt for input they
 * reject.
 */
#include "Wire.h"

#include <QStringList>

namespace zeph::nodesim::wire {

namespace {
constexpr char kId[kIdSize] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};
}

quint8 u8(const QByteArray& d, int at) { return static_cast<quint8>(d.at(at)); }

void setU8(QByteArray& d, int at, quint8 v) { d[at] = static_cast<char>(v); }

quint16 be16(const QByteArray& d, int at) {
    return static_cast<quint16>((u8(d, at) << 8) | u8(d, at + 1));
}

void setBe16(QByteArray& d, int at, quint16 v) {
    setU8(d, at, static_cast<quint8>(v >> 8));
    setU8(d, at + 1, static_cast<quint8>(v));
}

quint16 le16(const QByteArray& d, int at) {
    return static_cast<quint16>(u8(d, at) | (u8(d, at + 1) << 8));
}

void setLe16(QByteArray& d, int at, quint16 v) {
    setU8(d, at, static_cast<quint8>(v));
    setU8(d, at + 1, static_cast<quint8>(v >> 8));
}

quint32 ipv4(const QByteArray& d, int at) {
    // Each byte is widened to quint32 before the shift; as a promoted int, a first octet of 128 or
    // more would be shifted into the sign bit.
    return (quint32(u8(d, at)) << 24) | (quint32(u8(d, at + 1)) << 16) |
           (quint32(u8(d, at + 2)) << 8) | quint32(u8(d, at + 3));
}

void setIpv4(QByteArray& d, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        setU8(d, at + i, static_cast<quint8>(v >> (24 - 8 * i)));
}

QByteArray text(const QByteArray& d, int at, int width) {
    // mid stops at the end of the data, so a field cut short yields the bytes that are there.
    const QByteArray field = d.mid(at, width);
    const int zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

QByteArray cutUtf8(const QByteArray& utf8, int maxBytes) {
    if (utf8.size() <= maxBytes)
        return utf8;
    // end indexes the first byte dropped. For 61 C3 A9 cut to 2 bytes, byte 2 (A9) is a
    // continuation, so end falls to 1 and only 61 is kept.
    int end = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (end > 0 && (static_cast<quint8>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

void setText(QByteArray& d, int at, int width, const QByteArray& utf8) {
    const QByteArray cut = cutUtf8(utf8, width - 1);
    for (int i = 0; i < width; ++i)
        d[at + i] = i < cut.size() ? cut.at(i) : '\0';
}

void stampHeader(QByteArray& d, quint16 opCode) {
    for (int i = 0; i < kIdSize; ++i)
        d[i] = kId[i];
    setLe16(d, kOpCodeAt, opCode);
    setU8(d, kVersionHiAt, 0);
    setU8(d, kVersionLoAt, kProtocolVersion);
}

QByteArray packet(quint16 opCode, int size) {
    QByteArray d(size, '\0');
    stampHeader(d, opCode);
    return d;
}

std::optional<quint16> opCodeOf(const QByteArray& d) {
    // Ten bytes are enough to pass, so callers must check the length before reading the version or
    // anything after it.
    if (d.size() < kOpCodeAt + 2 || d.left(kIdSize) != QByteArray(kId, kIdSize))
        return std::nullopt;
    return le16(d, kOpCodeAt);
}

QString hex(const QByteArray& d) { return QString::fromLatin1(d.toHex().toUpper()); }

QString hexCode(quint32 v, int digits) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}

std::optional<QByteArray> fromHex(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    digits.remove(QLatin1Char(':'));
    if (digits.size() % 2 != 0)
        return std::nullopt;
    // QByteArray::fromHex skips characters that are not hex digits, so they have to be refused
    // here. Empty text passes and gives an empty array.
    for (QChar c : digits)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

std::optional<QByteArray> fromHex(const QString& text, int expectedSize) {
    auto bytes = fromHex(text);
    if (!bytes || bytes->size() != expectedSize)
        return std::nullopt;
    return bytes;
}

QString ipText(quint32 a) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(a >> 24)
        .arg((a >> 16) & 0xFF)
        .arg((a >> 8) & 0xFF)
        .arg(a & 0xFF);
}

std::optional<quint32> parseIp(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 a = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const uint v = p.toUInt(&ok, 10);
        if (!ok || v > 255 || p.isEmpty())
            return std::nullopt;
        a = (a << 8) | v;
    }
    return a;
}

QString macText(const QByteArray& mac) {
    QStringList parts;
    for (char c : mac)
        parts << QStringLiteral("%1").arg(static_cast<quint8>(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(':'));
}

std::optional<QByteArray> parseMac(const QString& text) {
    // Without this count, twelve digits with no colons would pass, since fromHex drops separators.
    if (text.count(QLatin1Char(':')) != 5)
        return std::nullopt;
    return fromHex(text, 6);
}

}  // namespace zeph::nodesim::wire
