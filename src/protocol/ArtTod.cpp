#include "ArtTod.h"

#include <algorithm>

#include "Framing.h"

namespace zeph::protocol {

namespace {

// Blocks of one table: BlockCount is one byte.
constexpr std::size_t kMaxBlocks = 256;

}  // namespace

// ---- ArtTodRequest --------------------------------------------------------------------

ArtTodRequest ArtTodRequest::forPort(std::uint16_t portAddress) {
    return {portAddressNet(portAddress), TodCommand::TodFull, {portAddressLow(portAddress)}};
}

std::vector<std::uint16_t> ArtTodRequest::portAddresses() const {
    std::vector<std::uint16_t> result;
    result.reserve(addresses.size());
    for (std::uint8_t low : addresses) result.push_back(portAddressOf(net, low));
    return result;
}

std::optional<Datagram> ArtTodRequest::build() const {
    if (addresses.size() > todrequest::kMaxAddresses) return std::nullopt;
    Datagram packet = framedPacket(kSize, kOpCode);
    packet[rdmframe::kNet] = net;
    packet[rdmframe::kCommand] = static_cast<std::uint8_t>(command);
    packet[todrequest::kAdCount] = static_cast<std::uint8_t>(addresses.size());
    std::copy(addresses.begin(), addresses.end(), packet.begin() + todrequest::kAddress);
    return packet;
}

std::optional<ArtTodRequest> ArtTodRequest::parse(Bytes datagram) {
    if (!isPacket(datagram, kOpCode, kMinSize)) return std::nullopt;
    const std::size_t count = datagram[todrequest::kAdCount];
    if (count > todrequest::kMaxAddresses || datagram.size() < todrequest::kAddress + count) {
        return std::nullopt;
    }
    const auto first = datagram.begin() + todrequest::kAddress;
    return ArtTodRequest{datagram[rdmframe::kNet],
                         static_cast<TodCommand>(datagram[rdmframe::kCommand]),
                         {first, first + static_cast<std::ptrdiff_t>(count)}};
}

// ---- ArtTodData -----------------------------------------------------------------------

void ArtTodData::setPortAddress(std::uint16_t portAddress) {
    net = portAddressNet(portAddress);
    address = portAddressLow(portAddress);
}

std::optional<Datagram> ArtTodData::build() const {
    if (uids.size() > toddata::kMaxUids) return std::nullopt;
    Datagram packet = framedPacket(kHeaderSize + kRdmUidSize * uids.size(), kOpCode);
    packet[toddata::kRdmVer] = rdmVersion;
    packet[toddata::kPort] = port;
    packet[toddata::kBindIndex] = bindIndex;
    packet[rdmframe::kNet] = net;
    packet[rdmframe::kCommand] = static_cast<std::uint8_t>(commandResponse);
    packet[rdmframe::kAddress] = address;
    storeBe16(packet, toddata::kUidTotal, uidTotal);
    packet[toddata::kBlockCount] = blockCount;
    packet[toddata::kUidCount] = static_cast<std::uint8_t>(uids.size());
    for (std::size_t i = 0; i < uids.size(); ++i) {
        uids[i].store(packet, toddata::kTod + kRdmUidSize * i);
    }
    return packet;
}

std::optional<ArtTodData> ArtTodData::parse(Bytes datagram) {
    if (!isPacket(datagram, kOpCode, kHeaderSize)) return std::nullopt;
    const std::size_t count = datagram[toddata::kUidCount];
    if (count > toddata::kMaxUids || datagram.size() < kHeaderSize + kRdmUidSize * count) {
        return std::nullopt;
    }
    ArtTodData data;
    data.rdmVersion = datagram[toddata::kRdmVer];
    data.port = datagram[toddata::kPort];
    data.bindIndex = datagram[toddata::kBindIndex];
    data.net = datagram[rdmframe::kNet];
    data.commandResponse = static_cast<TodResponse>(datagram[rdmframe::kCommand]);
    data.address = datagram[rdmframe::kAddress];
    data.uidTotal = loadBe16(datagram, toddata::kUidTotal);
    data.blockCount = datagram[toddata::kBlockCount];
    data.uids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        data.uids.push_back(RdmUid::load(datagram, toddata::kTod + kRdmUidSize * i));
    }
    return data;
}

std::optional<std::vector<Datagram>> ArtTodData::blocks(const ArtTodData& header,
                                                        std::span<const RdmUid> table) {
    const std::size_t count = std::max<std::size_t>(
        1, (table.size() + toddata::kMaxUids - 1) / toddata::kMaxUids);
    if (count > kMaxBlocks) return std::nullopt;
    std::vector<Datagram> result;
    result.reserve(count);
    ArtTodData block = header;
    block.uidTotal = static_cast<std::uint16_t>(table.size());
    for (std::size_t b = 0, first = 0; b < count; ++b, first += toddata::kMaxUids) {
        const auto part = table.subspan(first, std::min(toddata::kMaxUids, table.size() - first));
        block.blockCount = static_cast<std::uint8_t>(b);
        block.uids.assign(part.begin(), part.end());
        result.push_back(*block.build());
    }
    return result;
}

// ---- ArtTodControl --------------------------------------------------------------------

ArtTodControl ArtTodControl::flush(std::uint16_t portAddress) {
    return {portAddressNet(portAddress), TodControlCommand::AtcFlush,
            portAddressLow(portAddress)};
}

Datagram ArtTodControl::build() const {
    Datagram packet = framedPacket(kSize, kOpCode);
    packet[rdmframe::kNet] = net;
    packet[rdmframe::kCommand] = static_cast<std::uint8_t>(command);
    packet[rdmframe::kAddress] = address;
    return packet;
}

std::optional<ArtTodControl> ArtTodControl::parse(Bytes datagram) {
    if (!isPacket(datagram, kOpCode, kSize)) return std::nullopt;
    return ArtTodControl{datagram[rdmframe::kNet],
                         static_cast<TodControlCommand>(datagram[rdmframe::kCommand]),
                         datagram[rdmframe::kAddress]};
}

}  // namespace zeph::protocol
