// Settings-broadcast mode end to end: a node outside the computer's subnet
// is read and written by broadcast; with two interfaces the write is refused.

#include "LiveApp.h"
#include "panels/SettingsRecords.h"

namespace zeph::testing {
namespace {

// Follows one edited field from the panel to the rig and checks there both the record's bytes and
// the address the write was sent to. SetUp resets the rig, then each test builds its own LiveApp,
// because the second needs another interface in place first. The mode is switched on before the
// node is opened, so the settings request already goes out under it.
class SettingsBroadcastE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
    }
};

TEST_F(SettingsBroadcastE2ETest, ANodeOutsideTheSubnetIsReadAndWrittenByBroadcast) {
    LiveApp live;
    const QString outside = "192.168.0.50";
    live.app->window().findChild<QAction*>("settingsBroadcast")->trigger();
    ASSERT_TRUE(live.app->settingsBroadcast());
    ASSERT_TRUE(live.open(outside));
    EXPECT_TRUE(live.alerts->shown().isEmpty());  // no subnet warning in this mode
    const QJsonArray requests = eventsOf(rigEvents(outside), "request");
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().toObject().value("to").toString(), "255.255.255.255");

    const QByteArray before = rigRecord(outside, "extended");
    live.type("channelOffset1", "9");
    live.click("apply1");
    QByteArray expected = before;
    // Offsets count from the record's start: 126 is byte 96 of the body compared below, once the
    // 30 header bytes are cut off.
    putBe16(expected, 126, 9);  // channelOffset1
    EXPECT_EQ(changedRecord(outside, "extended", before).mid(30).toHex(),
              expected.mid(30).toHex());
    const QJsonArray writes = eventsOf(rigEvents(outside), "write");
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last().toObject().value("to").toString(), "255.255.255.255");
    EXPECT_TRUE(live.alerts->shown().isEmpty());
}

TEST_F(SettingsBroadcastE2ETest, TwoInterfacesRefuseTheModeAndTheNextApplyIsUnicast) {
    // Declared before the application, so it exists when the application starts and is removed
    // only after the application is gone.
    SecondInterface second;
    LiveApp live;
    ASSERT_EQ(live.w<QComboBox>("ipSelect")->count(), 2);
    live.useInterface("10.77.0.1");  // the rig's side

    live.app->window().findChild<QAction*>("settingsBroadcast")->trigger();
    const QString ip = "10.77.0.11";
    ASSERT_TRUE(live.open(ip));
    const QByteArray before = rigRecord(ip, "extended");
    live.type("channelOffset2", "6");
    // Leaves only the alerts raised by the click to be counted.
    live.alerts->clear();
    live.click("apply1");
    ASSERT_EQ(live.alerts->shown().size(), 1);
    EXPECT_EQ(live.alerts->shown()[0].message, "Can't Use Settings Broadcast Mode");
    EXPECT_FALSE(live.app->settingsBroadcast());
    EXPECT_FALSE(live.app->window().findChild<QAction*>("settingsBroadcast")->isChecked());
    // Gives a stray write time to arrive before the record is compared, here with its header.
    QTest::qWait(300);
    EXPECT_EQ(rigRecord(ip, "extended"), before);  // nothing was sent

    // The field still holds the 6 and the refusal has switched the mode off, so this press sends
    // it to the node's own address.
    live.click("apply1");
    QByteArray expected = before;
    putBe16(expected, 128, 6);  // channelOffset2
    EXPECT_EQ(changedRecord(ip, "extended", before).mid(30).toHex(), expected.mid(30).toHex());
    const QJsonArray writes = eventsOf(rigEvents(ip), "write");
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last().toObject().value("to").toString(), ip);
}

}  // namespace
}  // namespace zeph::testing
