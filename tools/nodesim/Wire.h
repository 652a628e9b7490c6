#pragma once
// The rig's own wire encoding: byte access at fixed offsets and the Art-Net
// framing. Written independently of the application's protocol layer so that
// each checks the other.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace zeph::nodesim::wire {

inline constexpr quint16 kArtNetPort = 6454;
inline constexpr quint8 kProtocolVersion = 14;

// Offsets of the framing shared by every datagram.
inline constexpr int kIdSize = 8;       // "Art-Net" and a zero byte
inline constexpr int kOpCodeAt = 8;     // little-endian
inline constexpr int kVersionHiAt = 10;
inline constexpr int kVersionLoAt = 11;
inline constexpr int kHeaderSize = 12;

enum OpCode : quint16 {
    kOpPoll = 0x2000,
    kOpPollReply = 0x2100,
    kOpAddress = 0x6000,
    kOpTodRequest = 0x8000,
    kOpTodData = 0x8100,
    kOpTodControl = 0x8200,
    kOpRdm = 0x8300,
    kOpTrigger = 0x9900,
    kOpLegacyRequest = 0xF8F0,
    kOpLegacyReply = 0xF9F0,
    kOpExtendedRequest = 0xF8F1,
    kOpExtendedReply = 0xF9F1,
    kOpPixelRequest = 0xFAF0,
    kOpPixelReply = 0xFBF0,
    kOpSnapshot = 0xFCF0,
};

// Command byte (offset 12) of the vendor settings packets.
enum Command : quint8 {
    kCmdRequest = 0x00,
    kCmdNetwork = 0x81,
    kCmdWrite = 0x84,
    kCmdWriteSelf = 0x85,
    kCmdBootLoader = 0xC0,
};

quint8 u8(const QByteArray& d, int at);
void setU8(QByteArray& d, int at, quint8 v);
quint16 be16(const QByteArray& d, int at);
void setBe16(QByteArray& d, int at, quint16 v);
quint16 le16(const QByteArray& d, int at);
void setLe16(QByteArray& d, int at, quint16 v);
// IPv4 addresses travel first octet first; the number has it most significant.
quint32 ipv4(const QByteArray& d, int at);
void setIpv4(QByteArray& d, int at, quint32 v);

// Bytes of a text field up to its first zero, at most `width` bytes.
QByteArray text(const QByteArray& d, int at, int width);
// Stores `utf8` cut to whole UTF-8 characters that leave room for the
// terminating zero; the rest of the field is zeroed.
void setText(QByteArray& d, int at, int width, const QByteArray& utf8);
// Cuts to at most `maxBytes` without splitting a UTF-8 sequence.
QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);

// `size` zero bytes with the packet ID, the OpCode and protocol version 0/14.
QByteArray packet(quint16 opCode, int size);
// Writes the packet ID, OpCode and version into an existing buffer.
void stampHeader(QByteArray& d, quint16 opCode);
// The OpCode of a datagram that carries the packet ID, else nothing.
std::optional<quint16> opCodeOf(const QByteArray& d);

QString hex(const QByteArray& d);
// "0x" and `digits` upper-case hex digits, as "0x00E0".
QString hexCode(quint32 v, int digits);
// Hex digits, spaces and colons between them allowed; nothing for any other
// character or an odd digit left over.
std::optional<QByteArray> fromHex(const QString& text);
// The same, exactly `expectedSize` bytes.
std::optional<QByteArray> fromHex(const QString& text, int expectedSize);

QString ipText(quint32 address);
std::optional<quint32> parseIp(const QString& text);  // strict dotted quad
QString macText(const QByteArray& mac);
std::optional<QByteArray> parseMac(const QString& text);

}  // namespace zeph::nodesim::wire
