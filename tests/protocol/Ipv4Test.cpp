#include "protocol/Ipv4.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

using zeph::protocol::formatIpv4;
using zeph::protocol::parseIpv4;

namespace {

// The C library's own conversion, host order, first octet most significant.
std::optional<std::uint32_t> systemParse(const std::string& text) {
    in_addr a{};
    if (inet_aton(text.c_str(), &a) == 0) return std::nullopt;
    return ntohl(a.s_addr);
}

}  // namespace

TEST(Ipv4, AgreesWithTheCLibraryOnTrickyTexts) {
    const char* texts[] = {
        // the usual form and its limits
        "192.168.0.10", "0.0.0.0", "255.255.255.255", "256.0.0.0", "1.2.3.256", "1.2.3.4.5",
        // fewer parts: the last one fills the remaining bytes
        "10", "10.1", "10.1.2", "4294967295", "4294967296", "1.16777215", "1.16777216",
        "1.2.65535", "1.2.65536", "255.16777215", "256.1", "1.256.3",
        // hexadecimal and octal parts
        "0x7f.1", "0X7F.0x0.0.1", "0xff.0xff.0xff.0xff", "0x100.1.1.1", "0xffffffff",
        "0x100000000", "0x", "0x.1", "1.0x", "0xg", "0x1g", "0x0x1", "010.010.010.010", "08",
        "09.1", "0377.0.0.1", "0400.0.0.1", "037777777777", "040000000000", "00000000000000001",
        "0x000000000000000000001", "1.2.3.0x", "0.0.0.00",
        // empty parts, signs, stray characters
        "", ".", "1.", "1.2.3.", ".1.2.3", "1..2", "+1.2.3.4", "-1", " 1.2.3.4", "1.2.3.4x",
        "1.2.3.4.", "a.b.c.d", "abc", "1,2,3,4", "1.2.3.-4", "1.2.3.+4",
        // white space ends the text; what follows is ignored
        "1.2.3.4 ", "1.2.3.4 junk", "1.2.3.4\tx", "1.2.3.4\n", "1.2.3.4\r\n", "1.2.3.4\v",
        "1.2.3.4\f", "1 .2", "1. 2", "10 20", "1.2.3.4\x80", "1.2.3.4\xa0",
        // very long digit runs
        "99999999999999999999999999", "1.2.3.00000000000000000000000000000004",
    };
    for (const char* text : texts) {
        EXPECT_EQ(parseIpv4(text), systemParse(text)) << '"' << text << '"';
    }
}

TEST(Ipv4, AgreesWithTheCLibraryOnGeneratedTexts) {
    // Texts over an alphabet dense in the characters the rules care about.
    static constexpr char kAlphabet[] = "0123456789.xXaAfFgG \t";
    std::mt19937 random(6454);
    std::uniform_int_distribution<std::size_t> length(0, 18);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    int disagreements = 0;
    for (int i = 0; i < 200000 && disagreements < 10; ++i) {
        std::string text(length(random), ' ');
        for (char& c : text) c = kAlphabet[pick(random)];
        if (parseIpv4(text) != systemParse(text)) {
            ++disagreements;
            ADD_FAILURE() << '"' << text << '"';
        }
    }
}

TEST(Ipv4, ExplicitValues) {
    EXPECT_EQ(parseIpv4("10.1"), 0x0A000001u);
    EXPECT_EQ(parseIpv4("192.168.0.10"), 0xC0A8000Au);
    EXPECT_EQ(parseIpv4("0x7f.1"), 0x7F000001u);
    EXPECT_EQ(parseIpv4("010.0.0.1"), 0x08000001u);
    EXPECT_EQ(parseIpv4("1.2.3.4 anything"), 0x01020304u);
    EXPECT_EQ(parseIpv4("300.1.1.1"), std::nullopt);
    EXPECT_EQ(parseIpv4("0x"), std::nullopt);
    EXPECT_EQ(parseIpv4(std::string_view("1.2.3.4\0.9", 10)), 0x01020304u);
}

TEST(Ipv4, FormatsDottedDecimal) {
    EXPECT_EQ(formatIpv4(0xC0A8000Au), "192.168.0.10");
    EXPECT_EQ(formatIpv4(0), "0.0.0.0");
    EXPECT_EQ(formatIpv4(0xFFFFFFFFu), "255.255.255.255");
    for (std::uint32_t a : {0x0A000001u, 0x7F000001u, 0x01020304u}) {
        EXPECT_EQ(parseIpv4(formatIpv4(a)), a);
    }
}
