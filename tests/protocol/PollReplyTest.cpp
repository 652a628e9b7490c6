// The ArtPoll and the identity accessors of a poll reply.

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <string>
#include <vector>

#include "TestPackets.h"
#include "protocol/ArtNetNode.h"

namespace zeph::protocol {
namespace {

using test::nodeWith;
using test::pollReply;
using test::PollReplyFields;

// Every identity accessor, in one comparable value.
struct Identity {
    // Filled by position in identity(), kNeutral and the tests: seven texts, then four numbers.
    // Exchanging two neighbours of one type still compiles, so those places must keep this order.
    std::string ip, mac, shortName, longName, nodeReport, oem, firmware;
    int numPorts, bindIndex, firmwareHi, firmwareLo;
    bool operator==(const Identity&) const = default;
};

// GoogleTest finds this operator through the namespace of Identity and prints both values of a
// failed comparison; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Identity& i) {
    return os << i.ip << " | " << i.mac << " | " << i.shortName << " | " << i.longName << " | "
              << i.nodeReport << " | " << i.oem << " | " << i.firmware << " | " << i.numPorts << " "
              << i.bindIndex << " " << i.firmwareHi << " " << i.firmwareLo;
}

Identity identity(const ArtNetNode& n) {
    return {n.GetIPAddress(),  n.GetMACAddress(), n.GetShortName(),     n.GetLongName(),
            n.GetNodeReport(), n.GetOEMCode(),    n.GetFirmwareVersion(), n.GetNumPorts(),
            n.GetBindIndex(),  n.GetFirmwareVersionHi(), n.GetFirmwareVersionLo()};
}

const Identity kNeutral{"", "", "", "", "", "", "", 0, 0, 0, 0};

TEST(ArtPoll, IsTheFourteenBytePoll) {
    const Datagram expected{
        'A', 'r', 't', '-', 'N', 'e', 't', 0x00,  // packet ID
        0x00, 0x20,                               // OpCode 0x2000, low byte first
        0x00, 0x0E,                               // protocol version 14
        0x0E,                                     // reply on change, diagnostics, by unicast
        0x00,                                     // diagnostics priority
    };
    // Compares the length as well as the bytes. The two numbers in the header differ in byte
    // order: the OpCode has its low byte first, the version its high byte first.
    EXPECT_EQ(ArtNetNode().CreateArtPoll(), expected);
}

TEST(PollReply, IdentityAccessorsDecodeTheReply) {
    ArtNetNode node = nodeWith({.ip = {192, 168, 0, 10},
                                .mac = {0x02, 0x7C, 0x4D, 0x00, 0x3A, 0x0F},
                                .oemHi = 0x2C,
                                .oemLo = 0x6C,
                                .versionHi = 3,
                                .versionLo = 12,
                                .shortName = "St\xC3\xA4ge",
                                .longName = "Stage left truss",
                                .nodeReport = "#0001 [0042] OK",
                                .numPortsHi = 1,
                                .numPortsLo = 4,
                                .bindIndex = 1});
    // numPortsHi is 1 in the reply but the count is 4, so the high byte is not used; both together
    // would give 0x0104 = 260. The version parts appear in decimal without padding, 3 and 12 as
    // v3.12, and the OEM bytes as four hexadecimal digits.
    const Identity expected{"192.168.0.10", "02:7C:4D:00:3A:0F", "St\xC3\xA4ge", "Stage left truss",
                            "#0001 [0042] OK", "2C6C", "v3.12", 4, 1, 3, 12};
    EXPECT_EQ(identity(node), expected);
}

// The same decoding from a reply written byte by byte at its literal offsets,
// independent of the offset constants the fixture above shares with the code.
TEST(PollReply, FieldsAtTheirLiteralOffsets) {
    // Starts as 239 zero bytes, so a single letter in a text field is ended by the zero after it.
    Datagram d(239, 0);
    const std::string_view id("Art-Net\0", 8);
    std::copy(id.begin(), id.end(), d.begin());  // 0-7 packet ID
    d[8] = 0x00;                                  // 8-9 OpCode 0x2100, low byte first
    d[9] = 0x21;
    d[10] = 0x0A;                                 // 10-13 ipAddress 10.20.30.40
    d[11] = 0x14;
    d[12] = 0x1E;
    d[13] = 0x28;
    d[16] = 2;                                    // versInfoH
    d[17] = 7;                                    // versInfoL
    d[20] = 0x2C;                                 // oemHi
    d[21] = 0x6D;                                 // oem
    d[26] = 'S';                                  // 26-43 shortName
    d[44] = 'L';                                  // 44-107 longName
    d[108] = 'R';                                 // 108-171 nodeReport
    d[172] = 0x01;                                // numPortsHi, not read
    d[173] = 0x02;                                // numPortsLo
    const std::uint8_t mac[] = {0x02, 0x7C, 0x4D, 0x01, 0x9A, 0xBC};
    std::copy(std::begin(mac), std::end(mac), d.begin() + 201);  // 201-206 mac
    d[211] = 3;                                   // bindIndex

    ArtNetNode node;
    ASSERT_TRUE(node.inputArtPollReply(d));
    const Identity expected{"10.20.30.40", "02:7C:4D:01:9A:BC", "S", "L", "R", "2C6D", "v2.7",
                            2, 3, 2, 7};
    EXPECT_EQ(identity(node), expected);
    EXPECT_EQ(node.GetDeviceType(), "kappaBUS2 PRO");
}

TEST(PollReply, EveryIdentityAccessorIsNeutralWithoutAValidReply) {
    ArtNetNode fresh;
    EXPECT_EQ(identity(fresh), kNeutral) << "fresh node";

    // Rejected replies stay in the record, but the flag gates every accessor.
    const struct {
        const char* what;
        std::size_t at;
        std::uint8_t byte;
    } corruptions[] = {
        {"no zero after Art-Net", 7, '!'},
        {"Art-NeT", 6, 'T'},
        {"OpCode 0x2000", frame::kOpCode + 1, 0x20},
    };
    for (const auto& c : corruptions) {
        Datagram d = pollReply();
        d[c.at] = c.byte;
        ArtNetNode node = nodeWith();
        EXPECT_FALSE(node.inputArtPollReply(d)) << c.what;
        EXPECT_EQ(identity(node), kNeutral) << c.what;
    }

    // A reply shorter than Art-Net's least after a good one clears the flag as well.
    ArtNetNode node = nodeWith();
    Datagram shortReply = pollReply();
    shortReply.resize(kPollReplyMinSize - 1);
    EXPECT_FALSE(node.inputArtPollReply(shortReply));
    EXPECT_EQ(identity(node), kNeutral) << "206 bytes";
}

// Other makers' replies: Art-Net's 207 bytes (through the MAC) and more. The
// fields a reply reaches read as sent, those it does not as zero, and a reply
// longer than the record is read up to the record's end.
TEST(PollReply, RepliesOf207BytesAndMoreAreReadUpToTheirEnd) {
    // A 239-byte reply with every byte from the bind address on non-zero.
    const PollReplyFields fields{.numPortsLo = 2, .bindIndex = 3};
    Datagram full = pollReply(fields);
    for (std::size_t i = pollreply::kBindIp; i < kPollReplySize; ++i)
        if (i != pollreply::kBindIndex) full[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
    const struct {
        std::size_t length;
        int bindIndex;  // what GetBindIndex() reads
    } cases[] = {{207, 0}, {211, 0}, {212, 3}, {213, 3}, {238, 3}, {239, 3}, {240, 3}, {241, 3},
                 {300, 3}};
    for (const auto& c : cases) {
        Datagram reply = full;
        reply.resize(c.length, 0xEE);  // cut, or longer with bytes past the record
        ArtNetNode node = nodeWith({.shortName = "Before"});  // a full reply first
        ASSERT_TRUE(node.inputArtPollReply(reply)) << c.length;
        EXPECT_EQ(node.GetMACAddress(), "02:7C:4D:00:35:00") << c.length;
        EXPECT_EQ(node.GetShortName(), "Stage L") << c.length;
        EXPECT_EQ(node.GetNumPorts(), 2) << c.length;
        EXPECT_EQ(node.GetBindIndex(), c.bindIndex) << c.length;
        EXPECT_EQ(node.GetDeviceType(), "zEPH4") << c.length;
        const auto& record = node.nodeRecord();
        const std::size_t reached = std::min(c.length, kPollReplySize);
        EXPECT_TRUE(std::equal(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(reached),
                               reply.begin()))
            << c.length;
        EXPECT_TRUE(std::all_of(record.begin() + static_cast<std::ptrdiff_t>(reached), record.end(),
                                [](std::uint8_t b) { return b == 0; }))
            << c.length << ": the fields it does not reach read as zero";
    }
}

// Nodes of early Art-Net revisions send zeros where the MAC goes: no MAC, no model.
TEST(PollReply, AnAllZeroMacIsNoModel) {
    Datagram reply = pollReply({.mac = {}, .oemHi = 0x2C, .oemLo = 0x68});
    reply.resize(kPollReplyMinSize);
    ArtNetNode node;
    ASSERT_TRUE(node.inputArtPollReply(reply));
    EXPECT_EQ(node.GetMACAddress(), "00:00:00:00:00:00");
    EXPECT_EQ(node.GetDeviceType(), "Unknown");
    EXPECT_FALSE(node.IsPixelController());
}

TEST(PollReply, FullTextFieldsLoseTheirLastCharacter) {
    // 18 and 64 characters fill the fields completely and leave no room for a terminating zero;
    // the accessors give up the last byte for it and return 17 and 63.
    const std::string shortName(18, 'S');
    const std::string longName(64, 'L');
    const std::string report(64, 'R');
    const Datagram reply =
        pollReply({.shortName = shortName, .longName = longName, .nodeReport = report});
    ArtNetNode received;
    ASSERT_TRUE(received.inputArtPollReply(reply));
    const ArtNetNode& node = received;
    // Two rounds through a const reference show that reading does not alter what the next read
    // returns.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(node.GetShortName(), std::string(17, 'S'));
        EXPECT_EQ(node.GetLongName(), std::string(63, 'L'));
        EXPECT_EQ(node.GetNodeReport(), std::string(63, 'R'));
    }
    // The stored reply keeps every byte as received, the last of each field too.
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), node.nodeRecord().begin(),
                           node.nodeRecord().end()));
    // Last byte of each text field: 26 + 18 - 1 = 43, 44 + 64 - 1 = 107, 108 + 64 - 1 = 171.
    EXPECT_EQ(node.nodeRecord()[43], 'S');
    EXPECT_EQ(node.nodeRecord()[107], 'L');
    EXPECT_EQ(node.nodeRecord()[171], 'R');
}

