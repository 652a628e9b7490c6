// ArtTodRequest, ArtTodData and ArtTodControl byte for byte, a table split
// into blocks, and the gatherer that joins them again.

#include <gtest/gtest.h>

#include <vector>

#include "RdmFixtures.h"
#include "protocol/ArtTod.h"
#include "protocol/TodGatherer.h"

namespace zeph::protocol {
namespace {

using test::Bytes8;

// 'A' 'r' 't' '-' 'N' 'e' 't' 0, the OpCode low byte first, version 14.
Bytes8 header(std::uint8_t opHi) {
    // The low byte is fixed at zero, so an argument of 0x80, 0x81 or 0x82 stands for OpCode
    // 0x8000, 0x8100 or 0x8200.
    return {'A', 'r', 't', '-', 'N', 'e', 't', 0x00, 0x00, opHi, 0x00, 0x0E};
}

// The UIDs share one manufacturer and count up from device 0x01000000, so no two entries are equal
// and a misplaced one shows: entry 200 is 7A70:010000C8.
std::vector<RdmUid> tableOf(std::size_t count) {
    std::vector<RdmUid> table;
    for (std::size_t i = 0; i < count; ++i) {
        table.emplace_back(0x7A70, static_cast<std::uint32_t>(0x01000000 + i));
    }
    return table;
}

TEST(ArtTod, RequestForOnePortIsTheWholeTableOfArtNet) {
    Bytes8 expected = test::joined(header(0x80), {
        0x00, 0x00,                                // filler
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // spare
        0x01,                                      // Net
        0x00,                                      // TodFull
        0x01,                                      // AdCount
        0x23,                                      // Address[0]
    });
    // The listed bytes end with Address[0] at offset 24. Filling up to 56 gives the 24 bytes
    // before the addresses plus 32 slots, the unused ones zero.
    expected.resize(56, 0x00);                     // Address[1-31]
    EXPECT_EQ(ArtTodRequest::forPort(0x0123).build(), expected);

    const auto parsed = ArtTodRequest::parse(expected);
    ASSERT_TRUE(parsed);
    // Net 0x01 and Address 0x23 join to 0x0123. The 31 zero slots lie beyond AdCount and must not
    // turn up as port address 0x0100.
    EXPECT_EQ(parsed->portAddresses(), std::vector<std::uint16_t>{0x0123});
}

TEST(ArtTod, RequestCarriesUpToThirtyTwoAddressesOfOneNet) {
    const ArtTodRequest four{0x05, TodCommand::TodFull, {0x00, 0x01, 0x10, 0xFF}};
    const auto built = four.build();
    ASSERT_TRUE(built);
    EXPECT_EQ((*built)[21], 0x05);  // Net
    EXPECT_EQ((*built)[23], 4);     // AdCount
    const auto parsed = ArtTodRequest::parse(*built);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, four);
    // Net is the high byte shared by the four addresses, for example 0x05 and 0x10 give 0x0510.
    // The order of the request is kept.
    EXPECT_EQ(parsed->portAddresses(),
              (std::vector<std::uint16_t>{0x0500, 0x0501, 0x0510, 0x05FF}));

    // A request of AdCount addresses only, as some controllers send it.
    EXPECT_EQ(ArtTodRequest::parse(Bytes(*built).first(24 + 4)), four);

    // The limit is tried from both sides: 33 addresses give no packet, and the same request with
    // one address removed gives one.
    ArtTodRequest tooMany{0x00, TodCommand::TodFull, std::vector<std::uint8_t>(33, 0x01)};
    EXPECT_FALSE(tooMany.build());
    tooMany.addresses.pop_back();
    EXPECT_TRUE(tooMany.build());
}

TEST(ArtTod, DataBlockByteForByte) {
    ArtTodData data;
    data.port = 2;
    data.bindIndex = 1;
    data.setPortAddress(0x0123);
    data.uidTotal = 2;
    data.uids = {{0x7A70, 0x00000001}, {0x4D41, 0xDEADBEEF}};
    const Bytes8 expected = test::joined(header(0x81), {
        0x01,                                // RdmVer: E1.20
        0x02,                                // Port 2
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // spare
        0x01,                                // BindIndex
        0x01,                                // Net
        0x00,                                // CommandResponse: TodFull
        0x23,                                // Address
        0x00, 0x02,                          // UidTotal, high byte first
        0x00,                                // BlockCount
        0x02,                                // UidCount
        0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // 7A70:00000001
        0x4D, 0x41, 0xDE, 0xAD, 0xBE, 0xEF,  // 4D41:DEADBEEF
    });
    EXPECT_EQ(data.build(), expected);
    EXPECT_EQ(ArtTodData::parse(expected), data);

    // 201 UIDs are one more than a block holds, so build() returns nothing instead of cutting the
    // list. Splitting a longer table is the job of blocks(), tested next.
    data.uids = tableOf(201);
    EXPECT_FALSE(data.build());
}

TEST(ArtTod, ATableOfFourHundredFiftyIsThreeBlocksThatGatherInAnyOrder) {
    const std::vector<RdmUid> table = tableOf(450);
    // Inside this test the variable hides the header() function above. Its uidTotal is not set,
    // yet the blocks below must state 450, the size of the table.
    ArtTodData header;
    header.setPortAddress(0x0123);
    const auto blocks = ArtTodData::blocks(header, table);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 3u);
    // 450 UIDs split into 200 + 200 + 50. At 6 bytes a UID after 28 fixed bytes, the datagrams are
    // 1228, 1228 and 328 bytes long.
    const std::size_t counts[] = {200, 200, 50};
    for (std::size_t b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const Bytes8& d = (*blocks)[b];
        EXPECT_EQ(d.size(), 28 + 6 * counts[b]);
        EXPECT_EQ(d[24], 0x01);  // UidTotal 450 = 0x01C2
        EXPECT_EQ(d[25], 0xC2);
        // Despite its name the field is the block's own index counted from 0, not the number of
        // blocks, and the gatherer needs it to put the blocks in order.
        EXPECT_EQ(d[26], b);     // BlockCount
        EXPECT_EQ(d[27], counts[b]);
        // The block's first UID is the table's 200 × b-th.
        EXPECT_EQ(RdmUid::load(d, 28), table[200 * b]);
    }

