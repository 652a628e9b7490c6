/*
 * Turns RDM messages into packet bytes and back, and pairs requests with their answers.
 * addressRequest() fills a message, encode() writes its fields at the rdm:: offsets and closes
 * with rdmChecksum(). decode() goes the other way and proves lengths and checksum before it fills
 * a field. isResponseTo() then compares a decoded message with the request that was sent, so the
 * caller must keep that request until the answer comes.
 */
#include "RdmMessage.h"

#include <algorithm>

#include "ByteOrder.h"

namespace zeph::protocol {

namespace {

// A response's command class is its request's plus one.
constexpr std::uint8_t kResponseClassBit = 0x01;

}  // namespace

// Compares whole values, not just the low bit: decode() casts any byte to a command class, and an
// unknown one such as 0x41 must not pass as a response.
bool RdmMessage::isResponse() const {
    return commandClass == RdmCommandClass::DiscoveryCommandResponse ||
           commandClass == RdmCommandClass::GetCommandResponse ||
           commandClass == RdmCommandClass::SetCommandResponse;
}

std::uint16_t rdmChecksum(Bytes withoutStartCode) {
    // The start code is not in the span, so it seeds the sum. The longest packet encode() builds
    // sums to at most 0xCC + 254 * 255 = 64974, which still fits 16 bits.
    std::uint32_t sum = kRdmStartCode;
    for (std::uint8_t byte : withoutStartCode) sum += byte;
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

std::optional<std::vector<std::uint8_t>> RdmMessage::encode() const {
    // Message length and PDL are single bytes: 231 + 24 = 255 is the largest length that fits, and
    // one more data byte would wrap it to 0.
    if (data.size() > rdm::kMaxParameterData) return std::nullopt;
    const std::size_t checksumAt = rdm::kParameterData + data.size();
    std::vector<std::uint8_t> packet(checksumAt + rdm::kChecksumSize, 0);
    packet[rdm::kSubStartCode] = kRdmSubStartCode;
    packet[rdm::kMessageLength] =
        static_cast<std::uint8_t>(rdm::kMessageLengthWithoutData + data.size());
    destination.store(packet, rdm::kDestination);
    source.store(packet, rdm::kSource);
    packet[rdm::kTransactionNumber] = transactionNumber;
    packet[rdm::kPortIdResponseType] = portIdOrResponseType;
    packet[rdm::kMessageCount] = messageCount;
    storeBe16(packet, rdm::kSubDevice, subDevice);
    packet[rdm::kCommandClass] = static_cast<std::uint8_t>(commandClass);
    storeBe16(packet, rdm::kPid, static_cast<std::uint16_t>(pid));
    packet[rdm::kPdl] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), packet.begin() + rdm::kParameterData);
    // Must come last, since the checksum covers every byte before it. With 2 data bytes it sits at
    // offset 25, after a message length of 26, in a packet of 27 bytes.
    storeBe16(packet, checksumAt, rdmChecksum(std::span(packet).first(checksumAt)));
    return packet;
}

std::optional<RdmMessage> RdmMessage::decode(Bytes packet) {
    // The shortest packet, without data, has 25 bytes; this makes the fixed fields, PDL included,
    // readable below.
    if (packet.size() < rdm::kParameterData + rdm::kChecksumSize) return std::nullopt;
    if (packet[rdm::kSubStartCode] != kRdmSubStartCode) return std::nullopt;
    const std::size_t pdl = packet[rdm::kPdl];
    // Also rejects a PDL above 231, because PDL + 24 would then exceed what the length byte can
    // hold.
    if (packet[rdm::kMessageLength] != rdm::kMessageLengthWithoutData + pdl) return std::nullopt;
    const std::size_t checksumAt = rdm::kParameterData + pdl;
    // PDL comes from the packet itself, so the size is tested again before the checksum and data
    // are read.
    if (packet.size() < checksumAt + rdm::kChecksumSize) return std::nullopt;
    if (loadBe16(packet, checksumAt) != rdmChecksum(packet.first(checksumAt))) return std::nullopt;
    RdmMessage message;
    message.destination = RdmUid::load(packet, rdm::kDestination);
    message.source = RdmUid::load(packet, rdm::kSource);
    message.transactionNumber = packet[rdm::kTransactionNumber];
    message.portIdOrResponseType = packet[rdm::kPortIdResponseType];
    message.messageCount = packet[rdm::kMessageCount];
    message.subDevice = loadBe16(packet, rdm::kSubDevice);
    message.commandClass = static_cast<RdmCommandClass>(packet[rdm::kCommandClass]);
    message.pid = static_cast<RdmPid>(loadBe16(packet, rdm::kPid));
    const auto data = packet.subspan(rdm::kParameterData, pdl);
    message.data.assign(data.begin(), data.end());
    return message;
}

RdmCommandClass responseClassOf(RdmCommandClass request) {
    // GET 0x20 gives 0x21. A class that is already a response stays as it is.
    return static_cast<RdmCommandClass>(static_cast<std::uint8_t>(request) | kResponseClassBit);
}

RdmMessage addressRequest(const RdmRequest& request, RdmUid source, RdmUid destination,
                          std::uint8_t transactionNumber, std::uint16_t subDevice) {
    RdmMessage message;
    message.destination = destination;
    message.source = source;
    message.transactionNumber = transactionNumber;
    message.portIdOrResponseType = kControllerPortId;
    message.subDevice = subDevice;
    message.commandClass = request.commandClass;
    message.pid = request.pid;
    message.data = request.data;
    return message;
}

bool isResponseTo(const RdmMessage& response, const RdmMessage& request) {
    // Needed because responseClassOf() leaves a response's class unchanged, so a response passed
    // as the request could otherwise match.
    if (request.isResponse() || request.destination.isBroadcast()) return false;
    // A queued answer keeps the command class of what it answers: a SET's
    // comes back as SET_COMMAND_RESPONSE to GET QUEUED_MESSAGE.
    const bool queued = request.pid == RdmPid::QueuedMessage &&
                        response.commandClass == RdmCommandClass::SetCommandResponse;
    // Source and destination are compared crosswise, since the answer travels back. The
    // transaction number tells apart answers to repeated requests that are otherwise equal.
    return (response.commandClass == responseClassOf(request.commandClass) || queued) &&
           response.transactionNumber == request.transactionNumber &&
           response.subDevice == request.subDevice &&
           response.source == request.destination && response.destination == request.source &&
           (response.pid == request.pid || request.pid == RdmPid::QueuedMessage);
}

}  // namespace zeph::protocol
