#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "DiscoveryFixture.h"

using namespace zeph::testing;
using zeph::discovery::Alert;

namespace {

// Expected for the recorder models with older firmware: in the cases below zEPH4 PRO shows it at
// 3.6 and no longer at 3.7.
const QString kNotice = "UPDATE FIRMWARE! Only basic Play/Record functions supported";
// Alerts are compared whole, so the carriage returns between the lines of the message count as
// well.
const Alert kSubnetAlert = Alert::refusal(
    "Device Is Outside Network Subnet Range",
    "Change your network settings to match the device.\rFirst try enabling Special | Settings "
    "Broadcast\rthen use Special | Fix My Device function if necessary.");

// What identifies a request here: its operation code and the length of the whole datagram. The
// defaulted comparison lets whole lists be compared, order included.
struct Request {
    std::uint16_t opCode;
    qsizetype size;
    bool operator==(const Request&) const = default;
};
constexpr Request kLegacy{0xF8F0, 90}, kNew{0xF8F1, 176}, kPixel{0xFAF0, 286};

}  // namespace

class Selection : public DiscoveryFixture {
protected:
    void SetUp() override { start(); }
    // Collects the settings requests in the order sent. Polls (0x2000) and triggers (0x9900) are
    // skipped, since they are not part of what a selection asks for. Each remaining datagram is
    // also checked against the expected host, so a request to a wrong address fails here even if
    // its code and size are right.
    QList<Request> requests(const QString& host) {
        QList<Request> r;
        for (const auto& s : sent()) {
            if (opCodeOf(s.datagram) == 0x2000 || opCodeOf(s.datagram) == 0x9900) continue;
            EXPECT_EQ(s.host, host);
            r.append({opCodeOf(s.datagram), s.datagram.size()});
        }
        return r;
    }
    // Gives the object name of the page on top, which does not depend on the order of the pages in
    // the stack.
    QString panelSet() {
        return window.findChild<QStackedWidget*>("panelSets")->currentWidget()->objectName();
    }
};

