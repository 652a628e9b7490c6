// RDM UIDs: text both ways, order, broadcasts, and this program's own UID
// from a MAC address.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "protocol/RdmUid.h"

namespace zeph::protocol {
namespace {

// Checks the RDM UID as text, as a sortable number, as six bytes in a packet and as an address
// that may be a broadcast. Parsing and loading must undo what text() and store() write. The last
// test derives this program's own UID from a MAC address, given either as six bytes or as text.
// Text that does not fit its form gives an empty optional, never a partly read value.
TEST(RdmUid, TextIsFourAndEightHexDigits) {
    EXPECT_EQ(RdmUid(0x7FF0, 0x12345678).text(), "7FF0:12345678");
    EXPECT_EQ(RdmUid(0x0001, 0x0000000A).text(), "0001:0000000A");
    EXPECT_EQ(RdmUid::allDevices().text(), "FFFF:FFFFFFFF");

    // Several refused texts have the right length of 13 and fail on something else: the separator,
    // its place, a letter beyond F, or a sign or space that common number parsers would accept.
    // Lower-case digits are read, though text() writes capitals.
    const struct {
        const char* text;
        std::optional<RdmUid> uid;
    } cases[] = {
        {"7FF0:12345678", RdmUid(0x7FF0, 0x12345678)},
        {"7ff0:abcdef01", RdmUid(0x7FF0, 0xABCDEF01)},
        {"0000:00000000", RdmUid(0, 0)},
        {"7FF0-12345678", std::nullopt},
        {"7FF0:1234567", std::nullopt},
        {"7FF0:123456789", std::nullopt},
        {"7FF:012345678", std::nullopt},
        {"G000:00000000", std::nullopt},
        {"+FF0:12345678", std::nullopt},
        {" 7FF0:1234567", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RdmUid::parse(c.text), c.uid);
    }
}

TEST(RdmUid, OrderIsByManufacturerThenDevice) {
    // {1, 0xFFFFFFFF} before {2, 0} is the telling pair: the largest device number must not
    // outweigh the manufacturer.
    std::vector<RdmUid> uids{{2, 0}, {1, 0xFFFFFFFF}, {1, 5}, {0x7FF0, 1}};
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<RdmUid>{{1, 5}, {1, 0xFFFFFFFF}, {2, 0}, {0x7FF0, 1}}));
    // The manufacturer fills the upper 16 of 48 bits, so the value needs a 64-bit type.
    EXPECT_EQ(RdmUid(0x1234, 0x56789ABC).value(), 0x123456789ABCull);
}

// `reaches` is asked of the destination with a device as its argument. A plain UID reaches just
// itself, a manufacturer's broadcast only devices with the same first half.
TEST(RdmUid, BroadcastsReachTheirDevices) {
    const RdmUid fixture(0x7A70, 0x00000001);
    EXPECT_TRUE(RdmUid::allDevices().reaches(fixture));
    EXPECT_TRUE(RdmUid::allDevicesOf(0x7A70).reaches(fixture));
    EXPECT_FALSE(RdmUid::allDevicesOf(0x7A71).reaches(fixture));
    EXPECT_TRUE(fixture.reaches(fixture));
    EXPECT_FALSE(RdmUid(0x7A70, 2).reaches(fixture));
    EXPECT_TRUE(RdmUid::allDevicesOf(0x7A70).isBroadcast());
    EXPECT_FALSE(fixture.isBroadcast());
}

TEST(RdmUid, SixBytesManufacturerFirst) {
    std::array<std::uint8_t, 8> bytes{};
    // Offset 1 in an 8-byte array leaves a zero byte on either side, so a write before or beyond
    // the six bytes would show.
    RdmUid(0x7A70, 0xDEADBEEF).store(bytes, 1);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0x00, 0x7A, 0x70, 0xDE, 0xAD, 0xBE, 0xEF, 0x00}));
    EXPECT_EQ(RdmUid::load(bytes, 1), RdmUid(0x7A70, 0xDEADBEEF));
}

// The last four bytes of the MAC become the device number and 00:1A is dropped, so two adapters
// differing only in those first two bytes get the same UID.
TEST(RdmUid, DefaultSourceIsThePrototypeRangeAndTheMacsLowBits) {
    const std::array<std::uint8_t, 6> mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(defaultSourceUid(mac), RdmUid(0x7FF0, 0x2B3C4D5E));
    EXPECT_GE(kPrototypeManufacturer, 0x7FF0);
    EXPECT_LE(kPrototypeManufacturer, 0x7FFF);

    // A MAC ending in four FF bytes would give the device number of a broadcast, so it becomes
    // 0xFFFFFFFE. Colons or hyphens are accepted, but not both in one address, nor none.
    const struct {
        const char* text;
        std::optional<RdmUid> uid;
    } cases[] = {
        {"00:1A:2B:3C:4D:5E", RdmUid(0x7FF0, 0x2B3C4D5E)},
        {"00-1a-2b-3c-4d-5e", RdmUid(0x7FF0, 0x2B3C4D5E)},
        {"02:7C:FF:FF:FF:FF", RdmUid(0x7FF0, 0xFFFFFFFE)},  // never a broadcast
        {"00:1A:2B:3C:4D", std::nullopt},
        {"00:1A-2B:3C:4D:5E", std::nullopt},
        {"00:1A:2B:3C:4D:5G", std::nullopt},
        {"001A2B3C4D5E", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(defaultSourceUid(std::string_view(c.text)), c.uid);
    }
}

}  // namespace
}  // namespace zeph::protocol
