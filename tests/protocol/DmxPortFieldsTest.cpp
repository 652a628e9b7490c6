// The port view over the legacy and the extended record against the named
// accessors (whose offsets SettingsFieldsTest pins), its port range and its
// neutrality while a record is not received.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "SettingsRecords.h"
#include "protocol/ArtNetNode.h"
#include "protocol/DmxPortFields.h"

namespace zeph::protocol {
namespace {

using test::nodeHolding;
using test::patternedReply;
using test::Record;
using test::recordOf;
using test::rejectedReply;

// Maps the view's record choice to the enum that the test helpers use. Anything but Legacy becomes
// SettingsNew, so a third generation would be tested as the extended record until it gets a branch
// here.
Record testRecord(DmxRecord r) {
    return r == DmxRecord::Legacy ? Record::Legacy : Record::SettingsNew;
}
// Each test below loops over this list, so a generation missing here is not tested at all.
const DmxRecord kGenerations[] = {DmxRecord::Legacy, DmxRecord::SettingsNew};

// A node that received both generations, so that a write to the wrong one shows.
ArtNetNode nodeWithBoth() {
    // Both records start from their patterned replies, so two nodes made here begin equal and can
    // be compared byte for byte after different writes.
    ArtNetNode node = nodeHolding(Record::Legacy, patternedReply(Record::Legacy));
    test::input(node, Record::SettingsNew, patternedReply(Record::SettingsNew));
    return node;
}

// Calls an accessor of the node (with the port, unless the field is
// node-wide) or of the port's view.
template <class Node, class Member, class... Args>
auto call(Node& node, DmxRecord generation, int port, Member member, Args... args) {
    // The signature decides where the call goes. A per-port accessor of the node takes the port
    // before its arguments and matches here, as SetUpdateRate does with port and value. A
    // node-wide one such as SetArtNetBroadcastThreshold has no room for the port and falls to the
    // next branch. Members of the view cannot be invoked on a node, so they reach the last one.
    if constexpr (std::is_invocable_v<Member, Node&, int, Args...>) {
        return std::invoke(member, node, port, args...);
    } else if constexpr (std::is_invocable_v<Member, Node&, Args...>) {
        return std::invoke(member, node, args...);
    } else {
        // The view is fetched anew for each call. Node is deduced as const from the read lambdas,
        // so reads go through dmxPort on a const node and writes through dmxPort on a mutable one.
        auto fields = node.dmxPort(generation, port);
        return std::invoke(member, fields, args...);
    }
}

// A field, or a choice group as the index of the choice made (-1: none),
// through one set of accessors.
struct Access {
    // Everything is read as an int, so that one table and one comparison serve numbers, flags and
    // choices alike. The port is passed for node-wide fields too, where call drops it for the
    // node's named accessors.
    std::function<int(const ArtNetNode&, DmxRecord, int port)> read;
    std::function<void(ArtNetNode&, DmxRecord, int port, int value)> write;
};

// Accessors of a numeric field. The braces in int{...} refuse a narrowing conversion, so a getter
// whose type does not fit an int fails to compile instead of losing bits in the comparison.
template <class Get, class Set>
Access number(Get get, Set set) {
    return {[=](const ArtNetNode& n, DmxRecord g, int p) { return int{call(n, g, p, get)}; },
            [=](ArtNetNode& n, DmxRecord g, int p, int v) { call(n, g, p, set, v); }};
}
// Accessors of an on/off field, where true reads as 1 and any value but 0 writes true.
template <class Get, class Set>
Access flag(Get get, Set set) {
    return {[=](const ArtNetNode& n, DmxRecord g, int p) { return call(n, g, p, get) ? 1 : 0; },
            [=](ArtNetNode& n, DmxRecord g, int p, int v) { call(n, g, p, set, v != 0); }};
}
// Accessors of a group in which one option is set at a time. The two lists must name the options
// in the same order, because the value written is an index into the setters and the value read is
// an index into the getters.
template <class Get, class Set>
Access choice(std::initializer_list<Get> getters, std::initializer_list<Set> setters) {
    // The lists are copied into vectors, which the lambdas then capture by value, because the
    // array behind an initializer_list is gone once the call ends while the lambdas live on in the
    // table.
    const std::vector<Get> made(getters);
    const std::vector<Set> make(setters);
    return {[=](const ArtNetNode& n, DmxRecord g, int p) {
                // The first getter that answers true gives the result, and -1 means that no option
                // reads as set.
                for (std::size_t i = 0; i < made.size(); ++i) {
                    if (call(n, g, p, made[i])) return static_cast<int>(i);
                }
                return -1;
            },
            [=](ArtNetNode& n, DmxRecord g, int p, int v) {
                // The index is not range-checked, so a row's values must stay below the number of
                // its setters.
                call(n, g, p, make[static_cast<std::size_t>(v)]);
            }};
}

// One field of a port with three ways to reach it: the view, and the named accessors of either
// generation. A new field of the view needs a row here, and its accessors belong in everyRead and
// writeEverything as well.
struct Row {
    const char* name;
    std::vector<int> values;  // written in turn, each different from the one before
    Access view;
    Access legacy;  // the named accessors of each generation
    Access extended;
    // Set for a field that the ports share, so that a write through one port changes what the
    // others read.
    bool nodeWide = false;  // one field for all ports
    const Access& named(DmxRecord r) const { return r == DmxRecord::Legacy ? legacy : extended; }
};

// The table is built on the first call and kept, so references to its rows stay valid for the
// whole run.
const std::vector<Row>& rows() {
    using N = ArtNetNode;
    using V = ConstDmxPortFields;
    using W = DmxPortFields;
    // The first value of a two-byte field has two different bytes, as in 0x1234, so swapped or
    // dropped bytes show. The second is small, so a high byte that is not cleared shows too. For
    // choices the values are indices: 1, 2, 0 in the port mode row means DMX out, then sACN in,
    // then Art-Net in.
    static const std::vector<Row> kRows{
        {"update rate",
         {0x1234, 7},
         number(&V::updateRate, &W::setUpdateRate),
         number(&N::GetUpdateRate, &N::SetUpdateRate),
         number(&N::GetSettingsNewUpdateRate, &N::SetSettingsNewUpdateRate)},
        {"broadcast threshold",
         {0xA5, 3},
         number(&V::broadcastThreshold, &W::setBroadcastThreshold),
         number(&N::GetArtNetBroadcastThreshold, &N::SetArtNetBroadcastThreshold),
         number(&N::GetSettingsNewArtNetBroadcastThreshold,
                &N::SetSettingsNewArtNetBroadcastThreshold),
         true},
        {"merge: HTP, LTP",
         {1, 0},
         choice({&V::mergeHtp, &V::mergeLtp}, {&W::setMergeHtp, &W::setMergeLtp}),
         choice({&N::GetMergeModeHtp, &N::GetMergeModeLtp},
                {&N::SetMergeModeHtp, &N::SetMergeModeLtp}),
         choice({&N::GetSettingsNewMergeModeHtp, &N::GetSettingsNewMergeModeLtp},
                {&N::SetSettingsNewMergeModeHtp, &N::SetSettingsNewMergeModeLtp})},
        {"timeout all",
         {1, 0},
         flag(&V::timeoutAll, &W::setTimeoutAll),
         flag(&N::GetMergeModeTimeoutAll, &N::SetMergeModeTimeoutAll),
         flag(&N::GetSettingsNewMergeModeTimeoutAll, &N::SetSettingsNewMergeModeTimeoutAll)},
        {"recall snapshot",
         {1, 0},
         flag(&V::recallSnapshot, &W::setRecallSnapshot),
         flag(&N::GetRecallSnapshot, &N::SetRecallSnapshot),
         flag(&N::GetSettingsNewRecallSnapshot, &N::SetSettingsNewRecallSnapshot)},
        {"port mode: Art-Net in, DMX out, sACN in",
         {1, 2, 0},
         choice({&V::portModeArtNetIn, &V::portModeOut, &V::portModeSACNIn},
                {&W::setPortModeArtNetIn, &W::setPortModeOut, &W::setPortModeSACNIn}),
         choice({&N::GetPortModeArtNetIn, &N::GetPortModeOut, &N::GetPortModeSACNIn},
                {&N::SetPortModeArtNetIn, &N::SetPortModeOut, &N::SetPortModeSACNIn}),
         choice({&N::GetSettingsNewPortModeArtNetIn, &N::GetSettingsNewPortModeOut,
                 &N::GetSettingsNewPortModeSACNIn},
                {&N::SetSettingsNewPortModeArtNetIn, &N::SetSettingsNewPortModeOut,
                 &N::SetSettingsNewPortModeSACNIn})},
        {"RDM discovery period",
         {0x0258, 9},
         number(&V::rdmDiscoveryPeriod, &W::setRdmDiscoveryPeriod),
         number(&N::GetRdmDiscoveryPeriod, &N::SetRdmDiscoveryPeriod),
         number(&N::GetSettingsNewRdmDiscoveryPeriod, &N::SetSettingsNewRdmDiscoveryPeriod)},
        {"RDM packet spacing",
         {0x0A0B, 20},
         number(&V::rdmPacketSpacing, &W::setRdmPacketSpacing),
         number(&N::GetRdmPacketSpacing, &N::SetRdmPacketSpacing),
         number(&N::GetSettingsNewRdmPacketSpacing, &N::SetSettingsNewRdmPacketSpacing)},
        {"universe",
         {0xF9FF, 1},
         number(&V::universe, &W::setUniverse),
         number(&N::GetUniverse, &N::SetUniverse),
         number(&N::GetSettingsNewUniverse, &N::SetSettingsNewUniverse)},
    };
    return kRows;
}

// Every getter of the view, in declaration order.
std::vector<int> everyRead(const ConstDmxPortFields& f) {
    // The flags become 0 or 1 in the list, so a single comparison covers all getters.
    return {f.updateRate(),     f.broadcastThreshold(), f.mergeHtp(),         f.mergeLtp(),
            f.timeoutAll(),     f.recallSnapshot(),     f.portModeArtNetIn(), f.portModeOut(),
            f.portModeSACNIn(), f.rdmDiscoveryPeriod(), f.rdmPacketSpacing(), f.universe()};
}
// One zero for each entry of everyRead. The lengths must match, or the comparisons fail whatever
// the getters return. Zero for a choice means that none of its options reads as set, not even a
// default one.
const std::vector<int> kNeutral(12, 0);

// Every setter of the view, once each.
void writeEverything(DmxPortFields f) {
    // The view is taken by value, yet its writes go to the node it came from. The callers expect
    // none of them to take effect, so the values only need to be valid arguments.
    f.setUpdateRate(0x1111);
    f.setBroadcastThreshold(0x22);
    f.setMergeLtp();
    f.setMergeHtp();
    f.setTimeoutAll(true);
    f.setRecallSnapshot(false);
    f.setPortModeArtNetIn();
    f.setPortModeOut();
    f.setPortModeSACNIn();
    f.setRdmDiscoveryPeriod(0x3333);
    f.setRdmPacketSpacing(0x4444);
    f.setUniverse(0x5555);
}

// Makes the same writes to two equal nodes, one through the view and one through the named
// setters, and expects equal records after each value.
TEST(DmxPortFields, WritesLandWhereTheNamedSettersWriteAndReadBackThroughBoth) {
    for (DmxRecord generation : kGenerations) {
        const Record r = testRecord(generation);
        for (const Row& row : rows()) {
            for (int port = 1; port <= 4; ++port) {
                SCOPED_TRACE(test::recordName(r) + " " + row.name + " port " +
                             std::to_string(port));
                // New nodes for each row and port, so that a difference belongs to the field being
                // tested and not to an earlier write.
                ArtNetNode viaView = nodeWithBoth();
                ArtNetNode viaName = nodeWithBoth();
                for (int value : row.values) {
                    row.view.write(viaView, generation, port, value);
                    row.named(generation).write(viaName, generation, port, value);
                    // The other generation's record is compared as well, since a view that wrote
                    // to the wrong one could still read its own value back.
                    for (Record either : {Record::Legacy, Record::SettingsNew}) {
                        EXPECT_EQ(recordOf(viaView, either), recordOf(viaName, either))
                            << test::recordName(either) << " record, value " << value;
                    }
                    // The reads are crossed: the named getter reads what the view wrote, and the
                    // view reads what the named setter wrote. A view whose getter and setter
                    // shared the same wrong offset would agree with itself but not with the names.
                    EXPECT_EQ(row.named(generation).read(viaView, generation, port), value);
                    EXPECT_EQ(row.view.read(viaName, generation, port), value);
                }
            }
        }
    }
}

// Every field of every port written with a value of its own (neighbouring
// ports and neighbouring rows out of step), then read: a field that shares
// bytes or bits with another, or a port that overlaps its neighbour, loses
// its value. Written in both orders, so that either of two fields that
// overlap is written last. A node-wide field keeps the last port's value.
TEST(DmxPortFields, EveryFieldOfEveryPortKeepsItsOwnValue) {
    // Steps through a row's values by port and row. Update rate is row 0 with two values, so port
    // 1 takes index 1, which is 7, and port 2 takes index 0, which is 0x1234. Broadcast threshold
    // is row 1, so its port 1 takes index 0.
    const auto valueOf = [](const Row& row, std::size_t rowIndex, int port) {
        return row.values[(static_cast<std::size_t>(port) + rowIndex) % row.values.size()];
    };
    const std::size_t count = rows().size();
    for (DmxRecord generation : kGenerations) {
        for (bool reversed : {false, true}) {
            const Record r = testRecord(generation);
            ArtNetNode node = nodeHolding(r, patternedReply(r));
            for (std::size_t n = 0; n < count; ++n) {
                // Only the order of the rows turns round. The index still belongs to the row, so
                // both passes write the same values, and the ports rise from 1 to 4 in either
                // pass.
                const std::size_t i = reversed ? count - 1 - n : n;
                for (int port = 1; port <= 4; ++port) {
                    rows()[i].view.write(node, generation, port, valueOf(rows()[i], i, port));
                }
            }
            // Reading starts only after the last write, so that damage done by a later field or
            // port is seen.
            for (std::size_t i = 0; i < count; ++i) {
                const Row& row = rows()[i];
                for (int port = 1; port <= 4; ++port) {
                    SCOPED_TRACE(test::recordName(r) + " " + row.name + " port " +
                                 std::to_string(port) +
                                 (reversed ? ", written last to first" : ""));
                    // Port 4 is written last in both passes, so its value is what a node-wide
                    // field holds. For the broadcast threshold that is index (4 + 1) % 2 = 1, the
                    // value 3, whichever port is read.
                    const int expected = valueOf(row, i, row.nodeWide ? 4 : port);
                    EXPECT_EQ(row.view.read(node, generation, port), expected);
                    EXPECT_EQ(row.named(generation).read(node, generation, port), expected);
                }
            }
        }
    }
}

TEST(DmxPortFields, NeutralAndUnwritableOutsidePorts1To4) {
    for (DmxRecord generation : kGenerations) {
        const Record r = testRecord(generation);
        // 0 and 5 lie just outside the range. INT_MIN and INT_MAX are there because an offset
        // worked out from them before the range check would overflow.
        for (int port : {0, 5, -1, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(test::recordName(r) + " port " + std::to_string(port));
            ArtNetNode node = nodeHolding(r, patternedReply(r));
            EXPECT_EQ(everyRead(std::as_const(node).dmxPort(generation, port)), kNeutral);
            writeEverything(node.dmxPort(generation, port));
            // The accepted reply is what the record holds, so an untouched record still equals it.
            EXPECT_EQ(recordOf(node, r), patternedReply(r));
        }
    }
}

TEST(DmxPortFields, NeutralAndUnwritableWithoutTheRecord) {
    for (DmxRecord generation : kGenerations) {
        const Record r = testRecord(generation);
        const Record other = generation == DmxRecord::Legacy ? Record::SettingsNew : Record::Legacy;
        for (int port = 1; port <= 4; ++port) {
            SCOPED_TRACE(test::recordName(r) + " port " + std::to_string(port));
            // Never received, rejected, or only the other generation received.
            ArtNetNode fresh;
            // The three nodes differ in what they hold, but the view has to treat them alike:
            // without an accepted reply for its own generation it reads zero and writes nothing.
            ArtNetNode rejected = nodeHolding(r, rejectedReply(r));
            // Shows that the view does not fall back on the other generation when its own is
            // missing.
            ArtNetNode otherOnly = nodeHolding(other, patternedReply(other));
            // Pointers, because a braced list of nodes would hold const copies that could not be
            // written to.
            for (ArtNetNode* node : {&fresh, &rejected, &otherOnly}) {
                const Datagram before = recordOf(*node, r);
                // Both records are saved, so that a write refused by one cannot go unnoticed in
                // the other.
                const Datagram otherBefore = recordOf(*node, other);
                EXPECT_EQ(everyRead(std::as_const(*node).dmxPort(generation, port)), kNeutral);
                writeEverything(node->dmxPort(generation, port));
                EXPECT_EQ(recordOf(*node, r), before);
                EXPECT_EQ(recordOf(*node, other), otherBefore);
            }
        }
    }
}

}  // namespace
}  // namespace zeph::protocol
