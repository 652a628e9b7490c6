// Fix My Device, Fix My Device DHCP and the firmware-update command: the
// preconditions and their texts, the address proposed, the packets by model
// and where they go.

#include "AddressFixture.h"

namespace zeph::testing {
namespace {

// Drives the recovery commands and the firmware button through the application window over a fake
// link, comparing whole alerts and raw datagram bytes. A case starts the application with chosen
// interfaces, lists or opens poll replies, queues alert answers, triggers the command, then reads
// the alerts shown, the packets sent and the node list. Answers have to be queued before the
// trigger, because an alert that finds none counts as cancelled. Three of the tests walk a table
// and start the application anew for each row, so that one row's nodes and packets do not reach
// the next.
const QString kFailed = "Fix My Device failed";
const QString kFailedDhcp = "Fix My Device DHCP failed";
const QString kOneDevice =
    "Only works with 1 device at a time unless\rall updated to latest firmware version";
const QString kOneDeviceDhcp =
    "Only works with zEPH PRO / VoXIR PRO\rwith more recent firmware versions";
const QString kOneInterface =
    "Only works with 1 network interface\rRetry after disabling other interfaces";
const QString kSelect = "Select a device in the zEPH Nodes\rlist and try again.";
const QString kConfirm = "Fix My Device - Are you sure?";
const QString kConfirmDhcp = "Fix My Device DHCP - Are you sure?";
const QString kFirmwareConfirm = "Initiate Update Firmware - Are you sure?";
// %1 takes the model and %2 the MAC, so the S/N the user reads is the node's MAC address. As in
// the texts above, \r separates the lines.
const QString kFirmwareText =
    "%1 S/N %2\rRequires additional tftp command from Terminal\rClick on zEPH Configuration Help "
    "menu\rTo exit this mode either upload firmware or cycle power";

discovery::InterfaceEntry eth(const QString& address, const QString& mask, const QString& broadcast) {
    return ethernet("eth0", address, mask, broadcast);
}

class RecoveryTest : public AddressFixture {
protected:
    // The tests read alerts and packets right after this returns, so the command must run to its
    // end, alerts included, inside trigger().
    void fix(bool dhcp) {
        (dhcp ? app->window().fixMyDeviceDHCPItem() : app->window().fixMyDeviceItem())->trigger();
    }
};

// Several rows break more than one precondition, and the text shown tells which check came first.
// The first row has two interfaces, nothing selected and an old node beside another, and the old
// node is reported; with that node alone the interfaces are reported. Selection comes next, then
// the model.
TEST_F(RecoveryTest, FixMyDeviceRefusesInTheOrderOfItsPreconditions) {
    const discovery::InterfaceEntry eth0 = interfaceEntry("eth0", "192.168.1.20");
    const discovery::InterfaceEntry eth1 = interfaceEntry("eth1", "10.0.0.20");
    const PollReply capable = at(zeph4Pro(3, 7), "10.0.5.50");
    const PollReply notCapable = at(zeph4(2, 11), "10.0.5.60");
    const PollReply foreign = at(dmxNode("00:11:22:33:44:55", 9, 0), "10.0.5.70");
    // The refusal names the node that blocks it.
    const QString kNotCapableNamed = "\r\rNot updated:\rStage L (10.0.5.60) zEPH4 v2.11";
    const struct {
        const char* what;
        QList<discovery::InterfaceEntry> interfaces;
        QList<PollReply> listed;
        // The node given here is opened, which also lists it, so a row can leave listed empty and
        // still have one node.
        std::optional<PollReply> selected;
        bool dhcp;
        QString message, text;
    } cases[] = {
        {"a node that cannot take broadcast beside another", {eth0, eth1}, {capable, notCapable},
         std::nullopt, false, kFailed, kOneDevice + kNotCapableNamed},
        {"the same, DHCP", {eth0, eth1}, {capable, notCapable}, std::nullopt, true, kFailedDhcp,
         kOneDeviceDhcp + kNotCapableNamed},
        {"two interfaces, one node of any firmware", {eth0, eth1}, {}, notCapable, false, kFailed,
         kOneInterface},
        {"two interfaces, DHCP", {eth0, eth1}, {}, notCapable, true, kFailedDhcp, kOneInterface},
        {"no interface", {}, {}, capable, false, kFailed, kOneInterface},
        {"no node selected", {eth0}, {capable}, std::nullopt, false, kFailed, kSelect},
        {"no node selected, DHCP", {eth0}, {capable}, std::nullopt, true, kFailedDhcp, kSelect},
        {"a model that takes no packet", {eth0}, {}, foreign, false, kFailed,
         "Only works with zEPH, kappaBUS2\rand VoXIR devices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.interfaces);
        for (const PollReply& r : c.listed) list(r);
        if (c.selected) open(*c.selected);
        // Packets and alerts from starting, listing and opening are dropped here, so that the
        // checks below speak of the command alone.
        link->clearSent();
        alerts->clear();
        // A refusal must leave the list as it was, whereas a confirmed fix removes the node's row.
        const int listed = app->discovery().nodes().size();
        fix(c.dhcp);
        EXPECT_EQ(alerts->shown(),
                  QList<discovery::Alert>{discovery::Alert::refusal(c.message, c.text)});
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_EQ(app->discovery().nodes().size(), listed);
    }

    // The DHCP variant sends the legacy update to any model: no refusal.
    start();
    // No answer is queued, so the confirmation is cancelled; that it appears at all shows that no
    // precondition refused the model.
    open(foreign);
    fix(true);
    EXPECT_EQ(messages(), QStringList{kConfirmDhcp});
}

TEST_F(RecoveryTest, FixMyDeviceNamesAtMostEightBlockingNodes) {
    start({interfaceEntry("eth0", "10.0.0.20")});
    list(at(zeph4Pro(3, 7), "10.0.5.50"));
    for (int i = 1; i <= 11; ++i) {
        PollReply old = at(zeph4(2, 11), QStringLiteral("10.0.6.%1").arg(i));
        old.shortName = QStringLiteral("Old %1").arg(i).toUtf8();
        list(old);
    }
    // The selected node can take broadcast itself, so the refusal comes from the eleven others.
    open(at(zeph4Pro(3, 7), "10.0.5.50"));
    alerts->clear();
    fix(false);
    ASSERT_EQ(alerts->shown().size(), 1);
    const QStringList lines = alerts->shown()[0].informativeText.split('\r');
    // The refusal takes two lines, a blank line and the heading two more, then eight names and the
    // count of the rest. That makes 13 lines, with the names at indexes 4 to 11 and 11 - 8 = 3
    // left over at index 12.
    ASSERT_EQ(lines.size(), 2 + 2 + 8 + 1);
    EXPECT_EQ(lines[4], "Old 1 (10.0.6.1) zEPH4 v2.11");
    EXPECT_EQ(lines[11], "Old 8 (10.0.6.8) zEPH4 v2.11");
    EXPECT_EQ(lines[12], "…and 3 more");
}

// The last byte proposed starts from a default per model: 111 for zEPH1, 112 for zEPH4 PRO, 113
// for VoXIR. An address the computer holds is stepped over, so VoXIR gets .114 beside a computer
// at .113. With the 28-bit mask, .112 is the first address of its block (7 x 16), and a computer
// inside that block moves the proposal to .113.
TEST_F(RecoveryTest, FixMyDeviceBroadcastsTheDefaultAddressInTheComputersSubnet) {
    const PollReply zeph1Pro = dmxNode("02:7C:4D:01:00:0B", 4, 2, 0x2C6A);
    const struct {
        const char* what;
        discovery::InterfaceEntry interface;
        PollReply node;
        bool dhcp;
        // Expected packet.
        int size;
        std::uint16_t opCode;
        std::uint8_t command;
        const char *ip, *mask;
        int mode;  // legacy byte 48, or -1 for the pixel record
    } cases[] = {
        {"zEPH4 PRO, 8-bit mask", eth("10.0.0.5", "255.0.0.0", "10.255.255.255"),
         at(zeph4Pro(3, 7), "192.168.0.50"), false, 90, 0xF8F0, 0x81, "10.0.0.112", "255.0.0.0", 0},
        {"VoXIR beside the computer at .113", eth("192.168.1.113", "255.255.255.0", "192.168.1.255"),
         at(voxir(3, 8), "10.0.0.9"), false, 286, 0xFAF0, 0x81, "192.168.1.114", "255.255.255.0", -1},
        {"zEPH1 of the older MAC range", interfaceEntry("eth0", "192.168.1.20"),
         at(zeph1(1, 4), "2.0.0.21"), false, 90, 0xF8F0, 0x85, "192.168.1.111", "255.255.255.0", 0},
        {"zEPH1 PRO", interfaceEntry("eth0", "192.168.1.20"), at(zeph1Pro, "2.0.0.22"), false, 90,
         0xF8F0, 0x81, "192.168.1.111", "255.255.255.0", 0},
        {"DHCP: a VoXIR gets the legacy update", interfaceEntry("eth0", "192.168.1.20"),
         at(voxir(3, 8), "10.0.0.9"), true, 90, 0xF8F0, 0x81, "192.168.1.113", "255.255.255.0", 3},
        // Longer than /24: the fixed proposal, a network address under this mask.
        {"28-bit mask, the computer in another block",
         eth("10.0.0.5", "255.255.255.240", "10.0.0.15"), at(zeph4Pro(3, 7), "192.168.0.50"), false,
         90, 0xF8F0, 0x81, "192.168.0.112", "255.255.255.240", 0},
        {"28-bit mask, the computer in that block",
         eth("192.168.0.120", "255.255.255.240", "192.168.0.127"), at(zeph4Pro(3, 7), "10.0.0.9"),
         false, 90, 0xF8F0, 0x81, "192.168.0.113", "255.255.255.240", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({c.interface});
        open(c.node);
        // This refers to the node in the application, so use it no later than the confirmed run,
        // which removes the row; the checks after that go by c.node. The records are taken now to
        // show that a cancelled run leaves no proposed address in them.
        const protocol::ArtNetNode& node = *app->discovery().selectedNode();
        const auto legacy = node.settingsRecord();
        const auto pixel = node.voxirSettingsRecord();

        fix(c.dhcp);  // Cancel
        QString text = QString("%1 S/N %2\rNew IP:%3 Subnet:%4")
                           .arg(QString::fromStdString(node.GetDeviceType()), c.node.mac, c.ip, c.mask);
        if (c.dhcp) text += "\rDHCP Enabled";
        const QString message = c.dhcp ? kConfirmDhcp : kConfirm;
        EXPECT_EQ(alerts->shown(),
                  QList<discovery::Alert>{discovery::Alert::confirmation(message, text)});
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_TRUE(isListed(c.node.ip));
        EXPECT_EQ(node.settingsRecord(), legacy);
        EXPECT_EQ(node.voxirSettingsRecord(), pixel);

        alerts->answer({"OK"});
        fix(c.dhcp);
        ASSERT_EQ(sent().size(), 1);
        const QByteArray packet = sent()[0].datagram;
        EXPECT_EQ(sent()[0].host, "255.255.255.255");
        EXPECT_EQ(packet.size(), c.size);
        EXPECT_EQ(opCodeOf(packet), c.opCode);
        EXPECT_EQ(std::uint8_t(packet[12]), c.command);
        EXPECT_EQ(packet.mid(14, 16), guard());
        QByteArray mac(6, '\0');
        putMac(mac, 0, c.node.mac);
        EXPECT_EQ(packet.mid(30, 6), mac);
        EXPECT_EQ(packet.mid(36, 12).toHex(), network(c.ip, c.mask, "192.168.0.254").toHex());
        if (c.mode >= 0) {
            EXPECT_EQ(int(packet[48]), c.mode);
        }
        EXPECT_FALSE(isListed(c.node.ip));
        EXPECT_EQ(app->discovery().selectedRow(), -1);
    }
}

// The listed .112 pushes the first node to .113. The second gets .114 although no listed node
// holds .113 yet, because addresses already given are remembered. The scan clears both the list
// and that memory, so the third fix is back at .112.
TEST_F(RecoveryTest, FixMyDeviceStepsPastListedAndAlreadyGivenAddresses) {
    start();
    list(at(zeph4Pro(3, 7), "192.168.1.112"));  // inside the subnet, at the default address
    const PollReply first = at(zeph4Pro(3, 7), "10.0.0.7");
    const PollReply second = at(zeph4Pro(3, 7), "10.0.0.8");
    list(second);
    QStringList given;
    const auto fixAndRecord = [&](const PollReply& r) {
        open(r);
        alerts->answer({"OK"});
        fix(false);
        // A failed ASSERT leaves this lambda, not the test; the final comparison then fails too,
        // as given is one entry short.
        ASSERT_EQ(sent().size(), 1);
        const QByteArray& d = sent()[0].datagram;
        // The casts make arg() print numbers from 0 to 255 instead of inserting the bytes as
        // characters.
        given << QString("%1.%2.%3.%4")
                     .arg(std::uint8_t(d[36]))
                     .arg(std::uint8_t(d[37]))
                     .arg(std::uint8_t(d[38]))
                     .arg(std::uint8_t(d[39]));
    };
    fixAndRecord(first);
    fixAndRecord(second);
    // A scan forgets what was given: the fixed nodes answer at their new addresses.
    app->discovery().scan();
    fixAndRecord(first);
    EXPECT_EQ(given, (QStringList{"192.168.1.113", "192.168.1.114", "192.168.1.112"}));

    // A subnet with no usable address left: nothing is proposed.
    start();
    // These 143 nodes fill .112 to .254. Lower addresses are still free, so the refusal also shows
    // that the search does not go below the default.
    for (int host = 112; host <= 254; ++host)
        list(at(zeph4Pro(3, 7), QString("192.168.1.%1").arg(host)));
    open(first);
    fix(false);
    EXPECT_EQ(alerts->shown(), QList<discovery::Alert>{discovery::Alert::refusal(
                                   kFailed, "No usable address left\rin the computer's subnet")});
    EXPECT_TRUE(sent().isEmpty());
}

// Unlike the fix commands, this one goes straight to the node's own address and leaves the node
// listed.
TEST_F(RecoveryTest, FirmwareCommandPutsTheNodeIntoItsBootLoaderAfterTheNotices) {
    ExtendedSettings dhcpExtended;
    dhcpExtended.networkMode = 3;
    LegacySettings dhcpLegacy;
    dhcpLegacy.networkMode = 3;
    const struct {
        const char* what;
        PollReply node;
        QByteArray record;
        bool pixel;
        bool dhcpNotice;
        int size;
        std::uint16_t opCode;
    } cases[] = {
        {"static DMX node", zeph4Pro(3, 7), extendedReply(zeph4Pro(3, 7)), false, false, 90, 0xF8F0},
        {"legacy record says DHCP", zeph4(2, 9), legacyReply(zeph4(2, 9), dhcpLegacy), false, true,
         90, 0xF8F0},
        {"extended record says DHCP", zeph4Pro(3, 7), extendedReply(zeph4Pro(3, 7), dhcpExtended),
         false, true, 90, 0xF8F0},
        {"pixel controller", voxir4Pro(4, 1), extendedReply(voxir4Pro(4, 1)), true, false, 286, 0xFAF0},
    };
    // The notice informs and decides nothing: in the cancelled run it gets no answer, and the
    // confirmation still follows.
    const discovery::Alert notice{
        "Device Is Configured For DHCP",
        "Products purchased before 2017 might not support DHCP in the boot loader\rStatic IP "
        "settings might be used rather than DHCP assigned IP",
        {"Close"},
        discovery::AlertStyle::Informational};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        openNode(c.node, c.record, c.pixel);
        const char* button = c.pixel ? "updateFirmwareVoxir" : "updateFirmwareButton";
        const QString model = QString::fromStdString(app->discovery().selectedNode()->GetDeviceType());
        QList<discovery::Alert> expectedAlerts;
        if (c.dhcpNotice) expectedAlerts << notice;
        expectedAlerts << discovery::Alert::confirmation(kFirmwareConfirm,
                                                         kFirmwareText.arg(model, c.node.mac));

        click(button);  // Cancel
        EXPECT_EQ(alerts->shown(), expectedAlerts);
        EXPECT_TRUE(sent().isEmpty());

        alerts->clear();
        // Answers are used up in the order the alerts appear, so the notice needs its own entry
        // ahead of the OK.
        alerts->answer(c.dhcpNotice ? QStringList{"Close", "OK"} : QStringList{"OK"});
        click(button);
        EXPECT_EQ(alerts->shown(), expectedAlerts);
        // The packet is built whole from zeros and compared whole, so a stray settings byte or MAC
        // in the command would fail the test.
        QByteArray expected(c.size, '\0');
        putHeader(expected, c.opCode);
        expected[11] = 14;
        expected[12] = char(0xC0);  // enter the boot loader
        expected.replace(14, 16, guard());
        ASSERT_EQ(sent().size(), 1);
        EXPECT_EQ(sent()[0].host, c.node.ip);
        EXPECT_EQ(sent()[0].datagram.toHex(), expected.toHex());
        EXPECT_TRUE(isListed(c.node.ip));
    }
}

}  // namespace
}  // namespace zeph::testing
