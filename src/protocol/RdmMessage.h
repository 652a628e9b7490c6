#pragma once
// One ANSI E1.20 RDM message: the fields from the sub-start code to the
// parameter data, and its 16-bit additive checksum. encode() and decode()
// work on the packet as ArtRdm carries it, without the start code 0xCC; the
// checksum still counts that start code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Datagram.h"
#include "RdmUid.h"

namespace zeph::protocol {

inline constexpr std::uint8_t kRdmStartCode = 0xCC;
inline constexpr std::uint8_t kRdmSubStartCode = 0x01;

// Offsets in the packet without its start code: E1.20 slot numbers less one.
namespace rdm {
inline constexpr std::size_t kSubStartCode = 0;
inline constexpr std::size_t kMessageLength = 1;      // slots from the start code to the data's end
inline constexpr std::size_t kDestination = 2;        // 6
inline constexpr std::size_t kSource = 8;             // 6
inline constexpr std::size_t kTransactionNumber = 14;
inline constexpr std::size_t kPortIdResponseType = 15;
inline constexpr std::size_t kMessageCount = 16;
inline constexpr std::size_t kSubDevice = 17;         // 2, big-endian
inline constexpr std::size_t kCommandClass = 19;
inline constexpr std::size_t kPid = 20;               // 2, big-endian
inline constexpr std::size_t kPdl = 22;
inline constexpr std::size_t kParameterData = 23;     // PDL bytes, then the checksum
inline constexpr std::size_t kChecksumSize = 2;       // big-endian
// Message length counts the start code, so it is PDL + 24.
inline constexpr std::size_t kMessageLengthWithoutData = kParameterData + 1;
inline constexpr std::size_t kMaxMessageLength = 255;
// 231 bytes.
inline constexpr std::size_t kMaxParameterData = kMaxMessageLength - kMessageLengthWithoutData;
}  // namespace rdm

enum class RdmCommandClass : std::uint8_t {
    DiscoveryCommand = 0x10,
    DiscoveryCommandResponse = 0x11,
    GetCommand = 0x20,
    GetCommandResponse = 0x21,
    SetCommand = 0x30,
    SetCommandResponse = 0x31,
};

// Response type, in a response's port ID / response type field.
enum class RdmResponseType : std::uint8_t {
    Ack = 0x00,
    AckTimer = 0x01,     // data: the estimated time until the answer, in 100 ms
    NackReason = 0x02,   // data: the reason code
    AckOverflow = 0x03,  // data: one part; ask again for the next
};

// Parameter IDs this program uses (any other value may travel too).
enum class RdmPid : std::uint16_t {
    DiscUniqueBranch = 0x0001,
    DiscMute = 0x0002,
    DiscUnMute = 0x0003,
    QueuedMessage = 0x0020,
    StatusMessages = 0x0030,
    SupportedParameters = 0x0050,
    ParameterDescription = 0x0051,
    DeviceInfo = 0x0060,
    DeviceModelDescription = 0x0080,
    ManufacturerLabel = 0x0081,
    DeviceLabel = 0x0082,
    SoftwareVersionLabel = 0x00C0,
    DmxPersonality = 0x00E0,
    DmxPersonalityDescription = 0x00E1,
    DmxStartAddress = 0x00F0,
    IdentifyDevice = 0x1000,
};

// The sub-device of the device itself, and of all its sub-devices.
inline constexpr std::uint16_t kRootDevice = 0x0000;
inline constexpr std::uint16_t kAllSubDevices = 0xFFFF;
// The port ID a request of this program carries.
inline constexpr std::uint8_t kControllerPortId = 1;

struct RdmMessage {
    RdmUid destination;
    RdmUid source;
    std::uint8_t transactionNumber = 0;
    // A request's port ID (1-255), a response's RdmResponseType.
    std::uint8_t portIdOrResponseType = kControllerPortId;
    std::uint8_t messageCount = 0;  // responses: messages the device has queued
    std::uint16_t subDevice = kRootDevice;
    RdmCommandClass commandClass = RdmCommandClass::GetCommand;
    RdmPid pid{};
    std::vector<std::uint8_t> data;  // parameter data, at most 231 bytes

    bool isResponse() const;
    RdmResponseType responseType() const {
        return static_cast<RdmResponseType>(portIdOrResponseType);
    }

    // PDL + 26 bytes, the checksum last; nothing when the data is longer
    // than 231 bytes.
    std::optional<std::vector<std::uint8_t>> encode() const;
    // Nothing unless the sub-start code is 0x01, the message length is PDL +
    // 24, the bytes reach the checksum and the checksum matches. Bytes after
    // the checksum are not read.
    static std::optional<RdmMessage> decode(Bytes packet);
    bool operator==(const RdmMessage&) const = default;
};

// The checksum of a packet without its start code: 0xCC plus every byte,
// modulo 0x10000.
std::uint16_t rdmChecksum(Bytes withoutStartCode);

// The response's command class for a request's (GET -> GET_RESPONSE ...).
RdmCommandClass responseClassOf(RdmCommandClass request);

// What a request asks, before it is addressed: the command class, the PID
// and the parameter data. RdmParameters.h builds them.
struct RdmRequest {
    RdmCommandClass commandClass = RdmCommandClass::GetCommand;
    RdmPid pid{};
    std::vector<std::uint8_t> data;
    bool operator==(const RdmRequest&) const = default;
};

// The request as a message from `source` to `destination`, with port ID 1.
RdmMessage addressRequest(const RdmRequest& request, RdmUid source, RdmUid destination,
                          std::uint8_t transactionNumber, std::uint16_t subDevice = kRootDevice);

// True when `response` answers `request`: the response class of its class,
// its transaction number, its sub-device, from its destination to its
// source, and its PID (any PID answers QUEUED_MESSAGE, a SET's answer too).
// A request to a broadcast UID has no answer.
bool isResponseTo(const RdmMessage& response, const RdmMessage& request);

}  // namespace zeph::protocol
