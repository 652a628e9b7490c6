// Settings-broadcast mode: the capability test and the menu item's toggle.

#include "AppFixture.h"
#include "commands/SettingsBroadcast.h"

namespace zeph::testing {
namespace {

using commands::SettingsBroadcast;

// The capability test is tried on single nodes and on the list, then the menu item is toggled and
// a write is attempted in the mode. SetUp() starts the application with the default interfaces; a
// test that needs others calls start() again.
class SettingsBroadcastTest : public AppFixture {
protected:
    void SetUp() override { start(); }
    bool capable(const PollReply& reply) {
        // Builds a node from its poll reply alone, so the answer depends on model and firmware and
        // not on the list.
        protocol::ArtNetNode node;
        node.inputArtPollReply(discovery::toDatagram(reply.bytes()));
        return SettingsBroadcast::broadcastSettingsCapable(node);
    }
};

TEST_F(SettingsBroadcastTest, CapabilityFollowsModelAndFirmware) {
    struct Case {
        const char* what;
        PollReply reply;
        bool capable;
    };
    // The rows sit on both sides of the limits: 2.5 for VoXIR, 2.12 for zEPH4. The minor number
    // counts as a whole number, so 2.12 is newer than 2.5. An unknown model fails even at 9.0.
    const Case cases[] = {
        {"VoXIR 2.4", voxir(2, 4), false},
        {"VoXIR 2.5", voxir(2, 5), true},
        {"VoXIR 3.0", voxir(3, 0), true},
        {"VoXIR4 PRO 1.9", voxir4Pro(1, 9), false},
        {"zEPH4 2.11", zeph4(2, 11), false},
        {"zEPH4 2.12", zeph4(2, 12), true},
        {"zEPH4 PRO 3.0", zeph4Pro(3, 0), true},
        {"kappaBUS2 PRO 3.0", dmxNode("02:7C:4D:01:00:0A", 3, 0, kOemKappaBus2Pro), true},
        {"kappaBUS2 PRO 2.11", dmxNode("02:7C:4D:01:00:0A", 2, 11, kOemKappaBus2Pro), false},
        {"Unknown 9.0", dmxNode("00:11:22:33:44:55", 9, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(capable(c.reply), c.capable) << c.what;
}

TEST_F(SettingsBroadcastTest, EveryListedNodeMustBeCapable) {
    SettingsBroadcast& mode = app->settingsBroadcastMode();
    EXPECT_TRUE(mode.allNodesBroadcastSettingsCapable());  // empty list
    list(zeph4Pro(3, 7));
    EXPECT_TRUE(mode.allNodesBroadcastSettingsCapable());
    // One incapable node is enough to turn the answer for the whole list.
    list(at(voxir(2, 4), "192.168.1.61"));
    EXPECT_FALSE(mode.allNodesBroadcastSettingsCapable());
}

TEST_F(SettingsBroadcastTest, TogglingTwiceRestoresTheModeAndScansTwice) {
    list(zeph4Pro(3, 7));
    link->clearSent();
    broadcastItem()->trigger();
    EXPECT_TRUE(app->settingsBroadcast());
    EXPECT_TRUE(broadcastItem()->isChecked());
    // The toggle empties the list and sends a new poll, so the nodes have to answer again under
    // the changed mode.
    EXPECT_EQ(app->discovery().nodes().size(), 0);
    broadcastItem()->trigger();
    EXPECT_FALSE(app->settingsBroadcast());
    EXPECT_FALSE(broadcastItem()->isChecked());
    int polls = 0;
    // 0x2000 is the op code of ArtPoll, so this counts the scans and ignores other datagrams.
    for (const auto& s : sent()) polls += opCodeOf(s.datagram) == 0x2000 ? 1 : 0;
    EXPECT_EQ(polls, 2);
}

TEST_F(SettingsBroadcastTest, TwoInterfacesRefuseTheBroadcastWrite) {
    start({interfaceEntry("eth0", "192.168.1.20"), interfaceEntry("eth1", "10.0.0.20")});
    broadcastItem()->trigger();
    const PollReply node = zeph4Pro(3, 7);
    ExtendedSettings s;
    s.mac = node.mac;
    open(node, s.bytes());
    click("apply1");
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown()[0].message, "Can't Use Settings Broadcast Mode");
    EXPECT_EQ(alerts->shown()[0].buttons, QStringList{"OK"});
    EXPECT_FALSE(broadcastItem()->isChecked());
    // The refusal has switched the mode off, so the same button now writes to the node's own
    // address.
    click("apply1");
    ASSERT_EQ(sent().size(), 2);  // the write and its read-back
    EXPECT_EQ(sent()[0].host, node.ip);
}

}  // namespace
}  // namespace zeph::testing
