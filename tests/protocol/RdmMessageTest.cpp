// E1.20 messages in ArtRdm: a request byte for byte with its checksum, and
// the four response types read from hand-laid answers.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "RdmFixtures.h"
#include "protocol/ArtRdm.h"
#include "protocol/RdmMessage.h"
#include "protocol/RdmParameters.h"
#include "protocol/RdmReply.h"

namespace zeph::protocol {
namespace {

using test::Bytes8;
using test::kController;
using test::kFixture;

// Checks RDM messages as bytes, as ArtRdm payloads and as replies. A request is built without
// addresses, then given source, destination and transaction number by the helper below. Answers go
// the other way: packet bytes are decoded to a message, readReply turns that into a typed reply,
// and a parser or the overflow gatherer takes the reply's data. The same controller, fixture and
// transaction number 5 recur because isResponseTo compares them with those of the answer. The
// gatherer is the one object here that keeps state between calls.
RdmMessage request(const RdmRequest& r, std::uint8_t transaction) {
    return addressRequest(r, kController, kFixture, transaction);
}

// A packet that does not decode is reported with EXPECT, as gtest's ASSERT macros work only in
// functions returning void. The default message returned then lets the test go on to fail at its
// own comparisons instead of reading an empty optional.
RdmMessage decoded(const Bytes8& packet) {
    const auto message = RdmMessage::decode(packet);
    EXPECT_TRUE(message);
    return message.value_or(RdmMessage{});
}

// Compares against fixed bytes first and only then parses back, since a round trip alone would
// miss an error made the same way in writing and reading.
TEST(RdmMessage, GetDeviceInfoInArtRdmByteForByte) {
    const auto packet = request(getDeviceInfo(), 5).encode();
    ASSERT_TRUE(packet);
    EXPECT_EQ(*packet, test::kGetDeviceInfo);
    // A GET without data has 23 bytes before its checksum, so first(23) leaves out the checksum
    // itself.
    EXPECT_EQ(rdmChecksum(Bytes(test::kGetDeviceInfo).first(23)), 0x04D9);

    const auto datagram = buildArtRdm(test::kRdmPortAddress, request(getDeviceInfo(), 5));
    ASSERT_TRUE(datagram);
    EXPECT_EQ(*datagram, test::joined(test::kArtRdmHeader, test::kGetDeviceInfo));
    // Parsing the whole datagram must give back both the port address from the ArtRdm header and
    // an equal message from the payload.
    const auto back = parseArtRdmMessage(*datagram);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->portAddress, test::kRdmPortAddress);
    EXPECT_EQ(back->message, request(getDeviceInfo(), 5));
}

TEST(RdmMessage, DeviceInfoAckAnswersItsRequestAndReadsEveryField) {
    const RdmMessage asked = request(getDeviceInfo(), 5);
    const RdmMessage answer = decoded(test::kDeviceInfoAck);
    EXPECT_TRUE(isResponseTo(answer, asked));

    // readReply sorts the answer by response type and hands over the parameter data;
    // parseDeviceInfo then sees those bytes alone, without the message header.
    const auto reply = readReply(answer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, RdmResponseType::Ack);
    const auto info = parseDeviceInfo(reply->data);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->protocolVersion, 0x0100);
    EXPECT_EQ(info->deviceModelId, 42);
    EXPECT_EQ(info->productCategory, 0x0101);
    EXPECT_EQ(info->softwareVersionId, 0x00010203u);
    EXPECT_EQ(info->dmxFootprint, 16);
    EXPECT_EQ(info->currentPersonality, 2);
    EXPECT_EQ(info->personalityCount, 3);
    EXPECT_EQ(info->dmxStartAddress, 100);
    // The end address is worked out, not sent: 100 + 16 - 1 = 115, as the start address is itself
    // the first slot used.
    EXPECT_EQ(info->dmxEndAddress(), 115);
    EXPECT_EQ(info->subDeviceCount, 0);
    EXPECT_EQ(info->sensorCount, 1);

    // Re-encoded, the answer is the same bytes.
    EXPECT_EQ(answer.encode(), test::kDeviceInfoAck);
}

