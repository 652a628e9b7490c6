// The received ArtTrigger record and its accessors.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TestPackets.h"
#include "protocol/ArtNetNode.h"

namespace zeph::protocol {
namespace {

using test::artTrigger;

// Key 6 and subKey 0xFF come back as the ints 6 and 255, so a high byte is read unsigned and
// cannot be mistaken for the -1 that stands for no trigger.
TEST(Trigger, AccessorsReadKeySubKeyAndText) {
    ArtNetNode node;
    ASSERT_TRUE(node.inputArtTrigger(artTrigger(6, 0xFF, "SIZE2048")));
    EXPECT_EQ(node.GetArtTriggerKey(), 6);
    EXPECT_EQ(node.GetArtTriggerSubkey(), 255);
    EXPECT_EQ(node.GetArtTriggerData(), "SIZE2048");
}

TEST(Trigger, AcceptedWhateverItsFirstEightBytes) {
    Datagram d = artTrigger(1, 2, "show");
    // Acceptance does not rest on the leading bytes: with all eight overwritten, the key and text
    // behind them still read normally.
    std::fill_n(d.begin(), 8, std::uint8_t{0xFF});
    ArtNetNode node;
    EXPECT_TRUE(node.inputArtTrigger(d));
    EXPECT_EQ(node.GetArtTriggerKey(), 1);
    EXPECT_EQ(node.GetArtTriggerData(), "show");
}

TEST(Trigger, NeutralWithoutAValidTrigger) {
    ArtNetNode fresh;
    // -1 lies outside the byte range, so a caller can tell a missing trigger from key 0.
    EXPECT_EQ(fresh.GetArtTriggerKey(), -1);
    EXPECT_EQ(fresh.GetArtTriggerSubkey(), -1);
    EXPECT_EQ(fresh.GetArtTriggerData(), "");

    // A good trigger, then one with OpCode 0x9901: its bytes stay, the flag does not.
    ArtNetNode node;
    ASSERT_TRUE(node.inputArtTrigger(artTrigger(1, 2, "show")));
    Datagram wrong = artTrigger(3, 4, "other");
    // The OpCode is stored low byte first, so changing this one byte turns 0x9900 into 0x9901.
    wrong[frame::kOpCode] = 0x01;
    EXPECT_FALSE(node.inputArtTrigger(wrong));
    EXPECT_EQ(node.artTriggerRecord()[trigger::kKey], 3);
    EXPECT_EQ(node.GetArtTriggerKey(), -1);
    EXPECT_EQ(node.GetArtTriggerSubkey(), -1);
    EXPECT_EQ(node.GetArtTriggerData(), "");
}

TEST(Trigger, FullPayloadIsCutAt511BytesAndInvalidTextIsEmpty) {
    ArtNetNode node;
    const Datagram full = artTrigger(0, 0, std::string(512, 'x'));
    ASSERT_TRUE(node.inputArtTrigger(full));
    EXPECT_EQ(std::as_const(node).GetArtTriggerData(), std::string(511, 'x'));
    // The stored record keeps the last byte as received.
    EXPECT_EQ(Datagram(node.artTriggerRecord().begin(), node.artTriggerRecord().end()), full);
    // Index 529 is the last of 530 bytes, 18 before the payload plus 512 of it; only the text
    // accessor drops it.
    EXPECT_EQ(node.artTriggerRecord()[529], 'x');

    // 0xC3 opens a two-byte UTF-8 character that never ends, so the whole text is refused, not
    // just its tail.
    ASSERT_TRUE(node.inputArtTrigger(artTrigger(0, 0, "caf\xC3")));
    EXPECT_EQ(node.GetArtTriggerData(), "");
    EXPECT_EQ(node.GetArtTriggerKey(), 0);  // the numbers are still read
}

}  // namespace
}  // namespace zeph::protocol
