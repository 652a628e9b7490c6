// Network address change (updateNetwork, updateNetworkVoxir) and rename
// (updateName): the checks and their alerts, the confirmation, the packet of
// each firmware generation and its destination, and the node's removal.

#include <QTableView>

#include "AddressFixture.h"
#include "panels/ControlValues.h"
#include "panels/FieldValidation.h"

namespace zeph::testing {
namespace {

// The messages of the alerts, compared word for word. The DMX and the pixel panel each have their
// own confirmation, while the refusals below are shared by both.
const QString kConfirmDmx = "Update zEPH Node Network Address - Are you sure?";
const QString kConfirmPixel = "Update VoXIR Node Network Address - Are you sure?";
const QString kMask = "Subnet Mask Invalid";
const QString kAddress = "IP Address Invalid";
const QString kGateway = "Gateway IP Address Invalid";
const QString kNotChanged = "Network Address Not Changed";

// Gives every test a freshly started application. Tests whose cases must not influence each other,
// or that need other interfaces, call start() again themselves.
class AddressChangeTest : public AddressFixture {
protected:
    void SetUp() override { start(); }

    // The DMX or pixel copy's three fields.
    void enter(const QString& suffix, const QString& ip, const QString& mask, const QString& gateway) {
        // The suffix picks the panel: empty for the DMX fields, "Voxir" for the pixel ones, so
        // that "ipAddress" becomes "ipAddressVoxir".
        typeInto(qPrintable("ipAddress" + suffix), ip);
        typeInto(qPrintable("subnetMask" + suffix), mask);
        typeInto(qPrintable("gateway" + suffix), gateway);
    }
    // The row in the node list, or -1 when nothing is selected.
    int selectedRow() { return app->discovery().selectedRow(); }
};

// Each case compares the complete list of alerts, so a missing, extra or reordered one fails.
// Mask, address and gateway are all checked even after a failure, as the case with all three wrong
// shows; a failure only keeps the confirmation from coming.
TEST_F(AddressChangeTest, ChecksComeInTheirOrderAndAFailureStopsTheChange) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    const struct {
        const char* what;
        const char *mask, *ip, *gateway;
        QStringList alerts;
    } cases[] = {
        {"all valid", "255.255.255.0", "192.168.1.60", "192.168.1.1", {kConfirmDmx}},
        {"mask alone", "255.0.255.0", "192.168.1.60", "192.168.1.1", {kMask}},
        {"mask that does not parse", "255.255.255.", "192.168.1.60", "192.168.1.1", {kMask}},
        {"empty mask", "", "192.168.1.60", "192.168.1.1", {kMask}},
        {"mask without a subnet", "0.0.0.0", "192.168.1.60", "192.168.1.1", {kMask}},
        {"mask without hosts", "255.255.255.255", "192.168.1.60", "192.168.1.1", {kMask}},
        {"address alone", "255.255.255.0", "300.1.1.1", "192.168.1.1", {kAddress}},
        {"address 0.0.0.0", "255.255.255.0", "0.0.0.0", "192.168.1.1", {kAddress}},
        {"limited broadcast", "255.255.255.0", "255.255.255.255", "192.168.1.1", {kAddress}},
        {"loopback", "255.255.255.0", "127.0.0.1", "192.168.1.1", {kAddress}},
        {"multicast", "255.255.255.0", "224.0.1.1", "192.168.1.1", {kAddress}},
        {"the subnet's network address", "255.255.255.0", "192.168.1.0", "192.168.1.1", {kAddress}},
        {"the subnet's broadcast address", "255.255.255.0", "192.168.1.255", "192.168.1.1",
         {kAddress}},
        {"a host of the larger subnet", "255.255.0.0", "192.168.1.255", "192.168.1.1", {kConfirmDmx}},
        {"gateway alone", "255.255.255.0", "192.168.1.60", "gw", {kGateway}},
        {"mask and address", "abc", "1.2.3.4.5", "192.168.1.1", {kMask, kAddress}},
        {"address and gateway", "255.255.255.0", "", "", {kAddress, kGateway}},
        {"all three", "abc", "300.1.1.1", "", {kMask, kAddress, kGateway}},
    };
    // One node stays open through all cases. That works only because no case sends anything or
    // removes the node, which the last two checks of the loop confirm each time.
    for (const auto& c : cases) {
        alerts->clear();
        enter("", c.ip, c.mask, c.gateway);
        // A field is shown red exactly when its check refuses it.
        for (const auto& [field, alert] : {std::pair{"subnetMask", kMask}, {"ipAddress", kAddress},
                                           {"gateway", kGateway}}) {
            const QColor shown = panels::background(app->window().findChild<QLineEdit*>(field));
            EXPECT_EQ(shown == panels::FieldValidation::invalidColour(), c.alerts.contains(alert))
                << c.what << ": " << field;
        }
        click("updateNetwork");  // the confirmation is answered with its default, Cancel
        EXPECT_EQ(messages(), c.alerts) << c.what;
        EXPECT_TRUE(sent().isEmpty()) << c.what;
        EXPECT_TRUE(isListed(node.ip)) << c.what;
    }
    // These are still the alerts of the last case, as the list is cleared only at the top of the
    // loop. Its gateway was empty, so that alert's text begins with the space that would follow
    // the address.
    ASSERT_EQ(alerts->shown().size(), 3);
    EXPECT_EQ(alerts->shown()[0],
              discovery::Alert::refusal(kMask, "Typical values 255.255.255.0, 255.255.0.0 or 255.0.0.0",
                                        "OK"));
    EXPECT_EQ(alerts->shown()[1],
              discovery::Alert::refusal(kAddress, "300.1.1.1 is not a valid IPv4 address", "OK"));
    EXPECT_EQ(alerts->shown()[2],
              discovery::Alert::refusal(kGateway, " is not a valid IPv4 address", "OK"));
}

// The current address must come from the record that belongs to the panel and the firmware
// generation, and the new one must be shown as it was parsed, not as it was typed.
TEST_F(AddressChangeTest, TheConfirmationShowsTheStoredAddressAndTheOneTheNodeWillGet) {
    LegacySettings legacy;
    legacy.ip = "10.0.0.7";
    legacy.mask = "255.0.0.0";
    ExtendedSettings extended;
    extended.ip = "192.168.1.50";
    const struct {
        const char* what;
        PollReply node;
        QByteArray record;
        bool pixel;
        const char* dhcpRadio;  // or nullptr
        QString message, text;
    } cases[] = {
        {"legacy", zeph4(2, 9), legacyReply(zeph4(2, 9), legacy), false, nullptr, kConfirmDmx,
         "Current IP:10.0.0.7 Subnet:255.0.0.0\rNew IP:192.168.1.8 Subnet:255.255.255.0"},
        {"extended, DHCP", zeph4Pro(3, 7), extendedReply(zeph4Pro(3, 7), extended), false,
         "networkModeDHCP", kConfirmDmx,
         "Current IP:192.168.1.50 Subnet:255.255.255.0\rNew IP:192.168.1.8 Subnet:255.255.255.0"
         "\rDHCP Enabled"},
        {"pixel below 3: the pixel record's address", voxir(2, 5), legacyReply(voxir(2, 5), legacy),
         true, "networkModeDHCPVoxir", kConfirmPixel,
         "Current IP:192.168.1.50 Subnet:255.255.255.0\rNew IP:192.168.1.8 Subnet:255.255.255.0"
         "\rDHCP Enabled"},
        {"pixel from 3: the extended record's address", voxir4Pro(4, 1),
         extendedReply(voxir4Pro(4, 1), extended), true, nullptr, kConfirmPixel,
         "Current IP:192.168.1.50 Subnet:255.255.255.0\rNew IP:192.168.1.8 Subnet:255.255.255.0"},
    };
    for (const auto& c : cases) {
        const QString suffix = c.pixel ? "Voxir" : "";
        // Each model at the one address: a scan between them, the last one's
        // mode choice dropped.
        app->panels().changes().clearAll();
        app->discovery().scan();
        openNode(c.node, c.record, c.pixel);
        // Choosing DHCP adds a third line to the expected text; cases with no radio button named
        // expect two lines.
        if (c.dhcpRadio) check(c.dhcpRadio);
        // inet_aton reads the leading zeros as octal: 001 is 1, 010 is 8.
        enter(suffix, "192.168.001.010", "255.255.255.0", "192.168.1.1");
        click(qPrintable("updateNetwork" + suffix));
        ASSERT_EQ(alerts->shown().size(), 1) << c.what;
        EXPECT_EQ(alerts->shown()[0], discovery::Alert::confirmation(c.message, c.text)) << c.what;
    }
}

// Cancelling must leave alone both what the application has stored and what the user has typed but
// not yet sent.
TEST_F(AddressChangeTest, CancelLeavesRecordsListSelectionAndPanelsAsTheyWere) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    // Refers to the node in the application's own list, so the comparison after the click sees any
    // change made to it; the record is taken before the first edit.
    const protocol::ArtNetNode& stored = *app->discovery().selectedNode();
    const auto record = stored.settingsNewRecord();
    enter("", "192.168.1.60", "255.255.255.0", "192.168.1.1");
    check("networkModeDHCP");
    typeInto("channelOffset1", "9");  // a pending port edit
    // No answer was set up, so the confirmation gets its default, Cancel.
    click("updateNetwork");
    EXPECT_EQ(messages(), QStringList{kConfirmDmx});
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(stored.settingsNewRecord(), record);
    EXPECT_EQ(app->discovery().nodes().size(), 1);
    EXPECT_EQ(selectedRow(), 0);
    Outlets outlets(&app->window());
    // The typed address and the pending offset are expected, not the node's stored values: a
    // cancelled change does not reload the panels.
    EXPECT_EQ(outlets.text("ipAddress"), "192.168.1.60");
    EXPECT_EQ(outlets.text("channelOffset1"), "9");
    EXPECT_EQ(outlets.text("deviceType"), "zEPH4 PRO");
}

