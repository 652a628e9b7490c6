#pragma once
// NACK reason codes of a NACK_REASON response: ANSI E1.20 (0x0000-0x000A)
// and the codes E1.37-2, E1.37-7 and E1.33 added (0x000B-0x0013).

#include <cstdint>
#include <string>

namespace zeph::protocol {

enum class RdmNackReason : std::uint16_t {
    UnknownPid = 0x0000,
    FormatError = 0x0001,
    HardwareFault = 0x0002,
    ProxyReject = 0x0003,
    WriteProtect = 0x0004,
    UnsupportedCommandClass = 0x0005,
    DataOutOfRange = 0x0006,
    BufferFull = 0x0007,
    PacketSizeUnsupported = 0x0008,
    SubDeviceOutOfRange = 0x0009,
    ProxyBufferFull = 0x000A,
    ActionNotSupported = 0x000B,
    EndpointNumberInvalid = 0x000C,
    InvalidEndpointMode = 0x000D,
    UnknownUid = 0x000E,
    UnknownScope = 0x000F,
    InvalidStaticConfigType = 0x0010,
    InvalidIpv4Address = 0x0011,
    InvalidIpv6Address = 0x0012,
    InvalidPort = 0x0013,
};

// The standard's name, e.g. "NR_UNKNOWN_PID"; "NR_0x1234" for a code it
// does not name.
std::string rdmNackName(RdmNackReason reason);
// A sentence for the user, e.g. "The device does not support this
// parameter."; "Unknown reason 0x1234." for a code without a name.
std::string rdmNackText(RdmNackReason reason);

}  // namespace zeph::protocol
