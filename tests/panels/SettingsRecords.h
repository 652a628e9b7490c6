#pragma once
// Settings replies for tests, built from named fields with their own
// encoding (not the protocol layer's), and the nodes that receive them.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "discovery/TestPackets.h"
#include "discovery/Discovery.h"
#include "protocol/ArtNetNode.h"

namespace zeph::testing {

inline void putBe16(QByteArray& b, int at, int value) {
    b[at] = static_cast<char>((value >> 8) & 0xFF);
    b[at + 1] = static_cast<char>(value & 0xFF);
}
inline int be16(const QByteArray& b, int at) {
    return std::uint8_t(b[at]) << 8 | std::uint8_t(b[at + 1]);
}

// Header and network part common to the settings replies.
struct SettingsHeader {
    QString mac = "02:7C:4D:00:30:01";
    QString ip = "192.168.1.50";
    QString mask = "255.255.255.0";
    QString gateway = "192.168.1.1";

    void put(QByteArray& b, std::uint16_t opCode) const {
        putHeader(b, opCode);
        b[11] = 14;               // protVerLo
        putMac(b, 30, mac);       // mac
        putIpv4(b, 36, ip);       // ipAddress
        putIpv4(b, 40, mask);     // subnetMask
        putIpv4(b, 44, gateway);  // gateway
    }
};

struct LegacyPort {
    int mode = 1;  // 0 Art-Net in, 1 out, 2 sACN in
    int merge = 0;  // 0x01 LTP, 0x02 timeout all, 0x04 recall snapshot
    int spacing = 1;
    int discovery = 0;
    int rate = 40;
    int universe = 0;
};

struct LegacySettings : SettingsHeader {
    int networkMode = 0;
    int threshold = 10;
    std::array<LegacyPort, 4> ports{};

    // 90 bytes, or 60 for a one-port node.
    QByteArray bytes(int size = 90) const {
        QByteArray b(90, '\0');
        put(b, 0xF9F0);
        b[48] = static_cast<char>(networkMode);  // networkMode
        b[49] = static_cast<char>(threshold);    // artNetBroadcastThreshold
        for (int p = 0; p < 4; ++p) {
            const int at = 50 + 10 * p;
            const LegacyPort& port = ports[p];
            b[at] = static_cast<char>(port.mode);       // operationMode
            b[at + 1] = static_cast<char>(port.merge);  // mergeMode
            putBe16(b, at + 2, port.spacing);           // rdmPacketSpacing
            putBe16(b, at + 4, port.discovery);         // discoveryPeriod
            putBe16(b, at + 6, port.rate);              // updateRate
            putBe16(b, at + 8, port.universe);          // dmxUniverse
        }
        return b.left(size);
    }
};

// The merge byte adds 0x08 full frame and 0x30 fail-safe.
struct ExtendedPort : LegacyPort {
    QString singleIp = "0.0.0.0";
    int channelOffset = 0;
};

struct ExtendedSettings : SettingsHeader {
    int version = 0x0251;
    int networkMode = 0;
    int threshold = 10;
    std::array<ExtendedPort, 4> ports{};
    int rpOptions = 0;
    QString tftpClientIp = "0.0.0.0";
    int triggerUniverse = 0;
    int triggerChannel = 1;
    int playbackTriggerUniverse = 0;
    int igmpReportPeriod = 0;
    int masterLevelChannel = 1;
    int playbackGroup = 0;
    int rpOptions2 = 0;
    QString ntpServerIp = "0.0.0.0";
    int ntpPollInterval = 0;
    int timeZoneOffset = 0;
    // Daylight saving begin and end: month, day, week day, week, hour.
    std::array<int, 5> dstBegin{2, 1, 0, 2, 2};
    std::array<int, 5> dstEnd{10, 1, 0, 1, 2};
    QByteArray filler = QByteArray(26, '\0');

    QByteArray bytes() const {
        QByteArray b(176, '\0');
        put(b, 0xF9F1);
        putBe16(b, 48, version);                    // version
        b[50] = static_cast<char>(networkMode);     // networkMode
        b[51] = static_cast<char>(threshold);       // artNetBroadcastThreshold
        for (int p = 0; p < 4; ++p) {
            const ExtendedPort& port = ports[p];
            b[52 + p] = static_cast<char>(port.mode);   // operationMode
            b[56 + p] = static_cast<char>(port.merge);  // mergeMode
            putBe16(b, 60 + 2 * p, port.spacing);       // rdmPacketSpacing
            putBe16(b, 68 + 2 * p, port.discovery);     // discoveryPeriod
            putBe16(b, 76 + 2 * p, port.rate);          // updateRate
            putBe16(b, 84 + 2 * p, port.universe);      // dmxUniverse
            putIpv4(b, 92 + 4 * p, port.singleIp);      // singleIP
            putBe16(b, 126 + 2 * p, port.channelOffset);  // channelOffset
        }
        putBe16(b, 108, rpOptions);                 // rpOptions
        putIpv4(b, 110, tftpClientIp);              // tftpClientIP
        putBe16(b, 114, triggerUniverse);           // triggerUniverse
        putBe16(b, 116, triggerChannel);            // triggerChannel
        putBe16(b, 118, playbackTriggerUniverse);   // playbackTriggerUniverse
        b[120] = static_cast<char>(igmpReportPeriod);  // igmpReportPeriod
        putBe16(b, 121, masterLevelChannel);        // masterLevelChannel (odd offset)
        b[123] = static_cast<char>(playbackGroup);  // playbackGroup
        putBe16(b, 124, rpOptions2);                // rpOptions2
        putIpv4(b, 134, ntpServerIp);               // ntpServerIPaddr
        b[138] = static_cast<char>(ntpPollInterval);  // ntpPollInterval
        b[139] = static_cast<char>(timeZoneOffset);   // timeZoneOffset
        for (int i = 0; i < 5; ++i) {
            b[140 + i] = static_cast<char>(dstBegin[i]);  // dstBegin...
            b[145 + i] = static_cast<char>(dstEnd[i]);    // dstEnd...
        }
        b.replace(150, 26, filler);                 // configFiller
        return b;
    }
};

// The pixel record: controller-wide bytes and tables of 16 entries.
struct PixelSettings : SettingsHeader {
    using Table = std::array<int, 16>;
    int syncMode = 0;
    int outputRate = 40;
    int mappingMode = 2;
    int masterLevel = 255;
    int altMappingPriority = 100;
    int altMasterLevel = 255;
    QByteArray spare = QByteArray(8, '\0');
    Table universe{}, outputType{}, lengthPixels{}, groupSize{}, colorOrder{}, startUniverse{},
        startAddress{}, reverse{}, zigZag{}, nullPixels{};

