// The settings a node can be given and the addresses a MAC-less packet may go to.

#include "protocol/AddressRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeph::protocol {
namespace {

TEST(AddressRules, UsableSubnetMasks) {
    const struct {
        const char* mask;
        bool usable;
    } cases[] = {
        {"255.255.255.0", true},   {"255.255.0.0", true},    {"255.0.0.0", true},
        {"128.0.0.0", true},       {"255.255.255.252", true}, {"0xffffff00", true},
        {"255.255.255.254", false},  // /31: no host beside network and broadcast
        {"255.255.255.255", false}, {"0.0.0.0", false},       {"255.0.255.0", false},
        {"255.255.255.1", false},   {"abc", false},           {"", false},
        {"255.255.255.256", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isUsableSubnetMask(c.mask), c.usable) << c.mask;
}

TEST(AddressRules, UsableHostAddresses) {
    const struct {
        const char* address;
        const char* mask;
        bool usable;
    } cases[] = {
        {"192.168.1.50", "255.255.255.0", true},
        {"10.1", "255.0.0.0", true},  // 10.0.0.1
        {"192.168.1.0", "255.255.255.0", false},    // the subnet's network address
        {"192.168.1.255", "255.255.255.0", false},  // and its broadcast address
        {"192.168.1.255", "255.255.0.0", true},     // a host of the larger subnet
        {"10.77.255.255", "255.255.0.0", false},
        {"0.0.0.0", "255.255.255.0", false},
        {"0.1.2.3", "255.0.0.0", false},
        {"255.255.255.255", "255.255.255.0", false},
        {"127.0.0.1", "255.0.0.0", false},
        {"224.0.0.1", "255.255.255.0", false},
        {"239.255.1.2", "255.255.0.0", false},
        {"240.0.0.1", "255.255.255.0", false},
        {"abc", "255.255.255.0", false},
        // Without a usable mask only the rules that need none apply.
        {"192.168.1.0", "abc", true},
        {"192.168.1.0", "255.255.255.255", true},
        {"127.0.0.1", "abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isUsableHostAddress(c.address, c.mask), c.usable) << c.address << " " << c.mask;
}

// The texts are read by the inet_aton rules. A leading zero makes a part octal, so 010 becomes 8,
// and the last of fewer than four parts fills the bytes that remain, so 10.1 becomes 10.0.0.1.
// Text after white space is dropped, and a failed parse gives an empty string.
TEST(AddressRules, DottedDecimalIsWhatTheNodeGets) {
    EXPECT_EQ(dottedDecimal("192.168.001.010"), "192.168.1.8");  // octal parts
    EXPECT_EQ(dottedDecimal("10.1"), "10.0.0.1");
    EXPECT_EQ(dottedDecimal("0x0a.0.0.5"), "10.0.0.5");
    EXPECT_EQ(dottedDecimal("10.0.0.5 x"), "10.0.0.5");
    EXPECT_EQ(dottedDecimal("10.0.0.256"), "");
    EXPECT_EQ(dottedDecimal(""), "");
}

// The search counts upwards from the start, and the order of the taken list does not matter: with
// .113 and .112 taken, .112 leads to .114. Entries that do not parse are passed over. The search
// ends without a result where the next address is no longer a usable host.
TEST(AddressRules, FirstFreeAddressStepsPastTakenOnesInsideTheSubnet) {
    const std::string mask = "255.255.255.0";
    const struct {
        const char* what;
        const char* start;
        std::vector<std::string> taken;
        std::optional<std::string> expected;
    } cases[] = {
        {"free at once", "192.168.1.112", {"192.168.1.20", "192.168.1.111"}, "192.168.1.112"},
        {"two in a row taken", "192.168.1.112", {"192.168.1.113", "192.168.1.112"}, "192.168.1.114"},
        {"texts that do not parse", "192.168.1.112", {"", "x", "192.168.1.112"}, "192.168.1.113"},
        {"stops at the broadcast address", "192.168.1.253", {"192.168.1.253", "192.168.1.254"},
         std::nullopt},
        {"never into the next subnet", "192.168.1.254",
         {"192.168.1.254", "192.168.1.255", "192.168.2.0"}, std::nullopt},
        {"start not usable", "192.168.1.255", {}, std::nullopt},
        {"start does not parse", "x", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstFreeAddress(c.start, "192.168.1.20", mask, c.taken), c.expected) << c.what;

    // Without a usable mask it still stops below the multicast range.
    EXPECT_EQ(firstFreeAddress("223.255.255.255", "192.168.1.20", "x",
                               std::vector<std::string>{"223.255.255.255"}),
              std::nullopt);
}

TEST(AddressRules, FirstFreeAddressJudgesOnlyAStartInsideTheComputersSubnet) {
    // 192.168.0.112 is a network address under /28, /29 and /30.
    const std::vector<std::string> taken{"192.168.0.113", "192.168.0.114"};
    // The mask only counts if the start lies in the computer's own block. With own address .120
    // and /28 the block is .112 to .127: .112 is its network address, .113 and .114 are taken, so
    // .115 results. With .114 and /30 the block ends at .115, its broadcast address, so nothing is
    // left. With .100 and /28 the block is .96 to .111, so .112 is returned unjudged.
    const struct {
        const char *what, *own, *mask;
        std::optional<std::string> expected;
    } cases[] = {
        {"/28, another subnet", "10.0.0.5", "255.255.255.240", "192.168.0.112"},
        {"/29, another subnet", "10.0.0.5", "255.255.255.248", "192.168.0.112"},
        {"/30, another subnet", "10.0.0.5", "255.255.255.252", "192.168.0.112"},
        {"/28, the block below", "192.168.0.100", "255.255.255.240", "192.168.0.112"},
        {"/28, its own network address passed over", "192.168.0.120", "255.255.255.240",
         "192.168.0.115"},
        {"/30, its own block full", "192.168.0.114", "255.255.255.252", std::nullopt},
        {"/25, inside", "192.168.0.20", "255.255.255.128", "192.168.0.112"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstFreeAddress("192.168.0.112", c.own, c.mask, taken), c.expected) << c.what;
}

}  // namespace
}  // namespace zeph::protocol
