#pragma once
// Received datagrams for tests, built from named fields with their own
// encoding (not the protocol layer's).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "discovery/Interfaces.h"

namespace zeph::testing {

// An entry of the computer's interface list.
inline discovery::InterfaceEntry ethernet(const QString& name, const QString& address,
                                          const QString& mask, const QString& broadcast) {
    discovery::InterfaceEntry e;
    e.name = name;
    e.address = address;
    e.netmask = mask;
    e.broadcast = broadcast;
    return e;
}

// Fills the whole field: short text is padded with zeros and long text is cut at width, then
// without a terminator. The buffer must already reach at + width.
inline void putText(QByteArray& b, int at, int width, const QByteArray& text) {
    for (int i = 0; i < width; ++i) b[at + i] = i < text.size() ? text[i] : '\0';
}

inline void putHeader(QByteArray& b, std::uint16_t opCode) {
    // The name has seven characters, so a width of 8 adds the zero byte that ends it.
    putText(b, 0, 8, "Art-Net");
    b[8] = static_cast<char>(opCode & 0xFF);  // OpCode, low byte first
    b[9] = static_cast<char>(opCode >> 8);
}

inline void putIpv4(QByteArray& b, int at, const QString& address) {
    const QStringList parts = address.split('.');
    // value(i) gives an empty string for a missing part, which becomes 0, so a short address does
    // not read past the list.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(parts.value(i).toInt());
}

inline void putMac(QByteArray& b, int at, const QString& mac) {
    const QStringList parts = mac.split(':');
    for (int i = 0; i < 6; ++i) b[at + i] = static_cast<char>(parts.value(i).toInt(nullptr, 16));
}

struct PollReply {
    QString ip = "192.168.1.50";
    QString mac = "02:7C:4D:00:30:01";  // zEPH4
    std::uint16_t oem = 0x0000;
    int firmwareHi = 3;
    int firmwareLo = 7;
    QByteArray shortName = "Stage L";
    QByteArray longName = "Stage left truss";
    QByteArray nodeReport = "#0001 [0000] OK";
    int bindIndex = 0;
    int ports = 4;
    int firstUniverse = -1;  // from 0: the ports are outputs of this port address upward
    int length = 239;        // cut, or longer with zeros

    QByteArray bytes() const {
        QByteArray b(239, '\0');
        putHeader(b, 0x2100);
        putIpv4(b, 10, ip);                             // ipAddress
        b[14] = '\x36';                                 // port 6454, low byte first
        b[15] = '\x19';
        b[16] = static_cast<char>(firmwareHi);          // versInfoH
        b[17] = static_cast<char>(firmwareLo);          // versInfoL
        b[20] = static_cast<char>(oem >> 8);            // oemHi
        b[21] = static_cast<char>(oem & 0xFF);          // oem
        putText(b, 26, 18, shortName);                  // shortName
        putText(b, 44, 64, longName);                   // longName
        putText(b, 108, 64, nodeReport);                // nodeReport
        b[173] = static_cast<char>(ports);              // numPortsLo
        if (firstUniverse >= 0) {
            b[18] = static_cast<char>(firstUniverse >> 8);           // netSwitch
            b[19] = static_cast<char>((firstUniverse >> 4) & 0x0F);  // subSwitch
            for (int p = 0; p < ports && p < 4; ++p) {
                b[174 + p] = '\x80';                                 // portTypes: output
                b[190 + p] = static_cast<char>((firstUniverse + p) & 0x0F);  // swOut
            }
        }
        putMac(b, 201, mac);                            // mac
        b[211] = static_cast<char>(bindIndex);          // bindIndex
        b.resize(length, '\0');
        return b;
    }
};

// The MAC with its last byte the address's last number (which leaves the
// model it names alone): one MAC per listed node.
inline QString withLastMacByte(const QString& mac, const QString& ip) {
    return mac.left(15) + QStringLiteral("%1").arg(ip.section('.', 3).toInt() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Model examples (MAC prefix 02:7C:4D; OEM code decides from m3 != 0).
inline PollReply zeph4(const QString& ip, int hi, int lo) {
    PollReply r;
    r.ip = ip;
    r.mac = withLastMacByte(r.mac, ip);
    r.firmwareHi = hi;
    r.firmwareLo = lo;
    return r;
}
inline PollReply byOem(const QString& ip, std::uint16_t oem, int hi, int lo) {
    PollReply r = zeph4(ip, hi, lo);
    r.mac = withLastMacByte("02:7C:4D:01:00:07", ip);
    r.oem = oem;
    return r;
}
inline constexpr std::uint16_t kOemVoxir = 0x2C67;
inline constexpr std::uint16_t kOemZeph4Pro = 0x2C68;
inline constexpr std::uint16_t kOemVoxir4Pro = 0x2C6C;
inline constexpr std::uint16_t kOemKappaBus2Pro = 0x2C6D;

enum class SettingsKind { Legacy, New, Voxir };

// A settings reply of the given kind carrying mac at offset 30.
inline QByteArray settingsReply(SettingsKind kind, const QString& mac) {
    const int size = kind == SettingsKind::Legacy ? 90 : kind == SettingsKind::New ? 176 : 286;
    const std::uint16_t op =
        kind == SettingsKind::Legacy ? 0xF9F0 : kind == SettingsKind::New ? 0xF9F1 : 0xFBF0;
    QByteArray b(size, '\0');
    putHeader(b, op);
    // Low byte of the protocol version; the high byte at offset 10 stays zero.
    b[11] = 14;
    putMac(b, 30, mac);
    return b;
}

inline QByteArray artTrigger(int key, int subKey, const QByteArray& data) {
    QByteArray b(530, '\0');
    putHeader(b, 0x9900);
    b[11] = 14;
    b[16] = static_cast<char>(key);
    b[17] = static_cast<char>(subKey);
    // Cutting the data at 511 bytes leaves at least one zero at the end of the 512-byte field.
    // With the 18 bytes before it, that makes 530.
    putText(b, 18, 512, data.left(511));
    return b;
}

// A datagram sent by the application, decoded.
inline std::uint16_t opCodeOf(const QByteArray& b) {
    // The bytes are made unsigned first, since a negative char would be sign-extended and spoil
    // the upper bits: F0 F9 must give 0xF9F0. Anything too short to hold an OpCode gives 0.
    return b.size() < 10 ? 0 : static_cast<std::uint16_t>(std::uint8_t(b[8]) | std::uint8_t(b[9]) << 8);
}

struct Trigger {
    int key;
    int subKey;
    QByteArray data;
    bool operator==(const Trigger&) const = default;
};
// The reverse of artTrigger(). Any other datagram gives the key -1, which no real trigger can
// equal, as a key read from a byte is 0 to 255.
inline Trigger triggerOf(const QByteArray& b) {
    if (b.size() != 530 || opCodeOf(b) != 0x9900) return {-1, -1, {}};
    QByteArray data = b.mid(18, 512);
    // The text ends at the first zero byte, or fills all 512 bytes if there is none.
    data.truncate(data.indexOf('\0') < 0 ? 512 : data.indexOf('\0'));
    return {std::uint8_t(b[16]), std::uint8_t(b[17]), data};
}

}  // namespace zeph::testing
