// The input offered to every RDM parser: raw, framed as each Art-Net RDM
// packet, and as an E1.20 message whose framing and checksum are made right
// so that the parameter readers see its data. Besides the sanitizers, the
// invariants below abort on a wrong result: what parses builds back to the
// same fields (an E1.20 message to the same bytes), readers stay within the
// standard's bounds, and the gatherers within theirs.

#include "FuzzRdm.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "FuzzCheck.h"
#include "protocol/Framing.h"
#include "protocol/Rdm.h"
#include "protocol/TextField.h"

namespace zeph::fuzz {

namespace {

using namespace zeph::protocol;

// Parses, builds what parsed and parses that again: the same fields.
template <class Packet>
void roundTrip(Bytes datagram) {
    const auto packet = Packet::parse(datagram);
    if (!packet) return;
    const auto built = [&] {
        if constexpr (std::is_same_v<decltype(packet->build()), Datagram>) {
            return std::optional<Datagram>(packet->build());
        } else {
            return packet->build();
        }
    }();
    check(built.has_value(), "a parsed packet builds");
    check(isPacket(*built, Packet::kOpCode, 0), "built packet has its framing");
    check(Packet::parse(*built) == packet, "built packet parses to the same fields");
}

void checkText(const std::optional<std::string>& text) {
    if (!text) return;
    check(text->size() <= kRdmTextMaxSize, "RDM text within 32 bytes");
    check(isValidUtf8(*text), "RDM text is valid UTF-8");
}

// Every reader on the data of an ACK.
void readParameters(Bytes data) {
    checkText(decodeRdmText(data));
    if (const auto pids = parseSupportedParameters(data)) {
        check(pids->size() * 2 == data.size(), "two bytes per PID");
    }
    if (const auto info = parseDeviceInfo(data)) {
        check(data.size() == RdmDeviceInfo::kSize, "DEVICE_INFO is 19 bytes");
        if (const auto end = info->dmxEndAddress()) {
            check(*end >= info->dmxStartAddress && *end < info->dmxStartAddress + 0x10000,
                  "end address from start and footprint");
        }
    }
    (void)parseDmxPersonality(data);
    if (const auto description = parseDmxPersonalityDescription(data)) {
        check(description->description.size() <= kRdmTextMaxSize, "description within 32 bytes");
    }
    if (const auto address = parseDmxStartAddress(data)) {
        check(*address == kNoDmxStartAddress || (*address >= 1 && *address <= 512),
              "start address 1-512 or none");
    }
    (void)parseIdentifyDevice(data);
    if (const auto messages = parseStatusMessages(data)) {
        check(messages->size() * RdmStatusMessage::kSize == data.size(), "nine bytes per status");
    }
}

// Decodes an E1.20 packet; what decodes encodes to the bytes it came from.
void decodeMessage(Bytes packet, RdmOverflowGatherer& gatherer) {
    const auto message = RdmMessage::decode(packet);
    if (!message) return;
    const auto encoded = message->encode();
    check(encoded.has_value(), "a decoded message encodes");
    check(encoded->size() <= packet.size() &&
              std::equal(encoded->begin(), encoded->end(), packet.begin()),
          "a decoded message encodes to its bytes");
    (void)rdmPidName(message->pid);
    const auto reply = readReply(*message);
    if (!reply) return;
    check(message->isResponse(), "only responses are replies");
    (void)rdmNackName(reply->nackReason);
    (void)rdmNackText(reply->nackReason);
    readParameters(reply->data);
    gatherer.add(*reply);
    check(gatherer.data().size() <= RdmOverflowGatherer::kMaxBytes, "gathered data bounded");
}

// The bytes as an RDM packet with the sub-start code, the message length and
// the checksum its PDL asks for, cut to the length that makes.
std::vector<std::uint8_t> framedMessage(Bytes bytes) {
    std::vector<std::uint8_t> packet(bytes.begin(), bytes.end());
    packet.resize(std::max(packet.size(), rdm::kParameterData + rdm::kChecksumSize));
    const std::size_t pdl = std::min({std::size_t{packet[rdm::kPdl]}, rdm::kMaxParameterData,
                                      packet.size() - rdm::kParameterData - rdm::kChecksumSize});
    packet[rdm::kSubStartCode] = kRdmSubStartCode;
    packet[rdm::kPdl] = static_cast<std::uint8_t>(pdl);
    packet[rdm::kMessageLength] = static_cast<std::uint8_t>(rdm::kMessageLengthWithoutData + pdl);
    const std::size_t checksumAt = rdm::kParameterData + pdl;
    storeBe16(packet, checksumAt, rdmChecksum(std::span(packet).first(checksumAt)));
    packet.resize(checksumAt + rdm::kChecksumSize);
    return packet;
}

Datagram framedCopy(Bytes bytes, OpCode code, std::size_t minSize) {
    Datagram d(bytes.begin(), bytes.end());
    d.resize(std::max({d.size(), minSize, frame::kProtVerLo + 1}));
    writeHeader(d, code);
    return d;
}

void gatherTable(FuzzedDataProvider& in) {
    std::vector<RdmUid> table(in.ConsumeIntegralInRange<std::size_t>(0, 450));
    for (RdmUid& uid : table) {
        uid = RdmUid(in.ConsumeIntegral<std::uint16_t>(), in.ConsumeIntegral<std::uint32_t>());
    }
    const auto blocks = ArtTodData::blocks({}, table);
    check(blocks.has_value(), "a table of 450 fits its blocks");
    TodGatherer gatherer;
    // In an order from the input, each block at least once.
    std::vector<std::size_t> order(blocks->size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[in.ConsumeIntegralInRange<std::size_t>(0, i - 1)]);
    }
    for (std::size_t b : order) {
        const auto block = ArtTodData::parse((*blocks)[b]);
        check(block.has_value(), "a built block parses");
        gatherer.add(*block);
    }
    std::sort(table.begin(), table.end());
    table.erase(std::unique(table.begin(), table.end()), table.end());
    check(gatherer.state() == TodGatherer::State::Complete, "every block gathers the table");
    check(gatherer.uids() == table, "the gathered table is the table");
}

void uidText(FuzzedDataProvider& in) {
    const RdmUid uid(in.ConsumeIntegral<std::uint16_t>(), in.ConsumeIntegral<std::uint32_t>());
    check(RdmUid::parse(uid.text()) == uid, "UID text parses back");
    const std::string text = in.ConsumeRandomLengthString(20);
    if (const auto parsed = RdmUid::parse(text)) {
        std::string upper = text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        check(parsed->text() == upper, "a parsed UID's text is the text in capitals");
    }
    (void)defaultSourceUid(std::string_view(text));
    const std::string label = in.ConsumeRandomLengthString(40);
    const auto request = setDeviceLabel(label);
    check(request.has_value() == isRdmText(label), "a label is sent only as typed");
    if (request) checkText(decodeRdmText(request->data));
}

}  // namespace

