// The network and identity panel: fills from the legacy, extended and pixel
// records, the unsolicited-report box and the collect rules.

#include "PanelFixture.h"

namespace zeph::testing {
namespace {

// Loads poll replies and settings records into the network and identity panel and its pixel copy,
// whose widgets end in "Voxir", then checks which controls are offered and what a collect writes
// back. Three fills are involved: one for the legacy record, one for the extended record, and one
// for the pixel copy, which picks its record by firmware. The mode numbers are the same in both
// records: 0 is static, 1 and 2 are the 2 and 10 nets, and 3 is DHCP. An unsolicited-report period
// of 0 means that the box is off.
class NetworkPanelTest : public PanelFixture {};

// Expected state of the three mode buttons that vary. Static has no entry because the test expects
// it enabled for each row.
struct ModeOffer {
    const char* what;
    PollReply reply;
    bool twoNet, tenNet, dhcp;
};

TEST_F(NetworkPanelTest, LegacyFillOffersTheModesOfTheModelAndFirmware) {
    // Model and firmware both count. At 2.12 the plain zEPH4 gets the two fixed nets but no DHCP,
    // while the PRO gets DHCP and no fixed nets. One version earlier, at 2.11, the PRO is left
    // with static alone.
    const ModeOffer cases[] = {
        {"plain zEPH4", zeph4(2, 12), true, true, false},
        {"PRO at 2.11", zeph4Pro(2, 11), false, false, false},
        {"PRO at 2.12", zeph4Pro(2, 12), false, false, true},
        {"PRO at 3.0", zeph4Pro(3, 0), false, false, true},
        {"VoXIR at 2.12", voxir(2, 12), false, false, true},
    };
    for (const ModeOffer& c : cases) {
        auto n = node(c.reply, 4, LegacySettings{}.bytes());
        panels.fillNetworkTab(*n);
        EXPECT_EQ(enabled("networkMode2Net"), c.twoNet) << c.what;
        EXPECT_EQ(enabled("networkMode10Net"), c.tenNet) << c.what;
        EXPECT_EQ(enabled("networkModeDHCP"), c.dhcp) << c.what;
        EXPECT_TRUE(enabled("networkModeStatic")) << c.what;
        EXPECT_FALSE(shown("igmp2Box")) << c.what;
        EXPECT_TRUE(shown("networkModeBox")) << c.what;
    }
}

TEST_F(NetworkPanelTest, LegacyFillShowsAddressesIdentityAndMode) {
    LegacySettings s;
    // Differs from the address the node is reached at, so the checks below can tell ipAddress,
    // which follows the record, from nodeIPAddress, which does not.
    s.ip = "10.0.0.7";
    s.mask = "255.0.0.0";
    s.gateway = "10.0.0.1";
    s.networkMode = 2;
    auto n = node(zeph4(2, 9), 4, s.bytes());
    panels.fillNetworkTab(*n);

    EXPECT_EQ(text("macAddress"), "02:7C:4D:00:30:01");
    EXPECT_EQ(text("nodeIPAddress"), "192.168.1.50");
    EXPECT_EQ(text("ipAddress"), "10.0.0.7");
    EXPECT_EQ(text("subnetMask"), "255.0.0.0");
    EXPECT_EQ(text("gateway"), "10.0.0.1");
    EXPECT_EQ(text("deviceType"), "zEPH4");
    EXPECT_EQ(text("firmwareVersion"), "v2.9");
    EXPECT_EQ(text("shortName"), "Stage L");
    EXPECT_EQ(text("longName"), "Stage left truss");
    EXPECT_TRUE(on("networkMode10Net"));
    EXPECT_FALSE(on("networkModeStatic"));
    EXPECT_TRUE(enabled("updateName"));
}

TEST_F(NetworkPanelTest, NamesAreShownWithoutBidirectionalControlsInBothCopies) {
    PollReply reply = zeph4(3, 7);
    // The literal is split because a hex escape takes in as many hex digits as follow: without the
    // break, the "1" would become part of \xAE.
    reply.shortName = "FOH \xE2\x80\xAE" "1";  // U+202E would turn "1" around
    reply.longName = "Long\x1B[2J";                // an escape sequence
    ExtendedSettings s;
    s.mac = reply.mac;
    auto n = node(reply, 4, s.bytes());
    panels.fillNetworkTabSettingsNew(*n);
    panels.fillVoxirNetworkTab(*n);
    for (const QString suffix : {"", "Voxir"}) {
        // Each control character is replaced by one U+FFFD, not one per byte: U+202E takes three
        // bytes in UTF-8. Of the escape sequence only the escape character goes, and "[2J" stays
        // as harmless text.
        EXPECT_EQ(text("shortName" + suffix), QString("FOH ") + QChar(0xFFFD) + "1");
        EXPECT_EQ(text("longName" + suffix), QString("Long") + QChar(0xFFFD) + "[2J");
    }
}

TEST_F(NetworkPanelTest, ModeValueAboveThreeShowsNoButtonAndIsWrittenBackUnchanged) {
    LegacySettings s;
    // The first fill turns a button on, so that the second has something to clear. Without it,
    // four buttons that were off from the start would pass unnoticed.
    s.networkMode = 1;
    auto first = node(zeph4(2, 9), 4, s.bytes());
    panels.fillNetworkTab(*first);
    ASSERT_TRUE(on("networkMode2Net"));

    s.networkMode = 4;
    auto n = node(zeph4(2, 9), 4, s.bytes());
    panels.fillNetworkTab(*n);
    for (const char* mode : {"networkMode2Net", "networkMode10Net", "networkModeStatic",
                             "networkModeDHCP"}) {
        EXPECT_FALSE(on(mode)) << mode;
    }
    // With no button on, the collect has no choice to write and must leave the stored 4 alone.
    // Writing a default would change the node's network mode without the user asking for it.
    panels.updateNodeObject(n.get());
    EXPECT_EQ(n->GetNetworkModeValue(), 4);

    // Once a button is chosen the unknown value gives way: static is written as 0.
    click("networkModeStatic");
    panels.updateNodeObject(n.get());
    EXPECT_EQ(n->GetNetworkModeValue(), 0);
}

TEST_F(NetworkPanelTest, ExtendedFillOffersStaticAndDhcpAndShowsTheReportPeriod) {
    struct Case {
        int period;
        bool boxOn;
    };
    // The period alone drives the box and the field: 0 leaves the box off and the field disabled,
    // 30 turns both on. The field shows the number either way.
    for (const Case c : {Case{0, false}, Case{30, true}}) {
        ExtendedSettings s;
        s.networkMode = 3;
        s.igmpReportPeriod = c.period;
        auto n = node(zeph4(3, 2), 4, s.bytes());
        panels.fillNetworkTabSettingsNew(*n);
        // The extended fill offers DHCP even to a plain zEPH4, which the legacy fill does not, and
        // it disables the two fixed nets.
        EXPECT_FALSE(enabled("networkMode2Net"));
        EXPECT_FALSE(enabled("networkMode10Net"));
        EXPECT_TRUE(enabled("networkModeDHCP"));
        EXPECT_TRUE(on("networkModeDHCP"));
        EXPECT_TRUE(shown("igmp2Box"));
        EXPECT_EQ(on("unsolicitedReport"), c.boxOn) << c.period;
        EXPECT_EQ(text("unsolicitedPeriod"), QString::number(c.period));
        EXPECT_EQ(enabled("unsolicitedPeriod"), c.boxOn) << c.period;
    }
}

TEST_F(NetworkPanelTest, UnsolicitedReportBoxResetsThePeriodAndOffWritesZero) {
    ExtendedSettings s;
    s.igmpReportPeriod = 30;
    auto n = node(zeph4(3, 2), 4, s.bytes());
    panels.fillNetworkTabSettingsNew(*n);

    click("unsolicitedReport");  // off
    EXPECT_EQ(text("unsolicitedPeriod"), "0");
    EXPECT_FALSE(enabled("unsolicitedPeriod"));
    click("unsolicitedReport");  // on again
    // Turning the box on again gives the default of 90, not the 30 the record held before.
    EXPECT_EQ(text("unsolicitedPeriod"), "90");
    EXPECT_TRUE(enabled("unsolicitedPeriod"));
    type("unsolicitedPeriod", "45");
    panels.updateNodeObjectNew(n.get());
    EXPECT_EQ(n->GetSettingsNewIGMPReportPeriod(), 45);

    // Off: the period is written as 0 whatever the field held.
    w<QAbstractButton>("unsolicitedReport")->setChecked(false);
    // The box was switched with setChecked, which in Qt emits toggled but not clicked. However it
    // was turned off, the 45 typed before must not reach the node.
    panels.updateNodeObjectNew(n.get());
    EXPECT_EQ(text("unsolicitedPeriod"), "0");
    EXPECT_EQ(n->GetSettingsNewIGMPReportPeriod(), 0);
}

TEST_F(NetworkPanelTest, APeriodTheBoxSetsIsNeitherRedNorRefused) {
    ExtendedSettings s;
    s.igmpReportPeriod = 30;
    auto n = node(zeph4(3, 2), 4, s.bytes());
    const panels::PanelBindings::Records extended{protocol::SettingsRecordKind::SettingsNew};
    for (const char* typed : {"4", ""}) {
        // Filling again at the start of each round restores 30 and the neutral background, which
        // is then kept as the reference.
        panels.fillNetworkTabSettingsNew(*n);
        const QColor neutral = background("unsolicitedPeriod");
        type("unsolicitedPeriod", typed);
        // Confirms that the typed text really blocks the write, as 4 is below the minimum of 5 and
        // empty text is no number. Otherwise the check after the click would prove nothing.
        ASSERT_TRUE(panels.invalidEntriesAlert(discovery::PanelSet::Dmx, extended)) << typed;
        // The 0 set here would be red if judged like typed text, since the rule is 5 to 255. The
        // box therefore has to reset the field to neutral instead of having it checked, or
        // switching reports off would block the write.
        click("unsolicitedReport");  // off: "0", a value the program chose
        EXPECT_EQ(background("unsolicitedPeriod"), neutral) << typed;
        EXPECT_EQ(w<QLineEdit>("unsolicitedPeriod")->toolTip(), "") << typed;
        EXPECT_FALSE(panels.invalidEntriesAlert(discovery::PanelSet::Dmx, extended)) << typed;
        click("unsolicitedReport");  // on again: "90"
        EXPECT_EQ(background("unsolicitedPeriod"), neutral) << typed;
    }
}

TEST_F(NetworkPanelTest, PixelCopyFollowsTheRecordOfItsFirmware) {
    struct Case {
        const char* what;
        PollReply reply;
        bool dhcpEnabled, dhcp, statik, igmp;
    };
    // The two records disagree on purpose, DHCP in one and static in the other, so the button that
    // is on tells which record was read.
    LegacySettings legacy;
    legacy.networkMode = 3;  // DHCP
    ExtendedSettings extended;
    extended.networkMode = 0;  // static
    extended.igmpReportPeriod = 60;
    // The limits are 2.5 and 3.0. Below 2.5 the copy shows static with DHCP disabled, whatever the
    // records say; from 3.0 the report box appears as well.
    const Case cases[] = {
        {"2.4 ignores the records", voxir(2, 4), false, false, true, false},
        {"2.5 follows the legacy record", voxir(2, 5), true, true, false, false},
        {"3.0 follows the extended record", voxir(3, 0), true, false, true, true},
    };
    for (const Case& c : cases) {
        auto n = node(c.reply, 1, LegacySettings{}.bytes());
        // Both records go into each node, so the firmware version is the only thing left to decide
        // between them.
        n->inputKorvaneSettingsReply(discovery::toDatagram(legacy.bytes()));
        n->inputKorvaneSettingsNewReply(discovery::toDatagram(extended.bytes()));
        panels.fillVoxirNetworkTab(*n);
        EXPECT_FALSE(enabled("networkMode2NetVoxir")) << c.what;
        EXPECT_FALSE(on("networkMode10NetVoxir")) << c.what;
        EXPECT_EQ(enabled("networkModeDHCPVoxir"), c.dhcpEnabled) << c.what;
        EXPECT_EQ(on("networkModeDHCPVoxir"), c.dhcp) << c.what;
        EXPECT_EQ(on("networkModeStaticVoxir"), c.statik) << c.what;
        EXPECT_EQ(shown("igmp2BoxVoxir"), c.igmp) << c.what;
        EXPECT_TRUE(enabled("updateNameVoxir")) << c.what;
        EXPECT_TRUE(enabled("updateNetworkVoxir")) << c.what;
    }
    // Relies on the 3.0 row being last: its extended record, with a period of 60, is what the
    // widgets still show after the loop.
    EXPECT_EQ(text("unsolicitedPeriodVoxir"), "60");
    EXPECT_TRUE(on("unsolicitedReportVoxir"));
}

TEST_F(NetworkPanelTest, PixelCopyWithoutItsExtendedRecordShowsNothingOn) {
    // Firmware 3.1 calls for the extended record, but the node has only a legacy one. The fill
    // must not fall back on it: no mode is shown as on, and the period reads 0.
    auto n = node(voxir(3, 1), 1, LegacySettings{}.bytes());
    panels.fillVoxirNetworkTab(*n);
    EXPECT_FALSE(on("networkModeDHCPVoxir"));
    EXPECT_FALSE(on("networkModeStaticVoxir"));
    EXPECT_FALSE(on("unsolicitedReportVoxir"));
    EXPECT_EQ(text("unsolicitedPeriodVoxir"), "0");
}

}  // namespace
}  // namespace zeph::testing
