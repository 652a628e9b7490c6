// Apply, snapshot and the node-report refresh of the DMX-node panel set.

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "AppFixture.h"
#include "panels/ControlValues.h"

namespace zeph::testing {
namespace {

const QString kCantUse = "Can't Use Settings Broadcast Mode";
const QString kCantUseInfo =
    "One or more nodes is not capable of accepting\rbroadcast settings messages (update "
    "firmware)\ror there is more than 1 network interface";

class SettingsWriteTest : public AppFixture {
protected:
    void SetUp() override { start(); }
    // The settings reply of a node, with its MAC and IP address.
    static QByteArray legacyReply(const PollReply& r) {
        LegacySettings s;
        s.mac = r.mac;
        s.ip = r.ip;
        s.ports[1] = {0, 0x01, 2, 30, 25, 9};
        return s.bytes();
    }
    static QByteArray extendedReply(const PollReply& r) {
        ExtendedSettings s;
        s.mac = r.mac;
        s.ip = r.ip;
        s.rpOptions = 0x1234;
        s.igmpReportPeriod = 60;
        return s.bytes();
    }
};

TEST_F(SettingsWriteTest, ApplySendsTheRecordOfTheNodesGenerationToTheNodeItself) {
    struct Case {
        PollReply node;
        QByteArray reply;
        std::uint16_t opCode;
    };
    const PollReply legacy = zeph4(2, 9);
    const PollReply current = at(zeph4Pro(3, 7), "192.168.1.51");
    for (const Case& c : {Case{legacy, legacyReply(legacy), 0xF8F0},
                          Case{current, extendedReply(current), 0xF8F1}}) {
        open(c.node, c.reply);
        click("apply1");
        ASSERT_EQ(sent().size(), 2);  // the write, then the request that reads it back
        const QByteArray write = sent()[0].datagram;
        EXPECT_EQ(sent()[0].host, c.node.ip);
        EXPECT_EQ(sent()[0].port, 6454);
        EXPECT_EQ(opCodeOf(write), c.opCode);
        EXPECT_EQ(std::uint8_t(write[12]), 0x84);  // take all settings (the NO variant)
        EXPECT_EQ(write.mid(30), c.reply.mid(30));
        EXPECT_EQ(opCodeOf(sent()[1].datagram), c.opCode);
        EXPECT_EQ(std::uint8_t(sent()[1].datagram[12]), 0x00);  // a request
        EXPECT_EQ(sent()[1].host, c.node.ip);
        EXPECT_TRUE(alerts->shown().isEmpty());
    }
}

TEST_F(SettingsWriteTest, ApplyWritesWhatWasEdited) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    Outlets(&app->window()).setChecked("portModeSACNIn3", true);
    click("portModeSACNIn3");
    click("recordMonitor");
    click("apply1");
    ASSERT_EQ(sent().size(), 2);  // the write and its read-back
    QByteArray expected = extendedReply(node);
    expected[54] = 2;                   // operationMode of port 3: sACN input
    putBe16(expected, 108, 0x1334);     // rpOptions: record monitor added
    EXPECT_EQ(sent()[0].datagram.mid(30), expected.mid(30));
}

TEST_F(SettingsWriteTest, ApplyRefusesWhileAFieldIsShownRedAndSendsNothing) {
    struct Case {
        std::vector<std::pair<const char*, QString>> typed;
        QStringList lines;  // of the alert, after its first line
    };
    const QString ports = "Port 1 universe: \"99999\" (allowed: 1 to 63999)";
    for (const Case& c : {
             Case{{{"universe1Text", "99999"}}, {ports}},
             Case{{{"channelOffset3", ""}}, {"Port 3 channel offset: \"\" (allowed: 0 to 511)"}},
             // The address fields state their rule in words.
             Case{{{"universe1Text", "99999"}, {"gateway", "abc"}, {"subnetMask", "255.0.255.0"},
                   {"ipAddress", "10.77.0.300"}},
                  {"IP Address: \"10.77.0.300\" (allowed: a unicast IPv4 address such as "
                   "10.77.0.11, not the first or last of its subnet)",
                   "Subnet Mask: \"255.0.255.0\" (allowed: a subnet mask of ones then zeros, "
                   "128.0.0.0 to 255.255.255.252, such as 255.255.0.0)",
                   "Gateway: \"abc\" (allowed: an IPv4 address such as 10.77.0.1)", ports}},
             // Every red field is named, in reading order (tab by tab, within
             // a panel as Tab walks it); one alert for all.
             Case{{{"playbackGroupValue", "30"}, {"universe2Text", "0"}, {"channelOffset1", ""},
                   {"universe1Text", "99999"}},
                  {ports, "Port 1 channel offset: \"\" (allowed: 0 to 511)",
                   "Port 2 universe: \"0\" (allowed: 1 to 63999)",
                   "Playback group: \"30\" (allowed: 0 to 24)"}},
         }) {
        const PollReply node = zeph4Pro(3, 7);
        const QByteArray reply = extendedReply(node);
        app->panels().changes().clearAll();  // the last case's entries discarded
        open(node, reply);
        for (const auto& [field, text] : c.typed) typeInto(field, text);
        click("apply1");
        EXPECT_TRUE(sent().isEmpty());
        ASSERT_EQ(alerts->shown().size(), 1);
        const discovery::Alert& alert = alerts->shown()[0];
        EXPECT_EQ(alert.message, "Settings Not Written");
        EXPECT_EQ(alert.buttons, QStringList{"OK"});
        QStringList lines = alert.informativeText.split('\r');
        ASSERT_EQ(lines.size(), c.lines.size() + 2) << alert.informativeText.toStdString();
        EXPECT_EQ(lines.mid(1, c.lines.size()), c.lines);
        // Nothing was collected: the node's record is still the received one.
        const auto& record = app->discovery().selectedNode()->settingsNewRecord();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record.data()), record.size()).mid(30),
                  reply.mid(30));
    }
}

