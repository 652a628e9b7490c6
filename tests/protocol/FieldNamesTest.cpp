/*
 * Checks the names that differingFields gives to the places where two settings records differ. A
 * uniform record is compared with a copy in which chosen bytes are flipped, and the expected names
 * come in record order, once per field however many of its bytes changed. Bytes that belong to no
 * named field are reported by their offset, except those before the MAC, which are left out. A
 * second test covers records of unequal length.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "protocol/FieldNames.h"

namespace {

using zeph::protocol::differingFields;
using zeph::protocol::SettingsRecordKind;
using Names = std::vector<std::string>;

// A record of `size` bytes with each byte at `changed` flipped.
std::vector<std::uint8_t> flipped(std::size_t size, std::initializer_list<std::size_t> changed) {
    std::vector<std::uint8_t> record(size, 0x11);
    // Flipping turns 0x11 into 0xEE. An offset listed twice would be flipped back and not differ.
    for (std::size_t at : changed) record[at] ^= 0xFF;
    return record;
}

TEST(FieldNames, NamesEachDifferingFieldOnceAtLiteralOffsets) {
    struct Case {
        SettingsRecordKind kind;
        std::size_t size;
        std::initializer_list<std::size_t> changed;
        Names names;
    };
    // Legacy ports take ten bytes each from 50 on, with the universe in the last two. Bytes 68 and
    // 69 are therefore one name for port 2, and 79 belongs to port 3.
    const Case cases[] = {
        {SettingsRecordKind::Legacy, 90, {}, {}},
        {SettingsRecordKind::Legacy, 90, {12, 14, 29}, {}},  // command and guard: before the MAC
        {SettingsRecordKind::Legacy, 90, {37, 39}, {"IP address"}},
        {SettingsRecordKind::Legacy, 90, {68, 69, 79}, {"port 2 universe", "port 3 universe"}},
        {SettingsRecordKind::Legacy, 90, {60}, {"port 2 mode"}},
        {SettingsRecordKind::SettingsNew, 176, {86}, {"port 2 universe"}},
        {SettingsRecordKind::SettingsNew, 176, {121, 122}, {"master level channel"}},
        {SettingsRecordKind::SettingsNew, 176, {109, 143}, {"recorder options", "daylight saving begin"}},
        {SettingsRecordKind::SettingsNew, 176, {150, 175}, {"byte 150", "byte 175"}},  // filler
        {SettingsRecordKind::Voxir, 286, {62, 93}, {"universe filter 1", "universe filter 16"}},
        {SettingsRecordKind::Voxir, 286, {94, 285}, {"entry 0 pixel type", "entry 15 null pixels"}},
        {SettingsRecordKind::Voxir, 286, {55}, {"byte 55"}},  // spare
    };
    for (const Case& c : cases) {
        const auto a = flipped(c.size, {});
        const auto b = flipped(c.size, c.changed);
        EXPECT_EQ(differingFields(c.kind, a, b), c.names) << c.size << " bytes, first change "
                                                          << (c.changed.size() ? *c.changed.begin() : 0);
    }
}

TEST(FieldNames, BytesBeyondTheShorterRecordDiffer) {
    const auto full = flipped(90, {});
    // Sixty bytes end after the block of port 1, so the missing part starts exactly at the mode of
    // port 2.
    const std::vector<std::uint8_t> onePort(full.begin(), full.begin() + 60);
    const Names names = differingFields(SettingsRecordKind::Legacy, onePort, full);
    EXPECT_EQ(names.front(), "port 2 mode");
    EXPECT_EQ(names.back(), "port 4 universe");
    EXPECT_EQ(names.size(), 18u);  // six fields of ports 2 to 4
}

}  // namespace
