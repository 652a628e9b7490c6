#pragma once
// Received datagrams for the protocol tests, built from the named offsets.
// Text fields are copied byte for byte (no terminator added), so a test can
// fill a field completely.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "protocol/ArtNetNode.h"
#include "protocol/Records.h"

namespace zeph::protocol::test {

// Zeroed datagram of `size` bytes with "Art-Net\0" and the OpCode (low byte first).
inline Datagram framedDatagram(std::size_t size, std::uint16_t opCode) {
    Datagram d(size, 0);
    constexpr std::string_view kId("Art-Net\0", 8);
    std::copy_n(kId.begin(), std::min(size, kId.size()), d.begin());
    if (size > frame::kOpCode + 1) {
        d[frame::kOpCode] = static_cast<std::uint8_t>(opCode & 0xFF);
        d[frame::kOpCode + 1] = static_cast<std::uint8_t>(opCode >> 8);
    }
    return d;
}

inline void putBytes(Datagram& d, std::size_t at, std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), d.begin() + static_cast<std::ptrdiff_t>(at));
}

struct PollReplyFields {
    std::array<std::uint8_t, 4> ip{192, 168, 1, 200};
    std::array<std::uint8_t, 6> mac{0x02, 0x7C, 0x4D, 0x00, 0x35, 0x00};
    std::uint8_t oemHi = 0x00;
    std::uint8_t oemLo = 0x00;
    std::uint8_t versionHi = 3;
    std::uint8_t versionLo = 12;
    std::string_view shortName = "Stage L";
    std::string_view longName = "Stage left truss";
    std::string_view nodeReport = "#0001 [0042] Power On Tests successful";
    std::uint8_t numPortsHi = 0;
    std::uint8_t numPortsLo = 4;
    std::uint8_t bindIndex = 0;
};

// An ArtPollReply of 239 bytes (or `size`) from the fields.
inline Datagram pollReply(const PollReplyFields& f = {}, std::size_t size = kPollReplySize) {
    Datagram d = framedDatagram(size, 0x2100);                    // ID, OpCode 0x2100
    std::copy(f.ip.begin(), f.ip.end(), d.begin() + pollreply::kIpAddress);  // first octet first
    d[pollreply::kPort] = 0x36;                                   // port 6454, low byte first
    d[pollreply::kPort + 1] = 0x19;
    d[pollreply::kVersInfoH] = f.versionHi;                       // firmware major
    d[pollreply::kVersInfoL] = f.versionLo;                       // firmware minor
    d[pollreply::kOemHi] = f.oemHi;                               // OEM code high
    d[pollreply::kOem] = f.oemLo;                                 // OEM code low
    putBytes(d, pollreply::kShortName, f.shortName);              // short name, 18 bytes
    putBytes(d, pollreply::kLongName, f.longName);                // long name, 64 bytes
    putBytes(d, pollreply::kNodeReport, f.nodeReport);            // node report, 64 bytes
    d[pollreply::kNumPortsHi] = f.numPortsHi;                     // ports, high (not read)
    d[pollreply::kNumPortsLo] = f.numPortsLo;                     // ports, low
    std::copy(f.mac.begin(), f.mac.end(), d.begin() + pollreply::kMac);  // MAC, first byte first
    d[pollreply::kBindIndex] = f.bindIndex;                       // bind index
    return d;
}

inline ArtNetNode nodeWith(const PollReplyFields& f = {}) {
    ArtNetNode node;
    node.inputArtPollReply(pollReply(f));
    return node;
}

// An ArtTrigger of 530 bytes.
inline Datagram artTrigger(std::uint8_t key, std::uint8_t subKey, std::string_view data) {
    Datagram d = framedDatagram(kArtTriggerSize, 0x9900);  // ID, OpCode 0x9900
    d[frame::kProtVerLo] = kProtocolVersionLo;             // protocol version 14
    d[trigger::kKey] = key;                                // key
    d[trigger::kSubKey] = subKey;                          // sub-key
    putBytes(d, trigger::kData, data);                     // payload text
    return d;
}

}  // namespace zeph::protocol::test