// The DMX set's writes that take the panels' edits, pressed where no red
// field of theirs should refuse them: apply writes, the address change asks
// first (answered Cancel).
struct Press {
    const char* button;
    QStringList messages;
    int writes;
};
const Press kApplyAndAddressChange[] = {
    {"apply1", {}, 1},
    {"updateNetwork", {"Update zEPH Node Network Address - Are you sure?"}, 0},
};

TEST_F(SettingsWriteTest, ARedFieldLeftByTheLastNodeRefusesNoWriteOfTheNext) {
    const PollReply current = at(zeph4Pro(3, 7), "192.168.1.51");
    const PollReply legacy = zeph4(2, 9);
    for (const Press& press : kApplyAndAddressChange) {
        SCOPED_TRACE(press.button);
        start();  // no read-back of the last press waits
        open(current, extendedReply(current));
        typeInto("playbackGroupValue", "30");  // red
        // The next node's firmware hides the recorder, and its write does not take it.
        alerts->answer({"Discard"});  // the unapplied entry
        open(legacy, legacyReply(legacy));
        EXPECT_NE(panels::background(app->window().findChild<QLineEdit*>("playbackGroupValue")),
                  panels::FieldValidation::invalidColour());
        click(press.button);
        EXPECT_EQ(messages(), press.messages);
        EXPECT_EQ(writes().size(), press.writes);
    }
}

TEST_F(SettingsWriteTest, AReportPeriodTypedRedThenSwitchedOffRefusesNoWrite) {
    const PollReply node = zeph4Pro(3, 7);
    for (const Press& press : kApplyAndAddressChange) {
        SCOPED_TRACE(press.button);
        start();
        open(node, extendedReply(node));
        typeInto("unsolicitedPeriod", "4");  // red
        click("unsolicitedReport");                          // off: the period is 0
        click(press.button);
        EXPECT_EQ(messages(), press.messages);
        ASSERT_EQ(writes().size(), press.writes);
        if (press.writes) {
            EXPECT_EQ(std::uint8_t(writes()[0].datagram[120]), 0);  // igmpReportPeriod
        }
    }
}

