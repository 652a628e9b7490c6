#pragma once
// The table of RDM devices over Art-Net 4: ArtTodRequest (0x8000), ArtTodData
// (0x8100) and ArtTodControl (0x8200). Each packet is a value with its
// fields; build() lays it out byte for byte, parse() reads a received
// datagram (nothing when it is not that packet, too short or malformed).
// Longer datagrams are read up to the fields defined, as Art-Net asks.
//
// A controller asks a node for its table with ArtTodRequest (one Net, up to
// 32 Port-Address low bytes); the node answers for each port with one or
// more ArtTodData blocks (at most 200 UIDs each, BlockCount 0, 1, ...; a
// TodGatherer joins them). ArtTodControl with AtcFlush makes the node
// forget its table and discover again; it answers with ArtTodData when done.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Datagram.h"
#include "PortAddress.h"
#include "RdmUid.h"
#include "Records.h"

namespace zeph::protocol {

// RdmVer of ArtTodData and ArtRdm.
inline constexpr std::uint8_t kRdmVersionDraft = 0x00;
inline constexpr std::uint8_t kRdmVersionStandard = 0x01;  // ANSI E1.20 (RDM 1.0)

// Offsets shared by the three packets and ArtRdm.
namespace rdmframe {
inline constexpr std::size_t kSpare = 14;    // 7 (ArtTodData: 6, then BindIndex)
inline constexpr std::size_t kNet = 21;      // Port-Address bits 14-8
inline constexpr std::size_t kCommand = 22;  // ArtTodData: CommandResponse
inline constexpr std::size_t kAddress = 23;  // Port-Address bits 7-0
inline constexpr std::size_t kHeaderSize = 24;
}  // namespace rdmframe

// ArtTodRequest: Filler1-2 (12-13) and Spare1-7 (14-20) zero.
namespace todrequest {
inline constexpr std::size_t kAdCount = 23;
inline constexpr std::size_t kAddress = 24;  // 32 low bytes, AdCount of them used
inline constexpr std::size_t kMaxAddresses = 32;
}  // namespace todrequest

// ArtTodData.
namespace toddata {
inline constexpr std::size_t kRdmVer = 12;
inline constexpr std::size_t kPort = 13;       // physical port 1-4
inline constexpr std::size_t kSpare = 14;      // 6
inline constexpr std::size_t kBindIndex = 20;
inline constexpr std::size_t kUidTotal = 24;   // 2, big-endian
inline constexpr std::size_t kBlockCount = 26;
inline constexpr std::size_t kUidCount = 27;
inline constexpr std::size_t kTod = 28;        // UidCount UIDs of 6 bytes
inline constexpr std::size_t kMaxUids = 200;
}  // namespace toddata

enum class TodCommand : std::uint8_t { TodFull = 0x00 };
enum class TodResponse : std::uint8_t {
    TodFull = 0x00,  // the whole table, or a block of it
    TodNak = 0xFF,   // the table is not available (discovery not done)
};
enum class TodControlCommand : std::uint8_t {
    AtcNone = 0x00,
    AtcFlush = 0x01,   // forget the table and discover again
    AtcEnd = 0x02,     // end incremental discovery
    AtcIncOn = 0x03,   // incremental discovery on
    AtcIncOff = 0x04,  // incremental discovery off
};

struct ArtTodRequest {
    static constexpr OpCode kOpCode = OpCode::TodRequest;
    static constexpr std::size_t kSize = todrequest::kAddress + todrequest::kMaxAddresses;  // 56
    static constexpr std::size_t kMinSize = todrequest::kAddress;  // with AdCount 0

    std::uint8_t net = 0;
    TodCommand command = TodCommand::TodFull;
    std::vector<std::uint8_t> addresses;  // low bytes of the Port-Addresses, at most 32

    // The request for one port.
    static ArtTodRequest forPort(std::uint16_t portAddress);
    // The 15-bit Port-Addresses asked for.
    std::vector<std::uint16_t> portAddresses() const;

    // Always 56 bytes; nothing when there are more than 32 addresses.
    std::optional<Datagram> build() const;
    // AdCount up to 32 and the addresses it counts present.
    static std::optional<ArtTodRequest> parse(Bytes datagram);
    bool operator==(const ArtTodRequest&) const = default;
};

struct ArtTodData {
    static constexpr OpCode kOpCode = OpCode::TodData;
    static constexpr std::size_t kHeaderSize = toddata::kTod;  // 28, then 6 per UID

    std::uint8_t rdmVersion = kRdmVersionStandard;
    std::uint8_t port = 1;
    std::uint8_t bindIndex = 1;
    std::uint8_t net = 0;
    TodResponse commandResponse = TodResponse::TodFull;
    std::uint8_t address = 0;
    std::uint16_t uidTotal = 0;   // devices on the port, over all blocks
    std::uint8_t blockCount = 0;  // index of this block
    std::vector<RdmUid> uids;     // this block's, at most 200

    std::uint16_t portAddress() const { return portAddressOf(net, address); }
    void setPortAddress(std::uint16_t portAddress);

    // 28 + 6 × UIDs bytes; nothing when there are more than 200 UIDs.
    std::optional<Datagram> build() const;
    // UidCount up to 200 and its UIDs present.
    static std::optional<ArtTodData> parse(Bytes datagram);
    // A whole table as blocks of 200 UIDs: each a copy of `header` with
    // UidTotal the table's size and BlockCount 0, 1, ...; one empty block for
    // an empty table. Nothing when the table needs more than 256 blocks.
    static std::optional<std::vector<Datagram>> blocks(const ArtTodData& header,
                                                       std::span<const RdmUid> table);
    bool operator==(const ArtTodData&) const = default;
};

struct ArtTodControl {
    static constexpr OpCode kOpCode = OpCode::TodControl;
    static constexpr std::size_t kSize = rdmframe::kHeaderSize;  // 24

    std::uint8_t net = 0;
    TodControlCommand command = TodControlCommand::AtcNone;
    std::uint8_t address = 0;

    static ArtTodControl flush(std::uint16_t portAddress);
    std::uint16_t portAddress() const { return portAddressOf(net, address); }

    Datagram build() const;
    static std::optional<ArtTodControl> parse(Bytes datagram);
    bool operator==(const ArtTodControl&) const = default;
};

}  // namespace zeph::protocol
