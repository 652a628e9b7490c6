#pragma once
// The rig's own encoding of ANSI E1.20 (RDM) messages as ArtRdm carries them:
// without the start code, with the 16-bit checksum at the end. Written apart
// from the application's protocol layer, so that each checks the other.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace zeph::nodesim::rdm {

// A device's unique ID: ESTA manufacturer part and device part.
struct Uid {
    quint16 manufacturer = 0;
    quint32 device = 0;

    static constexpr int kSize = 6;
    static constexpr quint32 kAllDevices = 0xFFFFFFFFu;

    QString text() const;  // "7FF1:00000101"
    static std::optional<Uid> parse(const QString& text);
    static Uid read(const QByteArray& d, int at);
    void write(QByteArray& d, int at) const;
    // Addressed to every device, or to every device of `uid`'s manufacturer.
    bool isBroadcastTo(const Uid& uid) const;

    friend bool operator==(const Uid&, const Uid&) = default;
    friend auto operator<=>(const Uid&, const Uid&) = default;
};

inline constexpr quint8 kStartCode = 0xCC;
inline constexpr quint8 kSubStartCode = 0x01;

// Offsets in a message without its start code.
inline constexpr int kSubStartAt = 0;
inline constexpr int kLengthAt = 1;  // message length, start code included, checksum not
inline constexpr int kDestinationAt = 2;
inline constexpr int kSourceAt = 8;
inline constexpr int kTransactionAt = 14;
inline constexpr int kPortOrResponseAt = 15;
inline constexpr int kMessageCountAt = 16;
inline constexpr int kSubDeviceAt = 17;
inline constexpr int kCommandClassAt = 19;
inline constexpr int kPidAt = 20;
inline constexpr int kDataLengthAt = 22;
inline constexpr int kDataAt = 23;
inline constexpr int kBaseLength = 24;  // message length of a message without data
inline constexpr int kChecksumSize = 2;
inline constexpr int kMaxData = 231;    // 255 - 24

enum CommandClass : quint8 {
    kDiscovery = 0x10,
    kGet = 0x20,
    kGetResponse = 0x21,
    kSet = 0x30,
    kSetResponse = 0x31,
};

enum ResponseType : quint8 {
    kAck = 0x00,
    kAckTimer = 0x01,
    kNackReason = 0x02,
    kAckOverflow = 0x03
};

enum NackReason : quint16 {
    kUnknownPid = 0x0000,
    kFormatError = 0x0001,
    kWriteProtect = 0x0004,
    kUnsupportedCommandClass = 0x0005,
    kDataOutOfRange = 0x0006,
    kSubDeviceOutOfRange = 0x0009,
};

enum Pid : quint16 {
    kQueuedMessage = 0x0020,
    kStatusMessages = 0x0030,
    kSupportedParameters = 0x0050,
    kParameterDescription = 0x0051,
    kDeviceInfo = 0x0060,
    kDeviceModelDescription = 0x0080,
    kManufacturerLabel = 0x0081,
    kDeviceLabel = 0x0082,
    kSoftwareVersionLabel = 0x00C0,
    kDmxPersonality = 0x00E0,
    kDmxPersonalityDescription = 0x00E1,
    kDmxStartAddress = 0x00F0,
    kIdentifyDevice = 0x1000,
    kFirstManufacturerPid = 0x8000,
};

inline constexpr quint16 kRootDevice = 0x0000;
inline constexpr quint16 kAllSubDevices = 0xFFFF;
inline constexpr int kTextMax = 32;  // labels and descriptions, not terminated

struct Message {
    Uid destination;
    Uid source;
    quint8 transaction = 0;
    quint8 portOrResponse = 0;  // port ID in a request, response type in a response
    quint8 messageCount = 0;
    quint16 subDevice = kRootDevice;
    quint8 commandClass = 0;
    quint16 pid = 0;
    QByteArray data;  // at most kMaxData bytes
};

// Sum of the start code and the first `count` bytes of `bytes`, modulo 2^16.
quint16 checksum(const QByteArray& bytes, int count);

// A message as ArtRdm carries it; nothing for a wrong sub-start code, a
// message length that disagrees with the data length or the bytes given,
// or a wrong checksum. Bytes after the checksum are padding.
std::optional<Message> parse(const QByteArray& bytes);
QByteArray encode(const Message& m);

}  // namespace zeph::nodesim::rdm
