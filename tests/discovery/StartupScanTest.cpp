#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "DiscoveryFixture.h"

using namespace zeph::testing;

namespace {

// The ArtPoll, byte for byte.
const QByteArray kArtPoll("Art-Net\0"   // packet ID
                          "\x00\x20"    // OpCode 0x2000, low byte first
                          "\x00\x0e"    // protocol version 14
                          "\x0e"        // flags: reply on change, diagnostics, unicast
                          "\x00",       // diagnostics priority
                          14);

}  // namespace

class StartupScan : public DiscoveryFixture {};

TEST_F(StartupScan, ListsTheInterfaceFillsTheShowMenusAndPollsByLimitedBroadcast) {
    auto lo = ethernet("lo", "127.0.0.1", "255.0.0.0", "");
    lo.loopback = true;
    start({lo, kEth0});

    auto* ipSelect = window.findChild<QComboBox*>("ipSelect");
    ASSERT_EQ(ipSelect->count(), 1);
    EXPECT_EQ(ipSelect->itemText(0), "192.168.1.20 / 255.255.255.0 (eth0)");
    EXPECT_EQ(ipSelect->currentIndex(), 0);

    for (const char* name :
         {"showSelector", "showSelectorVoxir", "nextShowSelector", "nextShowSelectorVoxir"}) {
        auto* menu = window.findChild<QComboBox*>(name);
        ASSERT_EQ(menu->count(), 256) << name;
        EXPECT_EQ(menu->itemText(1), "Show 1");
        EXPECT_EQ(menu->itemText(254), "Show 254");
        EXPECT_EQ(menu->itemText(255), "Show 255 (Blackout)");
    }
    for (const char* s : {"", "Voxir"}) {
        const QString suffix(s);
        EXPECT_TRUE(controls.isShown("nextShowSelector" + suffix));
        EXPECT_TRUE(controls.isShown("nextShowFollowLabel" + suffix));
        EXPECT_FALSE(controls.isShown("masterScript" + suffix));
        EXPECT_FALSE(controls.isShown("masterScriptLabel" + suffix));
    }
    EXPECT_EQ(window.findChild<QStackedWidget*>("panelSets")->currentWidget()->objectName(),
              "noSelectionHint");
    EXPECT_FALSE(controls.widget("apply1")->isEnabled());
    EXPECT_FALSE(controls.widget("updateNetwork")->isEnabled());
    EXPECT_FALSE(controls.widget("updateName")->isEnabled());
    EXPECT_EQ(controls.text("deviceType"), "No device");

    ASSERT_EQ(linksMade, 1);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].datagram, kArtPoll);
    EXPECT_EQ(sent()[0].host, "255.255.255.255");
    EXPECT_EQ(sent()[0].port, 6454);
}

TEST_F(StartupScan, WithSeveralInterfacesPollsTheSelectedOnesBroadcastAndReopensOnAChange) {
    start({kEth0, ethernet("eth1", "10.0.0.5", "255.255.0.0", "10.0.255.255")});
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].host, "192.168.1.255");

    reply(zeph4("192.168.1.50", 3, 7));
    ASSERT_EQ(discovery->nodes().size(), 1);

    auto* ipSelect = window.findChild<QComboBox*>("ipSelect");
    // QComboBox emits activated only for a user's action, not for setCurrentIndex(), so the signal
    // has to be sent by hand for the choice to be acted on.
    ipSelect->setCurrentIndex(1);
    emit ipSelect->activated(1);  // the user's choice
    EXPECT_EQ(linksMade, 2);      // a fresh endpoint
    // Nodes found through the old interface are dropped, and sent() holds just the new poll,
    // without the one sent at start.
    EXPECT_EQ(discovery->nodes().size(), 0);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].host, "10.0.255.255");
}

TEST_F(StartupScan, WithoutInterfacesStillScansAndNoSenderIsTheComputerItself) {
    start({});
    EXPECT_EQ(window.findChild<QComboBox*>("ipSelect")->count(), 0);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].host, "255.255.255.255");
    EXPECT_TRUE(discovery->scanTimer().isActive());
    reply(zeph4("192.168.1.20", 3, 7));
    EXPECT_EQ(discovery->nodes().size(), 1);
}

