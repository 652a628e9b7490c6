// The default record contents that a settings write leaves when it cannot
// be built, and the records' flags that stay clear.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "SettingsRecords.h"
#include "protocol/ArtNetNode.h"

namespace zeph::protocol {
namespace {

using test::nodeHolding;
using test::nodeWith;
using test::overlay;
using test::patternedReply;
using test::Record;
using test::recordOf;
using test::rejectedReply;
using test::Span;

const std::vector<std::uint8_t> kPollMac{0x02, 0x7C, 0x4D, 0x00, 0x35, 0x00};

// Ports 1-4 of a DMX record in defaults: operationMode, mergeMode,
// rdmPacketSpacing, discoveryPeriod, updateRate, dmxUniverse p - 1.
// Legacy: one 10-byte block per port, starting at 50.
const std::vector<Span> kLegacyDefaults{
    {30, kPollMac},  // mac from the poll reply
    {48, {0x00}},    // networkMode static
    {49, {0x00}},    // artNetBroadcastThreshold
    {50,
     {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00}},  // port 1: out, 0, 1, 0, 40, 0
    {60, {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x28, 0x00, 0x01}},  // port 2: universe 1
    {70, {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x28, 0x00, 0x02}},  // port 3: universe 2
    {80, {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x28, 0x00, 0x03}},  // port 4: universe 3
};

// Extended: over a record of zeros.
const std::vector<Span> kSettingsNewDefaults{
    {30, kPollMac},                                          // mac from the poll reply
    {48, {0x02, 0x51}},                                      // version
    {50, {0x00}},                                            // networkMode static
    {52, {0x01, 0x01, 0x01, 0x01}},                          // operationMode: DMX out
    {56, {0x00, 0x00, 0x00, 0x00}},                          // mergeMode
    {60, {0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01}},  // rdmPacketSpacing 1
    {68, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // discoveryPeriod 0
    {76, {0x00, 0x28, 0x00, 0x28, 0x00, 0x28, 0x00, 0x28}},  // updateRate 40
    {84, {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03}},  // dmxUniverse 0-3
    {116, {0x00, 0x01}},                                     // triggerChannel 1
    {121, {0x00, 0x01}},                                     // masterLevelChannel 1
    {140, {0x02, 0x01, 0x00, 0x02, 0x02}},  // DST begin: month, day, week day, week, hour
    {145, {0x0A, 0x01, 0x00, 0x01, 0x02}},  // DST end: month, day, week day, week, hour
};

// Pixel: 16 entries per table.
std::vector<Span> voxirDefaults() {
    std::vector<Span> spans{
        {30, kPollMac},  // mac from the poll reply
        {48, {0x00}},    // syncMode
        {49, {0x28}},    // outputRate 40
        {50, {0x02}},    // mappingMode 2
        // 51-61: masterLevel, the alternate mapping and the spares keep what they held
    };
    auto table = [&](std::size_t at, std::size_t width, auto valueOf) {
        std::vector<std::uint8_t> bytes;
        for (int e = 0; e < 16; ++e) {
            const int v = valueOf(e);
            if (width == 2) bytes.push_back(static_cast<std::uint8_t>(v >> 8));
            bytes.push_back(static_cast<std::uint8_t>(v));
        }
        spans.push_back({at, bytes});
    };
    table(62, 2, [](int e) { return e; });   // universe e
    table(94, 1, [](int) { return 0x43; });  // outputType
    table(110, 2, [](int) { return 170; });  // lengthPixels
    table(142, 1, [](int) { return 1; });    // groupSize
    table(158, 1, [](int) { return 2; });    // colorOrder
    table(174, 2, [](int e) { return e; });  // startUniverse e
    table(206, 2, [](int) { return 1; });    // startAddress
    table(238, 1, [](int) { return 0; });    // reverse
    table(254, 1, [](int) { return 0; });    // zigZag
    table(270, 1, [](int) { return 0; });    // nullPixels
    return spans;
}

struct Case {
    Record record;
    std::optional<Datagram> (*write)(ArtNetNode&);
    bool (ArtNetNode::*valid)() const;
    Datagram (*expected)(const Datagram& before);
};

const Case kCases[] = {
    {Record::Legacy, [](ArtNetNode& n) { return n.MakeSettingsPacket(); },
     &ArtNetNode::settingsValid, [](const Datagram& b) { return overlay(b, kLegacyDefaults); }},
    {Record::SettingsNew, [](ArtNetNode& n) { return n.MakeSettingsNewPacket(false); },
     &ArtNetNode::settingsNewValid,
     [](const Datagram& b) { return overlay(Datagram(b.size(), 0), kSettingsNewDefaults); }},
    {Record::Voxir, [](ArtNetNode& n) { return n.MakeVoxirSettingsPacket(); },
     &ArtNetNode::voxirSettingsValid,
     [](const Datagram& b) { return overlay(b, voxirDefaults()); }},
};

TEST(Defaults, AWriteWithoutAValidRecordGivesTheDefaultsAndNoPacket) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(test::recordName(c.record));
        ArtNetNode node = nodeHolding(c.record, rejectedReply(c.record));  // MAC kPollMac
        const Datagram before = recordOf(node, c.record);
        EXPECT_EQ(c.write(node), std::nullopt);
        EXPECT_EQ(recordOf(node, c.record), c.expected(before));
        EXPECT_FALSE((node.*c.valid)()) << "the flag stays clear";
        // Asking again gives the same record and still nothing.
        EXPECT_EQ(c.write(node), std::nullopt);
        EXPECT_EQ(recordOf(node, c.record), c.expected(before));
    }
}

TEST(Defaults, AWriteWithoutAValidPollReplyGivesTheDefaultsOfItsBytes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(test::recordName(c.record));
        // A valid record, but no poll reply: the MAC comes from the empty
        // poll-reply record.
        ArtNetNode node;
        ASSERT_TRUE(test::input(node, c.record, patternedReply(c.record)));
        const Datagram before = recordOf(node, c.record);
        EXPECT_EQ(c.write(node), std::nullopt);
        Datagram expected = c.expected(before);
        std::fill_n(expected.begin() + 30, 6, 0);
        EXPECT_EQ(recordOf(node, c.record), expected);
        EXPECT_TRUE((node.*c.valid)()) << "only an input operation changes a flag";
    }
}

TEST(Defaults, GettersStayNeutralOverTheDefaults) {
    ArtNetNode node = nodeWith();
    node.MakeSettingsPacket();
    node.MakeSettingsNewPacket(true);
    node.MakeVoxirSettingsPacket();
    EXPECT_EQ(node.settingsNewRecord()[121], 0x00);  // masterLevelChannel 1 is stored...
    EXPECT_EQ(node.settingsNewRecord()[122], 0x01);
    EXPECT_EQ(node.GetSettingsNewMasterLevelChannel(), 0);  // ...but not shown
    EXPECT_EQ(node.GetUpdateRate(1), 0);
    EXPECT_EQ(node.GetOutputRate(), 1);
    EXPECT_EQ(node.GetSettingsMACAddress(), "");
}

}  // namespace
}  // namespace zeph::protocol
