/*
 * Checks that a 16-byte guard survives conversion to hex and back, that the current one can be
 * swapped and restored, and that malformed hex yields no value.
 */
#include "protocol/WriteGuard.h"

#include <gtest/gtest.h>

using zeph::protocol::WriteGuard;
using zeph::protocol::kDefaultWriteGuard;

TEST(WriteGuard, HexRoundTripAndReplacement) {
    const std::string hex = WriteGuard::toHex(kDefaultWriteGuard);
    ASSERT_EQ(hex.size(), 32u);
    EXPECT_EQ(WriteGuard::parseHex(hex), kDefaultWriteGuard);

    auto other = WriteGuard::parseHex("00:11:22:33 44556677 8899AABB ccddeeff");
    ASSERT_TRUE(other);
    // The current guard is shared state, so it is restored below before other tests read it.
    WriteGuard::replace(*other);
    EXPECT_EQ(WriteGuard::current()[15], 0xFF);
    WriteGuard::restoreDefault();
    EXPECT_EQ(WriteGuard::current(), kDefaultWriteGuard);
}

TEST(WriteGuard, RejectsMalformedHex) {
    // Empty, 2 digits, 34 digits, and 32 characters with two that are not hex.
    for (const char* bad : {"", "00", "0011223344556677889900AABBCCDDEEFF", "zz112233445566778899AABBCCDDEEFF"}) {
        EXPECT_FALSE(WriteGuard::parseHex(bad)) << bad;
    }
}
