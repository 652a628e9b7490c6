// Special | Keep Polling: polls between scans, offline nodes, and the open
// node's panels left alone by its repeated replies.

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLineEdit>
#include <QTest>

#include "AppFixture.h"
#include "discovery/NodeList.h"
#include "panels/NetworkPanel.h"

namespace zeph::testing {
namespace {

// Runs the poll timer at 20 ms instead of its normal interval and counts the polls that reach the
// fake link. Tests end the scan window with finishedScan(), since polls are sent only outside it,
// then answer or ignore the polls by injecting replies. The effects are read from the node list,
// from the sorted table and from the panels of the open node.
constexpr std::uint16_t kArtPoll = 0x2000;

class KeepPollingTest : public AppFixture {
protected:
    void SetUp() override {
        // Has to be set before start(), which copies it into the platform the application is built
        // from.
        keepPollingMs = 20;
        start();
    }
    int polls() {
        int n = 0;
        // Counts only polls sent to the limited broadcast address, so settings requests to a node
        // do not disturb the tests.
        for (const auto& s : sent()) n += opCodeOf(s.datagram) == kArtPoll && s.host == "255.255.255.255";
        return n;
    }
    // Waits for the next poll; false when none comes.
    bool nextPoll() {
        // Compares with the count at the call, so the list of sends must not be cleared during the
        // wait.
        const int before = polls();
        return QTest::qWaitFor([&] { return polls() > before; }, 1000);
    }
    QAction* item() { return app->window().keepPollingItem(); }
    QModelIndex shown(const QString& ip, const char* identifier) {
        const auto& nodes = app->discovery().nodes();
        const int column = static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf(identifier));
        // Mapped through the proxy, so the row is the one the table shows after sorting, not the
        // row in the list.
        return app->discoveryWindow().tableProxy().mapFromSource(nodes.index(nodes.indexOf(ip), column));
    }
};

TEST_F(KeepPollingTest, PollsOnlyBetweenScansAndWhileTheItemIsChecked) {
    EXPECT_TRUE(item()->isChecked());
    // Five poll intervals, long enough for a stray poll to show up.
    QTest::qWait(100);
    EXPECT_EQ(polls(), 1) << "the scan's poll only, during its window";
    app->discovery().finishedScan();
    EXPECT_TRUE(nextPoll());
    EXPECT_TRUE(nextPoll());

    item()->trigger();  // off
    const int stopped = polls();
    QTest::qWait(100);
    EXPECT_EQ(polls(), stopped);
    item()->trigger();  // on again
    EXPECT_TRUE(nextPoll());

    click("scan");
    const int scanned = polls();
    QTest::qWait(100);
    EXPECT_EQ(polls(), scanned) << "no poll during a scan window";
}

TEST_F(KeepPollingTest, ASilentNodeTurnsOfflineGreyedAndListedAndBackOnItsReply) {
    const PollReply talks = at(zeph4(2, 9), "192.168.1.50");
    const PollReply silent = at(zeph4(2, 9), "192.168.1.51");
    // Checks the proxy model's signals and indexes during the changes below and aborts on the
    // first inconsistency.
    QAbstractItemModelTester tester(&app->discoveryWindow().tableProxy(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    app->window().deviceTable()->sortByColumn(
        static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf("lastSeen")),
        Qt::DescendingOrder);
    list(talks);
    list(silent);
    app->discovery().finishedScan();
    auto& nodes = app->discovery().nodes();
    // Each round answers for one node only, so the other misses poll after poll. The limit of 20
    // ends the loop if it never goes offline.
    for (int poll = 0; poll < 20 && !nodes.isOffline(nodes.indexOf(silent.ip)); ++poll) {
        ASSERT_TRUE(nextPoll());
        list(talks);
    }
    ASSERT_TRUE(nodes.isOffline(nodes.indexOf(silent.ip)));
    EXPECT_FALSE(nodes.isOffline(nodes.indexOf(talks.ip)));
    EXPECT_EQ(nodes.size(), 2);
    EXPECT_EQ(shown(silent.ip, "lastSeen").data().toString(), "offline");
    EXPECT_TRUE(shown(silent.ip, "deviceName").data(Qt::ForegroundRole).canConvert<QBrush>());
    EXPECT_FALSE(shown(talks.ip, "deviceName").data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(shown(talks.ip, "lastSeen").data().toString(), "0 s ago");
    // The silent node was listed second, so row 0 comes from the sorting.
    EXPECT_EQ(shown(silent.ip, "lastSeen").row(), 0) << "offline sorts as the oldest";

    list(silent);
    EXPECT_FALSE(nodes.isOffline(nodes.indexOf(silent.ip)));
    EXPECT_FALSE(shown(silent.ip, "deviceName").data(Qt::ForegroundRole).isValid());
}

TEST_F(KeepPollingTest, RepeatedRepliesOfTheOpenNodeUpdateOnlyItsReport) {
    PollReply node = at(zeph4Pro(3, 7), "192.168.1.50");
    ExtendedSettings settings;
    settings.mac = node.mac;
    open(node, settings.bytes());
    app->discovery().finishedScan();
    panels::NetworkPanel& network = app->window().network(panels::PanelCopy::Dmx);
    network.ipAddress->clear();
    QTest::keyClicks(network.ipAddress, "10.0.0.9");  // an edit under way
    const QString name = network.shortName->text();

    ASSERT_TRUE(nextPoll());
    // Drops the sends so far, the scan's and the first poll, so that the loop below sees only what
    // the repeated replies cause.
    link->clearSent();
    node.nodeReport = "#0001 [0002] Changed";
    node.shortName = "Renamed";
    // Sent twice, as a node answering every poll would do; neither reply may add a row or reload
    // the panels.
    list(node);
    list(node);
    EXPECT_EQ(app->window().nodeReport()->text(), "#0001 [0002] Changed");
    EXPECT_EQ(network.ipAddress->text(), "10.0.0.9");
    // The name field keeps its old text while the table, checked last, already shows the new name.
    EXPECT_EQ(network.shortName->text(), name);
    EXPECT_EQ(app->discovery().nodes().size(), 1);
    for (const auto& s : sent()) EXPECT_EQ(opCodeOf(s.datagram), kArtPoll) << "no settings request";
    EXPECT_EQ(shown(node.ip, "deviceName").data().toString(), "Renamed");
}

}  // namespace
}  // namespace zeph::testing
