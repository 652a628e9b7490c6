// Each panel hands out every outlet it lays out as the member named after it
// (the outlet name without "Voxir", "voxir" and the port, output or filter
// number), and nothing else: behaviour reaches the widget the tests and the
// documentation name.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>

#include "panels/DmxPortPanel.h"
#include "panels/NetworkPanel.h"
#include "panels/PixelOutputPanel.h"
#include "panels/RecorderControlsPanel.h"
#include "panels/RecorderOptionsPanel.h"
#include "ui/MainWindow.h"

namespace zeph::testing {
namespace {

using panels::PanelCopy;

// A member's widget and the outlet name it must carry.
struct Member {
    // Held as QObject, the type namedDescendants searches for, so an object that is not a widget,
    // such as a QButtonGroup, can stand in the same list. The struct does not own it; the window
    // does.
    const QObject* object;
    QString outlet;
};

// Collects the names of the objects below the panel at whatever depth, since findChildren descends
// recursively by default. The panel itself is not among them, so its own name has to be compared
// apart. Being a set, the result holds a name once even if two children share it.
QSet<QString> namedDescendants(const QWidget& panel) {
    QSet<QString> names;
    for (const QObject* child : panel.findChildren<QObject*>()) {
        const QString name = child->objectName();
        // An object without a name cannot be an outlet, and qt_ is the prefix Qt gives to inner
        // parts of its own widgets, such as the viewport of a scroll area. Without this filter
        // those parts would be reported as outlets that lack a member. A name that begins with an
        // underscore is passed over in the same way.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !name.startsWith(u'_'))
            names.insert(name);
    }
    return names;
}

// Each member carries its outlet name, and the members are all the panel's outlets.
void expectMembers(const QWidget& panel, const QList<Member>& members) {
    QSet<QString> outlets;
    for (const Member& member : members) {
        // A null member ends this helper at once, before its name is read through the pointer and
        // before the sets are compared. ASSERT_NE leaves just the function it stands in, so the
        // calling test carries on.
        ASSERT_NE(member.object, nullptr) << member.outlet.toStdString();
        // Catches a member wired to the wrong widget: if gateway pointed at the subnetMask field,
        // its row would fail here although both names are laid out. The strings are converted
        // because GoogleTest prints std::string as readable text.
        EXPECT_EQ(member.object->objectName().toStdString(), member.outlet.toStdString());
        outlets.insert(member.outlet);
    }
    // The two differences together demand equal sets. A field newly laid out without a row in the
    // test is reported as having no member. A row whose name is not found below this panel is
    // reported as not in it, which also catches a member with the right name that lives in a
    // different panel.
    const QSet<QString> laidOut = namedDescendants(panel);
    for (const QString& name : laidOut - outlets) ADD_FAILURE() << "no member: " << name.toStdString();
    for (const QString& name : outlets - laidOut) ADD_FAILURE() << "not in the panel: " << name.toStdString();
}

// GoogleTest builds a fresh fixture, and with it a fresh main window, for each test. There is no
// node and there are no bindings, since these tests look just at pointers and object names.
class PanelMembersTest : public ::testing::Test {
protected:
    ui::MainWindow window;
};

// One table of rows serves both copies, with twinName turning a base name into the outlet name of
// the copy at hand. A field added to the network panel needs a row here, and one that exists in a
// single copy needs a condition like the threshold's below.
TEST_F(PanelMembersTest, NetworkPanelsOfBothCopies) {
    for (const PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        const auto o = [copy](const char* base) { return panels::twinName(QString::fromLatin1(base), copy); };
        const panels::NetworkPanel& p = window.network(copy);
        // The panel's own name is compared here because expectMembers looks below the panel and
        // would not see it.
        EXPECT_EQ(p.objectName(), copy == PanelCopy::Dmx ? "networkTabView" : "voxirNetworkTabView");
        QList<Member> members{{p.macAddressBox, o("macAddressBox")},
                          {p.macAddress, o("macAddress")},
                          {p.nodeIPAddressBox, o("nodeIPAddressBox")},
                          {p.nodeIPAddress, o("nodeIPAddress")},
                          {p.nodeInformationBox, o("nodeInformationBox")},
                          {p.deviceType, o("deviceType")},
                          {p.firmwareVersion, o("firmwareVersion")},
                          {p.updateFirmware, copy == PanelCopy::Dmx ? "updateFirmwareButton" : "updateFirmwareVoxir"},
                          {p.oemCode, o("oemCode")},
                          {p.shortName, o("shortName")},
                          {p.longName, o("longName")},
                          {p.updateName, o("updateName")},
                          {p.networkSettingsBox, o("networkSettingsBox")},
                          {p.ipAddress, o("ipAddress")},
                          {p.subnetMask, o("subnetMask")},
                          {p.gateway, o("gateway")},
                          {p.updateNetwork, o("updateNetwork")},
                          {p.networkModeBox, o("networkModeBox")},
                          {p.networkMode, o("networkMode")},
                          {p.networkModeStatic, o("networkModeStatic")},
                          {p.networkModeDHCP, o("networkModeDHCP")},
                          {p.networkMode2Net, o("networkMode2Net")},
                          {p.networkMode10Net, o("networkMode10Net")},
                          {p.igmp2Box, o("igmp2Box")},
                          {p.unsolicitedReport, o("unsolicitedReport")},
                          {p.unsolicitedPeriod, o("unsolicitedPeriod")}};
        // A DMX node's node-wide threshold is laid out here, a member of port 1.
        if (copy == PanelCopy::Dmx) {
            // The search in expectMembers follows the widget tree and not the member pointers, so
            // these two widgets count as outlets of the network panel even though port 1 holds the
            // pointers. Left out, they would be reported as having no member.
            const panels::DmxPortPanel& port1 = window.port(1);
            members << Member{port1.artnetBroadcastThreshold, "artnetBroadcastThreshold1"}
                    << Member{port1.artnetBroadcastThresholdValue, "artnetBroadcastThreshold1Value"};
        }
        expectMembers(p, members);
    }
}

// Ports 1 to 4 and port A share one panel type, so one table of patterns checks the five. The
// number n picks both the panel and the way its outlet names are built.
TEST_F(PanelMembersTest, DmxPortsAndPortA) {
    for (int n = 0; n <= 4; ++n) {  // 0: port A
        const panels::DmxPortPanel& p = n == 0 ? window.portA() : window.port(n);
        // "universe%1Text" names universe3Text for port 3, voxirUniverse1Text for port A.
        const auto o = [n](const char* pattern) {
            // Port A takes the number 1 just as port 1 does, and the prefix keeps the two apart:
            // "port%1View" first becomes port1View, then its first letter is raised and voxir is
            // put in front, giving voxirPort1View. For n = 2 the result stays port2View.
            QString name = QString::fromLatin1(pattern).arg(n == 0 ? 1 : n);
            if (n == 0) name = QStringLiteral("voxir") + name.left(1).toUpper() + name.mid(1);
            return name;
        };
        EXPECT_EQ(p.objectName(), o("port%1View"));
        // The number goes where the pattern has %1, which is often not the end: on port 4
        // rdmDiscoveryPeriod%1Minus is rdmDiscoveryPeriod4Minus. portAddress is a group of three
        // fields, so its parts are listed singly.
        QList<Member> members{{p.snapshot, o("snapshot%1")},
                              {p.portMode, o("portMode%1")},
                              {p.portModeArtnetIn, o("portModeArtnetIn%1")},
                              {p.portModeSACNIn, o("portModeSACNIn%1")},
                              {p.portModeOut, o("portModeOut%1")},
                              {p.universeText, o("universe%1Text")},
                              {p.portAddress.net, o("net%1")},
                              {p.portAddress.subNet, o("subNet%1")},
                              {p.portAddress.uni, o("uni%1")},
                              {p.mergeMode, o("mergeMode%1")},
                              {p.mergeModeHtp, o("mergeModeHtp%1")},
                              {p.mergeModeLtp, o("mergeModeLtp%1")},
                              {p.mergeModeTimeoutAll, o("mergeModeTimeoutAll%1")},
                              {p.updateRate, o("updateRate%1")},
                              {p.updateRateValue, o("updateRate%1Value")},
                              {p.channelOffset, o("channelOffset%1")},
                              {p.dmxInFullFrame, o("dmxInFullFrame%1")},
                              {p.dmxOutFullFrame, o("dmxOutFullFrame%1")},
                              {p.unicastIPLabel, o("unicastIP%1Label")},
                              {p.unicastIP, o("unicastIP%1")},
                              {p.dmxOutRdmSettings, o("dmxOutRdmSettings%1")},
                              {p.rdmDiscoveryPeriodLabel, o("rdmDiscoveryPeriod%1Label")},
                              {p.rdmDiscoveryPeriodValue, o("rdmDiscoveryPeriod%1Value")},
                              {p.rdmDiscoveryPeriodMinus, o("rdmDiscoveryPeriod%1Minus")},
                              {p.rdmDiscoveryPeriod, o("rdmDiscoveryPeriod%1")},
                              {p.rdmDiscoveryPeriodPlus, o("rdmDiscoveryPeriod%1Plus")},
                              {p.rdmPacketSpacingLabel, o("rdmPacketSpacing%1Label")},
                              {p.rdmPacketSpacing, o("rdmPacketSpacing%1")},
                              {p.rdmPacketSpacingValue, o("rdmPacketSpacing%1Value")},
                              {p.failsafeMode, o("failsafeMode%1")},
                              {p.holdLast, o("holdLast%1")},
                              {p.outputsZero, o("outputsZero%1")},
                              {p.outputsFull, o("outputsFull%1")},
                              {p.snapshotScene, o("snapshotScene%1")},
                              {p.recallSnapshot, o("recallSnapshot%1")}};
        // The node-wide threshold sits with port 1 and port A only.
        EXPECT_EQ(p.artnetBroadcastThreshold != nullptr, n <= 1) << n;
        // Port A's threshold is laid out in its own panel, so the two widgets join the list. Port
        // 1 has the pointers too, but its widgets sit in the DMX network panel and are listed in
        // that test; here they would fail as not in the panel. For ports 2 to 4 the pointer is
        // null, which expectMembers refuses.
        if (n == 0) {
            members << Member{p.artnetBroadcastThreshold, o("artnetBroadcastThreshold%1")}
                    << Member{p.artnetBroadcastThresholdValue, o("artnetBroadcastThreshold%1Value")};
        }
        expectMembers(p, members);
    }
}

// For each copy the window hands out a controls panel and an options panel, checked one after the
// other. The rows make no exception for either copy, so an outlet added to one copy alone fails
// the test for that copy or, once it has a row, for its twin.
TEST_F(PanelMembersTest, RecorderPanelsOfBothCopies) {
    for (const PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        const auto o = [copy](const char* base) { return panels::twinName(QString::fromLatin1(base), copy); };
        const panels::RecorderControlsPanel& p = window.recorderControls(copy);
        EXPECT_EQ(p.objectName().toStdString(), o("controlsView").toStdString());
        expectMembers(p, {{p.showSelector, o("showSelector")},
                          {p.nextShowSelector, o("nextShowSelector")},
                          {p.nextShowFollowLabel, o("nextShowFollowLabel")},
                          {p.masterScript, o("masterScript")},
                          {p.masterScriptLabel, o("masterScriptLabel")},
                          {p.showDescription, o("showDescription")},
                          {p.captureFileSize, o("captureFileSize")},
                          {p.updateShow, o("updateShow")},
                          {p.deleteShow, o("deleteShow")},
                          {p.play, o("play")},
                          {p.stop, o("stop")},
                          {p.record, o("record")},
                          {p.recordButtonEnable, o("recordButtonEnable")},
                          {p.controlsScopeGroup, o("controlsScopeGroup")},
                          {p.controlSelectedNode, o("controlSelectedNode")},
                          {p.controlBroadcast, o("controlBroadcast")},
                          {p.freeSpaceValue, o("freeSpaceValue")},
                          {p.volumeValue, o("volumeValue")},
                          {p.clockValue, o("clockValue")},
                          {p.freeSpace, o("freeSpace")},
                          {p.checkClock, o("checkClock")},
                          {p.ntpUpdate, o("ntpUpdate")}});

        // This panel is checked even when a row of the controls panel was null, since the helper's
        // ASSERT returns to this test and does not end it.
        const panels::RecorderOptionsPanel& r = window.recorderOptions(copy);
        EXPECT_EQ(r.objectName().toStdString(), o("recorderView").toStdString());
        // Hidden widgets are found as well, because findChildren goes by parentage and not by
        // visibility. The rows therefore hold whichever of the options the panel shows at the
        // moment.
        expectMembers(r, {{r.playbackEnable, o("playbackEnable")},
                          {r.playbackMerge, o("playbackMerge")},
                          {r.networkPlayback, o("networkPlayback")},
                          {r.blackoutShowAfterStop, o("blackoutShowAfterStop")},
                          {r.holdLastScene, o("holdLastScene")},
                          {r.lastShowRecall, o("lastShowRecall")},
                          {r.playbackMasterLevel, o("playbackMasterLevel")},
                          {r.playbackMasterLevelChannelValue, o("playbackMasterLevelChannelValue")},
                          {r.playbackGroupValue, o("playbackGroupValue")},
                          {r.recordEnable, o("recordEnable")},
                          {r.recordMonitor, o("recordMonitor")},
                          {r.recordTriggerUniverse, o("recordTriggerUniverse")},
                          {r.recordTriggerUniverseValue, o("recordTriggerUniverseValue")},
                          {r.recordTriggerChannelValue, o("recordTriggerChannelValue")},
                          {r.zEPHTrigger, o("zEPHTrigger")},
                          {r.zEPHControl, o("zEPHControl")},
                          {r.playbackTriggerUniverse, o("playbackTriggerUniverse")},
                          {r.playbackTriggerUniverseValue, o("playbackTriggerUniverseValue")},
                          {r.upDownGo, o("upDownGo")},
                          {r.skipScript, o("skipScript")},
                          {r.showRunUntilComplete, o("showRunUntilComplete")},
                          {r.broadcastTriggers, o("broadcastTriggers")},
                          {r.tftpReadAccess, o("tftpReadAccess")},
                          {r.tftpWriteAccess, o("tftpWriteAccess")},
                          {r.tftpClientIP, o("tftpClientIP")},
                          {r.ntpServerIP, o("ntpServerIP")},
                          {r.ntpPollInterval, o("ntpPollInterval")},
                          {r.timeZone, o("timeZone")},
                          {r.usDateFormat, o("usDateFormat")},
                          {r.dstEnabled, o("dstEnabled")},
                          {r.dstSpecifiedRecurring, o("dstSpecifiedRecurring")},
                          {r.dstSpecifiedDate, o("dstSpecifiedDate")},
                          {r.dstRecurringWeek, o("dstRecurringWeek")},
                          {r.dstBeginMonth, o("dstBeginMonth")},
                          {r.dstEndMonth, o("dstEndMonth")},
                          {r.dstWeekLabel, o("dstWeekLabel")},
                          {r.dstBeginWeekNumber, o("dstBeginWeekNumber")},
                          {r.dstEndWeekNumber, o("dstEndWeekNumber")},
                          {r.dstDayLabel, o("dstDayLabel")},
                          {r.dstBeginWeekDay, o("dstBeginWeekDay")},
                          {r.dstEndWeekDay, o("dstEndWeekDay")},
                          {r.dstMonthDayLabel, o("dstMonthDayLabel")},
                          {r.dstBeginMonthDay, o("dstBeginMonthDay")},
                          {r.dstEndMonthDay, o("dstEndMonthDay")},
                          {r.dstBeginHour, o("dstBeginHour")},
                          {r.dstEndHour, o("dstEndHour")}});
    }
}

// The window has a single pixel output panel, so the names are given directly instead of through
// twinName. The list grows in three steps, the panel-wide controls, the filters and the outputs,
// and is compared once at the end.
TEST_F(PanelMembersTest, PixelOutputs) {
    const panels::PixelOutputPanel& p = window.pixelOutputs();
    QList<Member> members{{p.modeView, "voxirModeTabView"},
                          {p.outputRate, "outputRate"},
                          {p.outputRateValue, "outputRateValue"},
                          {p.syncMode, "syncMode"},
                          {p.syncModeLabel, "syncModeLabel"},
                          {p.mappingMode, "mappingMode"},
                          {p.mappingModeLabel, "mappingModeLabel"},
                          {p.masterLevelBox, "masterLevelBox"},
                          {p.masterLevel, "masterLevel"},
                          {p.masterLevelValue, "masterLevelValue"},
                          {p.altMasterLevel, "altMasterLevel"},
                          {p.altMasterLevelValue, "altMasterLevelValue"},
                          {p.altMappingPriority, "altMappingPriority"},
                          {p.universeFilterBox, "universeFilterBox"}};
    // Names count from 1 and the arrays from 0, so universeFilter7 must be universeFilter[6]; an
    // array shifted by one fails the name check. The bound comes from the panel class, so raising
    // it there asks for more outlets without a change here.
    for (int f = 1; f <= panels::PixelOutputPanel::kUniverseFilters; ++f) {
        const auto o = [f](const char* pattern) { return QString::fromLatin1(pattern).arg(f); };
        members << Member{p.universeFilter[f - 1], o("universeFilter%1")}
                << Member{p.filterNet[f - 1], o("filterNet%1")}
                << Member{p.filterSubNet[f - 1], o("filterSubNet%1")}
                << Member{p.filterUni[f - 1], o("filterUni%1")};
    }
    for (int n = 1; n <= panels::PixelOutputPanel::kOutputs; ++n) {
        const panels::PixelOutputView* out = p.outputs[n - 1];
        // Needed before the rows below, which read the fields through out and would crash on a
        // null view. In the test body this ASSERT ends the whole test.
        ASSERT_NE(out, nullptr);
        const auto o = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
        // For the second mapping the number stands before Alt, as in startUniverse2Alt, while its
        // box is altMapping2Box. The view itself is an outlet too and needs its own row.
        members << Member{out, o("out%1View")}
                << Member{out->pixelType, o("pixelType%1")}
                << Member{out->pixelCount, o("pixelCount%1")}
                << Member{out->nullPixels, o("nullPixels%1")}
                << Member{out->colorOrder, o("colorOrder%1")}
                << Member{out->startUniverse, o("startUniverse%1")}
                << Member{out->startChannel, o("startChannel%1")}
                << Member{out->pixelGroupSize, o("pixelGroupSize%1")}
                << Member{out->zigZag, o("zigZag%1")}
                << Member{out->direction, o("direction%1")}
                << Member{out->altMappingBox, o("altMapping%1Box")}
                << Member{out->startUniverseAlt, o("startUniverse%1Alt")}
                << Member{out->startChannelAlt, o("startChannel%1Alt")}
                << Member{out->pixelGroupSizeAlt, o("pixelGroupSize%1Alt")}
                << Member{out->zigZagAlt, o("zigZag%1Alt")}
                << Member{out->directionAlt, o("direction%1Alt")};
    }
    // One call covers the nested views, because the search reaches through the panel into the
    // output views. Made before the two loops, it would report the filters and outputs as having
    // no member.
    expectMembers(p, members);
}

}  // namespace
}  // namespace zeph::testing
