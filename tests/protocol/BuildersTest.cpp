// Settings requests and command packets, byte for byte, and what the
// settings writes leave in the stored records.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SettingsRecords.h"
#include "protocol/ArtNetNode.h"
#include "protocol/WriteGuard.h"

namespace zeph::protocol {
namespace {

using test::kPacketIdBytes;
using test::nodeHolding;
using test::nodeWith;
using test::overlay;
using test::patternedReply;
using test::PollReplyFields;
using test::Record;
using test::recordOf;
using test::rejectedReply;
using test::Span;
using Bytes8 = std::vector<std::uint8_t>;

// A guard value of the tests' own, so that a packet shows it carries the
// value in use.
constexpr WriteGuardValue kGuard{0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3,
                                 0xC0, 0xC1, 0xC2, 0xC3, 0xD0, 0xD1, 0xD2, 0xD3};
// The same 16 bytes as a vector, the type that a Span and the byte comparisons below take.
const Bytes8 kGuardBytes(kGuard.begin(), kGuard.end());

// The write guard is shared state outside the node, set through static calls. Each test here
// starts with kGuard in force, and the default is put back afterwards so that later tests in the
// same process do not inherit it.
class Builders : public ::testing::Test {
protected:
    void SetUp() override { WriteGuard::replace(kGuard); }
    // GoogleTest also runs this after a failed ASSERT in the test body, so an aborted test does
    // not leave kGuard behind.
    void TearDown() override { WriteGuard::restoreDefault(); }
};

// Header of a vendor packet: bytes 0-12 and the guard fields 14-29 (byte
// 13 is not written).
std::vector<Span> vendorHeader(std::uint8_t opLo, std::uint8_t opHi, std::uint8_t command,
                               const Bytes8& guard) {
    // The spans are patches for overlay(): a byte that none of them covers keeps the value of the
    // record underneath. The 16 guard bytes end at 29, directly before the MAC at 30, so a longer
    // guard would run into it.
    return {
        {0, kPacketIdBytes},  // "Art-Net", 0
        {8, {opLo, opHi}},    // OpCode, low byte first
        {10, {0x00, 0x0E}},   // protocol version 0, 14
        {12, {command}},      // command
        {14, guard},          // magicNumber1-4
    };
}

// The bytes are copied unchanged whatever they are, so the UTF-8 texts of the name and trigger
// tests pass through as well.
Bytes8 ascii(const std::string& s) { return Bytes8(s.begin(), s.end()); }

// The copy does not check lengths, so the given MAC must not be longer than the field in
// PollReplyFields.
PollReplyFields pollWith(Bytes8 mac, std::uint8_t major = 3, std::uint8_t minor = 12) {
    PollReplyFields f;
    std::copy(mac.begin(), mac.end(), f.mac.begin());
    f.versionHi = major;
    f.versionLo = minor;
    return f;
}

// ---- Requests ------------------------------------------------------------------------

TEST_F(Builders, SettingsRequestsCarryOnlyTheHeaderAndTheValidPollReplysMac) {
    // Three nodes are compared for each record: one with a valid poll reply, one that received
    // nothing and one whose poll reply was rejected. Only the first may put a MAC into its
    // request.
    const struct {
        Record record;
        Datagram (ArtNetNode::*build)() const;
        std::uint8_t opLo, opHi;
    } requests[] = {
        {Record::Legacy, &ArtNetNode::CreateSettingsRequest, 0xF0, 0xF8},
        {Record::SettingsNew, &ArtNetNode::CreateSettingsNewRequest, 0xF1, 0xF8},
        {Record::Voxir, &ArtNetNode::CreateVoXIRSettingsRequest, 0xF0, 0xFA},
    };
    // Requests carry zeros in the guard fields even though SetUp has put kGuard in force. Only the
    // writes and commands further down are expected to carry it.
    const Bytes8 zeroGuard(16, 0x00);
    for (const auto& r : requests) {
        SCOPED_TRACE(test::recordName(r.record));
        std::vector<Span> header = vendorHeader(r.opLo, r.opHi, 0x00, zeroGuard);
        const Datagram zeros(test::recordSize(r.record), 0);
        // This must be built before the MAC is appended to the header below, or the expected
        // packet without a MAC would contain one.
        const Datagram anonymous = overlay(zeros, header);             // bytes 30-35 zero
        header.push_back({30, {0x02, 0x7C, 0x4D, 0x00, 0x3A, 0x0F}});  // mac
        const Datagram addressed = overlay(zeros, header);

        // The node's records do not show in the request.
        ArtNetNode node = nodeHolding(r.record, patternedReply(r.record),
                                      pollWith({0x02, 0x7C, 0x4D, 0x00, 0x3A, 0x0F}));
        // The node holds a patterned record, so a builder that started from the stored bytes
        // instead of zeros would differ here. The inner parentheses are needed because a call
        // binds tighter than .* does.
        EXPECT_EQ((node.*r.build)(), addressed);
        EXPECT_EQ((ArtNetNode().*r.build)(), anonymous);

        // The packet has the same MAC as the valid one and differs only in the high OpCode byte.
        // It must be ignored as a whole, so bytes 30-35 of the request stay zero.
        Datagram rejectedPoll = test::pollReply(pollWith({0x02, 0x7C, 0x4D, 0x00, 0x3A, 0x0F}));
        rejectedPoll[9] = 0x20;  // OpCode 0x2000
        ArtNetNode unanswered;
        unanswered.inputArtPollReply(rejectedPoll);
        EXPECT_EQ((unanswered.*r.build)(), anonymous);
    }
}

// ---- Settings writes -------------------------------------------------------------------

TEST_F(Builders, SettingsWritesStampTheStoredRecordAndLeaveTheStampThere) {
    // The writers take a non-const node because they change its stored record. The two extended
    // rows differ only in the flag: false gives command 0x84 and true gives 0x85.
    const struct {
        const char* name;
        Record record;
        std::function<std::optional<Datagram>(ArtNetNode&)> write;
        std::uint8_t opLo, opHi, command;
    } writes[] = {
        {"legacy", Record::Legacy, [](ArtNetNode& n) { return n.MakeSettingsPacket(); }, 0xF0, 0xF8,
         0x84},
        {"extended", Record::SettingsNew,
         [](ArtNetNode& n) { return n.MakeSettingsNewPacket(false); }, 0xF1, 0xF8, 0x84},
        {"extended to the node", Record::SettingsNew,
         [](ArtNetNode& n) { return n.MakeSettingsNewPacket(true); }, 0xF1, 0xF8, 0x85},
        {"pixel", Record::Voxir, [](ArtNetNode& n) { return n.MakeVoxirSettingsPacket(); }, 0xF0,
         0xFA, 0x84},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // Firmware 3.12: no legacy fix-up applies.
        ArtNetNode node = nodeHolding(w.record, patternedReply(w.record));
        // The received record with the write's header; byte 13 and every
        // field after the guard as received.
        const Datagram expected =
            overlay(patternedReply(w.record), vendorHeader(w.opLo, w.opHi, w.command, kGuardBytes));
        EXPECT_EQ(w.write(node), expected);
        // Checked after the write: the node's own record now holds the OpCode, command and guard
        // that were sent, so it no longer equals the reply that was received.
        EXPECT_EQ(recordOf(node, w.record), expected);
    }
}

TEST_F(Builders, SettingsWriteCarriesTheEditsAndTheGuardInUse) {
    ArtNetNode node = nodeHolding(Record::SettingsNew, patternedReply(Record::SettingsNew));
    // Ports count from 1 here. The universes start at byte 84 with two bytes each, so port 2 is at
    // 84 + 2 * (2 - 1) = 86, high byte first.
    node.SetSettingsNewUniverse(2, 0x0102);
    // The guard is changed after the node was filled and edited. The packet must show the default,
    // which proves that the value is fetched when the packet is made and not earlier.
    WriteGuard::restoreDefault();
    const auto packet = node.MakeSettingsNewPacket(false);
    ASSERT_TRUE(packet);
    EXPECT_EQ(Bytes8(packet->begin() + 86, packet->begin() + 88), (Bytes8{0x01, 0x02}));
    EXPECT_EQ(Bytes8(packet->begin() + 14, packet->begin() + 30),
              Bytes8(kDefaultWriteGuard.begin(), kDefaultWriteGuard.end()));
}

TEST_F(Builders, LegacyWriteUniverseFixUpsByModelAndFirmware) {
    // The four ports' universes are at 58, 68, 78 and 88. Clearing the byte there leaves the low
    // eight bits, so a universe of 0x0123 would go out as 0x0023.
    const std::vector<std::size_t> none, first{58}, all{58, 68, 78, 88};
    const struct {
        Bytes8 mac;
        std::uint8_t major, minor;
        std::size_t length;
        // The rows hold references to the vectors above, which must therefore stay alive as long
        // as the table does. A temporary vector in a row would be an easy mistake to make.
        const std::vector<std::size_t>& cleared;  // high bytes of dmxUniverse1-4
    } cases[] = {
        {{0x02, 0x7C, 0x4D, 0x00, 0x24, 0x10}, 1, 4, 60, first},  // zEPH1, firmware 1
        {{0x02, 0x7C, 0x4D, 0x00, 0x2F, 0x00}, 1, 0, 60, first},
        {{0x02, 0x7C, 0x4D, 0x00, 0x24, 0x10}, 2, 0, 90, none},  // zEPH1, firmware 2
        {{0x02, 0x7C, 0x4D, 0x00, 0x35, 0x00}, 2, 2, 90, all},   // m4 0x30-0xBF, firmware 2.0-2.2
        {{0x02, 0x7C, 0x4D, 0x00, 0x30, 0x00}, 2, 0, 90, all},
        {{0x02, 0x7C, 0x4D, 0x00, 0xBF, 0xFF}, 2, 1, 90, all},
        {{0x02, 0x7C, 0x4D, 0x00, 0x35, 0x00}, 2, 3, 90, none},  // firmware 2.3
        {{0x02, 0x7C, 0x4D, 0x00, 0x35, 0x00}, 1, 2, 90, none},  // firmware 1
        {{0x02, 0x7C, 0x4D, 0x00, 0xC5, 0x00}, 2, 0, 90, none},  // zEPH1 DIN
        {{0x02, 0x7C, 0x4D, 0x00, 0x2F, 0x00}, 2, 0, 90, none},
        {{0x02, 0x7C, 0x4D, 0x01, 0x24, 0x00}, 1, 4, 90, none},  // current models
        {{0x00, 0x11, 0x22, 0x00, 0x24, 0x00}, 1, 4, 90, none},  // another maker
    };
    for (const auto& c : cases) {
        // The int{} conversions make the bytes print as numbers, since a stream would write an
        // std::uint8_t as a character.
        SCOPED_TRACE(::testing::Message() << std::hex << int{c.mac[3]} << ":" << int{c.mac[4]}
                                          << " firmware " << int{c.major} << "." << int{c.minor});
        ArtNetNode node = nodeHolding(Record::Legacy, patternedReply(Record::Legacy),
                                      pollWith(c.mac, c.major, c.minor));
        Datagram stored =
            overlay(patternedReply(Record::Legacy), vendorHeader(0xF0, 0xF8, 0x84, kGuardBytes));
        // The fix-up is expected in the stored record too, not just in the datagram, so the
        // cleared high bytes are gone from the node after the write.
        for (std::size_t at : c.cleared) stored[at] = 0x00;
        // The short packet is the first 60 bytes of the record. It reaches past port 1, whose
        // fields are bytes 50-59, but not to the other ports.
        const Datagram sent(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(c.length));
        EXPECT_EQ(node.MakeSettingsPacket(), sent);
        // The stored record keeps its full 90 bytes even when only 60 were sent.
        EXPECT_EQ(recordOf(node, Record::Legacy), stored);
    }
}

// ---- Network updates ---------------------------------------------------------------------

std::vector<Span> legacyNetwork(Bytes8 mac, std::uint8_t command) {
    // The fields follow the guard without a gap: MAC 30-35, address 36-39, mask 40-43, gateway
    // 44-47 and mode 48. From byte 49 on, the result is whatever record lies underneath.
    std::vector<Span> spans = vendorHeader(0xF0, 0xF8, command, kGuardBytes);
    spans.push_back({30, mac});                       // mac of the poll reply
    spans.push_back({36, {0x0A, 0x00, 0x00, 0x32}});  // ipAddress 10.0.0.50
    spans.push_back({40, {0xFF, 0x00, 0x00, 0x00}});  // subnetMask 255.0.0.0
    spans.push_back({44, {0x0A, 0x00, 0x00, 0x01}});  // gateway 10.0.0.1
    spans.push_back({48, {0x03}});                    // networkMode DHCP
    return spans;
}

TEST_F(Builders, LegacyNetworkUpdateCopiesTheRecordWithTheNewAddresses) {
    // The two MACs stand for two groups of models, told apart by the fourth byte, 0x00 or 0x01.
    // Only the first group gets a different command, 0x85, when the update goes to the node
    // itself.
    const Bytes8 older{0x02, 0x7C, 0x4D, 0x00, 0x31, 0x22},
        current{0x02, 0x7C, 0x4D, 0x01, 0x00, 0x07};
    const struct {
        Bytes8 mac;
        bool toNodeItself;
        std::uint8_t command;
    } cases[] = {
        {older, true, 0x85},
        {older, false, 0x81},
        {current, true, 0x81},
        {current, false, 0x81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.mac[3]} << " " << c.toNodeItself);
        ArtNetNode node =
            nodeHolding(Record::Legacy, patternedReply(Record::Legacy), pollWith(c.mac));
        EXPECT_EQ(
            node.CreateSettingsNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1", 3, c.toNodeItself),
            overlay(patternedReply(Record::Legacy), legacyNetwork(c.mac, c.command)));
        // The builder works on a copy. After the call the node still holds the received record,
        // with the old addresses and without the new header.
        EXPECT_EQ(recordOf(node, Record::Legacy), patternedReply(Record::Legacy)) << "pure";
    }
}

TEST_F(Builders, NetworkUpdatesReplaceUnparseableTextsByTheDefaults) {
    // The default addresses of the two packet kinds differ in the last number, 112 and 113, while
    // mask and gateway defaults are the same. That is why the table below has a separate pixelIp
    // but no second mask or gateway.
    const Bytes8 dmxAddress{0xC0, 0xA8, 0x00, 0x70};    // 192.168.0.112
    const Bytes8 pixelAddress{0xC0, 0xA8, 0x00, 0x71};  // 192.168.0.113
    const Bytes8 mask{0xFF, 0xFF, 0xFF, 0x00};          // 255.255.255.0
    const Bytes8 gateway{0xC0, 0xA8, 0x00, 0xFE};       // 192.168.0.254
    const Bytes8 tenOne{0x0A, 0x00, 0x00, 0x01};        // 10.1 is 10.0.0.1
    const Bytes8 classB{0xFF, 0xFF, 0x00, 0x00};
    // Each text is replaced on its own: in the last row the address and mask are used as given and
    // only the empty gateway falls back to its default.
    const struct {
        const char *address, *mask, *gateway;
        Bytes8 ip, netmask, gw, pixelIp;
    } cases[] = {
        {"", "", "", dmxAddress, mask, gateway, pixelAddress},
        {"300.1.1.1", "abc", "1.2.3.4.5", dmxAddress, mask, gateway, pixelAddress},
        {"10.1", "255.255.0.0", "", tenOne, classB, gateway, tenOne},
    };
    // One node holds both a legacy and a pixel record, so the same texts can be run through both
    // builders.
    ArtNetNode node = nodeHolding(Record::Legacy, patternedReply(Record::Legacy));
    node.inputKorvaneVoxirSettingsReply(patternedReply(Record::Voxir));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << '"' << c.address << "\" \"" << c.mask << "\" \"" << c.gateway << '"');
        const Datagram legacy = node.CreateSettingsNetwork(c.address, c.mask, c.gateway, 0, false);
        // Bytes 36-47 are cut out and compared as a 12-byte piece, so the address is at offset 0,
        // the mask at 4 and the gateway at 8.
        EXPECT_EQ(Bytes8(legacy.begin() + 36, legacy.begin() + 48),
                  overlay(Datagram(12, 0), {{0, c.ip}, {4, c.netmask}, {8, c.gw}}));
        const Datagram pixel = node.CreateVoxirSettingsNetwork(c.address, c.mask, c.gateway);
        EXPECT_EQ(Bytes8(pixel.begin() + 36, pixel.begin() + 48),
                  overlay(Datagram(12, 0), {{0, c.pixelIp}, {4, c.netmask}, {8, c.gw}}));
    }
}

