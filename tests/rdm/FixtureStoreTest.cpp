// The fixture store: a port's table replaces its fixtures and keeps what was
// known of those still in it; answers update only fixtures in a table.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QJsonObject>

#include "rdm/FixtureJson.h"
#include "rdm/FixtureStore.h"

namespace {

using zeph::protocol::RdmUid;
using zeph::rdm::FixturePlace;
using zeph::rdm::FixtureRecord;
using zeph::rdm::FixtureStore;

const FixturePlace kPort2{QStringLiteral("10.77.0.11"), 2};
const RdmUid kA{0x4C55, 1}, kB{0x4C55, 2}, kC{0x4C55, 3};

// Slots 10 to 25: start 10 with a footprint of 16. The port-address is left unset, so where a test
// finds one, it came from the table.
FixtureRecord labelled(const RdmUid& uid, const char* label) {
    FixtureRecord record;
    record.place = kPort2;
    record.uid = uid;
    record.label = QString::fromLatin1(label);
    record.info = zeph::protocol::RdmDeviceInfo{};
    record.info->dmxStartAddress = 10;
    record.info->dmxFootprint = 16;
    return record;
}

TEST(FixtureStore, ANewTableKeepsWhatIsKnownOfFixturesStillInItAndDropsTheRest) {
    FixtureStore store;
    // Attached before the first table so that every change is counted.
    QSignalSpy changed(&store, &FixtureStore::portChanged);
    store.setTable(kPort2, QStringLiteral("FOH Bridge"), 0x0012, {kA, kB});
    ASSERT_TRUE(store.update(labelled(kA, "Wash 1")));
    ASSERT_TRUE(store.update(labelled(kB, "Wash 2")));
    EXPECT_FALSE(store.update(labelled(kC, "not listed")));
    FixtureRecord elsewhere = labelled(kA, "on a port without a table");
    // The UID alone is not enough: kA is listed on port 2, but port 3 has no table and its update
    // is refused.
    elsewhere.place.port = 3;
    EXPECT_FALSE(store.update(elsewhere));

    // Drops kB, adds kC and puts it ahead of kA, so one call covers removal, insertion and a new
    // order.
    store.setTable(kPort2, QStringLiteral("FOH Bridge"), 0x0012, {kC, kA});
    const QList<FixtureRecord> port = store.fixtures(kPort2);
    ASSERT_EQ(port.size(), 2);
    EXPECT_EQ(port[0].uid, kC);  // the table's order
    EXPECT_TRUE(port[0].label.isEmpty());
    EXPECT_EQ(port[1].label, "Wash 1");
    EXPECT_EQ(port[1].startAddress(), 10);
    // The end is inclusive: 10 + 16 - 1 = 25.
    EXPECT_EQ(port[1].endAddress(), 25);
    EXPECT_EQ(port[1].portAddress, 0x0012);
    EXPECT_EQ(store.find(kPort2, kB), nullptr);
    EXPECT_EQ(store.size(), 2);
    // Two tables and two accepted updates; the two refused updates announce nothing.
    EXPECT_EQ(changed.count(), 4);

    // An empty table still counts as a table, which tells a port without fixtures from a port that
    // has not reported yet.
    store.setTable({kPort2.nodeIp, 1}, QStringLiteral("FOH Bridge"), 0x0011, {});
    EXPECT_TRUE(store.hasTable({kPort2.nodeIp, 1}));
    // Removes both ports of the node, the one with fixtures and the empty one, tables included.
    store.removeNode(kPort2.nodeIp);
    EXPECT_EQ(store.size(), 0);
    EXPECT_FALSE(store.hasTable(kPort2));
    EXPECT_TRUE(store.fixtures().isEmpty());
}

TEST(FixtureStore, FixturesPastTheBoundAreCountedNotKept) {
    FixtureStore store;
    std::vector<RdmUid> many;
    // The UIDs all differ, so the five that are missing afterwards can only be due to the bound
    // and not to merged duplicates.
    for (std::uint32_t d = 0; d < FixtureStore::kMaxFixtures + 5; ++d) many.push_back({0x7FF0, d});
    store.setTable(kPort2, QString(), 0, many);
    EXPECT_EQ(store.size(), FixtureStore::kMaxFixtures);
    EXPECT_EQ(store.dropped(), 5);
}

}  // namespace

namespace {

// The rig file's fixtures of a node: only what is known, by port, nothing
// before any table arrived.
TEST(FixtureJson, ANodesFixturesByPortWithWhatTheirAnswersTold) {
    FixtureStore store;
    // No value at all means that no table is known for the node; once an empty table has arrived,
    // the result is an empty array instead.
    EXPECT_FALSE(zeph::rdm::fixturesJson(store, kPort2.nodeIp));
    store.setTable({kPort2.nodeIp, 1}, QString(), 0x0011, {});
    ASSERT_TRUE(zeph::rdm::fixturesJson(store, kPort2.nodeIp));
    EXPECT_TRUE(zeph::rdm::fixturesJson(store, kPort2.nodeIp)->isEmpty());

    store.setTable(kPort2, QStringLiteral("FOH Bridge"), 0x0012, {kA, kB});
    store.update(labelled(kB, "Wash 2"));
    // Port 1 has a table but no fixtures and so adds no entry: both objects come from port 2, in
    // its table's order.
    const QJsonArray fixtures = *zeph::rdm::fixturesJson(store, kPort2.nodeIp);
    ASSERT_EQ(fixtures.size(), 2);
    const QJsonObject bare = fixtures[0].toObject(), known = fixtures[1].toObject();
    EXPECT_EQ(bare.value("uid").toString(), "4C55:00000001");
    EXPECT_EQ(bare.value("port").toInt(), 2);
    EXPECT_EQ(bare.value("portAddress").toInt(), 0x0012);
    // Values that no answer has told are left out, not written as 0 or an empty text, so a reader
    // can tell unknown from zero.
    EXPECT_FALSE(bare.contains("startAddress"));
    EXPECT_FALSE(bare.contains("deviceLabel"));
    EXPECT_EQ(known.value("deviceLabel").toString(), "Wash 2");
    EXPECT_EQ(known.value("startAddress").toInt(), 10);
    EXPECT_EQ(known.value("footprint").toInt(), 16);
    // Another node's tables do not count: this address has none and still gives no value.
    EXPECT_FALSE(zeph::rdm::fixturesJson(store, QStringLiteral("10.77.0.12")));
}

}  // namespace
