// The discovery of nodes' fixtures into the store, against fake fixtures on
// the fake link: what is asked of each fixture, what the store then holds,
// the outcomes, progress, pacing of many nodes, and cancel.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "FakeFixtures.h"
#include "rdm/RdmDiscovery.h"

namespace zeph::testing {
namespace {

using protocol::RdmPid;
using protocol::RdmUid;
using rdm::FixturePlace;
using rdm::RdmDiscovery;
using rdm::RdmNode;

// Declared in ascending order, which is also the order in which the store is expected to return
// them.
const RdmUid kPar{0x7FF1, 0x101}, kSpot{0x7FF2, 0x102}, kDimmer{0x7FF3, 0x103};

// Joins a discovery to fake fixtures on one link. The order of the members matters: discovery uses
// the sessions, the store and the nodes table, so these are declared before it and destroyed after
// it, and the spies come last because they watch it.
class RdmDiscoveryTest : public ::testing::Test {
protected:
    RdmDiscoveryTest() {
        nodes.insert(
            kNodeIp,
            {kNodeIp, QStringLiteral("FOH Bridge"), {{1, kPortAddress1}, {2, kPortAddress2}}});
    }
    // Waits up to 5 s and returns the first argument of the first finished signal held by the spy.
    // A test that runs a second discovery has to clear the spy before, or it gets the first
    // outcome again. A timeout gives an empty string instead of reading an empty list.
    QString finishedOutcome() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
        return finished.isEmpty() ? QString() : finished.first().first().toString();
    }

