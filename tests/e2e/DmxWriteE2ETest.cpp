// End to end through scripts/privnet: the real controller and UDP endpoint
// against the virtual node rig. After a handful of edits in each panel and
// an apply, the rig's record holds exactly those changes and nothing else.

#include <QProcess>
#include <QRadioButton>

#include "LiveApp.h"
#include "panels/SettingsRecords.h"
#include "protocol/WriteGuard.h"

namespace zeph::testing {
namespace {

class DmxWriteE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        live = std::make_unique<LiveApp>();
    }
    // Bytes from 30 on: the header is the write's own.
    static QByteArray body(const QByteArray& record) { return record.mid(30); }

    std::unique_ptr<LiveApp> live;
};

// Rig nodes by their index in rigs/dmx-panels.json: a changed network mode
// moves a node to another address.
const QString kLegacyNode = "0", kCurrentNode = "1", kOnePortNode = "2", kOutsideNode = "3";

TEST_F(DmxWriteE2ETest, LegacyNode) {
    ASSERT_TRUE(live->open("10.77.0.10"));
    const QByteArray before = rigRecord(kLegacyNode, "legacy");
    ASSERT_EQ(before.size(), 90);

    live->click("networkMode10Net");
    live->w<QSlider>("artnetBroadcastThreshold1")->setValue(50);
    live->type("universe1Text", "17");
    live->click("recallSnapshot1");
    live->w<QSlider>("updateRate2")->setValue(30);
    live->click("portModeSACNIn3");
    live->click("mergeModeLtp4");
    live->click("apply1");

    QByteArray expected = before;
    expected[48] = 2;                          // networkMode: 10.x.x.x
    expected[49] = 50;                         // artNetBroadcastThreshold
    putBe16(expected, 58, 16);                 // dmxUniverse1
    expected[51] = char(expected[51] | 0x04);  // mergeMode1: recall snapshot
    putBe16(expected, 66, 30);                 // updateRate2
    expected[70] = 2;                          // operationMode3: sACN input
    expected[81] = char(expected[81] | 0x01);  // mergeMode4: LTP
    EXPECT_EQ(body(changedRecord(kLegacyNode, "legacy", before)).toHex(),
              body(expected).toHex());
    EXPECT_TRUE(live->alerts->shown().isEmpty());
}

TEST_F(DmxWriteE2ETest, CurrentNode) {
    ASSERT_TRUE(live->open("10.77.0.11"));
    const QByteArray before = rigRecord(kCurrentNode, "extended");
    ASSERT_EQ(before.size(), 176);

    live->click("networkModeDHCP");
    live->click("unsolicitedReport");  // on: period 90
    live->type("unicastIP1", "10.77.0.99");
    live->type("channelOffset2", "5");
    live->click("dmxInFullFrame3");
    live->click("outputsFull4");
    live->click("playbackEnable");
    live->choose("timeZone", "UTC+02:00");
    live->type("recordTriggerChannelValue", "100");
    live->click("dstSpecifiedDate");
    live->click("apply1");

    QByteArray expected = before;
    expected[50] = 3;                                      // networkMode: DHCP
    expected[120] = char(90);                              // igmpReportPeriod
    expected.replace(92, 4, QByteArray::fromHex("0A4D0063"));  // singleIP1 10.77.0.99
    putBe16(expected, 128, 5);                             // channelOffset2
    expected[58] = char(expected[58] | 0x08);              // mergeMode3: full frame
    expected[59] = char((expected[59] & ~0x30) | 0x20);    // mergeMode4: fail-safe full
    expected[109] = char(expected[109] ^ 0x01);            // rpOptions: playback enable
    expected[139] = 2;                                     // timeZoneOffset
    putBe16(expected, 116, 100);                           // triggerChannel
    expected[125] = char(expected[125] | 0x20);            // rpOptions2: DST by month day
    EXPECT_EQ(body(changedRecord(kCurrentNode, "extended", before)).toHex(),
              body(expected).toHex());
}

