// Everyday work end to end: an interface that comes up or goes down after
// the start is seen at the next scan; the README's Fix My Device recipe on
// tools/nodesim/rigs/out-of-subnet.json.

#include "LiveApp.h"

namespace zeph::testing {
namespace {

class EverydayE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
    }
    // Clicks Scan once the running scan window has ended.
    static void scanAgain(LiveApp& live) {
        auto* scan = live.w<QAbstractButton>("scan");
        ASSERT_TRUE(QTest::qWaitFor([scan] { return scan->isEnabled(); }, 5000));
        scan->click();
    }
};

TEST_F(EverydayE2ETest, AnInterfaceThatCameUpIsOfferedAtTheNextScanAndTheChosenOneStays) {
    LiveApp live;
    auto* ipSelect = live.w<QComboBox>("ipSelect");
    ASSERT_EQ(ipSelect->count(), 1);
    const QString rigSide = ipSelect->currentText();
    ASSERT_TRUE(rigSide.startsWith("10.77.0.1 ")) << rigSide.toStdString();
    ASSERT_TRUE(live.listed("10.77.0.11"));
    {
        SecondInterface second;
        // The link comes up with the veth pair's carrier a moment later.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                scanAgain(live);
                return ipSelect->count() == 2;
            },
            8000));
        EXPECT_GE(ipSelect->findText("10.99.0.1 / 255.255.255.0 (zeph9)"), 0);
        EXPECT_EQ(ipSelect->currentText(), rigSide);
        EXPECT_TRUE(live.listed("10.77.0.11"));  // polled on the chosen interface
    }
    scanAgain(live);  // zeph9 is gone
    EXPECT_EQ(ipSelect->count(), 1);
    EXPECT_EQ(ipSelect->currentText(), rigSide);
    EXPECT_TRUE(live.listed("10.77.0.11"));
}

TEST_F(EverydayE2ETest, FixMyDeviceAsTheReadmeTellsBringsANodeIntoTheSubnet) {
    LiveApp live;
    const QString outside = "192.168.0.112";  // "Factory DMX"
    ASSERT_TRUE(live.listed(outside));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.app->discovery().nodes().size() == 5; }, 5000));
    ASSERT_TRUE(live.status("Scan: 5 nodes answered"));  // the scan window has ended
    live.app->discoveryWindow().selectNode(live.app->discovery().nodes().indexOf(outside));
    ASSERT_EQ(live.alerts->shown().size(), 1);
    EXPECT_EQ(live.alerts->shown()[0].message, "Device Is Outside Network Subnet Range");
    live.alerts->clear();
    live.alerts->answer({"OK"});
    live.app->window().fixMyDeviceItem()->trigger();
    ASSERT_EQ(live.alerts->shown().size(), 1);
    EXPECT_EQ(live.alerts->shown()[0].message, "Fix My Device - Are you sure?")
        << live.alerts->shown()[0].informativeText.toStdString();
    EXPECT_EQ(live.app->discovery().nodes().indexOf(outside), -1);
    // Keep Polling's next poll lists it at its new address.
    const QString moved =
        live.alerts->shown()[0].informativeText.section("New IP:", 1).section(' ', 0, 0);
    ASSERT_TRUE(moved.startsWith("10.77.")) << moved.toStdString();
    EXPECT_TRUE(live.listed(moved, 10000));
    EXPECT_EQ(live.status(), QString());  // "…scan to find it at…" no longer holds
    EXPECT_EQ(live.app->discovery().nodes().indexOf(outside), -1);
}

}  // namespace
}  // namespace zeph::testing