TEST_F(Builders, LegacyNetworkUpdateWithoutValidRecordsIsStillBuilt) {
    // No poll reply: the record's own MAC stays; a one-port reply: still 90 bytes.
    Datagram onePort = patternedReply(Record::Legacy);
    // A reply cut to 60 bytes must still be accepted. The update built from it has the full 90
    // bytes, with zeros where nothing was received.
    onePort.resize(60);
    ArtNetNode node;
    ASSERT_TRUE(node.inputKorvaneSettingsReply(onePort));
    Datagram expected = overlay(Datagram(90, 0), {{0, onePort}});  // bytes 60-89 zero
    expected =
        overlay(expected, legacyNetwork({expected.begin() + 30, expected.begin() + 36}, 0x81));
    // 0x107 is 263, and its low byte is 0x07. The call also passes true for the last argument, yet
    // the command stays 0x81: without a poll reply the 0x85 of the test above does not apply.
    expected[48] = 0x07;  // mode byte cut to 8 bits
    EXPECT_EQ(node.CreateSettingsNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1", 0x107, true),
              expected);

    // Nothing received at all: built from a record of zeros.
    EXPECT_EQ(ArtNetNode().CreateSettingsNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1", 3, false),
              overlay(Datagram(90, 0), legacyNetwork(Bytes8(6, 0x00), 0x81)));
}

