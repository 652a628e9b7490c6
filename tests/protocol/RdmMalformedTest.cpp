// Malformed and truncated RDM packets: every parser gives nothing and reads
// no byte past the input's end (each input is its own exactly sized copy,
// so the asan build catches a read beyond it).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RdmFixtures.h"
#include "protocol/ArtRdm.h"
#include "protocol/ArtTod.h"
#include "protocol/RdmMessage.h"
#include "protocol/RdmParameters.h"
#include "protocol/RdmReply.h"

namespace zeph::protocol {
namespace {

using test::Bytes8;
using Parser = std::function<bool(Bytes)>;

// Each wrapper reduces a parser's result to whether it gave a value, so parsers with different
// result types fit in one case table.
const Parser kTodRequest = [](Bytes b) { return ArtTodRequest::parse(b).has_value(); };
const Parser kTodData = [](Bytes b) { return ArtTodData::parse(b).has_value(); };
const Parser kTodControl = [](Bytes b) { return ArtTodControl::parse(b).has_value(); };
// Stops at the ArtRdm layer: the truncation test expects the 24-byte header to pass even with no
// RDM message, or a cut one, behind it.
const Parser kArtRdm = [](Bytes b) { return ArtRdm::parse(b).has_value(); };
const Parser kRdm = [](Bytes b) { return RdmMessage::decode(b).has_value(); };
// An ArtRdm datagram down to the reply it carries.
const Parser kArtRdmReply = [](Bytes b) {
    // Two stages, either of which may refuse; the && keeps the message from being read when the
    // first gave nothing.
    const auto received = parseArtRdmMessage(b);
    return received && readReply(received->message).has_value();
};

// Two 6-byte UIDs after 28 bytes of header give 40 bytes, with UidCount at offset 27.
Bytes8 todData() {
    ArtTodData data;
    data.uidTotal = 2;
    data.uids = {{0x7A70, 1}, {0x7A70, 2}};
    return *data.build();
}

// Works on its own copy, so the shared packets stay intact and calls can be nested to change two
// fields. An offset past the end throws.
Bytes8 changed(Bytes8 bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// A well-formed packet (checksum and all) with one field changed.
Bytes8 reencoded(const Bytes8& packet, const std::function<void(RdmMessage&)>& change) {
    // The packet must decode, or value() throws. Encoding again renews the checksum, so the
    // refusal can come from the changed field instead of a stale sum.
    RdmMessage message = RdmMessage::decode(packet).value();
    change(message);
    return message.encode().value();
}

// The ArtRdm datagram of an RDM packet.
Bytes8 inArtRdm(const Bytes8& rdm) { return test::joined(test::kArtRdmHeader, rdm); }

TEST(RdmMalformed, EveryTruncationIsRefusedUpToItsShortestForm) {
    const struct {
        const char* name;
        Bytes8 whole;
        Parser parse;
        std::size_t shortest;  // the first length accepted
    } cases[] = {
        {"ArtTodRequest", *ArtTodRequest::forPort(0x0123).build(), kTodRequest, 24 + 1},
        {"ArtTodData", todData(), kTodData, 28 + 2 * 6},
        {"ArtTodControl", ArtTodControl::flush(0x0123).build(), kTodControl, 24},
        {"ArtRdm", inArtRdm(test::kDeviceInfoAck), kArtRdm, 24},
        {"ArtRdm reply", inArtRdm(test::kDeviceInfoAck), kArtRdmReply,
         24 + test::kDeviceInfoAck.size()},
        {"RDM message", test::kDeviceInfoAck, kRdm, test::kDeviceInfoAck.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the empty input and includes the whole packet.
        for (std::size_t length = 0; length <= c.whole.size(); ++length) {
            SCOPED_TRACE(length);
            const Bytes8 prefix(c.whole.begin(), c.whole.begin() + static_cast<long>(length));
            // Checks both sides of the limit: an ArtTodRequest of 24 bytes must fail, and one of
            // 25, with its first address, must pass.
            EXPECT_EQ(c.parse(prefix), length >= c.shortest);
        }
    }
}

TEST(RdmMalformed, CorruptFieldsAreRefused) {
    // Must hold at least 27 bytes, as one case copies that many: with AdCount 4 the addresses
    // would need 24 + 4 = 28, one more than is there.
    const Bytes8 request = *ArtTodRequest::forPort(0x0123).build();
    const Bytes8 ack = test::kDeviceInfoAck;
    const Bytes8 timer = test::kDeviceLabelAckTimer;
    const Bytes8 nack = test::kStartAddressNack;
    Bytes8 uidCount201 = todData();
    uidCount201[27] = 201;
    // Lengthened to 1234 bytes so that all 201 UIDs are present and the datagram is not refused
    // for being too short.
    uidCount201.resize(28 + 201 * 6, 0x00);
    Bytes8 lateChecksum = ack;
    // The low byte goes from 0xAC to 0xAD, with no carry: 1453 instead of 1452.
    lateChecksum[lateChecksum.size() - 1] += 1;

    // Message length (offset 1) and PDL (offset 22) are changed together where they should still
    // agree: 0xFF and 0xE7 satisfy 24 + 231 = 255, so it is the real size of 44 bytes that
    // contradicts them.
    const struct {
        const char* name;
        Bytes8 input;
        Parser parse;
    } cases[] = {
        {"no packet ID", changed(request, 7, '!'), kTodRequest},
        {"another OpCode", changed(request, 9, 0x81), kTodRequest},
        {"AdCount 33", changed(request, 23, 33), kTodRequest},
        {"AdCount beyond the datagram",
         changed(Bytes8(request.begin(), request.begin() + 27), 23, 4), kTodRequest},
        {"UidCount 201", uidCount201, kTodData},
        {"UidCount beyond the datagram", changed(todData(), 27, 3), kTodData},
        {"TodData with the control OpCode", changed(todData(), 9, 0x82), kTodData},
        {"TodControl with the data OpCode", changed(ArtTodControl::flush(1).build(), 9, 0x81),
         kTodControl},
        {"sub-start code 0x02", changed(ack, 0, 0x02), kRdm},
        {"message length one short", changed(ack, 1, 0x2A), kRdm},
        {"message length one long", changed(ack, 1, 0x2C), kRdm},
        {"message length below 24", changed(changed(ack, 1, 0x00), 22, 0x00), kRdm},
        {"PDL beyond the packet", changed(changed(ack, 1, 0xFF), 22, 0xE7), kRdm},
        {"checksum off by one", lateChecksum, kRdm},
        {"data byte changed", changed(ack, 30, 0x00), kRdm},
        {"a request is no reply", inArtRdm(test::kGetDeviceInfo), kArtRdmReply},
        {"response type 4",
         inArtRdm(reencoded(ack, [](RdmMessage& m) { m.portIdOrResponseType = 0x04; })),
         kArtRdmReply},
        {"ACK_TIMER of one byte",
         inArtRdm(reencoded(timer, [](RdmMessage& m) { m.data.pop_back(); })), kArtRdmReply},
        {"NACK of three bytes",
         inArtRdm(reencoded(nack, [](RdmMessage& m) { m.data.push_back(0); })), kArtRdmReply},
        {"NACK without data", inArtRdm(reencoded(nack, [](RdmMessage& m) { m.data.clear(); })),
         kArtRdmReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed expectation does not end the loop, so one run reports every case that is
        // wrongly accepted.
        EXPECT_FALSE(c.parse(c.input));
    }
}

}  // namespace
}  // namespace zeph::protocol