TEST_F(StartupScan, EachScanReadsTheInterfacesAgainAndKeepsTheChosenOne) {
    const auto eth1 = ethernet("eth1", "10.0.0.5", "255.255.0.0", "10.0.255.255");
    const auto eth2 = ethernet("eth2", "172.16.0.9", "255.255.0.0", "172.16.255.255");
    start({});
    auto* ipSelect = window.findChild<QComboBox*>("ipSelect");
    auto* conditions = window.findChild<QLabel*>("statusConditions");
    EXPECT_TRUE(conditions->text().contains("No network interface"));

    // Each step starts from the state the one before left, and the choice follows the entry, not
    // the row. In step two eth0 moves from row 0 to row 1 and stays chosen. In step three row 0 is
    // picked while the list is still {eth1, eth0}, so eth1 stays chosen behind eth2. In step four
    // eth1 is gone and the first entry, eth2, takes over.
    const struct {
        const char* what;
        QList<zeph::discovery::InterfaceEntry> entries;
        int choose;  // the user's choice before the scan, -1: none
        QString chosen, polled;
    } steps[] = {
        {"an interface came up", {kEth0}, -1, "192.168.1.20 / 255.255.255.0 (eth0)", "255.255.255.255"},
        {"a second one came up before it", {eth1, kEth0}, -1, "192.168.1.20 / 255.255.255.0 (eth0)",
         "192.168.1.255"},
        {"the other one chosen, a third came up", {eth2, eth1, kEth0}, 0,
         "10.0.0.5 / 255.255.0.0 (eth1)", "10.0.255.255"},
        {"the chosen one went down", {eth2, kEth0}, -1, "172.16.0.9 / 255.255.0.0 (eth2)",
         "172.16.255.255"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.choose >= 0) {
            ipSelect->setCurrentIndex(step.choose);
            emit ipSelect->activated(step.choose);
        }
        lister->setEntries(step.entries);
        // Removes the polls of the start, the step before and the choice itself, so that the one
        // counted below is this scan's.
        link().clearSent();
        ASSERT_TRUE(discovery->scan());
        EXPECT_EQ(ipSelect->count(), step.entries.size());
        EXPECT_EQ(ipSelect->currentText(), step.chosen);
        ASSERT_EQ(sent().size(), 1);
        EXPECT_EQ(sent()[0].host, step.polled);
        EXPECT_FALSE(conditions->text().contains("No network interface"));
    }
    lister->setEntries({});
    discovery->scan();
    EXPECT_EQ(ipSelect->count(), 0);
    EXPECT_TRUE(conditions->text().contains("No network interface"));
}

TEST_F(StartupScan, TheScanWindowDisablesScanAndTableForThreeSecondsWithOneTimer) {
    start();
    auto* scan = window.findChild<QPushButton*>("scan");
    EXPECT_FALSE(scan->isEnabled());
    EXPECT_FALSE(table()->isEnabled());
    const QTimer& timer = discovery->scanTimer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_EQ(timer.interval(), 3000);

    QTest::qWait(300);
    discovery->scan();  // restarts the one timer
    // 300 ms into a 3000 ms window about 2700 ms would be left; more than 2800 shows that the
    // second scan started the time afresh.
    EXPECT_GT(timer.remainingTime(), 2800);

    EXPECT_TRUE(QTest::qWaitFor([&] { return scan->isEnabled(); }, 4000));
    EXPECT_TRUE(table()->isEnabled());
    EXPECT_FALSE(timer.isActive());

    // Replies after the window are still listed.
    reply(zeph4("192.168.1.51", 3, 7));
    EXPECT_EQ(discovery->nodes().size(), 1);
}

TEST_F(StartupScan, ShowsScanProgressAndTheNumberOfListedNodes) {
    start();
    auto* bar = window.findChild<QProgressBar*>("scanProgress");
    auto* count = window.findChild<QLabel*>("nodeCount");
    EXPECT_EQ(count->text(), "No nodes");
    QTest::qWait(200);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bar->maximum());
    reply(zeph4("192.168.1.50", 3, 7));
    EXPECT_EQ(count->text(), "1 node");
    reply(zeph4("192.168.1.51", 3, 7));
    EXPECT_EQ(count->text(), "2 nodes");
    // Ends the scan at once instead of waiting out the three seconds, which puts the bar back to
    // 0; the scan after it empties the list.
    discovery->finishedScan();
    EXPECT_EQ(bar->value(), 0);
    discovery->scan();
    EXPECT_EQ(count->text(), "No nodes");
}