TEST_F(Builders, ExtendedNetworkUpdateGoesIntoTheStoredRecord) {
    // The mode is at byte 50 here, not 48 as in the legacy record, because the two version bytes
    // come before it.
    const std::vector<Span> addresses{
        {36, {0x0A, 0x00, 0x00, 0x32}},  // ipAddress 10.0.0.50
        {40, {0xFF, 0x00, 0x00, 0x00}},  // subnetMask 255.0.0.0
        {44, {0x0A, 0x00, 0x00, 0x01}},  // gateway 10.0.0.1
        {50, {0x03}},                    // networkMode DHCP
    };
    // Whatever the record's flag says.
    ArtNetNode rejected = nodeHolding(Record::SettingsNew, rejectedReply(Record::SettingsNew));
    rejected.UpdateSettingsNewNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1", 3);
    EXPECT_EQ(recordOf(rejected, Record::SettingsNew),
              overlay(rejectedReply(Record::SettingsNew), addresses));

    // The second call must put in the defaults, not keep the addresses of the first. The expected
    // record can start again from the received one because both calls set the same four fields.
    rejected.UpdateSettingsNewNetwork("", "x", "256.0.0.0", 0);
    EXPECT_EQ(recordOf(rejected, Record::SettingsNew),
              overlay(rejectedReply(Record::SettingsNew),
                      {{36, {0xC0, 0xA8, 0x00, 0x70}},  // 192.168.0.112
                       {40, {0xFF, 0xFF, 0xFF, 0x00}},  // 255.255.255.0
                       {44, {0xC0, 0xA8, 0x00, 0xFE}},  // 192.168.0.254
                       {50, {0x00}}}));                 // static

    // The address change: the update, then the write to the node itself.
    ArtNetNode node = nodeHolding(Record::SettingsNew, patternedReply(Record::SettingsNew));
    // The order matters: the write sends the stored record, so the update has to go into it first
    // or the node would be sent its old addresses.
    node.UpdateSettingsNewNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1", 3);
    std::vector<Span> expected = vendorHeader(0xF1, 0xF8, 0x85, kGuardBytes);
    // Unlike the legacy and pixel updates, no MAC is patched in: bytes 30-35 are expected as they
    // were received.
    expected.insert(expected.end(), addresses.begin(), addresses.end());
    EXPECT_EQ(node.MakeSettingsNewPacket(true),
              overlay(patternedReply(Record::SettingsNew), expected));
}