TEST_F(DmxWriteE2ETest, OnePortNode) {
    ASSERT_TRUE(live->open("10.77.0.30"));
    const QByteArray before = rigRecord(kOnePortNode, "legacy");

    live->click("networkMode2Net");
    live->type("universe1Text", "200");
    live->w<QSlider>("updateRate1")->setValue(20);
    live->click("portModeArtnetIn1");
    live->click("apply1");

    QByteArray expected = before;
    expected[48] = 1;           // networkMode: 2.x.x.x
    putBe16(expected, 58, 199);  // dmxUniverse1
    putBe16(expected, 56, 20);   // updateRate1
    expected[50] = 0;           // operationMode1: Art-Net input
    const QByteArray after = changedRecord(kOnePortNode, "legacy", before);
    EXPECT_EQ(body(after).toHex(), body(expected).toHex());
    const QJsonArray writes = eventsOf(rigEvents(kOnePortNode), "write");
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last().toObject().value("result").toString(), "applied");
}

TEST_F(DmxWriteE2ETest, SnapshotReachesTheNodeInsideTheSubnetOnly) {
    ASSERT_TRUE(live->open("10.77.0.11"));
    live->click("snapshot3");
    const bool recorded = QTest::qWaitFor(
        [&] {
            const QJsonObject snapshots = rigNode(kCurrentNode).value("snapshots").toObject();
            return !snapshots.value("log").toArray().isEmpty();
        },
        3000);
    ASSERT_TRUE(recorded);
    const QJsonObject snapshots = rigNode(kCurrentNode).value("snapshots").toObject();
    EXPECT_EQ(snapshots.value("counts").toArray(), (QJsonArray{0, 0, 1, 0}));

    const QString outside = "192.168.0.50";
    ASSERT_TRUE(live->listed(outside));
    live->app->discoveryWindow().selectNode(live->app->discovery().nodes().indexOf(outside));
    live->alerts->clear();
    live->click("snapshot1");
    ASSERT_EQ(live->alerts->shown().size(), 1);
    EXPECT_EQ(live->alerts->shown()[0].message, "Device Is Outside Network Subnet Range");
    EXPECT_EQ(live->alerts->shown()[0].buttons, QStringList{"Close"});
    QTest::qWait(300);
    EXPECT_TRUE(eventsOf(rigEvents(kOutsideNode), "snapshot").isEmpty());
}

TEST_F(DmxWriteE2ETest, EveryWriteEndsConfirmedWithoutAnswerOrWithTheFieldsTheNodeHolds) {
    ASSERT_TRUE(live->open("10.77.0.11"));
    live->type("universe2Text", "21");
    live->click("apply1");
    EXPECT_TRUE(live->status("Settings written to Current Four (10.77.0.11) and confirmed"))
        << live->status().toStdString();

    // A node that ignores the write (another write guard) still holds universe 2 as it was.
    protocol::WriteGuard::replace(*protocol::WriteGuard::parseHex("00112233445566778899AABBCCDDEEFF"));
    live->type("universe2Text", "22");
    live->click("apply1");
    EXPECT_TRUE(live->status("Settings sent to Current Four (10.77.0.11), but the node holds a "
                             "different port 2 universe"))
        << live->status().toStdString();
    protocol::WriteGuard::restoreDefault();

    // A node that answers nothing.
    ASSERT_TRUE(RigControl::ok("set " + kCurrentNode + " loss 1"));
    live->click("apply1");
    EXPECT_TRUE(live->status("Settings sent to Current Four (10.77.0.11): no answer", 5000))
        << live->status().toStdString();
    const auto& nodes = live->app->discovery().nodes();
    EXPECT_TRUE(nodes.isUnconfirmed("10.77.0.11"));
}

}  // namespace
}  // namespace zeph::testing