    RdmWire wire;
    FakeFixtures fixtures{[this] { return &wire.link; }};
    rdm::FixtureStore store;
    QHash<QString, RdmNode> nodes;
    RdmDiscovery discovery{wire.sessions, store,
                           [this](const QString& ip) -> std::optional<RdmNode> {
                               // An address without an entry yields no node, and discoverAll()
                               // leaves it out of the run.
                               if (!nodes.contains(ip)) return std::nullopt;
                               return nodes.value(ip);
                           }};
    QSignalSpy finished{&discovery, &RdmDiscovery::finished};
    QSignalSpy progress{&discovery, &RdmDiscovery::progress};
};

TEST_F(RdmDiscoveryTest, ReadsEachFixtureIntoTheStoreAskingOnlyWhatItSupports) {
    FakeFixture par{kPar};
    par.label = "Par SL 1";
    par.startAddress = 9;
    par.personality = 2;
    FakeFixture spot{kSpot};
    // DEVICE_INFO and SOFTWARE_VERSION_LABEL are still asked of this fixture below, though its
    // list doesn't name them: RDM requires every fixture to support them.
    spot.supported =
        std::vector<RdmPid>{RdmPid::DeviceLabel};  // no labels of its maker, no personalities
    spot.label = "Spot SL";
    FakeFixture dimmer{kDimmer};
    dimmer.supported.reset();  // does not list its parameters at all
    // Plugged with the higher UID first, so that the ascending order checked below can't come from
    // the order of plugging.
    fixtures.plug(kNodeIp, 1, kPortAddress1, {spot, par});
    fixtures.plug(kNodeIp, 2, kPortAddress2, {dimmer});

    // Reads the table that the node already holds; discoverNode() would first have it flushed.
    discovery.readNode(kNodeIp);
    EXPECT_EQ(finishedOutcome(), "FOH Bridge (10.77.0.11): 3 fixtures on 2 ports");
    EXPECT_FALSE(wire.opCodes().contains(0x8200)) << "a read sends no AtcFlush";

    const QList<rdm::FixtureRecord> port1 = store.fixtures({kNodeIp, 1});
    ASSERT_EQ(port1.size(), 2);
    const rdm::FixtureRecord& p = port1[0];  // the table's order: ascending UIDs
    EXPECT_EQ(p.uid, kPar);
    EXPECT_EQ(p.nodeName, "FOH Bridge");
    EXPECT_EQ(p.portAddress, kPortAddress1);
    EXPECT_EQ(p.manufacturer, "Lumen Works");
    EXPECT_EQ(p.model, "LW Par 7 RGBW");
    EXPECT_EQ(p.label, "Par SL 1");
    EXPECT_EQ(p.softwareVersion, "1.4.2");
    EXPECT_EQ(p.personality, "4ch RGBW");
    EXPECT_EQ(p.startAddress(), 9);
    EXPECT_EQ(p.footprint(), 4);
    // The last slot in use: start 9 plus footprint 4 less 1 is 12.
    EXPECT_EQ(p.endAddress(), 12);
    EXPECT_TRUE(p.problem.isEmpty()) << p.problem.toStdString();
    // Compared as a sequence, not as a set. SUPPORTED_PARAMETERS has to come first, since its
    // answer decides which of the others are asked.
    EXPECT_EQ(fixtures.asked[kPar],
              (std::vector<RdmPid>{RdmPid::SupportedParameters, RdmPid::DeviceInfo,
                                   RdmPid::ManufacturerLabel, RdmPid::DeviceModelDescription,
                                   RdmPid::DeviceLabel, RdmPid::SoftwareVersionLabel,
                                   RdmPid::DmxPersonalityDescription}));
    EXPECT_EQ(fixtures.asked[kSpot],
              (std::vector<RdmPid>{RdmPid::SupportedParameters, RdmPid::DeviceInfo,
                                   RdmPid::DeviceLabel, RdmPid::SoftwareVersionLabel}));
    EXPECT_EQ(port1[1].label, "Spot SL");
    EXPECT_TRUE(port1[1].manufacturer.isEmpty());
    // Without a list every parameter is asked for; its NR_UNKNOWN_PID is no problem.
    const rdm::FixtureRecord* d = store.find({kNodeIp, 2}, kDimmer);
    // Fatal on purpose, because the lines below dereference the pointer.
    ASSERT_NE(d, nullptr);
    // The same seven parameters as for kPar, whose full list is spelled out above.
    EXPECT_EQ(fixtures.asked[kDimmer].size(), 7u);
    EXPECT_EQ(d->model, "LW Par 7 RGBW");
    EXPECT_TRUE(d->problem.isEmpty()) << d->problem.toStdString();

    // Progress never goes back and ends at its total.
    int last = -1;
    // Each recorded signal holds the steps done and the total. Repeated values are allowed. With
    // no signal at all, last stays at -1 and the final comparison fails.
    for (const QList<QVariant>& step : progress) {
        EXPECT_GE(step[0].toInt(), last);
        last = step[0].toInt();
        EXPECT_EQ(step[1].toInt(), RdmDiscovery::kStepsPerNode);
    }
    EXPECT_EQ(last, RdmDiscovery::kStepsPerNode);
    EXPECT_FALSE(discovery.isRunning());
}

TEST_F(RdmDiscoveryTest, AFixtureThatStopsAnsweringIsLeftAndTheNextRead) {
    fixtures.plug(kNodeIp, 1, kPortAddress1, {FakeFixture{kPar}, FakeFixture{kSpot}});
    fixtures.plug(kNodeIp, 2, kPortAddress2, {});
    // The fixture is still in the node's table but gives no answer to requests, so it is found and
    // counted yet can't be read.
    fixtures.silentFixtures.insert(kPar);
    discovery.discoverNode(kNodeIp);
    EXPECT_EQ(
        finishedOutcome(),
        "FOH Bridge (10.77.0.11): 2 fixtures on 2 ports; port 1: 2 fixtures, 1 not answering");
    EXPECT_EQ(wire.opCodes().first(), 0x8200) << "a discovery starts with AtcFlush";
    const rdm::FixtureRecord* par = store.find({kNodeIp, 1}, kPar);
    ASSERT_NE(par, nullptr);
    // Reading stops at the first parameter that gets no answer, so the problem names that one and
    // DEVICE_INFO is not reached.
    EXPECT_EQ(par->problem, "SUPPORTED_PARAMETERS: no answer");
    EXPECT_FALSE(par->info);
    // Asked twice (the retry), then the next fixture.
    int toPar = 0;
    // Adds 1 for each request addressed to kPar. Two are the first attempt and its retry; more
    // would mean that the remaining parameters were tried as well.
    for (const protocol::ReceivedRdm& r : wire.requests()) toPar += r.message.destination == kPar;
    EXPECT_EQ(toPar, 2);
    EXPECT_TRUE(store.find({kNodeIp, 1}, kSpot)->info);
    // An empty table is a result of its own, distinct from the "no answer" of a silent node.
    EXPECT_EQ(discovery.portOutcome({kNodeIp, 2}), "0 fixtures");
}

TEST_F(RdmDiscoveryTest, ANodeWithoutAnyRdmAnswerSaysSo) {
    fixtures.silentNodes.insert(kNodeIp);
    // Attached before the run starts, as a spy records just what is emitted while it exists. The
    // second argument of the signal is the outcome text.
    QSignalSpy nodeDone(&discovery, &RdmDiscovery::nodeFinished);
    discovery.discoverNode(kNodeIp);
    EXPECT_EQ(finishedOutcome(), "FOH Bridge (10.77.0.11): No RDM answer from this node");
    ASSERT_EQ(nodeDone.size(), 1);
    EXPECT_EQ(nodeDone[0][1].toString(), RdmDiscovery::noAnswerText());
    EXPECT_EQ(discovery.nodeOutcome(kNodeIp), RdmDiscovery::noAnswerText());
    EXPECT_EQ(discovery.portOutcome({kNodeIp, 1}), "no answer");
    // A port without an answer gets no table at all in the store, so it can't be mistaken for a
    // port with zero fixtures.
    EXPECT_FALSE(store.hasTable({kNodeIp, 1}));
}

TEST_F(RdmDiscoveryTest, DiscoverAllRunsAFewNodesAtATimeAndCancelStopsIt) {
    QStringList ips;
    // Four nodes more than may run at once, so some have to wait. The texts below expect 12 nodes,
    // which holds for a kNodesAtOnce of 8; changing that constant means changing those texts.
    for (int i = 0; i < RdmDiscovery::kNodesAtOnce + 4; ++i) {
        const QString ip = QStringLiteral("10.77.1.%1").arg(i + 1);
        ips << ip;
        nodes.insert(ip, {ip, QString(), {{1, i}}});
        fixtures.plug(ip, 1, i, {FakeFixture{RdmUid(0x7FF1, std::uint32_t(i + 1))}});
    }
    ips << QStringLiteral("10.77.2.1");  // not listed: left out
    nodes.insert(QStringLiteral("10.77.2.2"), {QStringLiteral("10.77.2.2"), QString(), {}});
    ips << QStringLiteral("10.77.2.2");  // no RDM port: left out
    // Counts the distinct hosts in the whole send log, so it grows as further nodes are started
    // and doesn't fall when one is done.
    const auto asked = [&] {
        QSet<QString> hosts;
        for (const FakeDatagramLink::Sent& s : wire.link.sent()) hosts.insert(s.host);
        return hosts.size();
    };

    // Paused fixtures hold back their answers, so the first nodes stay busy and the limit can be
    // seen. Without the pause, finished nodes would make room for waiting ones before the count.
    fixtures.pause(true);
    discovery.discoverAll(ips);
    RdmWire::settle();
    // 12 of the 14 addresses count; the two left out are also missing from the outcome texts.
    EXPECT_EQ(discovery.nodeCount(), RdmDiscovery::kNodesAtOnce + 4);
    EXPECT_EQ(asked(), RdmDiscovery::kNodesAtOnce);
    fixtures.pause(false);
    EXPECT_EQ(finishedOutcome(), "Discover All: 12 fixtures on 12 nodes");
    EXPECT_EQ(asked(), RdmDiscovery::kNodesAtOnce + 4);
    EXPECT_EQ(store.size(), 12);

    // Again, cancelled while the first nodes wait for their tables.
    finished.clear();
    // Paused before the start, so that no node can finish and the outcome is exactly 0 of 12.
    fixtures.pause(true);
    discovery.discoverAll(ips);
    RdmWire::settle();
    // Taken after the first requests have gone out and before the cancel, so that a later retry or
    // newly started node shows up as a difference.
    const qsizetype sent = wire.link.sent().size();
    discovery.cancel();
    EXPECT_EQ(finishedOutcome(), "Discover All cancelled after 0 of 12 nodes: 0 fixtures read");
    QTest::qWait(RdmWire::fastTiming().answerMs * 3);
    EXPECT_EQ(wire.link.sent().size(), sent) << "a cancelled discovery sent more";
    EXPECT_FALSE(discovery.isRunning());
}

}  // namespace
}  // namespace zeph::testing

namespace zeph::testing {
namespace {

// The readers of a finished node go later; they must not outlive the
// sessions they use when the whole layer is taken down first.
TEST(RdmDiscoveryLifetime, ReadersLeftToGoLaterGoWithTheDiscovery) {
    {
        // Declared first and so destroyed last in this block: the discovery goes before the
        // sessions and the store it refers to.
        RdmWire wire;
        FakeFixtures fixtures{[&wire] { return &wire.link; }};
        fixtures.plug(kNodeIp, 1, kPortAddress1, {FakeFixture{RdmUid(0x7FF1, 1)}});
        rdm::FixtureStore store;
        const RdmNode node{kNodeIp, QString(), {{1, kPortAddress1}}};
        RdmDiscovery discovery(wire.sessions, store,
                               [&](const QString&) { return std::optional(node); });
        QSignalSpy finished(&discovery, &RdmDiscovery::finished);
        discovery.readNode(kNodeIp);
        // Returns on the signal, which leaves the block with deletions of readers possibly still
        // queued. That is the state under test.
        ASSERT_TRUE(finished.wait(3000));
    }
    // Runs the deferred deletions of all objects after the wire is gone. A reader that hadn't gone
    // with the discovery would be destroyed here, with its sessions already destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace zeph::testing