    // Offsets of the tables' entry 0 (one byte or 16 bits per entry).
    static constexpr int kUniverse = 62, kOutputType = 94, kLengthPixels = 110, kGroupSize = 142,
                         kColorOrder = 158, kStartUniverse = 174, kStartAddress = 206,
                         kReverse = 238, kZigZag = 254, kNullPixels = 270;

    QByteArray bytes() const {
        QByteArray b(286, '\0');
        put(b, 0xFBF0);
        b[48] = static_cast<char>(syncMode);            // syncMode
        b[49] = static_cast<char>(outputRate);          // outputRate
        b[50] = static_cast<char>(mappingMode);         // mappingMode
        b[51] = static_cast<char>(masterLevel);         // masterLevel
        b[52] = static_cast<char>(altMappingPriority);  // alternateMappingPriority
        b[53] = static_cast<char>(altMasterLevel);      // alternateMappingMasterLevel
        b.replace(54, 8, spare);                        // spare4 … spare11
        for (int e = 0; e < 16; ++e) {
            putBe16(b, kUniverse + 2 * e, universe[e]);
            b[kOutputType + e] = static_cast<char>(outputType[e]);
            putBe16(b, kLengthPixels + 2 * e, lengthPixels[e]);
            b[kGroupSize + e] = static_cast<char>(groupSize[e]);
            b[kColorOrder + e] = static_cast<char>(colorOrder[e]);
            putBe16(b, kStartUniverse + 2 * e, startUniverse[e]);
            putBe16(b, kStartAddress + 2 * e, startAddress[e]);
            b[kReverse + e] = static_cast<char>(reverse[e]);
            b[kZigZag + e] = static_cast<char>(zigZag[e]);
            b[kNullPixels + e] = static_cast<char>(nullPixels[e]);
        }
        return b;
    }

    // A different value in every entry of every table, non-zero spares, and
    // codes that no pop-up item carries: pixel type 0x10 (entry 1), colour
    // order 9 (entry 2), sync mode 7 and mapping mode 5. Reverse holds codes
    // other than 0 and 1. No entry of outputs 1-4 holds pixel type 69.
    static PixelSettings varied() {
        PixelSettings s;
        s.syncMode = 7;
        s.outputRate = 33;
        s.mappingMode = 5;
        s.masterLevel = 201;
        s.altMappingPriority = 150;
        s.altMasterLevel = 77;
        s.spare = QByteArray::fromHex("A1B2C3D4E5F60718");
        const Table types{67, 0x10, 70, 65, 66, 68, 71, 72, 69, 1, 2, 3, 4, 5, 6, 7};
        const Table orders{1, 3, 9, 5, 4, 0, 2, 6, 7, 8, 10, 11, 12, 13, 14, 15};
        for (int e = 0; e < 16; ++e) {
            s.universe[e] = 1000 + 17 * e;
            s.outputType[e] = types[e];
            s.lengthPixels[e] = 100 + 31 * e;
            s.groupSize[e] = 2 + e;
            s.colorOrder[e] = orders[e];
            s.startUniverse[e] = 300 + 9 * e;
            s.startAddress[e] = 1 + 21 * e;
            s.reverse[e] = e;
            s.zigZag[e] = 10 + 3 * e;
            s.nullPixels[e] = 15 - e;
        }
        return s;
    }
};

// Poll replies of the families.
inline PollReply dmxNode(const QString& mac, int hi, int lo, std::uint16_t oem = 0) {
    PollReply r;
    r.mac = mac;
    r.oem = oem;
    r.firmwareHi = hi;
    r.firmwareLo = lo;
    return r;
}
inline PollReply zeph4(int hi, int lo) { return dmxNode("02:7C:4D:00:30:01", hi, lo); }
inline PollReply zeph1(int hi, int lo) { return dmxNode("02:7C:4D:00:24:10", hi, lo); }
inline PollReply zeph4Pro(int hi, int lo) {
    return dmxNode("02:7C:4D:01:00:07", hi, lo, kOemZeph4Pro);
}
inline PollReply voxir4Pro(int hi, int lo) {
    return dmxNode("02:7C:4D:01:00:08", hi, lo, kOemVoxir4Pro);
}
inline PollReply voxir(int hi, int lo) { return dmxNode("02:7C:4D:01:00:09", hi, lo, kOemVoxir); }

// A node of the same model at another address: a node's MAC is its own, so
// its last byte follows the address's last number (the model stays).
inline PollReply at(PollReply reply, const QString& ip) {
    reply.ip = ip;
    reply.mac = withLastMacByte(reply.mac, ip);
    return reply;
}

}  // namespace zeph::testing
