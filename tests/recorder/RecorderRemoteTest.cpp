/*
 * Drives the recorder panel's two sets of controls and checks the datagrams that user actions
 * cause and the widget changes that node replies cause. Actions enter through the window's own
 * buttons and combo boxes; sends() turns the recorded datagrams into short pairs of content and
 * host and empties the record, so a check sees what happened since the previous one. Replies are
 * injected as triggers and reach RecorderRemote through the discovery hooks. Most tests first list
 * and select a node, because commands and accepted replies depend on the selection. The second
 * set's controls carry the first set's names with Voxir appended.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>

#include "DiscoveryFixture.h"
#include "recorder/RecorderRemote.h"

using namespace zeph::testing;
using zeph::discovery::Alert;
using zeph::panels::PanelCopy;
using zeph::recorder::RecorderRemote;

namespace {

// A sent datagram as poll or trigger, with its destination.
struct Send {
    QString what;  // "poll" or "key/subKey text"
    QString host;
    bool operator==(const Send&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Send& s) {
    return os << s.what.toStdString() << " -> " << s.host.toStdString();
}
Send poll(const QString& host) { return {"poll", host}; }
// Key and subkey are printed in decimal, so trig(2, 'G', "", host) gives "2/71 ". The space stays
// when the text is empty; sends() builds its entries through this function too, so both sides
// agree.
Send trig(int key, int subKey, const QString& text, const QString& host) {
    return {QString("%1/%2 %3").arg(key).arg(subKey).arg(text), host};
}

const QString kNode = "192.168.1.50";
const QString kBroadcast = "192.168.1.255";

}  // namespace

// Adds a RecorderRemote and its hooks to the discovery fixture. The remote is a member of the
// derived class, so it is destroyed before the window and discovery it was built on.
class Recorder : public DiscoveryFixture {
protected:
    void SetUp() override {
        // Has to run first, since the next statement uses the discovery and the window's controls.
        // The hooks follow last because they call into the recorder.
        start();
        recorder = std::make_unique<RecorderRemote>(*discovery, window.recorderControls(PanelCopy::Dmx),
                                                    window.recorderControls(PanelCopy::Voxir));
        // The hooks go by position: the broadcast address, the selector action of each copy, then
        // incoming triggers. The four left null aren't needed by these tests.
        discovery->setHooks({[this] { return settingsBroadcast; },
                             [this] { recorder->showSelectorAction(); },
                             [this] { recorder->showSelectorVoxirAction(); },
                             [this](zeph::protocol::ArtNetNode& t) { recorder->inputArtTrigger(t); },
                             nullptr, nullptr, nullptr, nullptr});
    }
    // Selecting a node sends requests of its own. They are cleared here, so that a test's first
    // sends() holds nothing but the effects of its own actions.
    void selectCurrentNode(const PollReply& r = byOem(kNode, kOemZeph4Pro, 4, 0)) {
        listAndSelect(r);
        link().clearSent();
    }
    QList<Send> sends() {
        QList<Send> list;
        for (const auto& s : sent()) {
            if (opCodeOf(s.datagram) == 0x2000) {
                // An ArtPoll has a fixed length of 14 bytes.
                EXPECT_EQ(s.datagram.size(), 14);
                list << poll(s.host);
            } else if (opCodeOf(s.datagram) != 0x9900) {
                // Other OpCodes are kept under their hex number, not dropped, so that unexpected
                // traffic makes a comparison fail.
                list << Send{QString("settings %1").arg(opCodeOf(s.datagram), 4, 16), s.host};
            } else {
                const Trigger t = triggerOf(s.datagram);
                // 18 header bytes and the full 512-byte data field, whatever the length of the
                // text.
                EXPECT_EQ(s.datagram.size(), 530);
                EXPECT_EQ(std::uint8_t(s.datagram[14]), 0x7A);  // the maker's OEM code
                EXPECT_EQ(std::uint8_t(s.datagram[15]), 0x71);
                list << trig(t.key, t.subKey, QString::fromUtf8(t.data), s.host);
            }
            EXPECT_EQ(s.port, 6454);
        }
        // Reading empties the record. A bare sends() call therefore serves to discard what has
        // gone out so far.
        link().clearSent();
        return list;
    }
    QAbstractButton* button(const QString& name) { return window.findChild<QAbstractButton*>(name); }
    void click(const QString& name) { button(name)->click(); }
    void choose(const QString& selector, int index) {
        auto* box = window.findChild<QComboBox*>(selector);
        // Setting the index from code doesn't emit activated, the signal of a user's choice, so it
        // is emitted by hand. Tests that want a show selected without the requests that follow a
        // choice use controls.setCurrentIndex() instead.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void nodeSays(int key, int subKey, const QByteArray& data, const QString& from = kNode) {
        inject(artTrigger(key, subKey, data), from);
    }
    // Recording is shown by a red button colour in the palette.
    bool tinted(const QString& name) {
        return button(name)->palette().color(QPalette::Button) == QColor(Qt::red);
    }

    std::unique_ptr<RecorderRemote> recorder;
};

TEST_F(Recorder, SelectingACurrentNodeAsksForShowOne) {
    listAndSelect(byOem(kNode, kOemZeph4Pro, 4, 0));
    // Show 1 is read back in three requests: key 6 for its follow-on, key 7 for its description
    // and key 5 with SIZE for its size.
    EXPECT_EQ(sends(), (QList<Send>{{"settings f8f1", kNode}, poll(kNode), trig(6, 1, "", kNode),
                                    trig(7, 1, "", kNode), trig(5, 1, "SIZE", kNode)}));
    const QString pixel = "192.168.1.51";
    listAndSelect(byOem(pixel, kOemVoxir4Pro, 4, 1));
    // The same sequence for this node, plus one more settings request at the end.
    EXPECT_EQ(sends(), (QList<Send>{{"settings f8f1", pixel}, poll(pixel), trig(6, 1, "", pixel),
                                    trig(7, 1, "", pixel), trig(5, 1, "SIZE", pixel),
                                    {"settings faf0", pixel}}));
}

TEST_F(Recorder, ChoosingAShowEmptiesItsFieldsAndReadsItBack) {
    selectCurrentNode();
    // Fills both copies with old values, so that the checks can tell a field that was emptied from
    // one that was empty all along.
    for (const char* s : {"", "Voxir"}) {
        const QString suffix(s);
        for (const char* field : {"showDescription", "masterScript", "captureFileSize"})
            controls.setText(field + suffix, "old");
        controls.setCurrentIndex("nextShowSelector" + suffix, 9);
    }
    choose("showSelector", 0);
    // Show 0 stands for the master script, which has no capture file, so no SIZE request follows.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 0, "", kNode), trig(7, 0, "", kNode)}));
    choose("showSelector", 5);
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 5, "", kNode), trig(7, 5, "", kNode),
                                    trig(5, 5, "SIZE", kNode)}));
    for (const char* field : {"showDescription", "masterScript", "captureFileSize"}) {
        EXPECT_EQ(controls.text(field), "");
        EXPECT_EQ(controls.text(field + QString("Voxir")), "old");  // only its own copy
    }
    // Set to 9 above, so 0 here is a reset and not the initial value.
    EXPECT_EQ(controls.currentIndex("nextShowSelector"), 0);
    choose("showSelectorVoxir", 255);
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 255, "", kNode), trig(7, 255, "", kNode),
                                    trig(5, 255, "SIZE", kNode)}));
    EXPECT_EQ(controls.currentIndex("nextShowSelectorVoxir"), 0);
}

TEST_F(Recorder, WritingShowDataSendsFollowOnOrScriptThenDescription) {
    selectCurrentNode();
    // Sets the selector without a user choice, so no read-back appears among the sends below.
    controls.setCurrentIndex("showSelector", 12);
    controls.setCurrentIndex("nextShowSelector", 3);
    controls.setText("showDescription", "Finale");
    click("updateShow");
    // The follow-on show is written as text with three digits: index 3 becomes "show003". It goes
    // ahead of the description.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 12, "show003", kNode),
                                    trig(7, 12, "Finale", kNode)}));
    controls.setCurrentIndex("nextShowSelector", 0);
    click("updateShow");
    // Index 0 means no follow-on, which is sent as DELETE on key 6. The description is written all
    // the same.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 12, "DELETE", kNode),
                                    trig(7, 12, "Finale", kNode)}));

    controls.setCurrentIndex("showSelectorVoxir", 0);
    // 600 characters are cut to 511, one less than the 512-byte data field. For show 0 the script
    // text takes the place of the follow-on.
    controls.setText("masterScriptVoxir", QString(600, 'x'));
    controls.setText("showDescriptionVoxir", "Script");
    click("updateShowVoxir");
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 0, QString(511, 'x'), kNode),
                                    trig(7, 0, "Script", kNode)}));
}

TEST_F(Recorder, DeletingAsksFirstAndOnlyOkSends) {
    selectCurrentNode();
    controls.setCurrentIndex("showSelector", 7);
    click("deleteShow");  // the default answer: Cancel
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0], Alert::confirmation("Delete Show", "Confirm Delete Show 7"));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringList({"Cancel", "OK"}));
    // The answer was Cancel, so not even the poll that precedes a command has gone out.
    EXPECT_TRUE(sends().isEmpty());

    // Has to be set before the click, because the question is asked and answered while the click
    // is handled.
    alerts.answer({"OK"});
    click("deleteShow");
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(5, 7, "DELETE", kNode)}));

    // Drops the earlier alerts, so that index 0 below is the question about the master script.
    alerts.clear();
    alerts.answer({"OK"});
    controls.setCurrentIndex("showSelectorVoxir", 0);
    click("deleteShowVoxir");
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0],
              Alert::confirmation("Delete Master Script", "Confirm Delete Master Script"));
    // The master script is deleted through key 6, whereas a numbered show goes through key 5.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(6, 0, "DELETE", kNode)}));
    EXPECT_EQ(controls.text("showDescription"), "");  // cleared only by the node's answer
}

TEST_F(Recorder, TransportFollowsEachCopysOwnDestinationRadio) {
    selectCurrentNode();
    controls.setCurrentIndex("showSelector", 4);
    controls.setCurrentIndex("showSelectorVoxir", 9);
    click("play");
    // The show is chosen with key 3 before key 2 starts it; the other way round the start would
    // reach the node before the choice.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(3, 4, "", kNode), trig(2, 'G', "", kNode)}));

    controls.setChecked("controlBroadcast", true);
    click("play");
    // The poll follows the radio as well, so the whole command goes to one address.
    EXPECT_EQ(sends(), (QList<Send>{poll(kBroadcast), trig(3, 4, "", kBroadcast),
                                    trig(2, 'G', "", kBroadcast)}));
    // The pixel copy keeps its own radio on the selected node.
    click("playVoxir");
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(3, 9, "", kNode), trig(2, 'G', "", kNode)}));

    // The box has to be ticked first: click() on a disabled button does nothing.
    controls.setChecked("recordButtonEnableVoxir", true);
    controls.setChecked("controlBroadcastVoxir", true);
    click("recordVoxir");
    EXPECT_EQ(sends(), (QList<Send>{poll(kBroadcast), trig(3, 9, "", kBroadcast),
                                    trig(2, 'R', "", kBroadcast)}));
    EXPECT_TRUE(tinted("recordVoxir"));
    EXPECT_FALSE(tinted("record"));
}

// Stop differs from play and record: it clears the tint of both copies, and its destination comes
// from the copy on view.
TEST_F(Recorder, RecordTintsItsButtonAndStopClearsBothFollowingTheVisibleSet) {
    selectCurrentNode();  // a DMX node: deviceTabs on view
    controls.setChecked("recordButtonEnable", true);
    controls.setChecked("recordButtonEnableVoxir", true);
    controls.setCurrentIndex("showSelector", 2);
    click("record");
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(3, 2, "", kNode), trig(2, 'R', "", kNode)}));
    click("recordVoxir");
    // Discards the second record command's datagrams, which aren't of interest here.
    sends();
    EXPECT_TRUE(tinted("record"));
    EXPECT_TRUE(tinted("recordVoxir"));

    controls.setChecked("controlBroadcastVoxir", true);  // not the visible copy's radio
    EXPECT_EQ(recorder->visibleCopy(), PanelCopy::Dmx);
    click("stop");
    // Stop names no show, so one trigger follows the poll. It goes to the node although the hidden
    // copy is set to broadcast.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(2, 'S', "", kNode)}));
    EXPECT_FALSE(tinted("record"));
    EXPECT_FALSE(tinted("recordVoxir"));

    // Page 1 holds the pixel copy, whose radio was set to broadcast above, so the next stop goes
    // to the broadcast address.
    window.findChild<QStackedWidget*>("panelSets")->setCurrentIndex(1);  // pixel set on view
    EXPECT_EQ(recorder->visibleCopy(), PanelCopy::Voxir);
    click("stopVoxir");
    EXPECT_EQ(sends(), (QList<Send>{poll(kBroadcast), trig(2, 'S', "", kBroadcast)}));
}

TEST_F(Recorder, TheRecordButtonIsEnabledExactlyWhenItsBoxIsTicked) {
    for (const char* s : {"", "Voxir"}) {
        const QString suffix(s);
        EXPECT_FALSE(button("record" + suffix)->isEnabled());
        controls.setChecked("recordButtonEnable" + suffix, true);
        EXPECT_TRUE(button("record" + suffix)->isEnabled());
        controls.setChecked("recordButtonEnable" + suffix, false);
        EXPECT_FALSE(button("record" + suffix)->isEnabled());
    }
}

TEST_F(Recorder, StatusCommandsGoToTheSelectedNode) {
    selectCurrentNode();
    click("freeSpace");
    // One click asks for two values, the free space with 'S' and the volume with 'V', behind a
    // single poll.
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(4, 'S', "", kNode), trig(4, 'V', "", kNode)}));
    click("checkClock");
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(4, 'C', "", kNode)}));
    click("ntpUpdate");
    EXPECT_EQ(sends(), (QList<Send>{poll(kNode), trig(4, 'N', "", kNode)}));
}

TEST_F(Recorder, WithoutASelectedNodeOnlyBroadcastTransportIsSent) {
    // Lists the node without selecting it, so that a known but unselected node isn't taken as the
    // destination.
    reply(byOem(kNode, kOemZeph4Pro, 4, 0));
    link().clearSent();
    for (const char* name : {"play", "stop", "updateShow", "freeSpace", "checkClock", "ntpUpdate",
                             "deleteShow"})
        click(name);
    choose("showSelector", 3);
    EXPECT_TRUE(sends().isEmpty());
    // Without a destination the delete button doesn't even ask for confirmation.
    EXPECT_TRUE(alerts.shown().isEmpty());
    controls.setChecked("controlBroadcast", true);
    click("play");
    // Poll, show choice and start: broadcast needs no selected node.
    EXPECT_EQ(sends().size(), 3);
    EXPECT_EQ(recorder->ControlsDestinationIP(), kBroadcast);
}

TEST_F(Recorder, RepliesOfTheSelectedNodeUpdateBothCopies) {
    // Both copies: texts, follow-on index, and which editor is shown.
    const auto expectBoth = [this](const QList<std::pair<const char*, QString>>& texts,
                                   int followOn, bool scriptShown) {
        // Replies are written to both copies whichever is on view, so each expectation is checked
        // with and without the suffix.
        for (const char* s : {"", "Voxir"}) {
            const QString suffix(s);
            for (const auto& [name, want] : texts)
                EXPECT_EQ(controls.text(name + suffix), want) << name << s;
            EXPECT_EQ(controls.currentIndex("nextShowSelector" + suffix), followOn) << s;
            EXPECT_EQ(controls.isShown("masterScript" + suffix), scriptShown) << s;
            EXPECT_EQ(controls.isShown("nextShowSelector" + suffix), !scriptShown) << s;
        }
    };
    selectCurrentNode();
    nodeSays(4, 'C', "Tue 10:11:12");
    // Sizes arrive as a count of bytes and are shown with a divisor of 1024: 1536 gives 1.50 KB,
    // and the 2048 after SIZE below gives 2.00 KB.
    nodeSays(4, 'S', "1536");
    nodeSays(4, 'V', "SD card");
    nodeSays(7, 12, "Finale");
    nodeSays(5, 12, "SIZE2048");
    // The number at the end of the text becomes the selector's index: "show042" gives 42.
    nodeSays(6, 12, "show042");
    expectBoth({{"clockValue", "Tue 10:11:12"},
                {"freeSpaceValue", "1.50 KB"},
                {"volumeValue", "SD card"},
                {"showDescription", "Finale"},
                {"captureFileSize", "2.00 KB"}},
               42, false);

    // Subkey 0 marks the text as the master script, so the script editor replaces the follow-on
    // selector. The selector's index stays at 42 while hidden.
    nodeSays(6, 0, "wait 5");
    // An ERROR in reply to a size request empties the field instead of leaving the earlier 2.00
    // KB.
    nodeSays(5, 0, "ERROR");
    expectBoth({{"masterScript", "wait 5"}, {"captureFileSize", ""}}, 42, true);

    // The node's confirmation is what clears the fields. The follow-on returns to 0, but the
    // script editor stays on view.
    nodeSays(5, 12, "DELETE OK");
    expectBoth({{"showDescription", ""}, {"masterScript", ""}, {"captureFileSize", "   0 bytes"}},
               0, true);
}

TEST_F(Recorder, RepliesFromAnyOtherAddressChangeNothing) {
    selectCurrentNode();
    nodeSays(7, 1, "Planted", "192.168.1.66");
    nodeSays(6, 0, "planted script", "192.168.1.66");
    EXPECT_EQ(controls.text("showDescription"), "");
    EXPECT_EQ(controls.text("masterScript"), "");
    // With the selection gone, even the node accepted until now counts as any other address.
    select(-1);
    nodeSays(7, 1, "Too late");
    EXPECT_EQ(controls.text("showDescription"), "");
}

TEST_F(Recorder, AFirmwareNoticeIsOverwrittenByALaterDescription) {
    // Version 3.5 brings up the notice in the description field, which 4.0 in the other tests
    // doesn't.
    selectCurrentNode(byOem(kNode, kOemZeph4Pro, 3, 5));
    EXPECT_EQ(controls.text("showDescription"),
              "UPDATE FIRMWARE! Only basic Play/Record functions supported");
    // An empty description leaves the notice standing; a text replaces it.
    nodeSays(7, 1, "");
    EXPECT_EQ(controls.text("showDescription"),
              "UPDATE FIRMWARE! Only basic Play/Record functions supported");
    nodeSays(7, 1, "Opening");
    EXPECT_EQ(controls.text("showDescription"), "Opening");
}

TEST_F(Recorder, EachCommandSaysOnTheStatusLineWhereItWent) {
    const auto status = [this] { return window.statusLine()->currentMessage(); };
    // No node is selected yet, so the status line has to give the reason instead of a destination.
    click("play");
    EXPECT_EQ(status(), "Play not sent: no node is selected");

    selectCurrentNode();
    // A user choice of show 3, so that the next messages can name the show.
    choose("showSelector", 3);
    click("play");
    EXPECT_EQ(status(), "Play of Show 3 sent to Stage L (192.168.1.50)");
    click("updateShow");
    EXPECT_EQ(status(), "Show 3 sent to Stage L (192.168.1.50)");
    click("ntpUpdate");
    EXPECT_EQ(status(), "Clock update from NTP sent to Stage L (192.168.1.50)");
    click("freeSpace");
    EXPECT_EQ(status(), "Free space and volume request sent to Stage L (192.168.1.50)");
    click("checkClock");
    EXPECT_EQ(status(), "Clock request sent to Stage L (192.168.1.50)");

    // Goes through the radio button itself. The message then names the broadcast address, though
    // the node is still selected.
    click("controlBroadcast");
    click("stop");
    EXPECT_EQ(status(), "Stop sent to every node (192.168.1.255)");
}
