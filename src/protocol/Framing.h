#pragma once
// Art-Net framing and the field formats shared by every record: packet ID,
// OpCode, protocol version, MAC and IPv4 fields.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "ByteOrder.h"
#include "Datagram.h"
#include "Ipv4.h"
#include "Records.h"

namespace zeph::protocol {

inline constexpr std::array<std::uint8_t, frame::kIdSize> kPacketId{'A', 'r', 't', '-',
                                                                   'N', 'e', 't', 0};
inline constexpr std::size_t kMacSize = 6;

constexpr std::uint16_t opCodeValue(OpCode code) { return static_cast<std::uint16_t>(code); }

// True when the bytes begin with "Art-Net" and a zero byte.
inline bool hasPacketId(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPacketId.size() &&
           std::equal(kPacketId.begin(), kPacketId.end(), bytes.begin());
}

// True when the datagram has the packet ID, the OpCode `code` and at least
// `minSize` bytes.
inline bool isPacket(std::span<const std::uint8_t> bytes, OpCode code, std::size_t minSize) {
    return bytes.size() >= std::max(minSize, frame::kOpCode + 2) && hasPacketId(bytes) &&
           loadLe16(bytes, frame::kOpCode) == opCodeValue(code);
}

// Packet ID, OpCode (little-endian) and protocol version 0/14 at offsets 0-11.
inline void writeHeader(std::span<std::uint8_t> packet, OpCode code) {
    std::copy(kPacketId.begin(), kPacketId.end(), packet.begin());
    storeLe16(packet, frame::kOpCode, opCodeValue(code));
    packet[frame::kProtVerHi] = kProtocolVersionHi;
    packet[frame::kProtVerLo] = kProtocolVersionLo;
}

// A zero-filled packet of `size` bytes with the framing of `code`.
inline Datagram framedPacket(std::size_t size, OpCode code) {
    Datagram packet(size, 0);
    writeHeader(packet, code);
    return packet;
}

// Six bytes at `at` as "%02X:%02X:%02X:%02X:%02X:%02X".
inline std::string formatMac(std::span<const std::uint8_t> bytes, std::size_t at) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[at], bytes[at + 1],
                  bytes[at + 2], bytes[at + 3], bytes[at + 4], bytes[at + 5]);
    return text;
}

// Four bytes at `at`, first octet first, as dotted decimal.
inline std::string loadIpv4Text(std::span<const std::uint8_t> bytes, std::size_t at) {
    return formatIpv4(loadBe32(bytes, at));
}

// Stores the parsed address; text that does not parse leaves the field as it was.
inline void storeIpv4Text(std::span<std::uint8_t> bytes, std::size_t at, std::string_view text) {
    if (const auto address = parseIpv4(text)) storeBe32(bytes, at, *address);
}

}  // namespace zeph::protocol