TEST(RdmMessage, AnAnswerToAnotherRequestIsNotTaken) {
    const RdmMessage asked = request(getDeviceInfo(), 5);
    const RdmMessage answer = decoded(test::kDeviceInfoAck);
    // Each change breaks one condition of the match: transaction number, sender, receiver, SET in
    // place of GET, a request in place of a response, PID and sub-device. A field newly compared
    // by isResponseTo needs its own entry here.
    const std::function<void(RdmMessage&)> changes[] = {
        [](RdmMessage& m) { m.transactionNumber = 6; },
        [](RdmMessage& m) { m.source = RdmUid(0x7A70, 2); },
        [](RdmMessage& m) { m.destination = RdmUid(0x7FF0, 1); },
        [](RdmMessage& m) { m.commandClass = RdmCommandClass::SetCommandResponse; },
        [](RdmMessage& m) { m.commandClass = RdmCommandClass::GetCommand; },
        [](RdmMessage& m) { m.pid = RdmPid::DeviceLabel; },
        [](RdmMessage& m) { m.subDevice = 1; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy for each round keeps the changes from adding up, so a refusal can come only
        // from the one field altered.
        RdmMessage other = answer;
        changes[i](other);
        EXPECT_FALSE(isResponseTo(other, asked));
    }
    // No device answers a broadcast; any PID answers QUEUED_MESSAGE.
    EXPECT_FALSE(isResponseTo(answer, addressRequest(getDeviceInfo(), kController,
                                                     RdmUid::allDevicesOf(0x7A70), 5)));
    // The answer still carries the device info PID, so PID equality must be skipped for this
    // request while the addresses and transaction number still fit.
    EXPECT_TRUE(isResponseTo(answer, request(getQueuedMessage(), 5)));
    // The queued answer of a SET is a SET_COMMAND_RESPONSE; only QUEUED_MESSAGE takes it.
    RdmMessage setAnswer = answer;
    // Only the command class changes; the PID stays the one of the GET in `asked`, so the last
    // refusal below rests on the class alone.
    setAnswer.commandClass = RdmCommandClass::SetCommandResponse;
    EXPECT_TRUE(isResponseTo(setAnswer, request(getQueuedMessage(), 5)));
    EXPECT_FALSE(isResponseTo(setAnswer, asked));
}

// The reason code travels in the reply's data and comes out as an enum value, from which the short
// name and the sentence for the user are looked up.
TEST(RdmMessage, NackReasonByName) {
    const auto reply = readReply(decoded(test::kStartAddressNack));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, RdmResponseType::NackReason);
    EXPECT_EQ(reply->nackReason, RdmNackReason::DataOutOfRange);
    EXPECT_EQ(rdmNackName(reply->nackReason), "NR_DATA_OUT_OF_RANGE");
    EXPECT_EQ(rdmNackText(reply->nackReason), "The value is out of the device's range.");

    EXPECT_EQ(rdmNackName(RdmNackReason::UnknownPid), "NR_UNKNOWN_PID");
    EXPECT_EQ(rdmNackName(RdmNackReason::InvalidPort), "NR_INVALID_PORT");
    // A code without an entry still gives usable text: its number in four hex digits, so 0x0100
    // keeps its leading zero.
    EXPECT_EQ(rdmNackName(static_cast<RdmNackReason>(0x0100)), "NR_0x0100");
    EXPECT_EQ(rdmNackText(static_cast<RdmNackReason>(0x0100)), "Unknown reason 0x0100.");
}

TEST(RdmMessage, AckTimerGivesTheRetryDelay) {
    const auto reply = readReply(decoded(test::kDeviceLabelAckTimer));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, RdmResponseType::AckTimer);
    // The delay is sent in tenths of a second, so 15 becomes 1500 ms.
    EXPECT_EQ(reply->retryDelay, std::chrono::milliseconds(1500));

    RdmMessage longest = decoded(test::kDeviceLabelAckTimer);
    // The largest 16-bit value: 65535 × 100 ms = 6553500 ms. The product no longer fits 16 bits,
    // so it has to be formed in a wider type.
    longest.data = {0xFF, 0xFF};
    EXPECT_EQ(readReply(longest)->retryDelay, std::chrono::milliseconds(6553500));
}