TEST_F(Selection, ModelAndFirmwareChooseThePanelSetTheRequestsAndTheRecorder) {
    struct Case {
        const char* what;
        PollReply node;
        QString panelSet;
        QList<Request> requests;
        bool recorderViews;
        QString showSelectorHook;  // hook run after show 1 is selected, or empty
        QString notice;            // showDescription(Voxir) text
    };
    const QString ip = "192.168.1.50";
    const QList<Case> cases{
        {"zEPH4 2.5", zeph4(ip, 2, 5), "deviceTabs", {kLegacy}, false, "", ""},
        {"zEPH4 PRO 3.6", byOem(ip, kOemZeph4Pro, 3, 6), "deviceTabs", {kNew}, true,
         "showSelectorAction", kNotice},
        {"zEPH4 PRO 3.7", byOem(ip, kOemZeph4Pro, 3, 7), "deviceTabs", {kNew}, true,
         "showSelectorAction", ""},
        {"zEPH4 PRO 4.0", byOem(ip, kOemZeph4Pro, 4, 0), "deviceTabs", {kNew}, true,
         "showSelectorAction", ""},
        {"kappaBUS2 PRO 3.0", byOem(ip, kOemKappaBus2Pro, 3, 0), "deviceTabs", {kNew}, true,
         "showSelectorAction", kNotice},
        {"VoXIR4 PRO 4.1", byOem(ip, kOemVoxir4Pro, 4, 1), "voxirDeviceTabs", {kNew, kPixel},
         false, "showSelectorVoxirAction", ""},
        {"VoXIR4 PRO 3.2", byOem(ip, kOemVoxir4Pro, 3, 2), "voxirDeviceTabs", {kNew, kPixel},
         false, "showSelectorVoxirAction", kNotice},
        {"VoXIR 2.0", byOem(ip, kOemVoxir, 2, 0), "voxirDeviceTabs", {kLegacy, kPixel}, false,
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        discovery->scan();
        window.findChild<QTabWidget*>("deviceTabs")->setCurrentIndex(2);
        window.findChild<QTabWidget*>("voxirDeviceTabs")->setCurrentIndex(2);
        controls.setCurrentIndex("showSelector", 0);
        controls.setCurrentIndex("showSelectorVoxir", 0);
        hookCalls.clear();
        PollReply r = c.node;
        r.nodeReport = "#0001 [0003] OK";
        listAndSelect(r);

        EXPECT_EQ(panelSet(), c.panelSet);
        EXPECT_EQ(requests(ip), c.requests);
        EXPECT_TRUE(alerts.shown().isEmpty());
        const bool pixel = c.panelSet == "voxirDeviceTabs";
        const QString suffix = pixel ? "Voxir" : "";
        EXPECT_EQ(window.findChild<QTabWidget*>(c.panelSet)->currentIndex(), 0);
        if (!pixel) {
            EXPECT_FALSE(controls.isShown("recorderView")) << "its options come with the record";
            EXPECT_EQ(controls.isShown("controlsView"), c.recorderViews);
        }
        EXPECT_EQ(hookCalls, c.showSelectorHook.isEmpty() ? QStringList{}
                                                          : QStringList{c.showSelectorHook});
        EXPECT_EQ(controls.currentIndex("showSelector" + suffix),
                  c.showSelectorHook.isEmpty() ? 0 : 1);
        EXPECT_EQ(controls.text("showDescription" + suffix), c.notice);

        zeph::protocol::ArtNetNode& node = *discovery->selectedNode();
        EXPECT_EQ(controls.text("macAddress" + suffix), QString::fromStdString(node.GetMACAddress()));
        EXPECT_EQ(controls.text("nodeIPAddress" + suffix), ip);
        EXPECT_EQ(controls.text("deviceType" + suffix), QString::fromStdString(node.GetDeviceType()));
        EXPECT_EQ(controls.text("firmwareVersion" + suffix),
                  QString("v%1.%2").arg(c.node.firmwareHi).arg(c.node.firmwareLo));
        EXPECT_EQ(controls.text("shortName" + suffix), "Stage L");
        EXPECT_EQ(controls.text("longName" + suffix), "Stage left truss");
        EXPECT_EQ(controls.text("oemCode"), QString::fromStdString(node.GetOEMCode()));
        EXPECT_EQ(controls.text("oemCodeVoxir"), QString::fromStdString(node.GetOEMCode()));
        EXPECT_EQ(controls.text("nodeReport"), pixel ? "#0001 [0003] OK" : "");
        for (const char* box : {"macAddressBox", "nodeIPAddressBox", "nodeInformationBox"})
            EXPECT_TRUE(controls.isShown(box + suffix)) << box;
        EXPECT_FALSE(controls.widget(pixel ? "updateNameVoxir" : "updateName")->isEnabled());
        EXPECT_FALSE(
            controls.widget(pixel ? "updateFirmwareVoxir" : "updateFirmwareButton")->isEnabled());
    }
}

TEST_F(Selection, AnUnrecognisedDeviceRaisesUnknownDeviceAndIsNotAsked) {
    // The first has a known OEM code, but its firmware 2.9 is below the 3.0 accepted in the table
    // above. The second has a code that is not recognised at all.
    for (const PollReply& r : {byOem("192.168.1.50", kOemKappaBus2Pro, 2, 9),
                               byOem("192.168.1.51", 0x2C6F, 3, 0)}) {
        alerts.clear();
        // Puts the stack on the same page before each case, so the second one cannot just inherit
        // the hint left by the first.
        window.findChild<QStackedWidget*>("panelSets")->setCurrentIndex(1);
        listAndSelect(r);
        EXPECT_TRUE(requests(r.ip).isEmpty());
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown()[0], Alert::refusal("Unknown Device!"));
        EXPECT_EQ(panelSet(), "noSelectionHint");  // no panel set for it
    }
}

TEST_F(Selection, ANodeOutsideTheSubnetIsAskedFirstThenTheAlertShows) {
    listAndSelect(zeph4("10.0.0.7", 3, 7));
    EXPECT_EQ(requests("10.0.0.7"), QList<Request>{kNew});
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0], kSubnetAlert);

    // Unknown and outside: both alerts, in that order.
    alerts.clear();
    // An unknown device gets no request, but the subnet check still runs after its own alert.
    listAndSelect(byOem("10.0.0.8", 0x1234, 3, 0));
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[0].message, "Unknown Device!");
    EXPECT_EQ(alerts.shown()[1], kSubnetAlert);
}

