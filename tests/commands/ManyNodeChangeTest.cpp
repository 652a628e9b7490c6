// Apply To Selected's change in a node's own record: exactly the ticked
// fields change, at their offsets, and every other byte stays; which nodes a
// change may go to together.

#include <gtest/gtest.h>

#include <functional>

#include "RigNodes.h"
#include "commands/ManyNodeChange.h"
#include "protocol/FieldNames.h"
#include "protocol/RecordKinds.h"

namespace zeph::testing {
namespace {

using commands::FailSafe;
using commands::ManyNodeChange;
using protocol::ArtNetNode;
using protocol::SettingsRecordKind;
using Names = std::vector<std::string>;

// The node's record of that kind, as bytes.
QByteArray recordOf(const ArtNetNode& node, SettingsRecordKind kind) {
    // Goes through the record kind's own accessor, so the tests compare the bytes the node holds
    // for that kind, whatever its type.
    return bytesOf(protocol::recordKind(kind).kept(node));
}

// Records with a different value in many bytes, so that a write to a wrong byte shows.
ArtNetNode legacyNode() {
    const PollReply reply = zeph4(2, 12);
    LegacySettings s;
    s.mac = reply.mac;
    // The values differ from port to port, so a write to the wrong port shows. The 0x04 is the
    // recall flag that a change of merge mode has to keep.
    for (int p = 0; p < 4; ++p) s.ports[p] = {1, 0x04, 3 + p, 20 + p, 30 + p, 100 + p};
    return nodeOf(reply, {s.bytes()});
}

// The record carries four ports whatever the argument is; only the poll reply's port count follows
// it. That lets a test check that the unused ports of a two-port node stay untouched.
ArtNetNode extendedNode(int ports = 4) {
    PollReply reply = zeph4Pro(4, 2);
    reply.ports = ports;
    ExtendedSettings s;
    s.mac = reply.mac;
    for (int p = 0; p < 4; ++p) {
        s.ports[p].mode = p == 2 ? 2 : 1;  // port 3 an sACN input
        s.ports[p].merge = 0x04;           // recall snapshot on
        s.ports[p].spacing = 5;
        s.ports[p].discovery = 150 + p;    // port 3's is its priority
        s.ports[p].universe = 40 + p;
    }
    // Not zero, so that a change which sets this period to 0 can be seen.
    s.igmpReportPeriod = 30;
    // Filled with a recognisable value, since a stray write of zeros into zeros would go
    // unnoticed.
    s.filler = QByteArray(26, '\x5C');
    return nodeOf(reply, {s.bytes()});
}

// A pixel controller holds two records. A change goes to the pixel record, and the extended one is
// there to show that it stays as it was.
ArtNetNode pixelNode(const PollReply& reply) {
    ExtendedSettings e;
    e.mac = reply.mac;
    PixelSettings p = PixelSettings::varied();
    p.mac = reply.mac;
    return nodeOf(reply, {e.bytes(), p.bytes()});
}

// Each case applies one change to a copy of its node, then compares the record before and after:
// first by the names of the fields that differ, then by bytes at fixed offsets.
TEST(ManyNodeChange, OnlyTheTickedFieldsOfEachPortOrOutputChange) {
    struct Case {
        const char* what;
        std::function<ArtNetNode()> node;
        ManyNodeChange change;
        int firstUniverse;
        // Without a value the list of changed fields isn't compared, and only check() judges the
        // record.
        std::optional<Names> changed;  // every field that differs afterwards, in record order
        std::function<void(const QByteArray&)> check;  // of the record afterwards
    };
    ManyNodeChange legacyMerge;
    legacyMerge.mergeLtp = true;
    legacyMerge.updateRate = 25;
    legacyMerge.dhcp = true;
    ManyNodeChange failSafe;
    failSafe.failSafe = FailSafe::Full;
    failSafe.discoveryPeriod = 300;
    // Zero is a chosen value here and not "leave as it is", so the IGMP report period must be
    // written as 0.
    failSafe.unsolicitedPeriod = 0;
    ManyNodeChange universes;
    universes.firstUniverse = 101;
    ManyNodeChange pixels;
    pixels.pixelType = 69;
    pixels.colourOrder = 4;
    pixels.pixelCount = 512;
    pixels.firstUniverse = 9;
    const Case cases[] = {
        {"legacy: merge, rate and network mode", legacyNode, legacyMerge, 1,
         Names{"network mode", "port 1 merge, recall and time-out",
               "port 2 merge, recall and time-out", "port 3 merge, recall and time-out",
               "port 4 merge, recall and time-out", "port 1 update rate", "port 2 update rate",
               "port 3 update rate", "port 4 update rate"},
         [](const QByteArray& r) {
             EXPECT_EQ(r[48], 3);                   // DHCP
             // 0x04 was there before; the LTP bit 0x01 is added to it, which gives 0x05.
             EXPECT_EQ(r[50 + 1], 0x05);            // port 1: LTP, recall snapshot kept
             // Ports take 10 bytes each from offset 50, so port 4 starts at 80 and its update rate
             // lies at 86.
             EXPECT_EQ(be16(r, 50 + 30 + 6), 25);   // port 4 update rate
         }},
        {"extended: fail-safe, discovery (not on the sACN input) and no IGMP report",
         [] { return extendedNode(); }, failSafe, 1,
         Names{"port 1 merge, full frame and fail-safe", "port 2 merge, full frame and fail-safe",
               "port 3 merge, full frame and fail-safe", "port 4 merge, full frame and fail-safe",
               "port 1 discovery period", "port 2 discovery period", "port 4 discovery period",
               "IGMP report period"},
         [](const QByteArray& r) {
             // Port 3 is an sACN input, where these two bytes hold the priority: it stays 150 + 2
             // = 152 while the other ports get 300.
             EXPECT_EQ(be16(r, 68 + 2 * 2), 152);  // port 3's priority stays
             // 300 doesn't fit in one byte, so this also shows that both bytes are written, high
             // byte first.
             EXPECT_EQ(be16(r, 68 + 2 * 3), 300);
             EXPECT_EQ(r[120], 0);
         }},
        {"universes of a two-port node", [] { return extendedNode(2); }, universes, 101,
         Names{"port 1 universe", "port 2 universe"},
         [](const QByteArray& r) {
             EXPECT_EQ(be16(r, 84), 100);  // universe 101, stored from 0
             // Port 2 gets the next universe, 102, stored as 101. Ports 3 and 4 are missing from
             // the list of changes because the node has only two ports.
             EXPECT_EQ(be16(r, 86), 101);
         }},
        {"a VoXIR4 PRO's outputs 1 to 4", [] { return pixelNode(voxir4Pro(4, 1)); }, pixels, 9,
         Names{"entry 0 pixel type", "entry 1 pixel type", "entry 2 pixel type",
               "entry 3 pixel type", "entry 0 pixel count", "entry 1 pixel count",
               "entry 2 pixel count", "entry 3 pixel count", "entry 0 colour order",
               "entry 1 colour order", "entry 2 colour order", "entry 3 colour order",
               "entry 0 start universe", "entry 1 start universe", "entry 2 start universe",
               "entry 3 start universe"},
         [](const QByteArray& r) {
             EXPECT_EQ(r[PixelSettings::kOutputType + 3], 69);
             // The universes count up from 9, so the fourth output gets 12, stored as 11.
             EXPECT_EQ(be16(r, PixelSettings::kStartUniverse + 2 * 3), 11);  // universe 12
             // The first entry past the four outputs keeps its varied value, 100 + 31 * 4 = 224,
             // and doesn't become 512.
             EXPECT_EQ(be16(r, PixelSettings::kLengthPixels + 2 * 4),
                       100 + 31 * 4);  // entry 4 stays
         }},
        {"a VoXIR drives 67 where 69 is chosen", [] { return pixelNode(voxir(3, 8)); }, pixels, 9,
         std::nullopt,
         [](const QByteArray& r) { EXPECT_EQ(r[PixelSettings::kOutputType + 1], 67); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArtNetNode before = c.node();
        // The change is made on a copy, so the untouched node remains for the comparison.
        ArtNetNode after = before;
        commands::applyChange(after, c.change, c.firstUniverse);
        const SettingsRecordKind kind = commands::changedRecord(before);
        const QByteArray a = recordOf(before, kind), b = recordOf(after, kind);
        if (c.changed) {
            EXPECT_EQ(
                protocol::differingFields(kind, discovery::toDatagram(a), discovery::toDatagram(b)),
                *c.changed);
        }
        // Checked apart from the field names, so that a header byte changed by mistake shows even
        // where no list is compared.
        EXPECT_EQ(a.left(30), b.left(30)) << "the header stays";
        c.check(b);
        // The node's other record stays as it was.
        for (SettingsRecordKind other : protocol::recordsUsedBy(before)) {
            if (other != kind) {
                EXPECT_EQ(recordOf(before, other), recordOf(after, other));
            }
        }
    }
}

// offerFor() gives either an offer for the whole selection or a text that says why there is none,
// and the tests tell the two apart by the variant's alternative.
TEST(ManyNodeChange, GoesToNodesOfOneKindAndOffersWhatTheyAllHold) {
    const ArtNetNode legacy = legacyNode(), extended = extendedNode();
    const ArtNetNode pixel = pixelNode(voxir4Pro(4, 1));
    PollReply otherMaker;
    // A MAC of another maker: such a node gets a refusal, whose wording isn't checked here.
    otherMaker.mac = "00:11:22:33:44:55";
    const ArtNetNode other = nodeOf(otherMaker, {});

    const auto offer = [](QList<const ArtNetNode*> nodes) { return commands::offerFor(nodes); };
    const auto both = offer({&extended, &extended});
    ASSERT_TRUE(std::holds_alternative<commands::ChangeOffer>(both));
    EXPECT_EQ(std::get<commands::ChangeOffer>(both).family, commands::NodeFamily::Dmx);
    EXPECT_TRUE(std::get<commands::ChangeOffer>(both).extended);
    const auto mixed = offer({&extended, &legacy});
    // DMX nodes with legacy and extended records may be changed together, but the offer then
    // shrinks to what both hold.
    ASSERT_TRUE(std::holds_alternative<commands::ChangeOffer>(mixed));
    EXPECT_FALSE(std::get<commands::ChangeOffer>(mixed).extended)
        << "no fail-safe with a legacy node";
    // std::get throws if the variant holds a refusal text instead, which fails the test.
    EXPECT_EQ(std::get<commands::ChangeOffer>(offer({&pixel})).family, commands::NodeFamily::Pixel);
    EXPECT_EQ(std::get<QString>(offer({&extended, &pixel})),
              "The selection holds 1 DMX node and 1 pixel controller: one change goes to nodes of "
              "one kind.");
    EXPECT_EQ(std::get<QString>(offer({})), "No node is selected.");
    EXPECT_TRUE(std::holds_alternative<QString>(offer({&other})));

    // The count follows the node's ports, not the four port entries of its record.
    EXPECT_EQ(commands::universesOf(extendedNode(2)), 2);
    EXPECT_EQ(commands::universesOf(pixel), 4);
}

}  // namespace
}  // namespace zeph::testing
