#pragma once
// ArtRdm (OpCode 0x8300): one RDM message between a controller and a node
// port, addressed by Port-Address. The RDM packet travels without its start
// code (0xCC): from the sub-start code through the checksum, as
// RdmMessage::encode() gives it and RdmMessage::decode() reads it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ArtTod.h"
#include "Datagram.h"
#include "PortAddress.h"
#include "RdmMessage.h"
#include "Records.h"

namespace zeph::protocol {

// Filler (13) and Spare1-7 (14-20) zero; Net, Command, Address as rdmframe.
namespace artrdm {
inline constexpr std::size_t kRdmVer = 12;
inline constexpr std::size_t kRdmPacket = 24;
// Message length 255 at most, less the start code, plus the checksum.
inline constexpr std::size_t kMaxRdmPacket = 256;
}  // namespace artrdm

enum class ArtRdmCommand : std::uint8_t { ArProcess = 0x00 };

struct ArtRdm {
    static constexpr OpCode kOpCode = OpCode::Rdm;
    static constexpr std::size_t kHeaderSize = artrdm::kRdmPacket;  // 24

    std::uint8_t rdmVersion = kRdmVersionStandard;
    std::uint8_t net = 0;
    ArtRdmCommand command = ArtRdmCommand::ArProcess;
    std::uint8_t address = 0;
    std::vector<std::uint8_t> rdmPacket;  // without the start code

    // An ArProcess packet carrying `rdmPacket` to or from one port.
    static ArtRdm forPort(std::uint16_t portAddress, std::vector<std::uint8_t> rdmPacket);
    std::uint16_t portAddress() const { return portAddressOf(net, address); }

    // 24 bytes and the RDM packet; nothing when that is longer than 256.
    std::optional<Datagram> build() const;
    // The bytes after the header, up to 256, are the RDM packet (the message
    // inside says how many of them count).
    static std::optional<ArtRdm> parse(Bytes datagram);
    bool operator==(const ArtRdm&) const = default;
};

// The ArtRdm datagram that carries `message` to or from one port; nothing
// when the message has more than 231 bytes of parameter data.
std::optional<Datagram> buildArtRdm(std::uint16_t portAddress, const RdmMessage& message);

// An ArtRdm datagram read down to its message.
struct ReceivedRdm {
    std::uint16_t portAddress = 0;
    RdmMessage message;
};
// Nothing when the datagram is no ArtRdm or its RDM packet does not decode.
std::optional<ReceivedRdm> parseArtRdmMessage(Bytes datagram);

}  // namespace zeph::protocol
