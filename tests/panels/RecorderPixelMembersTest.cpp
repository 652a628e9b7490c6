// The recorder and pixel panels hand out every outlet they lay out as the
// member named after it (the outlet name without "Voxir" and without the
// output or filter number), and nothing else.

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

#include "panels/PixelOutputPanel.h"
#include "panels/RecorderControlsPanel.h"
#include "panels/RecorderOptionsPanel.h"
#include "ui/MainWindow.h"

namespace zeph::testing {
namespace {

using panels::PanelCopy;

// A member's widget and the outlet name it must carry.
struct Member {
    // Held as a QObject because a QButtonGroup is not a QWidget. The pointer does not own the
    // object, which belongs to the window under test.
    const QObject* object;
    // The full name as laid out, with the copy's suffix or the output or filter number already in
    // place.
    QString outlet;
};

// Collects names from the whole tree below the panel, at every depth, but not the name of the
// panel itself. A name that occurs twice counts once, as the result is a set.
QSet<QString> namedDescendants(const QWidget& panel) {
    QSet<QString> names;
    // The search is for QObject rather than QWidget so that named button groups are found too.
    for (const QObject* child : panel.findChildren<QObject*>()) {
        const QString name = child->objectName();
        // Unnamed objects are not outlets. Names with the "qt_" prefix are given by Qt to the
        // inner parts of its own widgets, and names with a leading underscore are left out as
        // well, so an outlet must not begin with either.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !name.startsWith(u'_'))
            names.insert(name);
    }
    return names;
}

// Each member carries its outlet name, and the members are all the panel's outlets.
void expectMembers(const QWidget& panel, const QList<Member>& members) {
    // Holds the expected names, to be compared with the laid-out names in both directions once
    // every member has been checked.
    QSet<QString> outlets;
    for (const Member& member : members) {
        // A null member must stop here, since the next line dereferences it. ASSERT_NE returns
        // from this helper only, so the calling test carries on with its next statement.
        ASSERT_NE(member.object, nullptr) << member.outlet.toStdString();
        // Converted to std::string so that a failure prints both names as readable text.
        EXPECT_EQ(member.object->objectName().toStdString(), member.outlet.toStdString());
        // The expected name goes in, not the one the object carries. A misnamed widget is thus
        // reported above and its expected name can turn up again below as not in the panel.
        outlets.insert(member.outlet);
    }
    const QSet<QString> laidOut = namedDescendants(panel);
    // Set difference finds outlets without a member: if a panel lays out "play" and "stop" and
    // only "play" is listed, this reports "no member: stop". ADD_FAILURE does not return, so one
    // run reports all the names that differ.
    for (const QString& name : laidOut - outlets) ADD_FAILURE() << "no member: " << name.toStdString();
    // The opposite direction catches a member whose widget exists but was never placed under this
    // panel.
    for (const QString& name : outlets - laidOut) ADD_FAILURE() << "not in the panel: " << name.toStdString();
}

class RecorderPixelMembersTest : public ::testing::Test {
protected:
    // GoogleTest creates a new fixture object for each test, so each test gets its own window. No
    // node is filled in, so the panels are examined as the window builds them. Qt needs a
    // QApplication to exist before this member is constructed.
    ui::MainWindow window;
};

TEST_F(RecorderPixelMembersTest, RecorderPanelsOfBothCopies) {
    // The same member lists serve both copies; only the expected names differ, so an outlet added
    // to one copy alone fails for the other.
    for (const PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        // Turns a base name into the name used in the current copy, so the tables below spell each
        // outlet once.
        const auto o = [copy](const char* base) { return panels::twinName(QString::fromLatin1(base), copy); };
        const panels::RecorderControlsPanel& p = window.recorderControls(copy);
        // The panel's own name needs a separate check, because the search for descendants does not
        // return the panel it starts from.
        EXPECT_EQ(p.objectName().toStdString(), o("controlsView").toStdString());
        // The list has to be complete: a new outlet in the panel fails the test until its member
        // is added here.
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

        const panels::RecorderOptionsPanel& r = window.recorderOptions(copy);
        EXPECT_EQ(r.objectName().toStdString(), o("recorderView").toStdString());
        // Labels and button groups are listed along with the input fields, since anything with an
        // outlet name counts.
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

TEST_F(RecorderPixelMembersTest, PixelOutputs) {
    // There is a single pixel panel, so its outlet names are written out directly and do not pass
    // through twinName.
    const panels::PixelOutputPanel& p = window.pixelOutputs();
    // Starts with the outlets that occur once; the loops below append the numbered ones.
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
    // Outlet numbers start at 1 and array indexes at 0, so filter 1 pairs universeFilter[0] with
    // the name "universeFilter1".
    for (int f = 1; f <= panels::PixelOutputPanel::kUniverseFilters; ++f) {
        // QString::arg puts the number in place of %1.
        const auto o = [f](const char* pattern) { return QString::fromLatin1(pattern).arg(f); };
        members << Member{p.universeFilter[f - 1], o("universeFilter%1")}
                << Member{p.filterNet[f - 1], o("filterNet%1")}
                << Member{p.filterSubNet[f - 1], o("filterSubNet%1")}
                << Member{p.filterUni[f - 1], o("filterUni%1")};
    }
    for (int n = 1; n <= panels::PixelOutputPanel::kOutputs; ++n) {
        // Each output is a view with its own members, numbered like the filters: output 1 is
        // outputs[0].
        const panels::PixelOutputView* out = p.outputs[n - 1];
        // Checked before the members are read through this pointer below. A null view ends the
        // test here, before the comparison at the end.
        ASSERT_NE(out, nullptr);
        const auto o = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };
        // The view is an outlet of the panel itself and is listed with its contents. The number
        // can stand inside the name: for n = 2 this gives "out2View", "altMapping2Box" and
        // "startUniverse2Alt".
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
    // Called once, after both loops, because the comparison covers the whole panel: with a partial
    // list, the outlets still to be added would be reported as having no member.
    expectMembers(p, members);
}

}  // namespace
}  // namespace zeph::testing