void fuzzRdmPackets(const std::uint8_t* data, std::size_t size) {
    const Bytes datagram(data, size);
    FuzzedDataProvider in(data, size);
    RdmOverflowGatherer gatherer;

    roundTrip<ArtTodRequest>(datagram);
    roundTrip<ArtTodData>(datagram);
    roundTrip<ArtTodControl>(datagram);
    roundTrip<ArtRdm>(datagram);
    decodeMessage(datagram, gatherer);
    if (const auto artRdm = ArtRdm::parse(datagram)) decodeMessage(artRdm->rdmPacket, gatherer);

    // Framed as each packet, so that the fields behind the header are read.
    const Bytes body = datagram.subspan(std::min<std::size_t>(size, 1));
    roundTrip<ArtTodRequest>(framedCopy(body, OpCode::TodRequest, ArtTodRequest::kMinSize));
    roundTrip<ArtTodData>(framedCopy(body, OpCode::TodData, ArtTodData::kHeaderSize));
    roundTrip<ArtTodControl>(framedCopy(body, OpCode::TodControl, ArtTodControl::kSize));
    const auto message = framedMessage(body);
    decodeMessage(message, gatherer);
    const auto decoded = RdmMessage::decode(message);
    check(decoded.has_value(), "a well-framed message decodes");
    const auto carried = buildArtRdm(0x7FFF, *decoded);
    check(carried.has_value(), "a message fits ArtRdm");
    const auto received = parseArtRdmMessage(*carried);
    check(received && received->portAddress == 0x7FFF && received->message == *decoded,
          "a carried message arrives as it was sent");

    TodGatherer tod;
    if (const auto block = ArtTodData::parse(framedCopy(body, OpCode::TodData, 0))) {
        tod.add(*block);
        check(tod.uids().size() <= block->uids.size(), "one block gathers its UIDs at most");
    }
    gatherTable(in);
    uidText(in);
}

}  // namespace zeph::fuzz
