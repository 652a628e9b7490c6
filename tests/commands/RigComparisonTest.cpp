// The rig comparison: which network node each file node is paired with (MAC,
// then name, then address), each pair's status, and the fields that differ
// with their file and network values.

#include <gtest/gtest.h>

#include <functional>

#include "RigNodes.h"
#include "commands/RigComparison.h"

namespace zeph::testing {
namespace {

using commands::RigComparison;
using commands::RigDifference;
using commands::RigFile;
using commands::RigRow;
using commands::RigStatus;
using protocol::ArtNetNode;

// One node of the rig as its replies build it: change a field, and the node differs.
struct RigNodeSpec {
    // The reply's MAC and IP address are the ones that count: node() copies them over those of
    // both settings records, so a test changes them here alone.
    PollReply reply;
    ExtendedSettings settings;
    bool pixel = false;
    PixelSettings pixelSettings;
    bool recordsArrive = true;

    // Works on copies of the settings, so one spec can build its node again and again. With
    // recordsArrive false the list stays empty, and the node holds nothing but its poll reply.
    ArtNetNode node() const {
        ExtendedSettings s = settings;
        s.mac = reply.mac;
        s.ip = reply.ip;
        QList<QByteArray> records;
        if (recordsArrive) records << s.bytes();
        if (pixel && recordsArrive) {
            // The pixel record goes in after the extended one; nodeOf() picks the input for each
            // by its OpCode, so a pixel node ends up holding both.
            PixelSettings p = pixelSettings;
            p.mac = reply.mac;
            p.ip = reply.ip;
            records << p.bytes();
        }
        return nodeOf(reply, records);
    }
};

RigNodeSpec dmxNode(PollReply reply) {
    RigNodeSpec spec;
    spec.reply = std::move(reply);
    return spec;
}

PollReply named(PollReply reply, const QString& ip, const QByteArray& name) {
    // The MAC expected in the tests follows this address: .11 ends in 0B, .15 in 0F and .30 in 1E.
    // Nodes named at different addresses therefore never pair by MAC by accident.
    reply = at(reply, ip);
    reply.shortName = name;
    return reply;
}

// FOH Bridge (.11), Dimmer Rack (.12) and Canopy (.15, a pixel controller).
std::vector<RigNodeSpec> savedRig() {
    RigNodeSpec foh = dmxNode(named(zeph4Pro(4, 2), "10.77.0.11", "FOH Bridge"));
    // ports[1] is shown as port 2. The 9 is not the default, so a node with fresh settings differs
    // here (9 against 0).
    foh.settings.ports[1].universe = 9;
    RigNodeSpec rack = dmxNode(named(zeph4Pro(4, 1), "10.77.0.12", "Dimmer Rack"));
    // Filled in field order: reply, default settings, the pixel flag, pixel settings.
    // recordsArrive keeps its default of true.
    RigNodeSpec canopy{
        named(voxir4Pro(4, 1), "10.77.0.15", "Canopy"), {}, true, PixelSettings::varied()};
    // The tests change nodes by this order: index 0 is FOH Bridge, 1 Dimmer Rack and 2 Canopy.
    return {foh, rack, canopy};
}

RigFile fileOf(const std::vector<RigNodeSpec>& specs) {
    RigFile file;
    // The file's nodes are made straight from the built nodes, with no JSON between, so a failure
    // here does not come from writing or reading the text.
    for (const RigNodeSpec& spec : specs) file.nodes.push_back(RigFile::nodeOf(spec.node()));
    return file;
}

RigComparison compare(const std::vector<RigNodeSpec>& saved,
                      const std::vector<RigNodeSpec>& network) {
    // The nodes are completed before a pointer to one is taken, because a push_back that grows the
    // vector would move them. They are gone when this returns, so what the tests read from the
    // comparison has to be its own.
    std::vector<ArtNetNode> nodes;
    for (const RigNodeSpec& spec : network) nodes.push_back(spec.node());
    std::vector<const ArtNetNode*> listed;
    for (const ArtNetNode& node : nodes) listed.push_back(&node);
    return RigComparison::of(fileOf(saved), listed);
}

// Finds a row by the address it shows: the network's for a node that moved (.40), the file's for
// one that is missing (.12). The pointer leads into the comparison, which must outlive it; it is
// null when no row has the address.
const RigRow* rowAt(const RigComparison& comparison, const QString& ip) {
    for (const RigRow& row : comparison.rows())
        if (row.ipAddress == ip) return &row;
    return nullptr;
}

TEST(RigComparison, TellsEachNodesStatusWithTheFieldsThatDiffer) {
    // Differs from the saved 02:7C:4D:01:00:0B and from the MACs of the other nodes, so pairing by
    // MAC finds nothing and has to go on to name or address.
    const QString swapped = "02:7C:4D:01:77:0B";
    struct Case {
        const char* what;
        std::function<void(std::vector<RigNodeSpec>&)> change;  // of the network
        QString ip;                                            // the row looked at
        RigStatus status;
        QList<RigDifference> differences;
        QString note;
    };
    // Each case edits the network and leaves the file as saved. An empty function means no edit;
    // differences are expected in the order the comparison lists them, with the file's value
    // before the network's.
    const Case cases[] = {
        {"as saved", {}, "10.77.0.11", RigStatus::Same, {}, ""},
        {"a universe changed",
         [](auto& n) { n[0].settings.ports[1].universe = 10; },
         "10.77.0.11",
         RigStatus::Differs,
         {{"port 2 universe", "9", "10"}},
         ""},
        {"a pixel count and the name changed",
         [](auto& n) {
             // Entries are named by their index, so lengthPixels[3] is "entry 3", while ports[1]
             // is "port 2". The varied settings hold 193 here.
             n[2].pixelSettings.lengthPixels[3] = 170;
             // The MAC is unchanged, so the new name does not undo the pairing. It is edited
             // second but expected first among the differences.
             n[2].reply.shortName = "Canopy 2";
         },
         "10.77.0.15",
         RigStatus::Differs,
         {{"short name", "Canopy", "Canopy 2"}, {"entry 3 pixel count", "193", "170"}},
         ""},
        {"moved to another address: paired by its MAC",
         [](auto& n) { n[1].reply.ip = "10.77.0.40"; },
         "10.77.0.40",
         RigStatus::Differs,
         {{"IP address", "10.77.0.12", "10.77.0.40"}},
         ""},
        {"not answering",
         [](auto& n) { n.erase(n.begin() + 1); },
         "10.77.0.12",
         RigStatus::Missing,
         {},
         "not answering"},
        {"listed, its settings not arrived",
         [](auto& n) { n[1].recordsArrive = false; },
         "10.77.0.12",
         RigStatus::Missing,
         {},
         "listed, but its settings did not arrive"},
        {"a node the file does not hold",
         [](auto& n) {
             // Its MAC, name and address all match nothing in the file, so none of the three ways
             // of pairing applies and the row is new.
             n.push_back(dmxNode(named(zeph4Pro(4, 2), "10.77.0.30", "Spare")));
         },
         "10.77.0.30",
         RigStatus::New,
         {},
         "not in the file"},
        {"a spare at its address and name, not set up",
         [&](auto& n) {
             // The name FOH Bridge still matches, so the row pairs although the MAC does not. With
             // its settings reset the status is Replaced; in the next case the settings are kept,
             // the status is Same, and just the note tells of the other device.
             n[0].reply.mac = swapped;
             n[0].settings = ExtendedSettings();  // as it came from the maker
         },
         "10.77.0.11",
         RigStatus::Replaced,
         {{"port 2 universe", "9", "0"}},
         "another device: MAC " + swapped + " (in the file: 02:7C:4D:01:00:0B)"},
        {"a spare restored from the file",
         [&](auto& n) { n[0].reply.mac = swapped; },
         "10.77.0.11",
         RigStatus::Same,
         {},
         "another device: MAC " + swapped + " (in the file: 02:7C:4D:01:00:0B)"},
        {"a spare at its address under another name: paired by address",
         [&](auto& n) {
             // With MAC and name both changed, the address .11 is the last thing left to pair by.
             n[0].reply.mac = swapped;
             n[0].reply.shortName = "Node 0044";
             n[0].settings = ExtendedSettings();
         },
         "10.77.0.11",
         RigStatus::Replaced,
         {{"short name", "FOH Bridge", "Node 0044"}, {"port 2 universe", "9", "0"}},
         "another device: MAC " + swapped + " (in the file: 02:7C:4D:01:00:0B)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RigNodeSpec> network = savedRig();
        // Calling an empty std::function throws, hence the test for the case that changes nothing.
        if (c.change) c.change(network);
        // The file is built from a fresh savedRig(), so the edit above touches the network side
        // alone.
        const RigComparison comparison = compare(savedRig(), network);
        const RigRow* row = rowAt(comparison, c.ip);
        // An ASSERT, since the lines below read through the pointer; it ends the whole test, not
        // just this case.
        ASSERT_NE(row, nullptr);
        // Compared as text, so that a failure prints the status in words.
        EXPECT_EQ(RigComparison::statusText(row->status), RigComparison::statusText(c.status));
        EXPECT_EQ(row->differences, c.differences) << row->differencesText().toStdString();
        EXPECT_EQ(row->note, c.note);
        // Every other row stays as saved.
        for (const RigRow& other : comparison.rows()) {
            // Looks at rows that have both a file node and a network MAC; new and unanswered nodes
            // are passed over. Comparing addresses works because row points into this same list.
            if (&other != row && other.fileNode >= 0 && !other.networkMac.isEmpty()) {
                EXPECT_EQ(other.status, RigStatus::Same) << other.ipAddress.toStdString();
            }
        }
    }
}

TEST(RigComparison, ANodeThatDidNotAnswerThisReadingIsMissingWhateverItHeldBefore) {
    std::vector<ArtNetNode> nodes;
    // All three nodes are built with their records, so the one marked below still holds complete
    // settings equal to the file's.
    for (const RigNodeSpec& spec : savedRig()) nodes.push_back(spec.node());
    // The third argument names, by MAC, the nodes that gave no answer in this reading. Here it is
    // Dimmer Rack, whose matching old records must not make it Same.
    const RigComparison comparison =
        RigComparison::of(fileOf(savedRig()), {&nodes[0], &nodes[1], &nodes[2]},
                          {QString::fromStdString(nodes[1].GetMACAddress())});
    EXPECT_EQ(rowAt(comparison, "10.77.0.12")->status, RigStatus::Missing);
    EXPECT_EQ(rowAt(comparison, "10.77.0.12")->note, "listed, but its settings did not arrive");
    EXPECT_EQ(rowAt(comparison, "10.77.0.11")->status, RigStatus::Same);
}

TEST(RigComparison, ANodeOfAnotherGenerationIsComparedByItsRecords) {
    std::vector<RigNodeSpec> network = savedRig();
    // The legacy record of a node that went back to firmware 2.x.
    PollReply downgraded = network[1].reply;
    // Just the major number changes: v4.1 becomes v2.1.
    downgraded.firmwareHi = 2;
    LegacySettings legacy;
    // The same MAC as in the file keeps this node paired with Dimmer Rack.
    legacy.mac = downgraded.mac;
    legacy.ip = downgraded.ip;
    const ArtNetNode node = nodeOf(downgraded, {legacy.bytes()});
    // The other two nodes of the file are not listed; the test looks at the .12 row alone.
    const RigComparison comparison = RigComparison::of(fileOf(savedRig()), {&node});
    const RigRow* row = rowAt(comparison, "10.77.0.12");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->status, RigStatus::Differs);
    // With records of two kinds, the kind itself is the difference; no single settings fields are
    // expected beside it.
    EXPECT_EQ(row->differences,
              (QList<RigDifference>{{"firmware", "v4.1", "v2.1"},
                                    {"settings record", "extended settings", "legacy settings"}}));
}

TEST(RigComparison, CountsEachStatusAndPrintsTheRowsThatAreNotTheSame) {
    std::vector<RigNodeSpec> network = savedRig();
    // One node for each count: FOH Bridge differs, Canopy is taken out, Spare is added and Dimmer
    // Rack stays the same. The total of 4 is the file's three nodes and the new one.
    network[0].settings.ports[1].universe = 10;
    network.erase(network.begin() + 2);
    network.push_back(dmxNode(named(zeph4Pro(4, 2), "10.77.0.30", "Spare")));
    const RigComparison comparison = compare(savedRig(), network);
    EXPECT_EQ(comparison.countsText(),
              "4 nodes: 1 same, 1 differing, 1 missing, 1 new, 0 replaced");
    // With false, lines() leaves out the rows that are the same, so Dimmer Rack appears in the
    // counts but has no line of its own.
    EXPECT_FALSE(comparison.allSame());
    EXPECT_EQ(
        comparison.lines(false),
        (QStringList{"4 nodes: 1 same, 1 differing, 1 missing, 1 new, 0 replaced",
                     "differs\t10.77.0.11\t02:7C:4D:01:00:0B\tFOH Bridge\tport 2 universe: 9 → 10",
                     "missing\t10.77.0.15\t02:7C:4D:01:00:0F\tCanopy\tnot answering",
                     "new\t10.77.0.30\t02:7C:4D:01:00:1E\tSpare\tnot in the file"}));
    EXPECT_TRUE(compare(savedRig(), savedRig()).allSame());
}

}  // namespace
}  // namespace zeph::testing