TEST_F(Selection, SettingsBroadcastModeSendsRequestsByBroadcastWithoutTheSubnetAlert) {
    settingsBroadcast = true;
    listAndSelect(byOem("10.0.0.7", kOemVoxir4Pro, 4, 1));
    EXPECT_EQ(requests("255.255.255.255"), (QList<Request>{kNew, kPixel}));
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(Selection, SettingsBroadcastModeWithSeveralInterfacesUsesTheSelectedBroadcast) {
    start({kEth0, ethernet("eth1", "10.0.0.5", "255.255.0.0", "10.0.255.255")});
    settingsBroadcast = true;
    listAndSelect(zeph4("10.0.0.7", 2, 5));
    EXPECT_EQ(requests("192.168.1.255"), QList<Request>{kLegacy});
}

TEST_F(Selection, DeselectingClearsTheWindowAndSendsNothing) {
    listAndSelect(byOem("192.168.1.50", kOemZeph4Pro, 4, 0));
    EXPECT_EQ(controls.text("deviceType"), "zEPH4 PRO");
    // Drops the requests caused by selecting the node, so that the check below sees only what
    // deselecting sends.
    link().clearSent();
    select(-1);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(controls.text("deviceType"), "No device");
    EXPECT_EQ(controls.text("macAddress"), "");
    EXPECT_FALSE(controls.isShown("macAddressBox"));
}

TEST_F(Selection, ClearUserInterfaceResetsExactlyItsControls) {
    // Every field gets a marker. The last two, shortNameVoxir and captureFileSize, are missing
    // from the list of cleared fields further down and must keep it.
    for (const char* field : {"macAddress", "nodeIPAddress", "ipAddress", "subnetMask", "gateway",
                              "firmwareVersion", "shortName", "longName", "nodeReport", "oemCode",
                              "showDescription", "masterScript", "freeSpaceValue", "volumeValue",
                              "clockValue", "showDescriptionVoxir", "masterScriptVoxir",
                              "freeSpaceValueVoxir", "volumeValueVoxir", "clockValueVoxir",
                              "shortNameVoxir", "captureFileSize"})
        controls.setText(field, "x");
    controls.setChecked("networkModeDHCP", true);
    for (const char* s : {"", "Voxir"}) {
        controls.setChecked(QString("recordEnable") + s, true);
        controls.setChecked(QString("controlBroadcast") + s, true);
    }
    const QStringList hidden{"port1View", "port2View", "port3View", "port4View", "macAddressBox",
                             "nodeIPAddressBox", "networkSettingsBox", "networkModeBox",
                             "nodeInformationBox", "igmp2Box", "macAddressBoxVoxir",
                             "nodeIPAddressBoxVoxir", "networkSettingsBoxVoxir",
                             "networkModeBoxVoxir", "nodeInformationBoxVoxir", "igmp2BoxVoxir",
                             "voxirModeTabView", "voxirPort1View", "out1View", "out2View",
                             "out3View", "out4View"};
    for (const QString& name : hidden) controls.setShown(name, true);
    // These two views go the opposite way: they start hidden and the clear has to show them.
    controls.setShown("networkTabView", false);
    controls.setShown("voxirNetworkTabView", false);
    // Three buttons are enabled, but the clear may disable only the two for firmware.
    // updateNetwork serves as the control that must be left alone.
    for (const char* b : {"updateFirmwareButton", "updateFirmwareVoxir", "updateNetwork"})
        controls.setEnabled(b, true);

    discovery->clearUserInterface();

    for (const char* field : {"macAddress", "nodeIPAddress", "ipAddress", "subnetMask", "gateway",
                              "firmwareVersion", "shortName", "longName", "nodeReport", "oemCode",
                              "showDescription", "masterScript", "freeSpaceValue", "volumeValue",
                              "clockValue", "showDescriptionVoxir", "masterScriptVoxir",
                              "freeSpaceValueVoxir", "volumeValueVoxir", "clockValueVoxir"})
        EXPECT_EQ(controls.text(field), "") << field;
    EXPECT_EQ(controls.text("deviceType"), "No device");
    EXPECT_EQ(controls.text("shortNameVoxir"), "x");   // the pixel identity stays
    EXPECT_EQ(controls.text("captureFileSize"), "x");  // not the clear's
    // No mode may stay chosen. In an exclusive group Qt ignores setChecked(false) on the checked
    // button, so a clear that relied on it alone would leave DHCP checked.
    for (const char* radio :
         {"networkMode2Net", "networkMode10Net", "networkModeDHCP", "networkModeStatic"})
        EXPECT_FALSE(controls.isChecked(radio)) << radio;
    // The choice between selected node and broadcast does not end up empty like the network mode;
    // it returns to the selected node.
    for (const char* s : {"", "Voxir"}) {
        EXPECT_FALSE(controls.isChecked(QString("recordEnable") + s));
        EXPECT_TRUE(controls.isChecked(QString("controlSelectedNode") + s));
        EXPECT_FALSE(controls.isChecked(QString("controlBroadcast") + s));
    }
    for (const QString& name : hidden) EXPECT_FALSE(controls.isShown(name)) << name.toStdString();
    EXPECT_TRUE(controls.isShown("networkTabView"));
    EXPECT_TRUE(controls.isShown("voxirNetworkTabView"));
    EXPECT_FALSE(controls.widget("updateFirmwareButton")->isEnabled());
    EXPECT_FALSE(controls.widget("updateFirmwareVoxir")->isEnabled());
    EXPECT_TRUE(controls.widget("updateNetwork")->isEnabled());
}

TEST_F(Selection, EnableDisableControlsSwitchesScriptAgainstFollowOnInBothCopies) {
    // 7 shows that any value other than 0 counts as set, and the final 0 shows that the switch can
    // be undone.
    for (int flag : {0, 1, 7, 0}) {
        discovery->EnableDisableControls(flag);
        for (const char* s : {"", "Voxir"}) {
            const QString suffix(s);
            EXPECT_EQ(controls.isShown("masterScript" + suffix), flag == 0);
            EXPECT_EQ(controls.isShown("masterScriptLabel" + suffix), flag == 0);
            EXPECT_EQ(controls.isShown("nextShowSelector" + suffix), flag != 0);
            EXPECT_EQ(controls.isShown("nextShowFollowLabel" + suffix), flag != 0);
        }
    }
}

// An alert runs its own event loop while select() is still on the stack. Datagrams that come in
// then must wait, or they would change the list and the selected node under the caller.
TEST_F(Selection, RepliesArrivingDuringAnAlertAreHandledAfterItCloses) {
    const PollReply outside = zeph4("10.0.0.7", 3, 7);
    reply(outside);
    QStringList seenDuringAlert;
    alerts.whileOpen([&](const Alert&) {
        inject(settingsReply(SettingsKind::New, outside.mac), outside.ip);
        reply(zeph4("192.168.1.77", 3, 7));
        // A snapshot taken while the alert is open: no fill calls yet, followed by the node count.
        // The single entry "1" therefore proves that neither datagram was handled.
        seenDuringAlert = fills.calls;
        seenDuringAlert << QString::number(discovery->nodes().size());
    });
    select(0);
    EXPECT_EQ(seenDuringAlert, QStringList{"1"});
    EXPECT_EQ(discovery->nodes().size(), 1);  // the caller finishes first
    // The waiting datagrams are handled only once control is back in the event loop, so the
    // results below need this call.
    QCoreApplication::processEvents();
    // The settings reply is not lost by waiting: it carries the MAC of the node selected meanwhile
    // and fills its tabs.
    EXPECT_EQ(fills.calls, QStringList({"fillNetworkTabSettingsNew", "fillPortTabsNew"}));
    EXPECT_EQ(discovery->nodes().size(), 2);
}

TEST_F(Selection, TheIdentityAndReportShowNoBidirectionalControls) {
    PollReply node = zeph4("192.168.1.50", 3, 7);
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, so
    // the 1 would otherwise become part of it. The three bytes are one character, U+202E, and are
    // shown as one U+FFFD.
    node.shortName = "FOH \xE2\x80\xAE" "1";
    node.nodeReport = "#0001 [0001] \xE2\x80\xAE" "KO";
    listAndSelect(node);
    EXPECT_EQ(controls.text("shortName"), QString("FOH ") + QChar(0xFFFD) + "1");
    reply(node);  // a repeated poll reply of the selected node shows its report
    EXPECT_EQ(controls.text("nodeReport"), QString("#0001 [0001] ") + QChar(0xFFFD) + "KO");
}