TEST_F(Builders, PixelNetworkUpdateCopiesTheRecordWithTheNewAddresses) {
    const Bytes8 mac{0x02, 0x7C, 0x4D, 0x01, 0x00, 0x07};
    ArtNetNode node = nodeHolding(Record::Voxir, patternedReply(Record::Voxir), pollWith(mac));
    std::vector<Span> expected = vendorHeader(0xF0, 0xFA, 0x81, kGuardBytes);
    expected.push_back({30, mac});                       // mac of the poll reply
    expected.push_back({36, {0x0A, 0x00, 0x00, 0x32}});  // ipAddress 10.0.0.50
    expected.push_back({40, {0xFF, 0x00, 0x00, 0x00}});  // subnetMask 255.0.0.0
    expected.push_back({44, {0x0A, 0x00, 0x00, 0x01}});  // gateway 10.0.0.1
    // byte 48 is syncMode, not a network mode: as received
    EXPECT_EQ(node.CreateVoxirSettingsNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1"),
              overlay(patternedReply(Record::Voxir), expected));
    // As with the legacy update, the builder leaves the stored record alone, so neither the new
    // addresses nor the header show in it.
    EXPECT_EQ(recordOf(node, Record::Voxir), patternedReply(Record::Voxir)) << "pure";

    // Without a valid poll reply the record's own MAC stays.
    ArtNetNode anonymous;
    anonymous.inputKorvaneVoxirSettingsReply(patternedReply(Record::Voxir));
    const Datagram packet =
        anonymous.CreateVoxirSettingsNetwork("10.0.0.50", "255.0.0.0", "10.0.0.1");
    // The record is kept in a variable because both iterators below must come from the same
    // vector. Two separate calls would give iterators into two different temporaries.
    const Datagram received = patternedReply(Record::Voxir);
    EXPECT_EQ(Bytes8(packet.begin() + 30, packet.begin() + 36),
              Bytes8(received.begin() + 30, received.begin() + 36));
}

