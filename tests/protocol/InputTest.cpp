// The five input operations: accepted lengths, OpCode tests and what stays
// in a record.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestPackets.h"
#include "protocol/ArtNetNode.h"

namespace zeph::protocol {
namespace {

using test::framedDatagram;

struct Operation {
    const char* name;
    std::uint16_t opCode;
    std::vector<std::size_t> lengths;
    bool andLonger;  // every length from the first on
    bool (ArtNetNode::*input)(Bytes);
    bool (ArtNetNode::*valid)() const;
    Bytes (*record)(const ArtNetNode&);
};

const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops{
        {"poll reply", 0x2100, {207, 239, 240, 300}, true, &ArtNetNode::inputArtPollReply, &ArtNetNode::nodeValid,
         [](const ArtNetNode& n) { return Bytes(n.nodeRecord()); }},
        {"extended settings", 0xF9F1, {176}, false, &ArtNetNode::inputKorvaneSettingsNewReply,
         &ArtNetNode::settingsNewValid, [](const ArtNetNode& n) { return Bytes(n.settingsNewRecord()); }},
        {"legacy settings", 0xF9F0, {90, 60}, false, &ArtNetNode::inputKorvaneSettingsReply,
         &ArtNetNode::settingsValid, [](const ArtNetNode& n) { return Bytes(n.settingsRecord()); }},
        {"pixel settings", 0xFBF0, {286}, false, &ArtNetNode::inputKorvaneVoxirSettingsReply,
         &ArtNetNode::voxirSettingsValid,
         [](const ArtNetNode& n) { return Bytes(n.voxirSettingsRecord()); }},
        {"trigger", 0x9900, {530}, false, &ArtNetNode::inputArtTrigger, &ArtNetNode::artTriggerValid,
         [](const ArtNetNode& n) { return Bytes(n.artTriggerRecord()); }},
    };
    return ops;
}

bool accepts(const Operation& op, std::size_t length) {
    return (op.andLonger && length >= op.lengths.front()) ||
           std::find(op.lengths.begin(), op.lengths.end(), length) != op.lengths.end();
}

// Non-zero filler after the header, so copies are visible in the record.
Datagram patterned(std::size_t size, std::uint16_t opCode) {
    Datagram d = framedDatagram(size, opCode);
    // Starts behind the two OpCode bytes, which keeps the ID and OpCode set by framedDatagram.
    // Neighbouring bytes differ by 7 (byte 10 gets 71, byte 11 gets 78), so a copy shifted by one
    // place shows.
    for (std::size_t i = frame::kOpCode + 2; i < size; ++i) d[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return d;
}

TEST(Input, EachOperationAcceptsExactlyItsLengths) {
    // Every length up to beyond the largest record, each with the right OpCode.
    for (const Operation& op : operations()) {
        for (std::size_t length = 0; length <= 600; ++length) {
            // A new node for each length, so the flag read below can come only from this call.
            ArtNetNode node;
            const bool accepted = (node.*op.input)(patterned(length, op.opCode));
            EXPECT_EQ(accepted, accepts(op, length)) << op.name << ", " << length << " bytes";
            EXPECT_EQ((node.*op.valid)(), accepted) << op.name << ", " << length << " bytes";
        }
    }
}

TEST(Input, AtMostOneOperationTakesADatagram) {
    // A datagram is offered in dispatch order to a fresh node each; whatever
    // its OpCode, no two operations take the same datagram.
    for (const Operation& framing : operations()) {
        for (std::size_t length = 0; length <= 600; ++length) {
            int takers = 0;
            for (const Operation& op : operations()) {
                ArtNetNode node;
                takers += (node.*op.input)(patterned(length, framing.opCode)) ? 1 : 0;
            }
            // At most one, not exactly one, because a length such as 100 fits no row. The lengths
            // in the table do not overlap; a new row that reuses one has to differ by its OpCode.
            EXPECT_LE(takers, 1) << length << " bytes";
        }
    }
}

TEST(Input, OpCodeAndPacketIdRules) {
    struct Case {
        const char* what;
        // IDs containing zeros need their length spelled out; a view of the bare literal would end
        // at the first zero.
        std::string_view id;  // 8 bytes
        // A selector, not an OpCode: 0 keeps the operation's own, 1 swaps its bytes, 2 subtracts
        // 0x0100.
        std::uint16_t opCode;
        bool acceptedByRecords;  // poll reply and settings replies
        // Differs from the flag above for wrong IDs: the trigger operation is expected to go by
        // length and OpCode alone.
        bool acceptedAsTrigger;
    };
    const Case cases[] = {
        {"right ID, right OpCode", {"Art-Net\0", 8}, 0, true, true},
        {"no zero after the ID", "Art-Net!", 0, false, true},
        {"wrong case", {"Art-NeT\0", 8}, 0, false, true},
        {"all zero ID", {"\0\0\0\0\0\0\0\0", 8}, 0, false, true},
        {"OpCode high and low bytes swapped", {"Art-Net\0", 8}, 1, false, false},
        {"request OpCode instead of reply", {"Art-Net\0", 8}, 2, false, false},
    };
    for (const Operation& op : operations()) {
        const bool isTrigger = op.opCode == 0x9900;
        for (const Case& c : cases) {
            std::uint16_t opCode = op.opCode;
            // The cast drops what the left shift moves above 16 bits: 0x2100 becomes 0x210021,
            // then 0x0021.
            if (c.opCode == 1) opCode = static_cast<std::uint16_t>((opCode >> 8) | (opCode << 8));
            if (c.opCode == 2) opCode = static_cast<std::uint16_t>(opCode - 0x0100);
            for (std::size_t length : op.lengths) {
                Datagram d = patterned(length, opCode);
                std::copy(c.id.begin(), c.id.end(), d.begin());
                ArtNetNode node;
                const bool expected = isTrigger ? c.acceptedAsTrigger : c.acceptedByRecords;
                EXPECT_EQ((node.*op.input)(d), expected) << op.name << ": " << c.what << ", " << length;
                // Either way the datagram is in the record.
                const Bytes record = op.record(node);
                // The smaller size limits the comparison, since either side can be shorter: a
                // 240-byte poll reply exceeds its record, a 60-byte legacy reply covers part of
                // its 90 bytes.
                EXPECT_TRUE(std::equal(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(d.size(), record.size())),
                                       record.begin()))
                    << op.name << ": " << c.what;
            }
        }
    }
}

TEST(Input, WrongLengthClearsTheFlagAndLeavesTheRecord) {
    for (const Operation& op : operations()) {
        ArtNetNode node;
        const Datagram good = patterned(op.lengths.front(), op.opCode);
        ASSERT_TRUE((node.*op.input)(good)) << op.name;
        // Copied into a vector because the next call works on the same node, whose record is
        // compared with this state afterwards.
        const std::vector<std::uint8_t> before(op.record(node).begin(),
                                               op.record(node).end());

        // One byte below the first length gives 238, 175, 89, 285 and 529, none of which its
        // operation accepts.
        EXPECT_FALSE((node.*op.input)(framedDatagram(op.lengths.front() - 1, op.opCode))) << op.name;
        EXPECT_FALSE((node.*op.valid)()) << op.name;
        const Bytes after = op.record(node);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << op.name;
    }
}

TEST(Input, RejectedDatagramStaysInTheRecordWithTheFlagCleared) {
    ArtNetNode node;
    ASSERT_TRUE(node.inputArtPollReply(test::pollReply()));
    Datagram renamed = test::pollReply({.shortName = "Other"});
    renamed[frame::kOpCode] = 0x01;  // OpCode 0x2101
    EXPECT_FALSE(node.inputArtPollReply(renamed));
    EXPECT_FALSE(node.nodeValid());
    EXPECT_TRUE(std::equal(renamed.begin(), renamed.end(), node.nodeRecord().begin()));
    EXPECT_EQ(node.OpCode(), 0x2101);  // the OpCode accessor ignores the flag
    EXPECT_EQ(node.GetShortName(), "");

    // The next good reply makes the record valid again.
    EXPECT_TRUE(node.inputArtPollReply(test::pollReply()));
    EXPECT_EQ(node.GetShortName(), "Stage L");
}

TEST(Input, LongPollReplyDropsItsLastByte) {
    Datagram d = test::pollReply({}, kPollReplySizeLong);
    // Marks byte 239, the one position beyond the 239-byte record.
    d.back() = 0xAB;
    ArtNetNode node;
    EXPECT_TRUE(node.inputArtPollReply(d));
    EXPECT_TRUE(std::equal(node.nodeRecord().begin(), node.nodeRecord().end(), d.begin()));
    EXPECT_EQ(node.GetIPAddress(), "192.168.1.200");
}

TEST(Input, OnePortLegacyReplyKeepsTheOtherPorts) {
    // Offset 60: the port block starts at 50 and a port takes 10 bytes.
    constexpr std::size_t kPort2 = legacy::kPortBlock + legacy::kPortStride;

    // A fresh node: bytes 60-89 stay zero.
    ArtNetNode fresh;
    ASSERT_TRUE(fresh.inputKorvaneSettingsReply(patterned(kLegacySettingsOnePortSize, 0xF9F0)));
    for (std::size_t i = kPort2; i < kLegacySettingsSize; ++i) {
        EXPECT_EQ(fresh.settingsRecord()[i], 0) << i;
    }

    // After a full reply: ports 2-4 of that reply stay, port 1 is replaced.
    ArtNetNode node;
    const Datagram full = patterned(kLegacySettingsSize, 0xF9F0);
    ASSERT_TRUE(node.inputKorvaneSettingsReply(full));
    Datagram onePort = framedDatagram(kLegacySettingsOnePortSize, 0xF9F0);
    // The rate is a word with its high byte first, so this is the low half, byte 57. The full
    // reply had 57 * 7 + 1 = 400 there, cut to 144, so the replacement is visible.
    onePort[legacy::kPortBlock + legacy::kUpdateRate + 1] = 40;  // port 1 update rate
    ASSERT_TRUE(node.inputKorvaneSettingsReply(onePort));
    EXPECT_TRUE(std::equal(onePort.begin(), onePort.end(), node.settingsRecord().begin()));
    EXPECT_TRUE(std::equal(full.begin() + kPort2, full.end(), node.settingsRecord().begin() + kPort2));
}

TEST(Input, OpCodeAccessorsNeedThePacketId) {
    ArtNetNode node;
    EXPECT_EQ(node.OpCode(), 0);
    EXPECT_EQ(node.SettingsOpCode(), 0);
    EXPECT_EQ(node.SettingsNewOpCode(), 0);
    EXPECT_EQ(node.VoxirSettingsOpCode(), 0);

    node.inputKorvaneSettingsReply(patterned(kLegacySettingsSize, 0xF9F0));
    node.inputKorvaneSettingsNewReply(patterned(kSettingsNewSize, 0xF9F1));
    node.inputKorvaneVoxirSettingsReply(patterned(kVoxirSettingsSize, 0xFBF0));
    EXPECT_EQ(node.SettingsOpCode(), 0xF9F0);
    EXPECT_EQ(node.SettingsNewOpCode(), 0xF9F1);
    EXPECT_EQ(node.VoxirSettingsOpCode(), 0xFBF0);

    Datagram noId = test::pollReply();
    // Replaces the zero that ends the ID. The OpCode bytes are intact, so the 0 expected below
    // comes from the ID check and not from the cleared flag.
    noId[7] = '!';
    node.inputArtPollReply(noId);
    EXPECT_EQ(node.OpCode(), 0);
}

}  // namespace
}  // namespace zeph::protocol
