// The table of settings record kinds: every kind goes in, is kept, named,
// asked for and restored through it, checked against the tests' own
// description of each record.

#include <gtest/gtest.h>

#include "SettingsRecords.h"
#include "protocol/Framing.h"
#include "protocol/RecordKinds.h"

namespace zeph::protocol::test {
namespace {

// Checks the table that lets the settings record kinds be handled by the same code. Each table
// entry holds a size, OpCodes and pointers to the node's member functions, which the tests call
// through the entry. A case pairs the tests' own description of a record with its kind in the
// program, and its numbers are written out so that the table is not checked against itself. A
// reply must be put into a node before its record can be read, restored or counted as arrived.
struct Case {
    Record record;
    SettingsRecordKind kind;
    std::uint16_t requestOpCode;
    std::optional<std::size_t> networkModeAt;
};

// Each request OpCode is 0x0100 below that of its reply, such as 0xF8F0 and 0xF9F0. The last
// column is the offset of the network mode byte; the pixel record has none, so code using it must
// test the optional first.
const Case kCases[] = {
    {Record::Legacy, SettingsRecordKind::Legacy, 0xF8F0, 48},
    {Record::SettingsNew, SettingsRecordKind::SettingsNew, 0xF8F1, 50},
    {Record::Voxir, SettingsRecordKind::Voxir, 0xFAF0, std::nullopt},
};

// A VoXIR4 PRO (OEM code 0x2C6C) on firmware 4.1: it works with the
// extended and the pixel record.
PollReplyFields pixelController() {
    PollReplyFields f;
    f.oemHi = 0x2C;
    f.oemLo = 0x6C;
    f.versionHi = 4;
    f.versionLo = 1;
    f.mac = {0x02, 0x7C, 0x4D, 0x01, 0x00, 0x15};
    return f;
}

TEST(RecordKinds, EveryKindGoesInIsKeptNamedAndAskedForThroughTheTable) {
    // Ties the two lists together: a kind added to the table without a case here fails at once
    // instead of going unchecked.
    EXPECT_EQ(recordKinds().size(), std::size(kCases));
    for (const Case& c : kCases) {
        SCOPED_TRACE(recordName(c.record));
        const RecordKind& k = recordKind(c.kind);
        EXPECT_EQ(k.kind, c.kind);
        EXPECT_EQ(k.size, recordSize(c.record));
        EXPECT_EQ(opCodeValue(k.replyCode), replyOpCode(c.record));
        EXPECT_EQ(opCodeValue(k.requestCode), c.requestOpCode);
        EXPECT_EQ(k.networkModeAt, c.networkModeAt);
        // Compares addresses, so both lookups must give the same entry of the table and not an
        // equal copy.
        EXPECT_EQ(recordKindNamed(recordName(c.record)), &k);

        ArtNetNode node = nodeWith(pixelController());
        const Datagram reply = patternedReply(c.record);
        // Input comes first because the checks after it read what it stored. ASSERT ends the test
        // here if the reply is refused, as nothing below would then mean anything.
        ASSERT_TRUE((node.*k.input)(reply));
        EXPECT_TRUE((node.*k.valid)());
        EXPECT_EQ(Datagram(k.kept(node).begin(), k.kept(node).end()), reply);
        // The MAC has to come from the record: the pattern gives bytes other than the MAC in the
        // node's poll reply, so a mix-up of the two would show.
        EXPECT_EQ((node.*k.mac)(), formatMac(reply, settings::kMac));
        const Datagram request = (node.*k.request)();
        EXPECT_EQ(loadLe16(request, frame::kOpCode), c.requestOpCode);
        // Another kind's reply is refused by this kind's input.
        EXPECT_FALSE((ArtNetNode().*k.input)(rejectedReply(c.record)));
    }
    // An unknown name gives a null pointer, which callers must test before they use the entry.
    EXPECT_EQ(recordKindNamed("pollReply"), nullptr);
    EXPECT_EQ(recordKindNamed(""), nullptr);
}

// Restoring puts a saved file's bytes over the node's record. The MAC belongs to the device and is
// kept in both rounds; address, mask, gateway and network mode come from the file only when the
// caller asks for it.
TEST(RecordKinds, ARestoreKeepsTheNodesMacAndUnlessTakenItsNetworkIdentity) {
    for (const Case& c : kCases) {
        for (const bool takeIdentity : {false, true}) {
            SCOPED_TRACE(recordName(c.record) + (takeIdentity ? " taking" : " keeping"));
            const RecordKind& k = recordKind(c.kind);
            // The node's own record: zero after the header but its identity.
            Datagram own = framedDatagram(recordSize(c.record), replyOpCode(c.record));
            // The MAC has to stay first in this list, because identity.front() below stands for
            // the part kept in every case.
            const std::vector<Span> identity{
                {30, {0x02, 0x7C, 0x4D, 0x01, 0x00, 0x15}},  // MAC
                {36, {10, 77, 0, 15}},                       // address
                {40, {255, 255, 0, 0}},                      // subnet mask
                {44, {10, 77, 0, 254}},                      // gateway
            };
            own = overlay(own, identity);
            // The file's pattern has other values at these offsets: 48 × 7 + 3 = 339, which is 83
            // in a byte, and 97 at offset 50. A 3 in the result can therefore only come from the
            // node.
            if (c.networkModeAt) own[*c.networkModeAt] = 3;
            ArtNetNode node = nodeHolding(c.record, own, pixelController());

            const Datagram file = patternedReply(c.record);
            ASSERT_TRUE(restoreRecord(node, c.kind, file, takeIdentity));
            // The expectation starts from the file, so every byte outside the identity must be the
            // file's. When the identity is kept, the remaining fields are laid over it as well.
            Datagram expected = overlay(file, {identity.front()});
            if (!takeIdentity) {
                expected = overlay(expected, identity);
                if (c.networkModeAt) expected[*c.networkModeAt] = 3;
            }
            EXPECT_EQ(Datagram(k.kept(node).begin(), k.kept(node).end()), expected);

            // A record of another length is not restored, and the node keeps its own.
            Datagram shorter(file.begin(), file.end() - 1);
            EXPECT_FALSE(restoreRecord(node, c.kind, shorter, takeIdentity));
            // Comparing again after the refusal shows that the length is checked before anything
            // in the record is changed.
            EXPECT_EQ(Datagram(k.kept(node).begin(), k.kept(node).end()), expected);
        }
    }
}

// The poll reply alone decides which records a node works with; no settings need to have arrived.
// Firmware version 2 leads to the legacy record and the default poll reply to the extended one.
TEST(RecordKinds, ANodeWorksWithItsGenerationsRecordAndAPixelControllerAlsoWithThePixelOne) {
    PollReplyFields legacyDmx;
    legacyDmx.versionHi = 2;
    EXPECT_EQ(recordsUsedBy(nodeWith(legacyDmx)), std::vector{SettingsRecordKind::Legacy});
    EXPECT_EQ(recordsUsedBy(nodeWith()), std::vector{SettingsRecordKind::SettingsNew});
    ArtNetNode pixel = nodeWith(pixelController());
    EXPECT_EQ(recordsUsedBy(pixel),
              (std::vector{SettingsRecordKind::SettingsNew, SettingsRecordKind::Voxir}));
    EXPECT_FALSE(recordsArrived(pixel));
    // One of the two records is not enough: recordsArrived turns true only when every kind listed
    // by recordsUsedBy has been received.
    input(pixel, Record::SettingsNew, patternedReply(Record::SettingsNew));
    EXPECT_FALSE(recordsArrived(pixel));
    input(pixel, Record::Voxir, patternedReply(Record::Voxir));
    EXPECT_TRUE(recordsArrived(pixel));
}

}  // namespace
}  // namespace zeph::protocol::test