// ---- Boot loader --------------------------------------------------------------------------

TEST_F(Builders, BootLoaderCommandsAreHeaderAndGuardOnly) {
    // Everything outside the header is zero, including the MAC and address fields, but the packet
    // still has the full length of its record: 90 or 286 bytes.
    const Datagram legacy = overlay(Datagram(90, 0), vendorHeader(0xF0, 0xF8, 0xC0, kGuardBytes));
    const Datagram pixel = overlay(Datagram(286, 0), vendorHeader(0xF0, 0xFA, 0xC0, kGuardBytes));
    ArtNetNode node = nodeHolding(Record::Legacy, patternedReply(Record::Legacy));
    node.inputKorvaneVoxirSettingsReply(patternedReply(Record::Voxir));
    ArtNetNode fresh;
    // A node with both records and a fresh one must give identical packets, so nothing from a
    // received reply can slip into the command.
    for (const ArtNetNode* builder : {&node, &fresh}) {
        EXPECT_EQ(builder->CreateSettingsBootLoaderPacket(), legacy);
        EXPECT_EQ(builder->CreateVoxirSettingsBootLoaderPacket(), pixel);
    }
}

// ---- ArtAddress -----------------------------------------------------------------------------

TEST_F(Builders, ArtAddressChangesTheTwoNamesOnly) {
    // The packet ends with the command byte at 106, which makes 107 bytes. Besides the two names,
    // the fields carry the values that tell a node to leave its settings alone, so zeros there
    // would not do.
    const Datagram expected =
        overlay(Datagram(107, 0), {
                                      {0, kPacketIdBytes},              // "Art-Net", 0
                                      {8, {0x00, 0x60}},                // OpCode 0x6000
                                      {10, {0x00, 0x0E}},               // protocol version 14
                                      {12, {0x7F}},                     // NetSwitch: no change
                                      {13, {0x00}},                     // BindIndex
                                      {14, ascii("Stage L")},           // short name, zeros to 31
                                      {32, ascii("Stage left truss")},  // long name, zeros to 95
                                      {96, {0x7F, 0x7F, 0x7F, 0x7F}},   // SwIn: no change
                                      {100, {0x7F, 0x7F, 0x7F, 0x7F}},  // SwOut: no change
                                      {104, {0x7F}},                    // SubSwitch: no change
                                      {105, {0xFF}},                    // AcnPriority: no change
                                      {106, {0x00}},                    // Command: none
                                  });
    EXPECT_EQ(ArtNetNode().CreateArtAddressPacket("Stage L", "Stage left truss"), expected);
}

