// The two writes of the pixel-controller panel set and when their buttons
// may be pressed.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <optional>

#include <QTabWidget>

#include "AppFixture.h"
#include "panels/ControlValues.h"

namespace zeph::testing {
namespace {

// Checks what the two apply buttons send to a pixel controller, when they are enabled and when a
// press is refused. The fixture builds a controller's settings and pixel replies as bytes and
// injects them through the link, which fills the window. A press then has to produce a datagram
// that matches those bytes from byte 30 on, apart from what the test edited. Requests sent while
// opening a controller are cleared first, so what is counted belongs to the presses. This helper
// copies a stored record into a byte array for the same comparison.
QByteArray bytesOf(const auto& record) {
    return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
}

// The reply builders depend on nothing but the given PollReply, so a test can build the same bytes
// again and use them as the expected content of a write.
class PixelWriteTest : public AppFixture {
protected:
    // The controller's replies, with its MAC address.
    static QByteArray legacyReply(const PollReply& r) {
        LegacySettings s;
        s.mac = r.mac;
        s.networkMode = 3;
        // The values are non-zero, so a field that a write dropped or reset to zero would show in
        // the byte comparison.
        s.ports[0] = {2, 0x05, 3, 120, 30, 0x0123};
        return s.bytes();
    }
    static QByteArray extendedReply(const PollReply& r) {
        ExtendedSettings s;
        s.mac = r.mac;
        // 3 is DHCP: the tests find the DHCP button checked after this reply, and static is
        // written as 0.
        s.networkMode = 3;
        // A non-zero period makes the report's checkbox start checked, so a click on it switches
        // the report off.
        s.igmpReportPeriod = 60;
        // Bit 0x0080 is clear here, so the playback merge click in a later test turns it on.
        s.rpOptions = 0x1234;
        s.ports[0] = {0, 0x1B, 4, 30, 44, 0x0456, "10.0.0.9", 17};
        return s.bytes();
    }
    static QByteArray settingsReply(const PollReply& r) {
        // The major firmware version picks the record: 2.5 answers with the legacy one, 3.0 and
        // later with the extended one.
        return r.firmwareHi < 3 ? legacyReply(r) : extendedReply(r);
    }
    static QByteArray pixelReply(const PollReply& r) {
        PixelSettings s = PixelSettings::varied();
        s.mac = r.mac;
        return s.bytes();
    }
    // Selects the controller; both of its replies arrive.
    void openController(const PollReply& r) {
        // The settings reply comes first and the pixel reply second. One test below delivers them
        // the other way round on purpose.
        open(r, settingsReply(r));
        link->inject(pixelReply(r), r.ip);
        // Drops the requests that opening the node caused, so a test's counts start at its first
        // press.
        link->clearSent();
    }
    bool enabled(const char* button) {
        return app->window().findChild<QPushButton*>(button)->isEnabled();
    }
    // Needs a selected node, as the pointer is dereferenced directly.
    protocol::ArtNetNode& selected() { return *app->discovery().selectedNode(); }
};

TEST_F(PixelWriteTest, EachWriteIsReadBackWithTheRequestOfItsRecordAndConfirmed) {
    start();
    const PollReply node = voxir4Pro(4, 1);
    openController(node);
    struct Case {
        const char* button;
        std::uint16_t request;
        QByteArray reply;
    };
    // Each button is paired with the request expected to read its record back and with the reply
    // that answers it.
    for (const Case& c : {Case{"voxirApply", 0xFAF0, pixelReply(node)},
                          Case{"voxirPortAApply", 0xF8F1, extendedReply(node)}}) {
        // Cleared for each case, so index 0 is this button's write and index 1 its read-back.
        link->clearSent();
        click(c.button);
        ASSERT_EQ(sent().size(), 2) << c.button;  // the write, then its read-back
        EXPECT_EQ(opCodeOf(sent()[1].datagram), c.request);
        // Byte 12 tells the two apart: 0x00 in this request, 0x84 in a write.
        EXPECT_EQ(std::uint8_t(sent()[1].datagram[12]), 0x00);
        EXPECT_EQ(sent()[1].host, node.ip);
        // Nothing was edited, so the reply that filled the window also equals what was written,
        // and the write counts as confirmed.
        link->inject(c.reply, node.ip);
        EXPECT_TRUE(app->window().statusLine()->currentMessage().endsWith("and confirmed"))
            << c.button << ": " << app->window().statusLine()->currentMessage().toStdString();
    }
}

TEST_F(PixelWriteTest, BothRecordsWrittenBeforeEitherAnswersAreEachConfirmed) {
    start();
    const PollReply node = voxir4Pro(4, 1);
    openController(node);
    // Reads the node's name cell afresh at each call, since the text gains and loses its mark as
    // confirmations arrive.
    const auto row = [&] {
        auto& nodes = app->discovery().nodes();
        return nodes.data(nodes.index(nodes.indexOf(node.ip), 1)).toString();
    };
    // Both writes go out before any answer, so two read-backs are pending at once and each reply
    // has to be matched to its own record.
    click("voxirApply");
    click("voxirPortAApply");
    link->inject(pixelReply(node), node.ip);
    EXPECT_EQ(app->window().statusLine()->currentMessage(),
              "Pixel settings written to Stage L (192.168.1.50) and confirmed");
    EXPECT_TRUE(row().endsWith("(write not confirmed)"));  // port A's is still read back
    link->inject(extendedReply(node), node.ip);
    EXPECT_EQ(app->window().statusLine()->currentMessage(),
              "Port A settings written to Stage L (192.168.1.50) and confirmed");
    // The mark goes only when the second record is confirmed too, and then nothing is waiting any
    // more.
    EXPECT_EQ(row(), "Stage L");
    EXPECT_FALSE(app->writeConfirmation().waiting());
}

TEST_F(PixelWriteTest, EachButtonSendsItsOwnRecordToTheController) {
    struct Case {
        PollReply node;
        int portASize;
        std::uint16_t portAOpCode;
    };
    start();
    // The pixel record is the same for the three controllers. Port A's changes with the firmware:
    // 90 bytes under 0xF8F0 for 2.5, 176 bytes under 0xF8F1 for 3.0 and 4.1.
    for (const Case& c : {Case{voxir(2, 5), 90, 0xF8F0},
                          Case{at(voxir(3, 0), "192.168.1.51"), 176, 0xF8F1},
                          Case{at(voxir4Pro(4, 1), "192.168.1.52"), 176, 0xF8F1}}) {
        SCOPED_TRACE(c.node.firmwareHi);
        openController(c.node);
        click("voxirApply");
        click("voxirPortAApply");
        // writes() leaves out the read-back requests that sent() includes: two presses count as
        // two here, whereas one press gives two entries in sent().
        ASSERT_EQ(writes().size(), 2);
        const QByteArray pixel = writes()[0].datagram, portA = writes()[1].datagram;
        for (const auto& s : writes()) {
            EXPECT_EQ(s.host, c.node.ip);
            EXPECT_EQ(s.port, 6454);
            EXPECT_EQ(std::uint8_t(s.datagram[12]), 0x84);  // take all settings
        }
        EXPECT_EQ(pixel.size(), 286);
        EXPECT_EQ(opCodeOf(pixel), 0xFAF0);
        // The first 30 bytes, which include the command byte checked above, are left out. Hex text
        // makes a mismatch readable in the failure message.
        EXPECT_EQ(pixel.mid(30).toHex(), pixelReply(c.node).mid(30).toHex());
        EXPECT_EQ(portA.size(), c.portASize);
        EXPECT_EQ(opCodeOf(portA), c.portAOpCode);
        // Firmware 3.0 hides the recorder views; their values go back all the same.
        EXPECT_EQ(portA.mid(30).toHex(), settingsReply(c.node).mid(30).toHex());
        EXPECT_TRUE(alerts->shown().isEmpty());
    }
}

TEST_F(PixelWriteTest, PixelApplySendsOnlyThePixelRecordAndLeavesPortAEditsUnapplied) {
    start();
    const PollReply node = voxir4Pro(4, 1);
    openController(node);
    // An edit on the Port A tab, followed by a press of the other panel's button.
    typeInto("voxirUniverse1Text", "12");
    click("voxirApply");
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes()[0].datagram.size(), 286);
    // The stored record stays what the node sent; the edit waits, marked, on Port A.
    EXPECT_EQ(be16(bytesOf(selected().settingsNewRecord()), 84), be16(settingsReply(node), 84));
    QTabWidget* tabs = app->window().voxirDeviceTabs();
    EXPECT_TRUE(tabs->tabText(ui::MainWindow::VoxirPortATab).endsWith(panels::UnappliedChanges::tabMark()));
    EXPECT_TRUE(app->window().statusLine()->currentMessage().endsWith(
        "; Port A still holds changes that are not applied"))
        << app->window().statusLine()->currentMessage().toStdString();
    click("voxirPortAApply");
    // The list was not cleared, so index 0 is still the pixel write and index 1 is port A's.
    ASSERT_EQ(writes().size(), 2);
    // The field counts universes from 1 and the record from 0, so the typed 12 is sent as 11.
    EXPECT_EQ(be16(writes()[1].datagram, 84), 11);
}

TEST_F(PixelWriteTest, ALegacyControllersPortAWriteLeavesTheNetworkModeAlone) {
    start();
    const PollReply node = voxir(2, 5);
    openController(node);
    auto* staticMode = app->window().findChild<QRadioButton*>("networkModeStaticVoxir");
    ASSERT_TRUE(app->window().findChild<QRadioButton*>("networkModeDHCPVoxir")->isChecked());
    // The user picks static, but the legacy write must still carry the received mode.
    staticMode->click();
    click("voxirPortAApply");
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(std::uint8_t(writes()[0].datagram[48]), 3);  // networkMode: DHCP as received
}

TEST_F(PixelWriteTest, ACurrentControllersPortAWriteTakesNetworkModeIgmpAndRecorderOptions) {
    start();
    const PollReply node = voxir(3, 8);
    openController(node);
    app->window().findChild<QRadioButton*>("networkModeStaticVoxir")->click();
    app->window().findChild<QCheckBox*>("unsolicitedReportVoxir")->click();  // off
    // Typed while the report is off: the period must still be sent as 0, and the field shows 0
    // after the press.
    Outlets(&app->window()).setText("unsolicitedPeriodVoxir", "45");
    app->window().findChild<QCheckBox*>("playbackMergeVoxir")->click();
    click("voxirPortAApply");
    ASSERT_EQ(writes().size(), 1);
    // Starts from the controller's own reply and changes three fields, so the comparison also
    // proves that nothing else was altered.
    QByteArray expected = extendedReply(node);
    expected[50] = 0;                         // networkMode: static
    expected[120] = 0;                        // igmpReportPeriod: the report is off
    // 0x1234 | 0x0080 = 0x12B4: one bit is added and the other options stay.
    putBe16(expected, 108, 0x1234 | 0x0080);  // rpOptions: playback merge
    EXPECT_EQ(writes()[0].datagram.mid(30).toHex(), expected.mid(30).toHex());
    EXPECT_EQ(Outlets(&app->window()).text("unsolicitedPeriodVoxir"), "0");
}

TEST_F(PixelWriteTest, ARedFieldRefusesBothWritesAndNothingIsCollected) {
    start();
    const PollReply node = voxir4Pro(4, 1);
    // Either button has to refuse, even when the red fields belong to the other button's panel.
    // Opening the controller again refills the fields for the second round.
    for (const char* button : {"voxirApply", "voxirPortAApply"}) {
        openController(node);
        // The bad values are entered in a different order from the one the alert must list them
        // in.
        typeInto("zigZag2", "300");
        typeInto("universeFilter1", "");
        typeInto("voxirChannelOffset1", "999");
        // Even after the cut, 7000 is above the allowed 2048, so the field stays red.
        typeInto("pixelCount4", "70000");  // cut to 7000
        typeInto("gatewayVoxir", "10.77.0.300");
        click(button);
        // sent() is checked rather than writes(), so not even a read-back request may go out.
        EXPECT_TRUE(sent().isEmpty()) << button;
        ASSERT_EQ(alerts->shown().size(), 1);
        // The details are separated by carriage returns. The check below skips the first part and
        // compares the five field lines after it.
        const discovery::Alert& alert = alerts->shown()[0];
        EXPECT_EQ(alert.message, "Settings Not Written");
        EXPECT_EQ(alert.buttons, QStringList{"OK"});
        // The network tab, port A's, then the pixel panel top to bottom and
        // output by output.
        EXPECT_EQ(alert.informativeText.split('\r').mid(1, 5),
                  QStringList({"Gateway: \"10.77.0.300\" (allowed: an IPv4 address such as "
                               "10.77.0.1)",
                               "Port A channel offset: \"999\" (allowed: 0 to 511)",
                               "Universe filter 1: \"\" (allowed: 1 to 63999)",
                               "Output 2 zig-zag: \"300\" (allowed: 0 to 170)",
                               "Output 4 pixel count: \"7000\" (allowed: 0 to 2048)"}));
        // A refused press must leave both stored records as the controller sent them, with no
        // field copied in from the window.
        EXPECT_EQ(bytesOf(selected().voxirSettingsRecord()).mid(30), pixelReply(node).mid(30));
        EXPECT_EQ(bytesOf(selected().settingsNewRecord()).mid(30), extendedReply(node).mid(30));
    }
}

TEST_F(PixelWriteTest, ARedFieldLeftByTheLastControllerRefusesNoWriteOfTheNext) {
    const PollReply current = voxir4Pro(4, 1);
    const PollReply legacy = at(voxir4Pro(2, 5), "192.168.1.51");
    const PollReply other = at(voxir(3, 8), "192.168.1.52");
    const QString change = "Update VoXIR Node Network Address - Are you sure?";
    // Each case leaves a bad entry on the first controller, moves to the next and presses one
    // button. The expected alerts are listed in full, so a refusal would show as an extra message.
    const struct {
        const char* what;
        const char* field;
        const char* text;
        PollReply next;
        bool settingsRecord;  // the next controller's arrives before the press
        const char* button;
        QStringList messages;
        int writes;
    } cases[] = {
        {"the recorder, hidden below 3.1", "playbackGroupValueVoxir", "30", legacy, true,
         "voxirApply", {}, 1},
        {"the same, port A", "playbackGroupValueVoxir", "30", legacy, true, "voxirPortAApply", {}, 1},
        {"the same, address change", "playbackGroupValueVoxir", "30", legacy, true,
         "updateNetworkVoxir", {change}, 0},  // Cancel
        {"port A, a VoXIR's settings record not in yet", "voxirChannelOffset1", "999", other, false,
         "voxirApply", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();  // no read-back of the last press waits
        openController(current);
        typeInto(c.field, c.text);
        // The answer is queued before the switch, because opening another node with an unapplied
        // entry asks about it first.
        alerts->answer({"Discard"});  // the unapplied entry
        // In the last case the settings bytes are held back, so nothing arrives to refill port A's
        // fields, and the pixel write must still go through.
        open(c.next, c.settingsRecord ? settingsReply(c.next) : QByteArray());
        link->inject(pixelReply(c.next), c.next.ip);
        link->clearSent();
        // Checked before the press: the red has to be gone through the switch itself, not as an
        // effect of clicking.
        EXPECT_NE(panels::background(app->window().findChild<QLineEdit*>(c.field)),
                  panels::FieldValidation::invalidColour());
        click(c.button);
        // For the address change, the one expected message is its question. Since that is
        // cancelled, no write follows.
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(writes().size(), c.writes);
    }
}

TEST_F(PixelWriteTest, SettingsBroadcastModeSendsToTheLimitedBroadcastAddress) {
    start();
    broadcastItem()->trigger();
    const PollReply node = at(voxir(3, 8), "10.0.0.7");
    openController(node);
    click("voxirApply");
    click("voxirPortAApply");
    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(writes()[0].host, "255.255.255.255");
    EXPECT_EQ(writes()[1].host, "255.255.255.255");
    EXPECT_TRUE(alerts->shown().isEmpty());
    EXPECT_TRUE(app->settingsBroadcast());
}

TEST_F(PixelWriteTest, SettingsBroadcastModeIsRefusedAndSwitchedOffThenTheWriteIsUnicast) {
    const QString kCantUse = "Can't Use Settings Broadcast Mode";
    struct Case {
        const char* what;
        QList<discovery::InterfaceEntry> interfaces;
        // A node that is listed but not selected. Its presence alone is enough to rule the mode
        // out.
        std::optional<PollReply> incapable;
    };
    const PollReply node = voxir4Pro(4, 1);
    for (const Case& c : {Case{"two interfaces",
                               {interfaceEntry("eth0", "192.168.1.20"), interfaceEntry("eth1", "10.9.0.2")},
                               std::nullopt},
                          Case{"a VoXIR 2.4 listed", {interfaceEntry("eth0", "192.168.1.20")},
                               at(voxir(2, 4), "192.168.1.61")}}) {
        for (const char* button : {"voxirApply", "voxirPortAApply"}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << button);
            // Started afresh for each button, because the first refusal switches the mode off.
            start(c.interfaces);
            broadcastItem()->trigger();
            if (c.incapable) list(*c.incapable);
            openController(node);
            // An edit made before the refused press, to show that the refusal does not reset the
            // panel.
            typeInto("pixelCount3", "99");
            click(button);
            EXPECT_TRUE(sent().isEmpty());
            ASSERT_EQ(alerts->shown().size(), 1);
            EXPECT_EQ(alerts->shown()[0].message, kCantUse);
            EXPECT_FALSE(app->settingsBroadcast());
            EXPECT_FALSE(broadcastItem()->isChecked());
            // The same button again: the mode is now off, so this press goes through to the node's
            // own address.
            click(button);
            ASSERT_EQ(writes().size(), 1);
            EXPECT_EQ(writes()[0].host, node.ip);
            // The refused write left the entry in its panel; the pixel write sends it.
            EXPECT_EQ(app->window().findChild<QLineEdit*>("pixelCount3")->text(), "99");
            if (QString(button) == "voxirApply") {
                // Pixel counts are 16-bit values starting at byte 110, so output 3 lies two
                // entries further on, at 110 + 2 * 2 = 114. Port A's record does not carry them,
                // hence the condition.
                EXPECT_EQ(be16(writes()[0].datagram, 110 + 4), 99);
            }
        }
    }
}

TEST_F(PixelWriteTest, EachButtonIsEnabledOnceWhatItWritesHasArrivedForTheSelection) {
    start();
    const PollReply node = voxir4Pro(4, 1);
    EXPECT_FALSE(enabled("voxirApply"));
    EXPECT_FALSE(enabled("voxirPortAApply"));

    open(node);  // nothing has arrived yet
    EXPECT_FALSE(enabled("voxirApply"));
    EXPECT_FALSE(enabled("voxirPortAApply"));
    // Firmware 4.1 uses the extended record, so a legacy one must not count as its settings.
    link->inject(legacyReply(node), node.ip);  // not the generation of firmware 4.1
    EXPECT_FALSE(enabled("voxirPortAApply"));
    link->inject(extendedReply(node), node.ip);
    EXPECT_FALSE(enabled("voxirApply"));
    // Port A's write also collects the network copy, which the pixel reply fills.
    EXPECT_FALSE(enabled("voxirPortAApply"));
    link->inject(pixelReply(node), node.ip);
    EXPECT_TRUE(enabled("voxirApply"));
    EXPECT_TRUE(enabled("voxirPortAApply"));

    // Another selection, and a scan, clear the window: nothing of the next
    // node has arrived.
    const PollReply other = at(voxir(3, 8), "192.168.1.51");
    open(other);
    EXPECT_FALSE(enabled("voxirApply"));
    EXPECT_FALSE(enabled("voxirPortAApply"));
    // The pixel reply is all the pixel button needs. Port A's still waits for this controller's
    // settings.
    link->inject(pixelReply(other), other.ip);
    EXPECT_TRUE(enabled("voxirApply"));
    EXPECT_FALSE(enabled("voxirPortAApply"));
    app->discovery().scan();
    EXPECT_FALSE(enabled("voxirApply"));
    EXPECT_FALSE(enabled("voxirPortAApply"));

    // A DMX node's reply enables neither.
    const PollReply dmx = at(zeph4Pro(4, 2), "192.168.1.52");
    // The record has the format a pixel controller of this firmware generation sends, so it is the
    // kind of node, not the reply, that keeps the buttons off.
    ExtendedSettings s;
    s.mac = dmx.mac;
    open(dmx, s.bytes());
    EXPECT_FALSE(enabled("voxirApply"));
    EXPECT_FALSE(enabled("voxirPortAApply"));
}

TEST_F(PixelWriteTest, ASettingsReplyAfterThePixelReplyFillsTheNetworkCopyItWrites) {
    start();
    const PollReply node = voxir4Pro(4, 1);
    open(node);
    // The reverse of the order used by openController(): the pixel reply alone is not enough for
    // port A's button, and the settings reply must complete it.
    link->inject(pixelReply(node), node.ip);
    EXPECT_FALSE(enabled("voxirPortAApply"));
    link->inject(extendedReply(node), node.ip);
    ASSERT_TRUE(enabled("voxirPortAApply"));
    // Follows from the period of 60 in the reply, just as DHCP follows from network mode 3. Both
    // show that the late settings reply reached the network controls.
    EXPECT_TRUE(app->window().findChild<QCheckBox*>("unsolicitedReportVoxir")->isChecked());
    EXPECT_TRUE(app->window().findChild<QRadioButton*>("networkModeDHCPVoxir")->isChecked());
    link->clearSent();
    click("voxirPortAApply");
    ASSERT_EQ(writes().size(), 1);
    // An unedited write must return the reply's bytes unchanged, including the network values that
    // arrived last.
    EXPECT_EQ(writes()[0].datagram.mid(30).toHex(), extendedReply(node).mid(30).toHex());
}

TEST_F(PixelWriteTest, WithoutASelectedNodeNothingIsSent) {
    start();
    // The node is listed but not opened, so there is no selection.
    list(voxir(3, 8));
    link->clearSent();
    // The commands are called directly because the buttons are disabled without a selection and a
    // click would not reach them.
    app->pixelControllerCommands().voxirApply();
    app->pixelControllerCommands().voxirPortAApply();
    // Both calls return quietly: no datagram, and no alert either.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(alerts->shown().isEmpty());
}

}  // namespace
}  // namespace zeph::testing