TEST(PollReply, InvalidUtf8NamesReadAsEmpty) {
    ArtNetNode node = nodeWith({.shortName = "Bad\xC3",
                                .longName = "overlong \xC0\xAF",
                                .nodeReport = "surrogate \xED\xA0\x80"});
    // A lead byte without its continuation, an overlong form and an encoded surrogate: one bad
    // sequence empties the whole text, including the valid characters before it.
    EXPECT_EQ(node.GetShortName(), "");
    EXPECT_EQ(node.GetLongName(), "");
    EXPECT_EQ(node.GetNodeReport(), "");
    EXPECT_EQ(node.GetIPAddress(), "192.168.1.200");  // the rest of the reply is unaffected

    // A two-byte character cut by the terminating byte leaves invalid text.
    ArtNetNode cut = nodeWith({.shortName = "ABCDEFGHIJKLMNOP\xC3\xA4"});
    // The name takes all 18 bytes: 16 letters and two for the last character. The final byte gives
    // way to the terminator, which leaves 0xC3 alone at the end.
    EXPECT_EQ(cut.GetShortName(), "");
}

// Port addresses from literal offsets: 18 netSwitch, 19 subSwitch, 173
// numPortsLo, 174-177 portTypes, 186-189 swIn, 190-193 swOut.
struct PortCase {
    const char* what;
    std::uint8_t net, sub, ports;
    // An empty {} in a case makes the four bytes zero.
    std::array<std::uint8_t, 4> types, swIn, swOut;
    // In port order; omitted ports leave no gap, so the first element need not belong to port 1.
    std::vector<int> expected;
};