TEST_F(SettingsWriteTest, AValueTypedValidAgainOrFilledFromTheNodeIsWrittenAgain) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    typeInto("universe1Text", "99999");
    typeInto("universe1Text", "12");  // green again
    click("apply1");
    EXPECT_EQ(sent().size(), 2);  // the write and its read-back
    EXPECT_TRUE(alerts->shown().isEmpty());
    link->inject(extendedReply(node), node.ip);  // the read-back answers

    typeInto("channelOffset2", "999");
    alerts->answer({"Discard"});
    app->discoveryWindow().clearSelection();  // left, the red entry discarded
    open(node, extendedReply(node));          // the node's record fills the panels again
    click("apply1");
    EXPECT_EQ(sent().size(), 2);
    EXPECT_TRUE(alerts->shown().isEmpty());
}

TEST_F(SettingsWriteTest, ApplyInSettingsBroadcastModeGoesToTheLimitedBroadcastAddress) {
    const PollReply node = at(zeph4Pro(3, 7), "10.0.0.7");
    broadcastItem()->trigger();
    open(node, extendedReply(node));
    click("apply1");
    ASSERT_EQ(sent().size(), 2);  // the read-back goes the same way
    EXPECT_EQ(sent()[0].host, "255.255.255.255");
    EXPECT_EQ(sent()[1].host, "255.255.255.255");
    EXPECT_TRUE(alerts->shown().isEmpty());
    EXPECT_TRUE(broadcastItem()->isChecked());
}

TEST_F(SettingsWriteTest, ApplyRefusesSettingsBroadcastWithANodeThatCannotTakeIt) {
    const PollReply node = zeph4Pro(3, 7);
    broadcastItem()->trigger();
    list(at(zeph4(2, 11), "192.168.1.60"));
    open(node, extendedReply(node));
    click("apply1");
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown()[0], discovery::Alert::refusal(kCantUse, kCantUseInfo, "OK"));
    EXPECT_FALSE(broadcastItem()->isChecked());
    EXPECT_FALSE(app->settingsBroadcast());
    // The collected values stay; the next apply goes by unicast.
    click("apply1");
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent()[0].host, node.ip);
}

TEST_F(SettingsWriteTest, SnapshotSendsThePortsMaskToTheNode) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    const std::pair<const char*, int> cases[] = {
        {"snapshot1", 0x01}, {"snapshot2", 0x02}, {"snapshot3", 0x04}, {"snapshot4", 0x08}};
    for (const auto& [button, mask] : cases) {
        link->clearSent();
        click(button);
        ASSERT_EQ(sent().size(), 1) << button;
        const QByteArray packet = sent()[0].datagram;
        EXPECT_EQ(sent()[0].host, node.ip);
        EXPECT_EQ(packet.size(), 14);
        EXPECT_EQ(opCodeOf(packet), 0xFCF0);
        EXPECT_EQ(std::uint8_t(packet[13]), mask) << button;
    }
    const PollReply pixel = at(voxir4Pro(3, 7), "192.168.1.52");
    open(pixel);
    click("voxirSnapshot1");
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(std::uint8_t(sent()[0].datagram[13]), 0x01);
    EXPECT_EQ(sent()[0].host, pixel.ip);
}

TEST_F(SettingsWriteTest, SnapshotRefusesANodeOutsideTheSubnetWhileApplyStillSends) {
    const PollReply node = at(zeph4Pro(3, 7), "10.0.0.7");
    open(node, extendedReply(node));
    click("snapshot2");
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown()[0],
              discovery::Alert::refusal("Device Is Outside Network Subnet Range",
                                        "Change your network settings to match the device."));
    click("apply1");
    ASSERT_EQ(sent().size(), 2);  // the write and its read-back
    EXPECT_EQ(sent()[0].host, "10.0.0.7");
}

TEST_F(SettingsWriteTest, WithoutASelectedNodeNothingIsSent) {
    list(zeph4Pro(3, 7));
    link->clearSent();
    for (const char* button : {"apply1", "snapshot1", "nodeReportRefresh"}) click(button);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(alerts->shown().isEmpty());
}

TEST_F(SettingsWriteTest, NodeReportRefreshPollsTheControlsDestination) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    click("nodeReportRefresh");
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(opCodeOf(sent()[0].datagram), 0x2000);
    EXPECT_EQ(sent()[0].host, node.ip);
    app->window().findChild<QRadioButton*>("controlBroadcast")->setChecked(true);
    click("nodeReportRefresh");
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent()[1].host, "192.168.1.255");
}

}  // namespace
}  // namespace zeph::testing