TEST(RdmMessage, AckOverflowPartsJoinUntilTheFinalAck) {
    // One gatherer serves the whole test, so each block below also checks what the block before
    // left behind.
    RdmOverflowGatherer gatherer;
    // AskAgain tells the caller to send the same request again for the next part. The list can be
    // parsed only after Complete, when the parts lie end to end in data().
    EXPECT_EQ(gatherer.add(*readReply(decoded(test::kSupportedParametersPart1))),
              RdmOverflowGatherer::Step::AskAgain);
    EXPECT_EQ(gatherer.add(*readReply(decoded(test::kSupportedParametersPart2))),
              RdmOverflowGatherer::Step::Complete);
    EXPECT_EQ(parseSupportedParameters(gatherer.data()),
              (std::vector<RdmPid>{RdmPid::DeviceModelDescription, RdmPid::ManufacturerLabel,
                                   RdmPid::DeviceLabel, RdmPid::DmxPersonality,
                                   RdmPid::DmxStartAddress}));

    // The next answer starts anew; an ACK_TIMER between parts keeps them.
    const RdmReply part{RdmResponseType::AckOverflow, {0x00, 0x60}, {}, {}};
    const RdmReply timer{RdmResponseType::AckTimer, {}, std::chrono::milliseconds(200), {}};
    const RdmReply last{RdmResponseType::Ack, {0x00, 0x82}, {}, {}};
    // This part follows a completed answer, so the five PIDs gathered above must be gone: at the
    // end data() holds just the four bytes of `part` and `last`.
    EXPECT_EQ(gatherer.add(part), RdmOverflowGatherer::Step::AskAgain);
    EXPECT_EQ(gatherer.add(timer), RdmOverflowGatherer::Step::Wait);
    EXPECT_EQ(gatherer.add(last), RdmOverflowGatherer::Step::Complete);
    EXPECT_EQ(gatherer.data(), (Bytes8{0x00, 0x60, 0x00, 0x82}));

    // A NACK drops the parts.
    const RdmReply nack{RdmResponseType::NackReason, {}, {}, RdmNackReason::BufferFull};
    // Puts something into the gatherer first; without it the empty data after the NACK would prove
    // nothing.
    gatherer.add(part);
    EXPECT_EQ(gatherer.add(nack), RdmOverflowGatherer::Step::Failed);
    EXPECT_TRUE(gatherer.data().empty());
}

// A device that answers ACK_OVERFLOW for ever would otherwise keep the caller asking and the
// buffer growing. The gatherer ends this itself with a byte limit.
TEST(RdmMessage, AnOverflowThatNeverEndsFails) {
    RdmOverflowGatherer gatherer;
    const RdmReply part{RdmResponseType::AckOverflow, Bytes8(230, 0x01), {}, {}};
    RdmOverflowGatherer::Step step = RdmOverflowGatherer::Step::AskAgain;
    int parts = 0;
    // The cap of 1000 rounds only keeps a broken limit from hanging the test; the step check after
    // the loop then fails.
    while (step == RdmOverflowGatherer::Step::AskAgain && parts < 1000) {
        step = gatherer.add(part);
        ++parts;
    }
    EXPECT_EQ(step, RdmOverflowGatherer::Step::Failed);
    // The part that takes the total above kMaxBytes is the one that fails. With a limit of 1000,
    // say, four parts make 920 bytes and the fifth would make 1150: 1000 / 230 + 1 = 5.
    EXPECT_EQ(parts, static_cast<int>(RdmOverflowGatherer::kMaxBytes / 230 + 1));
    EXPECT_TRUE(gatherer.data().empty());
}

TEST(RdmMessage, ParameterDataUpTo231Bytes) {
    RdmMessage message = request(getDeviceInfo(), 1);
    message.data.assign(231, 0xAB);
    const auto packet = message.encode();
    ASSERT_TRUE(packet);
    // 23 bytes of header, 231 of data and 2 of checksum make 256. The message length says 255
    // because it leaves out the checksum but counts the start code, which ArtRdm does not carry.
    EXPECT_EQ(packet->size(), 256u);   // the most ArtRdm carries
    EXPECT_EQ((*packet)[1], 255);      // message length
    EXPECT_EQ(RdmMessage::decode(*packet), message);
    EXPECT_TRUE(ArtRdm::forPort(0, *packet).build());

    // With 232 bytes the message length would be 256, which does not fit its single byte, so
    // encode gives nothing rather than a wrapped length.
    message.data.push_back(0xAB);
    EXPECT_FALSE(message.encode());
    EXPECT_FALSE(ArtRdm::forPort(0, Bytes8(257, 0x00)).build());
}

}  // namespace
}  // namespace zeph::protocol