// Whether a refused edit blocks the change depends on what the address packet carries. The
// extended packet takes port and recorder settings along, so an invalid one among them stops it;
// the legacy and pixel network packets do not, so the same kind of edit is ignored and the
// confirmation comes.
TEST_F(AddressChangeTest, APendingEditShownRedRefusesTheChangeBeforeTheConfirmation) {
    const PollReply extended = zeph4Pro(3, 7);
    const PollReply legacy = zeph4Pro(2, 12);
    const PollReply pixelExtended = at(voxir4Pro(4, 1), "192.168.1.61");  // offers DHCP
    const PollReply pixelLegacy = at(voxir4Pro(2, 5), "192.168.1.62");   // offers DHCP
    const PollReply pixelOld = at(voxir(2, 4), "192.168.1.63");          // no DHCP
    const struct {
        const char* what;
        PollReply node;
        QByteArray dmxRecord;
        bool pixel;
        const char* field;
        const char* text;
        QString refusal;  // a line of the refusal; empty: the confirmation comes
    } cases[] = {
        {"extended: the ports go with it", extended, extendedReply(extended), false, "universe2Text",
         "70000", "Port 2 universe: \"70000\""},
        {"extended: the recorder goes with it", extended, extendedReply(extended), false,
         "playbackGroupValue", "30", "Playback group: \"30\""},
        {"legacy: the network packet takes no port", legacy, legacyReply(legacy), false,
         "universe2Text", "70000", ""},
        {"pixel extended: port A goes with it", pixelExtended, extendedReply(pixelExtended), true,
         "voxirChannelOffset1", "600", "Port A channel offset: \"600\""},
        {"pixel extended: the pixel record is not sent", pixelExtended,
         extendedReply(pixelExtended), true, "pixelCount3", "3000", ""},
        {"pixel extended: the DMX set's fields are not its own", pixelExtended,
         extendedReply(pixelExtended), true, "universe2Text", "70000", ""},
        {"pixel legacy: the network packet takes no port", pixelLegacy, legacyReply(pixelLegacy),
         true, "voxirChannelOffset1", "600", ""},
        {"pixel without DHCP: the pixel network packet", pixelOld, legacyReply(pixelOld), true,
         "pixelCount1", "3000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again drops the previous case's invalid edit, which could otherwise be the one
        // that refuses this case.
        start();
        openNode(c.node, c.dmxRecord, c.pixel);
        const QString suffix = c.pixel ? "Voxir" : "";
        enter(suffix, "192.168.1.70", "255.255.255.0", "192.168.1.1");
        typeInto(c.field, c.text);
        click(qPrintable("updateNetwork" + suffix));  // Cancel, if asked
        // Neither branch sends anything: the confirmation is cancelled by default, and the refusal
        // replaces it, as the single message shows.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(messages(), QStringList{c.pixel ? kConfirmPixel : kConfirmDmx});
        } else {
            ASSERT_EQ(messages(), QStringList{"Settings Not Written"});
            // Looks for one line only, since the text around it is not the subject here.
            EXPECT_TRUE(alerts->shown()[0].informativeText.contains(c.refusal))
                << alerts->shown()[0].informativeText.toStdString();
        }
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_TRUE(isListed(c.node.ip));
    }
}

