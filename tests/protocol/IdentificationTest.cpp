// Model identification and the IPv4 address checks.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "TestPackets.h"
#include "protocol/ArtNetNode.h"

namespace zeph::protocol {
namespace {

using test::nodeWith;
using test::pollReply;
using Mac = std::array<std::uint8_t, 6>;

// A node that took in a poll reply with this MAC and OEM code. The code defaults to zero, which
// names no model, so tests of newer models have to pass one.
ArtNetNode nodeOf(Mac mac, std::uint8_t oemHi = 0, std::uint8_t oemLo = 0) {
    return nodeWith({.mac = mac, .oemHi = oemHi, .oemLo = oemLo});
}

TEST(DeviceType, ByMacNibbleForOlderModels) {
    // MAC byte 3 zero: the high nibble of byte 4 decides, the OEM code does not matter.
    const char* byNibble[16] = {"Unknown",   "Unknown",   "zEPH1",   "zEPH4",
                                "zEPH2 TX",  "zEPH2 RDM", "Unknown", "Unknown",
                                "zEPH4 TX",  "zEPH4 RDM", "Unknown", "Unknown",
                                "zEPH1 DIN", "zEPH4 DIN", "Unknown", "Unknown"};
    // The nibble is also the index into the table, and three low nibbles are tried with each to
    // show that they have no influence. Nibble 3 with low 0x05 gives 0x35, which is a zEPH4. The
    // OEM code 0x2C6C passed along would mean VoXIR4 PRO on a newer model, so using it here would
    // show.
    for (int nibble = 0; nibble < 16; ++nibble) {
        for (std::uint8_t low : {0x00, 0x05, 0x0F}) {
            const auto m4 = static_cast<std::uint8_t>(nibble << 4 | low);
            EXPECT_EQ(nodeOf({0x02, 0x7C, 0x4D, 0x00, m4, 0x45}, 0x2C, 0x6C).GetDeviceType(),
                      byNibble[nibble])
                << std::hex << int{m4};
        }
    }
}

TEST(DeviceType, ByOemCodeForNewerModels) {
    // MAC byte 3 is not zero, which moves the decision from the nibble to the OEM code.
    const Mac current{0x02, 0x7C, 0x4D, 0x01, 0x00, 0x00};
    const struct {
        std::uint8_t hi, lo;
        const char* model;
    } cases[] = {
        {0x2C, 0x66, "Unknown"},       {0x2C, 0x67, "VoXIR"},
        {0x2C, 0x68, "zEPH4 PRO"},     {0x2C, 0x69, "zEPH2 PRO"},
        {0x2C, 0x6A, "zEPH1 PRO"},     {0x2C, 0x6B, "zEPH4 PRO DIN"},
        {0x2C, 0x6C, "VoXIR4 PRO"},    {0x2C, 0x6D, "kappaBUS2 PRO"},
        {0x2C, 0x6E, "zEPH4 PRO ISODIN"}, {0x2C, 0x6F, "Unknown"},
        {0x2C, 0x00, "Unknown"},       {0x2D, 0x6C, "Unknown"},
        {0x00, 0x6C, "Unknown"},       {0x2C, 0xFF, "Unknown"},
    };
    // The known codes run from 0x2C67 to 0x2C6E, and the cases include the neighbour on either
    // side. A known low byte under 0x2D or 0x00 shows that both bytes have to match.
    for (const auto& c : cases) {
        EXPECT_EQ(nodeOf(current, c.hi, c.lo).GetDeviceType(), c.model)
            << std::hex << int{c.hi} << int{c.lo};
    }
    // Any value but zero in byte 3 should count as newer, so the other end of its range is tried.
    // Byte 4 has nibble 1 here, which the older table calls Unknown.
    EXPECT_EQ(nodeOf({0x02, 0x7C, 0x4D, 0xFF, 0x12, 0x34}, 0x2C, 0x68).GetDeviceType(), "zEPH4 PRO");
}

TEST(DeviceType, UnknownForOtherMakersAndWithoutAValidReply) {
    // Each address would name a model if its first three bytes were not checked: 0x23 in byte 4 is
    // a zEPH1, and the last address would get VoXIR4 PRO from its OEM code.
    for (const Mac mac : {Mac{0x00, 0x11, 0x22, 0x00, 0x23, 0x45}, Mac{0x02, 0x7C, 0x4E, 0x00, 0x23, 0x45},
                          Mac{0x03, 0x7C, 0x4D, 0x01, 0x00, 0x00}}) {
        EXPECT_EQ(nodeOf(mac, 0x2C, 0x6C).GetDeviceType(), "Unknown");
    }
    EXPECT_EQ(ArtNetNode().GetDeviceType(), "Unknown");

    // A rejected reply of a zEPH1 stays in the record but does not count.
    Datagram d = pollReply({.mac = {0x02, 0x7C, 0x4D, 0x00, 0x23, 0x45}});
    // A wrong operation code gets the reply rejected while its MAC stays readable in the record.
    d[frame::kOpCode] = 0x01;
    ArtNetNode node;
    node.inputArtPollReply(d);
    EXPECT_EQ(node.GetDeviceType(), "Unknown");
}

TEST(AddressChecks, ValidateIpAndSubnet) {
    const struct {
        const char* text;
        bool ip, subnet;
    } cases[] = {
        {"192.168.1.20", true, false},  {"10.1", true, false},   {"abc", false, true},
        {"", false, true},              {"300.1.1.1", false, true},
        {"255.255.255.0", true, true},  {"255.255.0.0", true, true},
        {"255.255.255.255", true, true}, {"0.0.0.0", true, true},
        {"255.255.255.128", true, true}, {"128.0.0.0", true, true},
        {"255.0.255.0", true, false},   {"255.255.255.1", true, false},
        {"0.0.0.1", true, false},       {"254.255.255.0", true, false},
        {"0xffffff00", true, true},     {"255.255.255.0 junk", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArtNetNode::ValidateIP(c.text), c.ip) << c.text;
        EXPECT_EQ(ArtNetNode::ValidateSubnet(c.text), c.subnet) << c.text;
    }
}

TEST(AddressChecks, CheckSubnetRange) {
    const ArtNetNode at200 = nodeWith({.ip = {192, 168, 1, 200}});
    const ArtNetNode other = nodeWith({.ip = {192, 168, 0, 200}});
    EXPECT_TRUE(at200.CheckSubnetRange("192.168.1.20", "255.255.255.0"));
    EXPECT_FALSE(other.CheckSubnetRange("192.168.1.20", "255.255.255.0"));
    EXPECT_TRUE(other.CheckSubnetRange("192.168.1.20", "255.255.0.0"));
    EXPECT_TRUE(other.CheckSubnetRange("192.168.1.20", "0.0.0.0"));
    // An address or a mask that does not parse gives false.
    EXPECT_FALSE(at200.CheckSubnetRange("bad", "255.255.255.0"));
    EXPECT_FALSE(at200.CheckSubnetRange("192.168.1.20", "bad"));

    // The record's address counts even without a valid reply: 0.0.0.0 when fresh,
    // the rejected reply's address otherwise.
    EXPECT_TRUE(ArtNetNode().CheckSubnetRange("0.0.0.77", "255.255.255.0"));
    EXPECT_FALSE(ArtNetNode().CheckSubnetRange("192.168.1.20", "255.255.255.0"));
    Datagram d = pollReply({.ip = {192, 168, 1, 200}});
    // Byte 7 is the zero that ends the Art-Net ID at the start of the packet, so changing it gets
    // the reply rejected.
    d[7] = '!';
    ArtNetNode rejected;
    rejected.inputArtPollReply(d);
    EXPECT_TRUE(rejected.CheckSubnetRange("192.168.1.20", "255.255.255.0"));
}

TEST(AddressChecks, MakeDefaultIp) {
    // The first two are older models told by the nibble in byte 4: 0xC for zEPH1 DIN and 0x3 for
    // zEPH4. The third needs an OEM code to name its model.
    const Mac zeph1Din{0x02, 0x7C, 0x4D, 0x00, 0xC1, 0x00};
    const Mac zeph4{0x02, 0x7C, 0x4D, 0x00, 0x31, 0x00};
    const Mac current{0x02, 0x7C, 0x4D, 0x01, 0x00, 0x00};
    const Mac otherMaker{0x00, 0x11, 0x22, 0x00, 0x23, 0x45};
    const struct {
        ArtNetNode node;
        const char* address;
        const char* mask;
        const char* expected;
        const char* what;
    } cases[] = {
        {nodeOf(zeph1Din), "192.168.1.20", "255.255.255.0", "192.168.1.111", "zEPH1 DIN"},
        {nodeOf(current, 0x2C, 0x6A), "192.168.1.20", "255.255.255.0", "192.168.1.111", "zEPH1 PRO"},
        {nodeOf(current, 0x2C, 0x6C), "192.168.1.20", "255.255.255.0", "192.168.1.113", "VoXIR4 PRO"},
        {nodeOf(current, 0x2C, 0x67), "192.168.1.20", "255.255.255.0", "192.168.1.113", "VoXIR"},
        {nodeOf(current, 0x2C, 0x68), "192.168.1.20", "255.255.255.0", "192.168.1.112", "zEPH4 PRO"},
        {nodeOf(otherMaker), "192.168.1.20", "255.255.255.0", "192.168.1.112", "Unknown, valid"},
        {nodeOf(current, 0x2C, 0x68), "192.168.1.112", "255.255.255.0", "192.168.1.113",
         "the computer's own address is skipped"},
        {nodeOf(zeph1Din), "192.168.1.111", "255.255.255.0", "192.168.1.112", "skip for zEPH1"},
        {nodeOf(zeph4), "10.0.0.5", "255.255.0.0", "10.0.0.112", "16-bit mask"},
        {nodeOf(zeph4), "10.0.0.5", "255.0.0.0", "10.0.0.112", "8-bit mask"},
        {nodeOf(current, 0x2C, 0x67), "192.168.1.113", "255.255.255.0", "192.168.1.114",
         "a VoXIR beside the computer at .113"},
        {nodeOf(zeph4), "10.0.0.5", "255.255.255.128", "192.168.0.112", "mask longer than 24 bits"},
        {nodeOf(zeph4), "10.0.0.5", "255.255.255.255", "192.168.0.112", "32-bit mask"},
        {nodeOf(zeph4), "bad", "255.255.255.0", "192.168.0.112", "address does not parse"},
        {nodeOf(zeph4), "10.0.0.5", "bad", "192.168.0.112", "mask does not parse"},
        {ArtNetNode(), "10.0.0.5", "255.255.255.0", "192.168.0.112", "no valid reply"},
        {nodeOf(zeph4), "10.1", "255.0.0.0", "10.0.0.112", "short address form"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node.MakeDefaultIP(c.address, c.mask), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace zeph::protocol
