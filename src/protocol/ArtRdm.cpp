#include "ArtRdm.h"

#include <algorithm>

#include "Framing.h"

namespace zeph::protocol {

ArtRdm ArtRdm::forPort(std::uint16_t portAddress, std::vector<std::uint8_t> rdmPacket) {
    ArtRdm packet;
    packet.net = portAddressNet(portAddress);
    packet.address = portAddressLow(portAddress);
    packet.rdmPacket = std::move(rdmPacket);
    return packet;
}

std::optional<Datagram> ArtRdm::build() const {
    if (rdmPacket.size() > artrdm::kMaxRdmPacket) return std::nullopt;
    Datagram packet = framedPacket(kHeaderSize + rdmPacket.size(), kOpCode);
    packet[artrdm::kRdmVer] = rdmVersion;
    packet[rdmframe::kNet] = net;
    packet[rdmframe::kCommand] = static_cast<std::uint8_t>(command);
    packet[rdmframe::kAddress] = address;
    std::copy(rdmPacket.begin(), rdmPacket.end(), packet.begin() + artrdm::kRdmPacket);
    return packet;
}

std::optional<ArtRdm> ArtRdm::parse(Bytes datagram) {
    if (!isPacket(datagram, kOpCode, kHeaderSize)) return std::nullopt;
    ArtRdm packet;
    packet.rdmVersion = datagram[artrdm::kRdmVer];
    packet.net = datagram[rdmframe::kNet];
    packet.command = static_cast<ArtRdmCommand>(datagram[rdmframe::kCommand]);
    packet.address = datagram[rdmframe::kAddress];
    const auto rest = datagram.subspan(artrdm::kRdmPacket);
    const auto kept = rest.first(std::min(rest.size(), artrdm::kMaxRdmPacket));
    packet.rdmPacket.assign(kept.begin(), kept.end());
    return packet;
}

std::optional<Datagram> buildArtRdm(std::uint16_t portAddress, const RdmMessage& message) {
    auto packet = message.encode();
    if (!packet) return std::nullopt;
    return ArtRdm::forPort(portAddress, std::move(*packet)).build();
}

std::optional<ReceivedRdm> parseArtRdmMessage(Bytes datagram) {
    const auto packet = ArtRdm::parse(datagram);
    if (!packet) return std::nullopt;
    auto message = RdmMessage::decode(packet->rdmPacket);
    if (!message) return std::nullopt;
    return ReceivedRdm{packet->portAddress(), std::move(*message)};
}

}  // namespace zeph::protocol