class PortAddresses : public ::testing::TestWithParam<PortCase> {};

// The cases fix the address as (net & 0x7F) << 8 | (sub & 0x0F) << 4 | (switch & 0x0F): 0x01, 0x02
// and 15 give 0x12F; 0xFF, 0xF1 and 0xF6 give 0x7F16. The type byte picks the switch: 0x80 reads
// swOut, 0x40 reads swIn, and a port with neither bit has no address.
TEST_P(PortAddresses, ComeFromTheSwitchesOfEachPortsDirection) {
    const PortCase& c = GetParam();
    Datagram d = pollReply();
    d[18] = c.net;
    d[19] = c.sub;
    d[173] = c.ports;
    // Fills four slots whatever numPorts says, so a port beyond the count does hold data and is
    // left out because of the count.
    for (std::size_t i = 0; i < 4; ++i) {
        d[174 + i] = c.types[i];
        d[186 + i] = c.swIn[i];
        d[190 + i] = c.swOut[i];
    }
    ArtNetNode node;
    ASSERT_TRUE(node.inputArtPollReply(d));
    EXPECT_EQ(node.GetPortAddresses(), c.expected) << c.what;
}

// The cases are named by index because their descriptions contain spaces, which GoogleTest does
// not allow in test names.
INSTANTIATE_TEST_SUITE_P(
    PollReply, PortAddresses,
    ::testing::Values(
        PortCase{"four outputs", 0x01, 0x02, 4, {0x80, 0x80, 0x80, 0x80}, {9, 9, 9, 9},
                 {0, 1, 2, 15}, {0x120, 0x121, 0x122, 0x12F}},
        PortCase{"input reads swIn", 0, 0, 2, {0x40, 0x80, 0, 0}, {3, 9, 0, 0}, {7, 5, 0, 0},
                 {3, 5}},
        PortCase{"beyond numPorts left out", 0, 3, 1, {0x80, 0x80, 0, 0}, {}, {4, 5, 0, 0},
                 {0x34}},
        PortCase{"port of neither kind left out", 0, 0, 2, {0x05, 0x80, 0, 0}, {}, {1, 2, 0, 0},
                 {2}},
        PortCase{"net's top bit and high nibbles ignored", 0xFF, 0xF1, 1, {0xC0, 0, 0, 0}, {},
                 {0xF6, 0, 0, 0}, {0x7F16}},
        PortCase{"numPorts above four reads four", 0, 0, 9, {0x80, 0x80, 0x80, 0x80}, {},
                 {1, 2, 3, 4}, {1, 2, 3, 4}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(PollReply, NoPortAddressesWithoutAValidReply) {
    EXPECT_TRUE(ArtNetNode().GetPortAddresses().empty());
    EXPECT_TRUE(ArtNetNode().GetOutputPorts().empty());
}

// Outputs only (174-177 portTypes bit 7), numbered from 1, with SwOut
// (190-193) and GoodOutput's bit 7 (182-185); none past numPorts (173).
TEST(PollReply, OutputPortsAreTheOutputsByNumberWithWhetherTheyAreSending) {
    Datagram d = pollReply();
    d[18] = 0x01;
    d[19] = 0x02;
    d[173] = 3;
    const std::array<std::uint8_t, 4> types{0x80, 0x40, 0xC0, 0x80}, good{0x80, 0x80, 0x00, 0x80},
        swOut{0x01, 0x02, 0xF3, 0x04};
    for (std::size_t i = 0; i < 4; ++i) {
        d[174 + i] = types[i];
        d[182 + i] = good[i];
        d[190 + i] = swOut[i];
    }
    ArtNetNode node;
    ASSERT_TRUE(node.inputArtPollReply(d));
    using Out = ArtNetNode::OutputPort;
    EXPECT_EQ(node.GetOutputPorts(), (std::vector<Out>{{1, 0x121, true}, {3, 0x123, false}}));
}

}  // namespace
}  // namespace zeph::protocol
