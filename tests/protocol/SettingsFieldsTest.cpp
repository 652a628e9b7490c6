// Every field accessor of the three settings records against its offset,
// width and byte order; validity gating and port/entry ranges.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SettingsRecords.h"
#include "protocol/ArtNetNode.h"

namespace zeph::protocol {
namespace {

using test::nodeHolding;
using test::patternedReply;
using test::Record;
using test::recordOf;
using test::rejectedReply;

// How a field is stored.
enum class Order {
    Byte,     // one byte
    Be16,     // two bytes, high byte first
    Address,  // four bytes, first octet first
    Mac,      // six bytes, first byte first
};

// Accessors under one signature: the index is ignored by the accessors of
// fields that are not per port or entry; values are the accessor's text or
// its number in decimal.
using Getter = std::function<std::string(const ArtNetNode&, int index)>;
using Setter = std::function<void(ArtNetNode&, int index, const std::string& value)>;

// The overloads of get() are picked by the accessor's return type and by whether it takes an
// index. Numbers become decimal text, so one string comparison serves fields of either kind.
Getter get(int (ArtNetNode::*g)() const) {
    return [g](const ArtNetNode& n, int) { return std::to_string((n.*g)()); };
}
// Hands the index on unchecked, which lets the tests pass values outside the range and see how the
// accessor itself answers.
Getter get(int (ArtNetNode::*g)(int) const) {
    return [g](const ArtNetNode& n, int i) { return std::to_string((n.*g)(i)); };
}
Getter get(std::string (ArtNetNode::*g)() const) {
    return [g](const ArtNetNode& n, int) { return (n.*g)(); };
}
Getter get(std::string (ArtNetNode::*g)(int) const) {
    return [g](const ArtNetNode& n, int i) { return (n.*g)(i); };
}
// std::stoi throws on text that is not a number, so a row with a numeric setter needs a decimal
// sample.
Setter set(void (ArtNetNode::*s)(int)) {
    return [s](ArtNetNode& n, int, const std::string& v) { (n.*s)(std::stoi(v)); };
}
Setter set(void (ArtNetNode::*s)(int, int)) {
    return [s](ArtNetNode& n, int i, const std::string& v) { (n.*s)(i, std::stoi(v)); };
}
Setter set(void (ArtNetNode::*s)(std::string_view)) {
    return [s](ArtNetNode& n, int, const std::string& v) { (n.*s)(v); };
}
Setter set(void (ArtNetNode::*s)(int, std::string_view)) {
    return [s](ArtNetNode& n, int i, const std::string& v) { (n.*s)(i, v); };
}

// The field of index i lies at the row's offset plus (i - first) * stride. Ports count from 1 and
// entries from 0, which is why first is needed.
struct Indexing {
    int first = 0;           // first index
    int count = 1;           // 1: a single field
    std::size_t stride = 0;  // bytes between the fields of neighbouring indices
};
constexpr Indexing kSingle{};
// A legacy port keeps its fields together in a 10-byte block, so the same field of the next port
// is 10 bytes on: packet spacing of port 3 is at 52 + 2 * 10 = 72.
constexpr Indexing kLegacyPorts{1, 4, 10};
// The extended record stores one array per field, so the stride is the field's own width: the
// update rate of port 4 is at 76 + 3 * 2 = 82.
constexpr Indexing newPorts(std::size_t width) { return {1, 4, width}; }
// Sixteen entries, 0 to 15, in one array per field. Universe 15 is at 62 + 15 * 2 = 92 and ends at
// 93, right before outputType at 94.
constexpr Indexing entries(std::size_t width) { return {0, 16, width}; }

struct Row {
    const char* name;
    Record record;
    // Written as a literal number in the table, so a wrong offset constant in the node's code
    // shows up as a failure here.
    std::size_t at;  // offset of the first index
    Order order;
    Getter getter;
    Setter setter;  // empty for getter-only fields
    Indexing indexing = kSingle;
    // Needed where an invalid record reads as something other than the default; outputRate reads
    // as "1".
    const char* neutral = nullptr;  // default: "0", or "" for text
};

// The switch has no default label, so a compiler that checks enum switches can point at an Order
// added without a width.
std::size_t widthOf(Order o) {
    switch (o) {
        case Order::Byte:
            return 1;
        case Order::Be16:
            return 2;
        case Order::Address:
            return 4;
        case Order::Mac:
            return 6;
    }
    return 0;
}

// What a getter reads from planted bytes, and what a setter given a value
// stores: the byte order and the cut to the field width.
struct Sample {
    // The two halves must describe the same value, for bytes are compared with the record and text
    // with the accessor's result or argument.
    std::vector<std::uint8_t> bytes;
    std::string text;
};
// Values are chosen so that a wrong reading gives another text: 0xC3 as a signed byte would be
// -61, and 0xAB 0xCD with the low byte first would be 52651 instead of 43981.
Sample plantedSample(Order o) {
    switch (o) {
        case Order::Byte:
            return {{0xC3}, "195"};
        case Order::Be16:
            return {{0xAB, 0xCD}, "43981"};
        case Order::Address:
            return {{0xC0, 0xA8, 0x01, 0x02}, "192.168.1.2"};
        case Order::Mac:
            return {{0x02, 0x7C, 0x4D, 0x00, 0x3A, 0x0F}, "02:7C:4D:00:3A:0F"};
    }
    return {};
}
// The numbers are too large for their fields on purpose, which separates a cut to the low bits
// from clamping: 421 clamped to a byte would store 0xFF, not 0xA5.
Sample storedSample(Order o) {
    switch (o) {
        case Order::Byte:
            return {{0xA5}, "421"};  // 0x1A5 keeps 0xA5
        case Order::Be16:
            return {{0x12, 0x34}, "70196"};  // 0x11234 keeps 0x1234
        case Order::Address:
            return {{0x0A, 0x00, 0x00, 0x01}, "10.1"};  // parser's short form
        case Order::Mac:
            // No row gives a MAC field a setter, so this empty sample is not used for a store.
            return {};
    }
    return {};
}

// One row per plain field of the three records. A row is enough to have offset, width, byte order,
// validity and index range checked, since the test takes its expectations from these columns.
std::vector<Row> rows() {
    using N = ArtNetNode;
    const Record L = Record::Legacy, E = Record::SettingsNew, V = Record::Voxir;
    const Order B = Order::Byte, W = Order::Be16, A = Order::Address, M = Order::Mac;
    // Rows with {} as setter are read-only here: the MAC addresses, the network mode bytes and the
    // two option words. The mode bytes and option words are written through the choices and bits
    // of flagRows() instead.
    return {
        // Legacy record.
        {"mac", L, 30, M, get(&N::GetSettingsMACAddress), {}},
        {"ipAddress", L, 36, A, get(&N::GetSettingsIPAddress), set(&N::SetSettingsIPAddress)},
        {"subnetMask", L, 40, A, get(&N::GetSettingsSubnetMask), set(&N::SetSettingsSubnetMask)},
        {"gateway", L, 44, A, get(&N::GetSettingsGateway), set(&N::SetSettingsGateway)},
        {"networkMode", L, 48, B, get(&N::GetNetworkModeValue), {}},
        {"artNetBroadcastThreshold", L, 49, B, get(&N::GetArtNetBroadcastThreshold),
         set(&N::SetArtNetBroadcastThreshold)},
        {"rdmPacketSpacing", L, 52, W, get(&N::GetRdmPacketSpacing), set(&N::SetRdmPacketSpacing),
         kLegacyPorts},
        {"discoveryPeriod", L, 54, W, get(&N::GetRdmDiscoveryPeriod),
         set(&N::SetRdmDiscoveryPeriod), kLegacyPorts},
        {"updateRate", L, 56, W, get(&N::GetUpdateRate), set(&N::SetUpdateRate), kLegacyPorts},
        {"dmxUniverse", L, 58, W, get(&N::GetUniverse), set(&N::SetUniverse), kLegacyPorts},

        // Extended record.
        {"mac", E, 30, M, get(&N::GetSettingsNewMACAddress), {}},
        {"ipAddress", E, 36, A, get(&N::GetSettingsNewIPAddress), set(&N::SetSettingsNewIPAddress)},
        {"subnetMask", E, 40, A, get(&N::GetSettingsNewSubnetMask),
         set(&N::SetSettingsNewSubnetMask)},
        {"gateway", E, 44, A, get(&N::GetSettingsNewGateway), set(&N::SetSettingsNewGateway)},
        {"networkMode", E, 50, B, get(&N::GetSettingsNewNetworkModeValue), {}},
        {"artNetBroadcastThreshold", E, 51, B, get(&N::GetSettingsNewArtNetBroadcastThreshold),
         set(&N::SetSettingsNewArtNetBroadcastThreshold)},
        {"rdmPacketSpacing", E, 60, W, get(&N::GetSettingsNewRdmPacketSpacing),
         set(&N::SetSettingsNewRdmPacketSpacing), newPorts(2)},
        {"discoveryPeriod", E, 68, W, get(&N::GetSettingsNewRdmDiscoveryPeriod),
         set(&N::SetSettingsNewRdmDiscoveryPeriod), newPorts(2)},
        {"updateRate", E, 76, W, get(&N::GetSettingsNewUpdateRate),
         set(&N::SetSettingsNewUpdateRate), newPorts(2)},
        {"dmxUniverse", E, 84, W, get(&N::GetSettingsNewUniverse), set(&N::SetSettingsNewUniverse),
         newPorts(2)},
        {"singleIP", E, 92, A, get(&N::GetSettingsNewSingleIP), set(&N::SetSettingsNewSingleIP),
         newPorts(4)},
        {"rpOptions", E, 108, W, get(&N::GetSettingsNewRPOptionsValue), {}},
        {"tftpClientIP", E, 110, A, get(&N::GetSettingsNewTftpClientIP),
         set(&N::SetSettingsNewTftpClientIP)},
        {"triggerUniverse", E, 114, W, get(&N::GetSettingsNewTriggerUniverse),
         set(&N::SetSettingsNewTriggerUniverse)},
        {"triggerChannel", E, 116, W, get(&N::GetSettingsNewTriggerChannel),
         set(&N::SetSettingsNewTriggerChannel)},
        {"playbackTriggerUniverse", E, 118, W, get(&N::GetSettingsNewPlaybackTriggerUniverse),
         set(&N::SetSettingsNewPlaybackTriggerUniverse)},
        {"igmpReportPeriod", E, 120, B, get(&N::GetSettingsNewIGMPReportPeriod),
         set(&N::SetSettingsNewIGMPReportPeriod)},
        {"masterLevelChannel", E, 121, W, get(&N::GetSettingsNewMasterLevelChannel),
         set(&N::SetSettingsNewMasterLevelChannel)},
        {"playbackGroup", E, 123, B, get(&N::GetSettingsNewPlaybackGroup),
         set(&N::SetSettingsNewPlaybackGroup)},
        {"rpOptions2", E, 124, W, get(&N::GetSettingsNewRPOptions2Value), {}},
        {"channelOffset", E, 126, W, get(&N::GetSettingsNewChannelOffset),
         set(&N::SetSettingsNewChannelOffset), newPorts(2)},
        {"ntpServerIPaddr", E, 134, A, get(&N::GetSettingsNewNTPServerIP),
         set(&N::SetSettingsNewNTPServerIP)},
        {"ntpPollInterval", E, 138, B, get(&N::GetSettingsNewNTPPollInterval),
         set(&N::SetSettingsNewNTPPollInterval)},
        {"timeZoneOffset", E, 139, B, get(&N::GetSettingsNewTimeZoneOffset),
         set(&N::SetSettingsNewTimeZoneOffset)},
        {"dstBeginMonth", E, 140, B, get(&N::GetSettingsNewDSTBeginMonth),
         set(&N::SetSettingsNewDSTBeginMonth)},
        {"dstBeginDay", E, 141, B, get(&N::GetSettingsNewDSTBeginDay),
         set(&N::SetSettingsNewDSTBeginDay)},
        {"dstBeginWeekDay", E, 142, B, get(&N::GetSettingsNewDSTBeginWeekDay),
         set(&N::SetSettingsNewDSTBeginWeekDay)},
        {"dstBeginWeek", E, 143, B, get(&N::GetSettingsNewDSTBeginWeek),
         set(&N::SetSettingsNewDSTBeginWeek)},
        {"dstBeginHour", E, 144, B, get(&N::GetSettingsNewDSTBeginHour),
         set(&N::SetSettingsNewDSTBeginHour)},
        {"dstEndMonth", E, 145, B, get(&N::GetSettingsNewDSTEndMonth),
         set(&N::SetSettingsNewDSTEndMonth)},
        {"dstEndDay", E, 146, B, get(&N::GetSettingsNewDSTEndDay),
         set(&N::SetSettingsNewDSTEndDay)},
        {"dstEndWeekDay", E, 147, B, get(&N::GetSettingsNewDSTEndWeekDay),
         set(&N::SetSettingsNewDSTEndWeekDay)},
        {"dstEndWeek", E, 148, B, get(&N::GetSettingsNewDSTEndWeek),
         set(&N::SetSettingsNewDSTEndWeek)},
        {"dstEndHour", E, 149, B, get(&N::GetSettingsNewDSTEndHour),
         set(&N::SetSettingsNewDSTEndHour)},

        // Pixel record.
        {"mac", V, 30, M, get(&N::GetVoxirSettingsMACAddress), {}},
        {"ipAddress", V, 36, A, get(&N::GetVoxirSettingsIPAddress),
         set(&N::SetVoxirSettingsIPAddress)},
        {"subnetMask", V, 40, A, get(&N::GetVoxirSettingsSubnetMask),
         set(&N::SetVoxirSettingsSubnetMask)},
        {"gateway", V, 44, A, get(&N::GetVoxirSettingsGateway), set(&N::SetVoxirSettingsGateway)},
        {"syncMode", V, 48, B, get(&N::GetSyncMode), set(&N::SetVoxirSyncMode)},
        {"outputRate", V, 49, B, get(&N::GetOutputRate), set(&N::SetVoxirUpdateRate), kSingle, "1"},
        {"mappingMode", V, 50, B, get(&N::GetMappingMode), set(&N::SetVoxirMappingMode)},
        {"masterLevel", V, 51, B, get(&N::GetMasterLevel), set(&N::SetVoxirMasterLevel)},
        {"alternateMappingPriority", V, 52, B, get(&N::GetAltMappingPriority),
         set(&N::SetVoxirAltMappingPriority)},
        {"alternateMappingMasterLevel", V, 53, B, get(&N::GetAltMasterLevel),
         set(&N::SetVoxirAltMasterLevel)},
        {"universe", V, 62, W, get(&N::GetFilterUniverse), set(&N::SetVoxirUniverseFilter),
         entries(2)},
        {"outputType", V, 94, B, get(&N::GetPixelType), set(&N::SetVoxirPixelType), entries(1)},
        {"lengthPixels", V, 110, W, get(&N::GetPixelCount), set(&N::SetVoxirPixelCount),
         entries(2)},
        {"groupSize", V, 142, B, get(&N::GetPixelGroupSize), set(&N::SetVoxirPixelGroupSize),
         entries(1)},
        {"colorOrder", V, 158, B, get(&N::GetColorOrder), set(&N::SetVoxirColorOrder), entries(1)},
        {"startUniverse", V, 174, W, get(&N::GetStartUniverse), set(&N::SetVoxirStartUniverse),
         entries(2)},
        {"startAddress", V, 206, W, get(&N::GetStartChannel), set(&N::SetVoxirStartChannel),
         entries(2)},
        {"reverse", V, 238, B, get(&N::GetDirection), set(&N::SetVoxirDirection), entries(1)},
        {"zigZag", V, 254, B, get(&N::GetZigZag), set(&N::SetVoxirZigZag), entries(1)},
        {"nullPixels", V, 270, B, get(&N::GetNullPixels), set(&N::SetVoxirNullPixels), entries(1)},
    };
}

// Takes the datagram by value, so the caller's pattern stays unchanged and can serve as the
// expectation for the next index. There is no bounds check: at plus the field's size must not
// exceed the datagram.
Datagram with(Datagram bytes, std::size_t at, const std::vector<std::uint8_t>& field) {
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// The row's own neutral value wins over the default. For the rest, address and MAC fields read as
// empty text and numeric ones as "0".
std::string neutralOf(const Row& row) {
    if (row.neutral) return row.neutral;
    return row.order == Order::Address || row.order == Order::Mac ? "" : "0";
}

// For each index the getter is checked on planted bytes, on a fresh node and on a rejected record;
// then the setter, if there is one, on a valid and on the rejected record. Indexed fields are
// finally tried outside their range.
TEST(SettingsFields, EveryFieldAtItsOffsetWidthAndByteOrder) {
    for (const Row& row : rows()) {
        const Record r = row.record;
        const Datagram pattern = patternedReply(r);
        const Indexing& ix = row.indexing;
        // Checks the table itself: with a stride below the width, writing one index would spill
        // into the next. Single fields have stride 0 and are exempt. The assertion leaves the
        // whole test, not just this row.
        ASSERT_EQ(widthOf(row.order) <= ix.stride || ix.count == 1, true) << row.name;
        for (int index = ix.first; index < ix.first + ix.count; ++index) {
            // Universe of legacy port 4, for example: 58 + 3 * 10 = 88, so its two bytes 88 and 89
            // are the last of the 90-byte record.
            const std::size_t at = row.at + static_cast<std::size_t>(index - ix.first) * ix.stride;
            // Adds record, field, index and offset to the failures reported within this scope; the
            // assertions below do not name the row themselves.
            SCOPED_TRACE(test::recordName(r) + " " + row.name + " index " + std::to_string(index) +
                         " at " + std::to_string(at));

            // The getter reads the planted bytes.
            const Sample planted = plantedSample(row.order);
            ArtNetNode reader = nodeHolding(r, with(pattern, at, planted.bytes));
            EXPECT_EQ(row.getter(reader, index), planted.text);

            // Neutral while the record is not valid: fresh, or rejected.
            ArtNetNode rejected = nodeHolding(r, with(rejectedReply(r), at, planted.bytes));
            EXPECT_EQ(row.getter(ArtNetNode(), index), neutralOf(row));
            // The rejected record contains the planted bytes, so a getter that skipped the
            // validity flag would return the planted text here. The fresh node above has no such
            // bytes to give away.
            EXPECT_EQ(row.getter(rejected, index), neutralOf(row));

            // Leaves this index early; the address texts further down also need a setter.
            if (!row.setter) continue;
            // The setter stores exactly the field's bytes, cut to its width.
            const Sample stored = storedSample(row.order);
            ArtNetNode writer = nodeHolding(r, pattern);
            row.setter(writer, index, stored.text);
            // Compares the complete record, so a byte changed next to the field fails the test
            // just like a wrong byte inside it.
            EXPECT_EQ(recordOf(writer, r), with(pattern, at, stored.bytes));

            // Nothing is written while the record is not valid.
            const Datagram before = recordOf(rejected, r);
            // The stored sample differs from the planted bytes, so a write that got through would
            // change the record.
            row.setter(rejected, index, stored.text);
            EXPECT_EQ(recordOf(rejected, r), before);

            if (row.order == Order::Address) {
                // Texts that do not parse must leave the old address in place, without a partial
                // write: 300 exceeds an octet, and 1.2.3.4.5 has one part too many although its
                // first four are good.
                for (const char* text : {"300.1.1.1", "", "abc", "1.2.3.4.5"}) {
                    ArtNetNode kept = nodeHolding(r, pattern);
                    row.setter(kept, index, text);
                    EXPECT_EQ(recordOf(kept, r), pattern) << "text \"" << text << '"';
                }
            }
        }

        // The wrappers of single fields drop the index, so an outside index has no meaning for
        // them.
        if (ix.count == 1) continue;
        // Indices outside the range read as neutral and write nothing.
        for (int index : {ix.first - 1, ix.first + ix.count, -1, 1000, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(test::recordName(r) + " " + row.name + " index " + std::to_string(index));
            ArtNetNode node = nodeHolding(r, pattern);
            // For ports the nearest outside indices are 0 and 5, for entries -1 and 16. With
            // INT_MIN, subtracting the first port number would overflow, so an accessor has to
            // test the range before it computes an offset.
            EXPECT_EQ(row.getter(node, index), neutralOf(row));
            if (!row.setter) continue;
            row.setter(node, index, storedSample(row.order).text);
            // The whole record must match, because a wrongly computed offset could land in any
            // other field.
            EXPECT_EQ(recordOf(node, r), pattern);
        }
    }
}

// ---- Bits and choices ----------------------------------------------------------------

using FlagGetter = std::function<bool(const ArtNetNode&, int index)>;
using FlagSetter = std::function<void(ArtNetNode&, int index, bool flag)>;

// The two overloads of is() differ in whether the accessor takes a port. As with get(), the index
// is passed on without a check.
FlagGetter is(bool (ArtNetNode::*g)() const) {
    return [g](const ArtNetNode& n, int) { return (n.*g)(); };
}
FlagGetter is(bool (ArtNetNode::*g)(int) const) {
    return [g](const ArtNetNode& n, int i) { return (n.*g)(i); };
}
// Setters with a flag argument.
FlagSetter flag(void (ArtNetNode::*s)(bool)) {
    return [s](ArtNetNode& n, int, bool f) { (n.*s)(f); };
}
FlagSetter flag(void (ArtNetNode::*s)(int, bool)) {
    return [s](ArtNetNode& n, int i, bool f) { (n.*s)(i, f); };
}
// Setters that make one choice (the flag is not theirs).
FlagSetter choose(void (ArtNetNode::*s)()) {
    // Ignores the flag, so calling such a setter with false makes the same choice again and undoes
    // nothing.
    return [s](ArtNetNode& n, int, bool) { (n.*s)(); };
}
FlagSetter choose(void (ArtNetNode::*s)(int)) {
    return [s](ArtNetNode& n, int i, bool) { (n.*s)(i); };
}

// A Bit can be set and cleared by its setter. A Choice is one value of a group of bits and is left
// by making another choice, so the test clears Bit rows only.
enum class Kind { Bit, Choice };

struct FlagRow {
    const char* name;
    Record record;
    std::size_t at;
    // Also decides how mask and value are read: for width 2, mask 0x0100 is the lowest bit of the
    // first byte.
    std::size_t width;  // 1, or 2 for a big-endian word
    Kind kind;
    // Bits outside the mask belong to other rows or have no accessor; setters must leave them as
    // they are.
    unsigned mask;   // the bit, or the bits of the choice
    // Given in place, not shifted down: fail-safe full is 0x20 under mask 0x30, not 2. It must lie
    // within the mask.
    unsigned value;  // the choice (Bit rows: the bit)
    FlagGetter getter;
    FlagSetter setter;
    Indexing indexing = kSingle;
};

// Rows may share a byte. The merge byte of an extended port holds HTP or LTP in bit 0, three
// single bits in 1 to 3 and the fail-safe choice in 4 and 5, and the rows differ by mask.
std::vector<FlagRow> flagRows() {
    using N = ArtNetNode;
    const Record L = Record::Legacy, E = Record::SettingsNew;
    const Kind B = Kind::Bit, C = Kind::Choice;
    // The legacy port fields are 10 bytes apart, the extended mode bytes 1 byte: the merge mode of
    // port 2 is at 51 + 10 = 61 in the one and at 56 + 1 = 57 in the other.
    const Indexing P = kLegacyPorts, Q = newPorts(1);
    // The network and port modes use mask 0xFF because the choice takes the whole byte. The
    // sixteen bits of rpOptions each have a row; rpOptions2 has rows for its lowest six.
    return {
        // Legacy networkMode, operationMode and mergeMode.
        {"static", L, 48, 1, C, 0xFF, 0, is(&N::GetNetworkModeStatic),
         choose(&N::SetNetworkModeStatic)},
        {"2.x", L, 48, 1, C, 0xFF, 1, is(&N::GetNetworkMode2Net), choose(&N::SetNetworkMode2Net)},
        {"10.x", L, 48, 1, C, 0xFF, 2, is(&N::GetNetworkMode10Net),
         choose(&N::SetNetworkMode10Net)},
        {"DHCP", L, 48, 1, C, 0xFF, 3, is(&N::GetNetworkModeDHCP), choose(&N::SetNetworkModeDHCP)},
        {"Art-Net in", L, 50, 1, C, 0xFF, 0, is(&N::GetPortModeArtNetIn),
         choose(&N::SetPortModeArtNetIn), P},
        {"DMX out", L, 50, 1, C, 0xFF, 1, is(&N::GetPortModeOut), choose(&N::SetPortModeOut), P},
        {"sACN in", L, 50, 1, C, 0xFF, 2, is(&N::GetPortModeSACNIn), choose(&N::SetPortModeSACNIn),
         P},
        {"HTP", L, 51, 1, C, 0x01, 0x00, is(&N::GetMergeModeHtp), choose(&N::SetMergeModeHtp), P},
        {"LTP", L, 51, 1, C, 0x01, 0x01, is(&N::GetMergeModeLtp), choose(&N::SetMergeModeLtp), P},
        {"timeout all", L, 51, 1, B, 0x02, 0x02, is(&N::GetMergeModeTimeoutAll),
         flag(&N::SetMergeModeTimeoutAll), P},
        {"recall snapshot", L, 51, 1, B, 0x04, 0x04, is(&N::GetRecallSnapshot),
         flag(&N::SetRecallSnapshot), P},

        // Extended networkMode, operationMode and mergeMode.
        {"static", E, 50, 1, C, 0xFF, 0, is(&N::GetSettingsNewNetworkModeStatic),
         choose(&N::SetSettingsNewNetworkModeStatic)},
        {"2.x", E, 50, 1, C, 0xFF, 1, is(&N::GetSettingsNewNetworkMode2Net),
         choose(&N::SetSettingsNewNetworkMode2Net)},
        {"10.x", E, 50, 1, C, 0xFF, 2, is(&N::GetSettingsNewNetworkMode10Net),
         choose(&N::SetSettingsNewNetworkMode10Net)},
        {"DHCP", E, 50, 1, C, 0xFF, 3, is(&N::GetSettingsNewNetworkModeDHCP),
         choose(&N::SetSettingsNewNetworkModeDHCP)},
        {"Art-Net in", E, 52, 1, C, 0xFF, 0, is(&N::GetSettingsNewPortModeArtNetIn),
         choose(&N::SetSettingsNewPortModeArtNetIn), Q},
        {"DMX out", E, 52, 1, C, 0xFF, 1, is(&N::GetSettingsNewPortModeOut),
         choose(&N::SetSettingsNewPortModeOut), Q},
        {"sACN in", E, 52, 1, C, 0xFF, 2, is(&N::GetSettingsNewPortModeSACNIn),
         choose(&N::SetSettingsNewPortModeSACNIn), Q},
        {"HTP", E, 56, 1, C, 0x01, 0x00, is(&N::GetSettingsNewMergeModeHtp),
         choose(&N::SetSettingsNewMergeModeHtp), Q},
        {"LTP", E, 56, 1, C, 0x01, 0x01, is(&N::GetSettingsNewMergeModeLtp),
         choose(&N::SetSettingsNewMergeModeLtp), Q},
        {"timeout all", E, 56, 1, B, 0x02, 0x02, is(&N::GetSettingsNewMergeModeTimeoutAll),
         flag(&N::SetSettingsNewMergeModeTimeoutAll), Q},
        {"recall snapshot", E, 56, 1, B, 0x04, 0x04, is(&N::GetSettingsNewRecallSnapshot),
         flag(&N::SetSettingsNewRecallSnapshot), Q},
        {"full frame", E, 56, 1, B, 0x08, 0x08, is(&N::GetSettingsNewFullFrame),
         flag(&N::SetSettingsNewFullFrame), Q},
        {"fail-safe hold", E, 56, 1, C, 0x30, 0x00, is(&N::GetSettingsNewFailSafeHold),
         choose(&N::SetSettingsNewFailSafeHold), Q},
        {"fail-safe zero", E, 56, 1, C, 0x30, 0x10, is(&N::GetSettingsNewFailSafeZero),
         choose(&N::SetSettingsNewFailSafeZero), Q},
        {"fail-safe full", E, 56, 1, C, 0x30, 0x20, is(&N::GetSettingsNewFailSafeFull),
         choose(&N::SetSettingsNewFailSafeFull), Q},
        {"fail-safe snapshot", E, 56, 1, C, 0x30, 0x30, is(&N::GetSettingsNewFailSafeSnapshot),
         choose(&N::SetSettingsNewFailSafeSnapshot), Q},

        // rpOptions, a big-endian word at 108.
        {"playback enable", E, 108, 2, B, 0x0001, 0x0001,
         is(&N::GetSettingsNewRPOptionsPlaybackEnable),
         flag(&N::SetSettingsNewRPOptionsPlaybackEnable)},
        {"record enable", E, 108, 2, B, 0x0002, 0x0002, is(&N::GetSettingsNewRPOptionsRecordEnable),
         flag(&N::SetSettingsNewRPOptionsRecordEnable)},
        {"TFTP read", E, 108, 2, B, 0x0004, 0x0004, is(&N::GetSettingsNewRPOptionsTFTPRead),
         flag(&N::SetSettingsNewRPOptionsTFTPRead)},
        {"TFTP write", E, 108, 2, B, 0x0008, 0x0008, is(&N::GetSettingsNewRPOptionsTFTPWrite),
         flag(&N::SetSettingsNewRPOptionsTFTPWrite)},
        {"record trigger", E, 108, 2, B, 0x0010, 0x0010,
         is(&N::GetSettingsNewRPOptionsRecordTrigger),
         flag(&N::SetSettingsNewRPOptionsRecordTrigger)},
        {"external trigger", E, 108, 2, B, 0x0020, 0x0020,
         is(&N::GetSettingsNewRPOptionsExternalTrigger),
         flag(&N::SetSettingsNewRPOptionsExternalTrigger)},
        {"external trigger broadcast", E, 108, 2, B, 0x0040, 0x0040,
         is(&N::GetSettingsNewRPOptionsExternalTriggerBroadcast),
         flag(&N::SetSettingsNewRPOptionsExternalTriggerBroadcast)},
        {"playback merge", E, 108, 2, B, 0x0080, 0x0080,
         is(&N::GetSettingsNewRPOptionsPlaybackMerge),
         flag(&N::SetSettingsNewRPOptionsPlaybackMerge)},
        {"record monitor", E, 108, 2, B, 0x0100, 0x0100,
         is(&N::GetSettingsNewRPOptionsRecordMonitor),
         flag(&N::SetSettingsNewRPOptionsRecordMonitor)},
        {"playback trigger universe", E, 108, 2, B, 0x0200, 0x0200,
         is(&N::GetSettingsNewRPOptionsPlaybackTriggerUniverse),
         flag(&N::SetSettingsNewRPOptionsPlaybackTriggerUniverse)},
        {"hold last scene", E, 108, 2, B, 0x0400, 0x0400,
         is(&N::GetSettingsNewRPOptionsHoldLastScene),
         flag(&N::SetSettingsNewRPOptionsHoldLastScene)},
        {"external trigger up/down", E, 108, 2, B, 0x0800, 0x0800,
         is(&N::GetSettingsNewRPOptionsExternalTriggerUpDown),
         flag(&N::SetSettingsNewRPOptionsExternalTriggerUpDown)},
        {"recall last show", E, 108, 2, B, 0x1000, 0x1000,
         is(&N::GetSettingsNewRPOptionsRecallLastShow),
         flag(&N::SetSettingsNewRPOptionsRecallLastShow)},
        {"playback universe master level", E, 108, 2, B, 0x2000, 0x2000,
         is(&N::GetSettingsNewRPOptionsPlaybackUniverseMasterLevel),
         flag(&N::SetSettingsNewRPOptionsPlaybackUniverseMasterLevel)},
        {"multicast output", E, 108, 2, B, 0x4000, 0x4000,
         is(&N::GetSettingsNewRPOptionsMulticastOutput),
         flag(&N::SetSettingsNewRPOptionsMulticastOutput)},
        {"blackout show after stop", E, 108, 2, B, 0x8000, 0x8000,
         is(&N::GetSettingsNewRPOptionsBlackoutShowAfterStop),
         flag(&N::SetSettingsNewRPOptionsBlackoutShowAfterStop)},

        // rpOptions2, a big-endian word at 124.
        {"external trigger enable", E, 124, 2, B, 0x0001, 0x0001,
         is(&N::GetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable),
         flag(&N::SetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable)},
        {"show complete", E, 124, 2, B, 0x0002, 0x0002,
         is(&N::GetSettingsNewRPOptions2ExternalTriggerShowComplete),
         flag(&N::SetSettingsNewRPOptions2ExternalTriggerShowComplete)},
        {"skip script", E, 124, 2, B, 0x0004, 0x0004,
         is(&N::GetSettingsNewRPOptions2ExternalTriggerSkipScript),
         flag(&N::SetSettingsNewRPOptions2ExternalTriggerSkipScript)},
        {"US date", E, 124, 2, B, 0x0008, 0x0008, is(&N::GetSettingsNewRPOptions2USDate),
         flag(&N::SetSettingsNewRPOptions2USDate)},
        {"DST enable", E, 124, 2, B, 0x0010, 0x0010, is(&N::GetSettingsNewRPOptions2DSTEnable),
         flag(&N::SetSettingsNewRPOptions2DSTEnable)},
        {"DST by month and day", E, 124, 2, B, 0x0020, 0x0020,
         is(&N::GetSettingsNewRPOptions2DSTSpecifiedMonthDay),
         flag(&N::SetSettingsNewRPOptions2DSTSpecifiedMonthDay)},
    };
}

// Reads a byte, or two bytes with the high one first: 0x01 0x02 gives 0x0102. Any width other than
// 1 counts as 2, and the caller keeps at + 1 within the datagram.
unsigned wordAt(const Datagram& d, std::size_t at, std::size_t width) {
    return width == 1 ? d[at] : (unsigned{d[at]} << 8) | d[at + 1];
}
// Counterpart of wordAt(): writing back what was read leaves the datagram the same. The copy taken
// by value keeps the caller's pattern intact.
Datagram withWord(Datagram d, std::size_t at, std::size_t width, unsigned word) {
    if (width == 1) {
        d[at] = static_cast<std::uint8_t>(word);
    } else {
        d[at] = static_cast<std::uint8_t>(word >> 8);  // high byte first
        d[at + 1] = static_cast<std::uint8_t>(word);
    }
    return d;
}

// Every bit and choice accessor changes exactly its bits and reads only them.
TEST(SettingsFields, EveryBitAndChoiceChangesOnlyItsBits) {
    // Two records are prepared per index, alike except for the bits under the mask: made has the
    // row's value, unmade another one. Getters must tell them apart, and setters must turn one
    // into the other.
    for (const FlagRow& row : flagRows()) {
        const Record r = row.record;
        const Datagram pattern = patternedReply(r);
        const Indexing& ix = row.indexing;
        for (int index = ix.first; index < ix.first + ix.count; ++index) {
            const std::size_t at = row.at + static_cast<std::size_t>(index - ix.first) * ix.stride;
            SCOPED_TRACE(test::recordName(r) + " " + row.name + " index " + std::to_string(index));
            // The pattern's bits outside the mask, which appear unchanged in both records. A byte
            // 0xA7 under mask 0x30, for instance, leaves 0x87.
            const unsigned others = wordAt(pattern, at, row.width) & ~row.mask;
            // A value of the same bits that is not the row's.
            const unsigned lowBit = row.mask & (~row.mask + 1);
            // Adding the lowest mask bit changes that bit, so the result differs from the value;
            // the mask removes a carry. Under 0x30 the value 0x30 becomes 0x40 and then 0x00, and
            // under 0xFF the value 3 becomes 4. For a single bit the result is 0.
            const unsigned notIt = (row.value + lowBit) & row.mask;
            const Datagram made = withWord(pattern, at, row.width, others | row.value);
            const Datagram unmade = withWord(pattern, at, row.width, others | notIt);

            EXPECT_TRUE(row.getter(nodeHolding(r, made), index));
            // The neighbouring bits are the same as in made, so a getter that tested bits beyond
            // its mask could not answer both lines correctly.
            EXPECT_FALSE(row.getter(nodeHolding(r, unmade), index));

            ArtNetNode writer = nodeHolding(r, unmade);
            row.setter(writer, index, true);
            // Starting from unmade, the setter has to remove bits as well as add them: a choice of
            // 0 is reached only by clearing.
            EXPECT_EQ(recordOf(writer, r), made);
            // For a single bit, notIt is 0, so clearing the flag must lead back to exactly the
            // unmade record.
            if (row.kind == Kind::Bit) {
                row.setter(writer, index, false);
                EXPECT_EQ(recordOf(writer, r), unmade);
            }

            // Neutral and unwritable while the record is not valid.
            ArtNetNode rejected =
                nodeHolding(r, withWord(rejectedReply(r), at, row.width, others | row.value));
            const Datagram before = recordOf(rejected, r);
            // The bytes hold the row's value, so false can only come from the validity flag.
            EXPECT_FALSE(row.getter(rejected, index));
            EXPECT_FALSE(row.getter(ArtNetNode(), index));
            row.setter(rejected, index, true);
            // The bit is set in the rejected record, so for a Bit row this is the call whose write
            // would be visible.
            row.setter(rejected, index, false);
            EXPECT_EQ(recordOf(rejected, r), before);
        }

        // A single field has no range to leave; its accessors are not given the index.
        if (ix.count == 1) continue;
        // With the choice made at every port, an index out of range that
        // reached any of them would answer true.
        Datagram allMade = pattern;
        // Counts slots from 0 instead of port numbers, so first is not subtracted here.
        for (int index = 0; index < ix.count; ++index) {
            const std::size_t at = row.at + static_cast<std::size_t>(index) * ix.stride;
            // Builds on the result of the previous round, so the choices add up over the ports.
            // The bits outside the mask still come from the pattern, since no earlier round
            // touched this slot.
            allMade = withWord(allMade, at, row.width,
                               (wordAt(pattern, at, row.width) & ~row.mask) | row.value);
        }
        for (int index : {ix.first - 1, ix.first + ix.count, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(test::recordName(r) + " " + row.name + " index " + std::to_string(index));
            ArtNetNode node = nodeHolding(r, allMade);
            // False is the neutral answer for a choice of value 0 too, such as static or HTP: an
            // index out of range is not the same as a mode of 0.
            EXPECT_FALSE(row.getter(node, index));
            row.setter(node, index, true);
            // Clears the bit for Bit rows, which would show in allMade if the index reached any
            // port.
            row.setter(node, index, false);
            EXPECT_EQ(recordOf(node, r), allMade);
        }
    }
}

// ---- Worked examples ---------------------------------------------------------------------

ArtNetNode extendedNode(std::size_t at, const std::vector<std::uint8_t>& bytes) {
    // Plants the bytes in an otherwise patterned reply, so the node's record is valid and the
    // setters do write. The offset must lie behind the header, or the reply would no longer be
    // taken.
    return nodeHolding(Record::SettingsNew, with(patternedReply(Record::SettingsNew), at, bytes));
}

TEST(SettingsFields, OptionBitsBuildTheWordHighByteFirst) {
    // Both bytes of rpOptions start at zero, so the values below contain just the bits set here.
    // Mask 0x0001 falls into byte 109, the low half, and 0x0100 into byte 108; together they read
    // as 0x0101.
    ArtNetNode node = extendedNode(108, {0x00, 0x00});
    node.SetSettingsNewRPOptionsPlaybackEnable(true);
    EXPECT_EQ(node.settingsNewRecord()[108], 0x00);
    EXPECT_EQ(node.settingsNewRecord()[109], 0x01);
    node.SetSettingsNewRPOptionsRecordMonitor(true);
    EXPECT_EQ(node.settingsNewRecord()[108], 0x01);
    EXPECT_EQ(node.settingsNewRecord()[109], 0x01);
    EXPECT_EQ(node.GetSettingsNewRPOptionsValue(), 0x0101);

    // The bits of rpOptions2 that have no accessor survive every setter.
    ArtNetNode other = extendedNode(124, {0xFF, 0xC0});
    other.SetSettingsNewRPOptions2DSTEnable(true);
    other.SetSettingsNewRPOptions2USDate(false);
    // From 0xFFC0, setting bit 0x0010 gives 0xFFD0. Clearing 0x0008, which was already clear,
    // changes nothing, and the ten upper bits stay set.
    EXPECT_EQ(other.GetSettingsNewRPOptions2Value(), 0xFFD0);
}

TEST(SettingsFields, FailSafeChoicesShareTwoBitsOfTheMergeByte) {
    // Port 3 has its merge byte at 56 + 2 = 58. 0xCF leaves bits 4 and 5 clear, which is the hold
    // choice, so the byte shows at once if a setter touches one of the other six.
    ArtNetNode node = extendedNode(58, {0xCF});  // port 3: every other bit set
    node.SetSettingsNewFailSafeZero(3);
    node.SetSettingsNewFailSafeSnapshot(3);
    // Zero makes the byte 0xCF | 0x10 = 0xDF, then snapshot sets both bits and gives 0xFF. The
    // earlier choice no longer reads as made, since the getters compare both bits.
    EXPECT_EQ(node.settingsNewRecord()[58], 0xFF);
    EXPECT_TRUE(node.GetSettingsNewFailSafeSnapshot(3));
    EXPECT_FALSE(node.GetSettingsNewFailSafeZero(3));
    node.SetSettingsNewFailSafeHold(3);
    // Hold is the value 0 of the two bits, so its setter has to clear them: 0xFF goes back to
    // 0xCF.
    EXPECT_EQ(node.settingsNewRecord()[58], 0xCF);
    EXPECT_TRUE(node.GetSettingsNewFailSafeHold(3));
    // Byte 57 is the merge byte of port 2 and must still have its pattern value, which shows that
    // the port index was not off by one.
    EXPECT_EQ(node.settingsNewRecord()[57], patternedReply(Record::SettingsNew)[57]);
}

TEST(SettingsFields, UnsolicitedIgmpReportsFollowTheReportPeriod) {
    // This answer is derived from the report period at byte 120 and has no bit of its own: a
    // period of 0 reads as false, 1 as true.
    EXPECT_FALSE(extendedNode(120, {0x00}).GetSettingsNewIGMPUnsolicitedReport());
    EXPECT_TRUE(extendedNode(120, {0x01}).GetSettingsNewIGMPUnsolicitedReport());
    // A fresh node has no valid record, and the derived answer follows the same neutral rule as
    // the stored flags.
    EXPECT_FALSE(ArtNetNode().GetSettingsNewIGMPUnsolicitedReport());
}

}  // namespace
}  // namespace zeph::protocol