TEST_F(Builders, ArtAddressNamesAreCutToWholeCharactersAndTerminated) {
    // Characters of two, three and four bytes reach the size limit at different places, so a cut
    // at a fixed byte would split some of them.
    const std::string e = "\xC3\xA9";              // é, 2 bytes
    const std::string euro = "\xE2\x82\xAC";       // €, 3 bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string letters(70, 'L');
    // Both arrays share this unnamed type, so they are declared in one statement. The literal with
    // \xFF is split in two because C and D would otherwise be read as further hex digits of the
    // escape.
    const struct {
        std::string name, sent;
    } shortNames[] =
        {
            {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQ"},  // 20 characters: the first 17
            {"Truss", "Truss"},
            {std::string(17, 'S'), std::string(17, 'S')},
            {std::string(16, 'S') + e, std::string(16, 'S')},  // é would end at byte 18
            {times(e, 8) + "x", times(e, 8) + "x"},            // 9 characters in 17 bytes
            {times(e, 9), times(e, 8)},
            {times(euro, 6), times(euro, 5)},
            {"AB\xFF"
             "CD",
             "AB"},  // malformed UTF-8 ends the text
        },
      longNames[] = {
          {letters, letters.substr(0, 63)},
          {letters.substr(0, 62) + euro, letters.substr(0, 62)},
          {letters.substr(0, 60) + smile, letters.substr(0, 60)},
          {letters.substr(0, 59) + smile, letters.substr(0, 59) + smile},  // 63 bytes
          {times(e, 40), times(e, 31)},
      };
    for (const auto& c : shortNames) {
        SCOPED_TRACE("short name " + c.name);
        const Datagram packet = ArtNetNode().CreateArtAddressPacket(c.name, "");
        // The whole 18-byte field is compared, so leftover bytes of a dropped character would
        // show. Six euro signs take 18 bytes and leave no room for the final zero; five take 15,
        // and the other three bytes stay zero.
        EXPECT_EQ(Bytes8(packet.begin() + 14, packet.begin() + 32),
                  overlay(Datagram(18, 0), {{0, ascii(c.sent)}}));
    }
    // The long name has 63 bytes of text and a zero. After 60 letters a 4-byte character would end
    // at 64 and is dropped; after 59 it ends at 63 and stays. Forty é are cut to 31, or 62 bytes.
    for (const auto& c : longNames) {
        SCOPED_TRACE("long name " + c.name);
        const Datagram packet = ArtNetNode().CreateArtAddressPacket("", c.name);
        EXPECT_EQ(Bytes8(packet.begin() + 32, packet.begin() + 96),
                  overlay(Datagram(64, 0), {{0, ascii(c.sent)}}));
    }
}

// ---- Snapshot and ArtTrigger ------------------------------------------------------------------

TEST_F(Builders, SnapshotCarriesTheLowByteOfThePortMask) {
    // The first pair is spelled out so that the element type is known for the two in plain braces.
    // Bits above the eighth are lost: 0x1FF becomes 0xFF, and 0x100 still makes a packet, with an
    // empty mask.
    for (const auto& [mask, sent] : {std::pair{0x05, 0x05}, {0x1FF, 0xFF}, {0x100, 0x00}}) {
        // The packet is 14 bytes long and ends with the mask. Unlike the settings writes it has no
        // guard fields.
        const Datagram expected{
            'A',
            'r',
            't',
            '-',
            'N',
            'e',
            't',
            0x00,  // packet ID
            0xF0,
            0xFC,  // OpCode 0xFCF0
            0x00,
            0x0E,                             // protocol version 14
            0x01,                             // command: snapshot
            static_cast<std::uint8_t>(sent),  // port mask
        };
        EXPECT_EQ(ArtNetNode().CreateSnapshotPacket(mask), expected) << mask;
    }
}

TEST_F(Builders, ArtTriggerCarriesKeySubKeyAndTerminatedText) {
    const std::vector<Span> header{
        {0, kPacketIdBytes},  // "Art-Net", 0
        {8, {0x00, 0x99}},    // OpCode 0x9900
        {10, {0x00, 0x0E}},   // protocol version 14
        {12, {0x00, 0x00}},   // filler
        {14, {0x7A, 0x71}},   // OEM code of the maker's nodes
    };
    // The shared header spans are copied for each call, so the key and text of one case do not
    // leak into the next. The size is 18 bytes before the text plus a 512-byte text field.
    auto expected = [&](std::uint8_t key, std::uint8_t subKey, const std::string& text) {
        std::vector<Span> spans = header;
        spans.push_back({16, {key, subKey}});  // key, sub-key
        spans.push_back({18, ascii(text)});    // text, zeros to 529
        return overlay(Datagram(530, 0), spans);
    };
    const std::string e = "\xC3\xA9";
    // Keys are passed as int so that values above 255 can be tried: 0x106 is sent as 0x06 and
    // 0x1FF as 0xFF.
    const struct {
        int key, subKey;
        std::string text, sent;
        std::uint8_t keyByte, subKeyByte;
    } cases[] = {
        {6, 0, "", "", 6, 0},
        {2, 3, "play 3", "play 3", 2, 3},
        {0x106, 0x1FF, "x", "x", 0x06, 0xFF},                        // bytes cut to 8 bits
        {1, 0, std::string(600, 'T'), std::string(511, 'T'), 1, 0},  // 511 bytes of text
        {1, 0, std::string(510, 'T') + e, std::string(510, 'T'), 1, 0},
        {1, 0, std::string(509, 'T') + e, std::string(509, 'T') + e, 1, 0},
    };
    // The text follows the same rule as the names, with 511 bytes and a final zero. After 510
    // letters an é would end at 512 and is dropped whole; after 509 it ends at 511 and is kept.
    for (const auto& c : cases) {
        // The trace gives the length instead of the text, which can be 600 characters long.
        SCOPED_TRACE(::testing::Message()
                     << c.key << "/" << c.subKey << " text of " << c.text.size());
        EXPECT_EQ(ArtNetNode().CreateArtTriggerPacket(c.key, c.subKey, c.text),
                  expected(c.keyByte, c.subKeyByte, c.sent));
    }
}

}  // namespace
}  // namespace zeph::protocol