    TodGatherer gatherer;
    const auto block = [&](std::size_t b) { return ArtTodData::parse((*blocks)[b]).value(); };
    // The last block comes first and block 0 comes twice, so neither arrival order nor the number
    // of calls can stand in for the set of blocks received.
    EXPECT_EQ(gatherer.add(block(2)), TodGatherer::State::Incomplete);
    EXPECT_EQ(gatherer.add(block(0)), TodGatherer::State::Incomplete);
    EXPECT_EQ(gatherer.add(block(0)), TodGatherer::State::Incomplete);  // a repeat counts once
    EXPECT_EQ(gatherer.add(block(1)), TodGatherer::State::Complete);
    EXPECT_EQ(gatherer.uidTotal(), 450);
    // The blocks arrived as 2, 0, 0, 1, but the UIDs must come out in table order with no repeats.
    EXPECT_EQ(gatherer.uids(), table);

    // The table changed: a block with another UidTotal starts again.
    ArtTodData changed = block(0);
    changed.uidTotal = 449;
    EXPECT_EQ(gatherer.add(changed), TodGatherer::State::Incomplete);
    // Only the 200 UIDs of the new block are left, so nothing of the old 450 is mixed into the new
    // table. The UIDs can be read while the table is still incomplete.
    EXPECT_EQ(gatherer.uids().size(), 200u);
}

TEST(ArtTod, EmptyTableAndNak) {
    const auto empty = ArtTodData::blocks({}, {});
    ASSERT_TRUE(empty);
    // An empty table still makes one block, just the 28 fixed bytes, and that block alone
    // completes the gathering with a total of 0.
    ASSERT_EQ(empty->size(), 1u);
    EXPECT_EQ(empty->front().size(), 28u);
    TodGatherer gatherer;
    EXPECT_EQ(gatherer.add(ArtTodData::parse(empty->front()).value()),
              TodGatherer::State::Complete);
    EXPECT_TRUE(gatherer.uids().empty());

    ArtTodData nak;
    nak.commandResponse = TodResponse::TodNak;
    const auto built = nak.build();
    ASSERT_TRUE(built);
    EXPECT_EQ((*built)[22], 0xFF);  // CommandResponse: TodNak
    // A node whose discovery runs again answers TodNak: the old table goes.
    gatherer.add(ArtTodData::parse(ArtTodData::blocks({}, tableOf(3))->front()).value());
    // The gatherer must hold something before the TodNak arrives, or the check for an empty list
    // afterwards would prove nothing.
    EXPECT_EQ(gatherer.uids().size(), 3u);
    EXPECT_EQ(gatherer.add(ArtTodData::parse(*built).value()), TodGatherer::State::Nak);
    EXPECT_TRUE(gatherer.uids().empty());

    // BlockCount is one byte: 256 blocks of 200 at most.
    EXPECT_TRUE(ArtTodData::blocks({}, tableOf(256 * 200)));
    // One UID more would need a block with index 256, which does not fit the byte. The total of
    // 51200 still fits the 16-bit UidTotal, so BlockCount is the limit reached first.
    EXPECT_FALSE(ArtTodData::blocks({}, tableOf(256 * 200 + 1)));
}

TEST(ArtTod, ControlCommands) {
    const Bytes8 flush = test::joined(header(0x82), {
        0x00, 0x00,                                // filler
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // spare
        0x01,                                      // Net
        0x01,                                      // AtcFlush
        0x23,                                      // Address
    });
    // flush() splits the port address into Net 0x01 and Address 0x23. The packet ends at 24 bytes
    // because it carries one address and no table.
    EXPECT_EQ(ArtTodControl::flush(0x0123).build(), flush);

    // The byte values are written out beside the enumerators, so renumbering the enum makes this
    // test fail instead of silently changing the packets.
    const struct {
        TodControlCommand command;
        std::uint8_t byte;
    } commands[] = {
        {TodControlCommand::AtcNone, 0x00},  {TodControlCommand::AtcFlush, 0x01},
        {TodControlCommand::AtcEnd, 0x02},   {TodControlCommand::AtcIncOn, 0x03},
        {TodControlCommand::AtcIncOff, 0x04},
    };
    for (const auto& c : commands) {
        // Net 0x7F and Address 0xFF are the top of the 15-bit port address range: 0x7F << 8 | 0xFF
        // is 0x7FFF.
        const ArtTodControl control{0x7F, c.command, 0xFF};
        const Datagram built = control.build();
        EXPECT_EQ(built[22], c.byte);
        EXPECT_EQ(ArtTodControl::parse(built), control);
        EXPECT_EQ(control.portAddress(), 0x7FFF);
    }
}

}  // namespace
}  // namespace zeph::protocol