// The received record with the header of a network packet and the new
// network settings; mode at modeAt unless modeAt is 0.
QByteArray networkPacket(QByteArray record, std::uint16_t opCode, std::uint8_t command,
                         const QByteArray& network, int modeAt, int mode, const QByteArray& guard) {
    // The record came in by value, so the edits from here on leave the caller's copy as it was.
    putHeader(record, opCode);
    // Art-Net's protocol version, 14, with the high byte first.
    record[10] = 0;
    record[11] = 14;
    record[12] = static_cast<char>(command);
    // Overwrites bytes 14 to 29. The replacement has to be exactly 16 bytes long, and the network
    // settings below exactly 12, or everything behind them would shift.
    record.replace(14, 16, guard);
    // Bytes 36 to 47 are the address, the mask and the gateway, four bytes each.
    record.replace(36, 12, network);
    // Offset 0 can stand for "no mode" because that byte belongs to the packet header and is never
    // a mode field.
    if (modeAt) record[modeAt] = static_cast<char>(mode);
    return record;
}

// Confirms the change for each kind of node and compares the whole datagram with one built from
// the record the node had sent. This also proves that bytes not named in the case go back
// unchanged. After the send, the node has to be gone from the list, the selection and the panels.
TEST_F(AddressChangeTest, EachGenerationGetsItsPacketAndTheNodeLeavesTheList) {
    struct Edit {
        const char* field;
        const char* text;
        // Counted from the start of the datagram, header included.
        int at;  // the 16-bit field it changes
        int value;
    };
    const PollReply legacyOld = at(zeph4(2, 12), "192.168.1.50");   // MAC 02:7C:4D:00:…
    const PollReply legacyNew = at(zeph4Pro(2, 12), "192.168.1.51");  // MAC 02:7C:4D:01:…
    const PollReply extended = at(zeph4Pro(3, 7), "192.168.1.52");
    const PollReply pixelLegacy = at(voxir(2, 5), "192.168.1.53");
    const PollReply pixelExtended = at(voxir4Pro(4, 1), "192.168.1.54");
    const PollReply pixelOld = at(voxir(2, 4), "192.168.1.55");
    const struct {
        const char* what;
        PollReply node;
        QByteArray dmxRecord;
        bool pixel;
        bool broadcast;
        const char* radio;
        // An edit still pending when the address is changed. The extended packet carries it along,
        // so it has to appear in the expected bytes.
        std::optional<Edit> edit;
        // Expected: the record the packet copies, and its framing.
        QByteArray base;
        std::uint16_t opCode;
        std::uint8_t command;
        // The mode byte sits at 48 in legacy packets and at 50 in extended ones. In these cases
        // static is 0, the 10 net is 2 and DHCP is 3; the packet for pixel nodes without DHCP has
        // no mode, so both values are 0.
        int modeAt, mode;
        QString host;
    } cases[] = {
        {"legacy, older MAC range", legacyOld, legacyReply(legacyOld), false, false,
         "networkMode10Net", std::nullopt, legacyReply(legacyOld), 0xF8F0, 0x85, 48, 2, legacyOld.ip},
        {"legacy, newer MAC range", legacyNew, legacyReply(legacyNew), false, false,
         "networkModeDHCP", std::nullopt, legacyReply(legacyNew), 0xF8F0, 0x81, 48, 3, legacyNew.ip},
        {"legacy by broadcast", legacyOld, legacyReply(legacyOld), false, true, "networkModeStatic",
         std::nullopt, legacyReply(legacyOld), 0xF8F0, 0x81, 48, 0, "255.255.255.255"},
        {"extended with a pending port edit", extended, extendedReply(extended), false, false,
         "networkModeDHCP", Edit{"channelOffset1", "9", 126, 9}, extendedReply(extended), 0xF8F1,
         0x85, 50, 3, extended.ip},
        {"extended by broadcast", extended, extendedReply(extended), false, true, "networkModeStatic",
         std::nullopt, extendedReply(extended), 0xF8F1, 0x85, 50, 0, "255.255.255.255"},
        {"pixel below 3 offering DHCP", pixelLegacy, legacyReply(pixelLegacy), true, false,
         "networkModeStaticVoxir", std::nullopt, legacyReply(pixelLegacy), 0xF8F0, 0x81, 48, 0,
         pixelLegacy.ip},
        {"pixel from 3 with a pending port A edit", pixelExtended, extendedReply(pixelExtended), true,
         false, "networkModeDHCPVoxir", Edit{"voxirChannelOffset1", "7", 126, 7},
         extendedReply(pixelExtended), 0xF8F1, 0x85, 50, 3, pixelExtended.ip},
        {"pixel without DHCP: the 286-byte record", pixelOld, legacyReply(pixelOld), true, false,
         nullptr, std::nullopt, pixelReply(pixelOld), 0xFAF0, 0x81, 0, 0, pixelOld.ip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Triggering toggles the menu item, so this counts on start() having left it off.
        if (c.broadcast) broadcastItem()->trigger();
        openNode(c.node, c.dmxRecord, c.pixel);
        const QString suffix = c.pixel ? "Voxir" : "";
        enter(suffix, "10.1", "255.0.0.0", "10.0.0.254");
        if (c.radio) check(c.radio);
        QByteArray expected = networkPacket(c.base, c.opCode, c.command,
                                            network("10.0.0.1", "255.0.0.0", "10.0.0.254"), c.modeAt,
                                            c.mode, guard());
        if (c.edit) {
            typeInto(c.edit->field, c.edit->text);
            // For the offset edit of 9 this changes the two bytes at 126 and 127 and nothing else.
            putBe16(expected, c.edit->at, c.edit->value);
        }
        // The answer has to be in place before the click, because the confirmation is shown and
        // answered during it.
        alerts->answer({"OK"});
        click(qPrintable("updateNetwork" + suffix));

        // Stops here on a wrong count, since the next lines read the first entry.
        ASSERT_EQ(sent().size(), 1);
        EXPECT_EQ(sent()[0].host, c.host);
        EXPECT_EQ(sent()[0].port, 6454);
        // Compared as hex so that a mismatch prints as readable bytes.
        EXPECT_EQ(sent()[0].datagram.toHex(), expected.toHex());
        EXPECT_EQ(messages(), QStringList{c.pixel ? kConfirmPixel : kConfirmDmx});
        EXPECT_FALSE(isListed(c.node.ip));
        EXPECT_EQ(selectedRow(), -1);
        EXPECT_EQ(Outlets(&app->window()).text("deviceType"), "No device");
    }
}

// The node is dropped once the user has confirmed, whether or not a packet could go out.
TEST_F(AddressChangeTest, BroadcastRefusedWithTwoInterfacesSendsNothingAndStillDropsTheNode) {
    // Two interfaces in different subnets, the condition under which broadcasting is refused.
    start({interfaceEntry("eth0", "192.168.1.20"), interfaceEntry("eth1", "10.0.0.20")});
    broadcastItem()->trigger();
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    enter("", "192.168.1.60", "255.255.255.0", "192.168.1.1");
    alerts->answer({"OK"});
    click("updateNetwork");
    EXPECT_TRUE(sent().isEmpty());
    // The order matters: the user confirms first, and the broadcast is refused only when the
    // packet is about to be sent.
    EXPECT_EQ(messages(), (QStringList{kConfirmDmx, "Can't Use Settings Broadcast Mode"}));
    EXPECT_EQ(alerts->shown()[1].buttons, QStringList{"OK"});
    // The refusal also switches broadcast mode off, in the menu as well as in the application's
    // setting.
    EXPECT_FALSE(broadcastItem()->isChecked());
    EXPECT_FALSE(app->settingsBroadcast());
    EXPECT_FALSE(isListed(node.ip));
}

// The packet is a copy of a received record with new network settings in it. With no such record
// the command must stop before the confirmation and keep the node, rather than send something
// incomplete.
TEST_F(AddressChangeTest, WithoutTheRecordThePacketIsBuiltFromNothingIsSentAndTheNodeStays) {
    const struct {
        const char* what;
        PollReply opened, other;  // the first gets its record, the second not
        QByteArray record;
    } cases[] = {
        {"legacy: DHCP would go out as static", zeph4Pro(2, 12), at(zeph4Pro(2, 12), "192.168.1.51"),
         legacyReply(zeph4Pro(2, 12))},
        {"extended: the builder has no record", zeph4Pro(3, 7), at(zeph4Pro(3, 7), "192.168.1.51"),
         extendedReply(zeph4Pro(3, 7))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        open(c.opened, c.record);
        // Opened without a record, so the selected node has none although the panel still shows
        // the first node's values.
        open(c.other);  // the button stays offered from the first node
        enter("", "192.168.1.60", "255.255.255.0", "192.168.1.1");
        check("networkModeDHCP");
        click("updateNetwork");
        // The only message, so the confirmation was never shown.
        EXPECT_EQ(messages(), QStringList{kNotChanged});
        EXPECT_EQ(alerts->shown()[0].buttons, QStringList{"Close"});
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_TRUE(isListed(c.other.ip));
        // The second node is still selected; its row is its place in the list of nodes.
        EXPECT_EQ(selectedRow(), app->discovery().nodes().indexOf(c.other.ip));
    }

    // A pixel controller whose pixel record arrived but not its extended one.
    start();
    const PollReply pixel = voxir4Pro(4, 1);
    // Only the pixel record is handed over. It is enough to make the button available, but from
    // version 3 on the address packet is built from the extended record.
    open(pixel, pixelReply(pixel));
    enter("Voxir", "192.168.1.60", "255.255.255.0", "192.168.1.1");
    click("updateNetworkVoxir");
    EXPECT_EQ(messages(), QStringList{kNotChanged});
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(isListed(pixel.ip));
}

// Selecting a node requests its settings, so if removing the row moved the selection to a
// neighbour, a second packet would go out.
TEST_F(AddressChangeTest, TheSelectionIsClearedBeforeTheRowGoesSoNoNeighbourIsRequested) {
    for (const char* ip : {"192.168.1.50", "192.168.1.51", "192.168.1.52"})
        list(at(zeph4Pro(3, 7), ip));
    // The middle one of three has a neighbour on either side, so a selection that slips in either
    // direction would be noticed.
    const PollReply middle = at(zeph4Pro(3, 7), "192.168.1.51");
    open(middle, extendedReply(middle));
    enter("", "192.168.1.61", "255.255.255.0", "192.168.1.1");
    alerts->answer({"OK"});
    click("updateNetwork");
    ASSERT_EQ(sent().size(), 1);  // the address packet, no settings request for a neighbour
    EXPECT_EQ(sent()[0].host, middle.ip);
    EXPECT_EQ(app->discovery().nodes().size(), 2);
    EXPECT_FALSE(isListed(middle.ip));
    EXPECT_EQ(selectedRow(), -1);
    // Checked apart from the selected row, because Qt keeps a current index besides the selection
    // and moves it to a neighbour when its row is removed.
    EXPECT_FALSE(app->window().findChild<QTableView*>("deviceTable")->currentIndex().isValid());
    EXPECT_EQ(Outlets(&app->window()).text("ipAddress"), "");
    EXPECT_EQ(messages(), QStringList{kConfirmDmx});
}

// The button follows the selected node, not the panel's contents: the first node enables it,
// selecting the second disables it, and the second one's own pixel record enables it again.
TEST_F(AddressChangeTest, ThePixelAddressChangeIsOfferedOnlyOnceTheNodesPixelRecordArrived) {
    const PollReply first = voxir4Pro(4, 1);
    openPixel(first, extendedReply(first));
    auto* button = Outlets(&app->window()).widget("updateNetworkVoxir");
    EXPECT_TRUE(button->isEnabled());
    const PollReply second = at(voxir4Pro(4, 1), "192.168.1.51");
    open(second, extendedReply(second));  // its fields still show the first node's addresses
    EXPECT_FALSE(button->isEnabled());
    // Arrives from the second node's address, which is what ties the record to that node.
    link->inject(pixelReply(second), second.ip);
    EXPECT_TRUE(button->isEnabled());
}

// Both panels have name fields, and the command must read those of the panel whose button was
// clicked.
TEST_F(AddressChangeTest, RenameSendsTheNamesOfThePanelSetByArtAddress) {
    const struct {
        const char* what;
        PollReply node;
        bool pixel;
    } cases[] = {
        {"DMX node", zeph4Pro(3, 7), false},
        {"pixel controller: the pixel copy's names", at(voxir4Pro(4, 1), "192.168.1.51"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openNode(c.node, extendedReply(c.node), c.pixel);
        const QString suffix = c.pixel ? "Voxir" : "";
        // For the pixel case these stay in the DMX fields as decoys and must not be sent. For the
        // DMX case the suffix is empty, so the next two lines overwrite them.
        typeInto("shortName", "DMX copy");
        typeInto("longName", "DMX copy long");
        typeInto(qPrintable("shortName" + suffix), "Truss Left");
        typeInto(qPrintable("longName" + suffix), "Left truss, upstage");
        click(qPrintable("updateName" + suffix));

        // The length of a complete ArtAddress packet. Bytes not set below stay zero, among them
        // the last one, the command, where zero means no action.
        QByteArray expected(107, '\0');
        putHeader(expected, 0x6000);
        expected[11] = 14;
        expected[12] = 0x7F;                           // NetSwitch: no change
        putText(expected, 14, 18, "Truss Left");       // short name
        putText(expected, 32, 64, "Left truss, upstage");  // long name
        // Bytes 96 to 104: four for SwIn, four for SwOut and one for SubSwitch.
        expected.replace(96, 9, QByteArray(9, '\x7F'));  // SwIn, SwOut, SubSwitch: no change
        expected[105] = '\xFF';                         // AcnPriority: no change
        ASSERT_EQ(sent().size(), 1);
        EXPECT_EQ(sent()[0].host, c.node.ip);
        EXPECT_EQ(sent()[0].datagram.toHex(), expected.toHex());
        EXPECT_TRUE(alerts->shown().isEmpty());
        // Unlike an address change, a rename keeps the node in the list.
        EXPECT_TRUE(isListed(c.node.ip));
    }
}

// What the field shows can differ from the bytes the node sent, so a short name nobody edited must
// be taken from the node and not from the field.
TEST_F(AddressChangeTest, ANameLeftAsShownGoesBackWithTheBytesTheNodeHolds) {
    PollReply node = zeph4Pro(3, 7);
    // The literal is split before the 1 because a hex escape takes in every hex digit that
    // follows; unsplit, the 1 would be read as part of \xAE.
    node.shortName = "FOH \xE2\x80\xAE" "1";  // shown with U+FFFD for the override
    open(node, extendedReply(node));
    typeInto("longName", "A new long name");
    click("updateName");
    ASSERT_EQ(sent().size(), 1);
    // Four bytes for "FOH ", three for the override and one for the 1 make eight; the ninth is the
    // terminating zero of the literal.
    EXPECT_EQ(sent()[0].datagram.mid(14, 9), QByteArray("FOH \xE2\x80\xAE" "1", 9));  // and its zero
    EXPECT_EQ(sent()[0].datagram.mid(32, 15), QByteArray("A new long name"));
}

// ArtAddress, the boot-loader command and the snapshot carry no MAC address:
// a node claiming an address that is not one host in the subnet gets none.
TEST_F(AddressChangeTest, PacketsWithoutAMacGoOnlyToAUnicastHostInsideTheSubnet) {
    // One refusal serves all three commands, so a single expected alert covers every combination
    // below.
    const discovery::Alert outside = discovery::Alert::refusal(
        "Device Is Outside Network Subnet Range", "Change your network settings to match the device.");
    // One address from another network, then the subnet's broadcast address, its network address
    // and the limited broadcast. The last three would reach no host or more than one.
    for (const char* ip : {"10.0.0.7", "192.168.1.255", "192.168.1.0", "255.255.255.255"}) {
        for (const char* button : {"updateName", "updateFirmwareButton", "snapshot1"}) {
            SCOPED_TRACE(std::string(ip) + " " + button);
            // A new start for each of the twelve combinations, so the single alert expected below
            // belongs to this click.
            start();
            const PollReply node = at(zeph4Pro(3, 7), ip);
            open(node, extendedReply(node));
            click(button);
            EXPECT_TRUE(sent().isEmpty());
            ASSERT_EQ(alerts->shown().size(), 1);
            EXPECT_EQ(alerts->shown()[0], outside);
        }
    }
}

// The commands check the selection themselves and do not rely on their buttons being disabled.
TEST_F(AddressChangeTest, WithoutASelectedNodeTheCommandsSaySo) {
    const PollReply node = zeph4Pro(3, 7);
    open(node, extendedReply(node));
    // Clears the selection only; the node stays listed and its panel open, so the buttons can
    // still be clicked.
    app->window().findChild<QTableView*>("deviceTable")->clearSelection();
    const discovery::Alert none = discovery::Alert::refusal(
        "No Device Selected", "Select a device in the zEPH Nodes\rlist and try again.");
    for (const char* button : {"updateNetwork", "updateName"}) {  // still offered
        alerts->clear();
        click(button);
        EXPECT_EQ(alerts->shown(), QList<discovery::Alert>{none}) << button;
    }
    alerts->clear();
    // Called directly, without their buttons, to show that the check lies in the commands. Each
    // adds one alert, hence the two expected.
    app->addressChange().updateNetworkVoxir();
    app->recovery().updateFirmwareAction();
    EXPECT_EQ(alerts->shown(), (QList<discovery::Alert>{none, none}));
    EXPECT_TRUE(sent().isEmpty());
}

}  // namespace
}  // namespace zeph::testing
