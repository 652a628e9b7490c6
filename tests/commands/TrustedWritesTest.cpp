// Writes go to the node the panels show, with values the user saw for it;
// unapplied changes are marked and asked about; a row keeps its identity.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>

#include "AddressFixture.h"
#include "panels/NetworkPanel.h"
#include "panels/UnappliedChanges.h"
#include "ui/MainWindow.h"

namespace zeph::testing {
namespace {

// Fixture with two DMX nodes of the same model, FOH Bridge (a) and Stage Left (b), and one stored
// record for each. The tests open nodes, type into the panels and inject replies by hand, then
// compare the datagrams sent, the status line, the tab titles and the alerts with what was typed.
class TrustedWritesTest : public AddressFixture {
protected:
    // The const members a and b are built before this runs, so their addresses can be copied into
    // the records here. Each test gets a new fixture object, so changes to the records don't carry
    // over.
    void SetUp() override {
        answerMs = 40;
        start();
        // Only a's record gets port values of its own; b's stays at the defaults, so values taken
        // from the wrong node show up. Universes are stored from 0 and shown from 1: a stored 4
        // reads "5" in the panel, where a default record reads "1".
        aRecord.ports[0].universe = 4;  // FOH Bridge's universes 5 to 8
        aRecord.ports[1].universe = 5;
        aRecord.ports[2].universe = 6;
        aRecord.ports[3].universe = 7;
        aRecord.ports[0].merge = 0x01;
        aRecord.ip = a.ip;
        bRecord.ip = b.ip;
    }
    QString status() { return app->window().statusLine()->currentMessage(); }
    QString text(const char* name) { return app->window().findChild<QLineEdit*>(name)->text(); }
    // The settings writes sent (command 0x84), not the requests and polls.
    QList<FakeDatagramLink::Sent> settingsWrites() {
        QList<FakeDatagramLink::Sent> found;
        // The opcode is tested first, so byte 12 is read only from datagrams of that kind. The
        // cast to an unsigned byte matters: where char is signed, 0x84 would read as a negative
        // number and never match.
        for (const auto& s : sent())
            if (opCodeOf(s.datagram) == 0xF8F1 && std::uint8_t(s.datagram[12]) == 0x84) found << s;
        return found;
    }
    // Selects by the row the address has now, so the node must already be listed. It injects no
    // reply, which lets a test act while the node's record is still outstanding.
    void select(const PollReply& r) {
        app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(r.ip));
    }
    QString tabTitle(QTabWidget* tabs, int index) { return tabs->tabText(index); }
    static QString marked(const QString& title) { return title + panels::UnappliedChanges::tabMark(); }
    QTabWidget* dmxTabs() { return app->window().deviceTabs(); }
    QTabWidget* pixelTabs() { return app->window().voxirDeviceTabs(); }
    int selectedRow() { return app->discovery().selectedRow(); }
    // The row is looked up by address at each call, so rows may shift between calls. A node that
    // has moved is no longer found through its old reply.
    QString cell(const PollReply& r, int column) {
        auto& nodes = app->discovery().nodes();
        return nodes.data(nodes.index(nodes.indexOf(r.ip), column)).toString();
    }

    // Takes the reply by value, so the one passed in keeps its name.
    static PollReply named(PollReply r, const char* name) {
        r.shortName = name;
        return r;
    }

    const PollReply a = named(at(zeph4Pro(4, 2), "192.168.1.51"), "FOH Bridge");
    const PollReply b = named(at(zeph4Pro(4, 2), "192.168.1.50"), "Stage Left");
    ExtendedSettings aRecord, bRecord;
};

// Open A, open B, open A again and press Apply before A's record comes back:
// A's own stored values go out, never B's.
TEST_F(TrustedWritesTest, ApplyAfterReselectingANodeWritesItsOwnValuesNeverTheLastNodes) {
    // The first two delays fall within the 40 ms set in SetUp, and the third lies well beyond it,
    // so the press is tried both soon after the selection and long after it.
    for (const int delayMs : {0, 10, 300}) {
        SCOPED_TRACE(delayMs);
        app->discovery().scan();
        open(a, extendedReply(a, aRecord));
        open(b, extendedReply(b, bRecord));
        select(a);  // A's answer held back
        QTest::qWait(delayMs);
        ASSERT_TRUE(app->window().apply1()->isEnabled());
        // This is a's stored universe 4 shown from 1. Had b's values stayed in the panel, the text
        // would differ.
        EXPECT_EQ(text("universe1Text"), "5");
        click("apply1");
        ASSERT_EQ(settingsWrites().size(), 1);
        const QByteArray written = settingsWrites()[0].datagram;
        EXPECT_EQ(settingsWrites()[0].host, a.ip);
        // The write is compared with a's own reply from byte 30 on. The command byte at 12 lies
        // before that, so only the contents that follow are matched, as hex to keep a failure
        // readable.
        EXPECT_EQ(written.mid(30).toHex(), extendedReply(a, aRecord).mid(30).toHex());
        // No answer is injected, so the wait has to run out by itself. The next round must not
        // start with this write still pending.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
    }
}

TEST_F(TrustedWritesTest, ANodeWhoseRecordNeverArrivedHasNothingToApply) {
    open(a);  // its reply never comes
    open(b, extendedReply(b, bRecord));
    select(a);
    // Opening the nodes sends requests of its own. They are dropped here so that the empty list
    // below speaks for the Apply command alone.
    link->clearSent();
    EXPECT_FALSE(app->window().apply1()->isEnabled());
    EXPECT_EQ(app->window().panelSets()->currentWidget(), dmxTabs());
    // Calling the command directly goes past the disabled button and shows that the command itself
    // also refuses when the record is missing.
    app->dmxNodeCommands().apply1();  // as a press would, were the button on
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(status(), "Settings not written to FOH Bridge (192.168.1.51): its settings have not "
                        "arrived from it");
    // The record alone enables the button and fills the panel; the node isn't selected again.
    link->inject(extendedReply(a, aRecord), a.ip);
    EXPECT_TRUE(app->window().apply1()->isEnabled());
    EXPECT_EQ(text("universe1Text"), "5");
}

// A node opened after another shows none of the other's recorder options
// until its own settings record (and a pixel controller's pixel record) come.
TEST_F(TrustedWritesTest, RecorderOptionsWaitForTheOpenNodesOwnRecords) {
    // The return type is spelled out because a lambda would otherwise deduce a plain QWidget, and
    // a QWidget can't be copied. The checks use isHidden(), which reports the widget's own state
    // even when its window isn't shown.
    const auto options = [this](panels::PanelCopy copy) -> QWidget& {
        return app->window().recorderOptions(copy);
    };
    open(b, extendedReply(b, bRecord));
    EXPECT_FALSE(options(panels::PanelCopy::Dmx).isHidden());
    open(a);
    EXPECT_TRUE(options(panels::PanelCopy::Dmx).isHidden());
    link->inject(extendedReply(a, aRecord), a.ip);
    EXPECT_FALSE(options(panels::PanelCopy::Dmx).isHidden());

    const PollReply canopy = named(at(voxir4Pro(4, 1), "192.168.1.55"), "Canopy");
    const PollReply tower = named(at(voxir4Pro(4, 1), "192.168.1.56"), "Tower");
    // Canopy gets both its records, so its options show. That leaves a settings record from
    // another pixel controller behind when Tower is opened next.
    openPixel(canopy, extendedReply(canopy, bRecord));
    EXPECT_FALSE(options(panels::PanelCopy::Voxir).isHidden());
    open(tower);
    EXPECT_TRUE(options(panels::PanelCopy::Voxir).isHidden());
    // Tower's pixel record alone is not enough: its settings record has to come as well before the
    // options return.
    link->inject(pixelReply(tower), tower.ip);
    EXPECT_TRUE(options(panels::PanelCopy::Voxir).isHidden()) << "the settings record is Canopy's";
    link->inject(extendedReply(tower, aRecord), tower.ip);
    EXPECT_FALSE(options(panels::PanelCopy::Voxir).isHidden());
}

TEST_F(TrustedWritesTest, AChangedFieldMarksItsTabUntilItIsWrittenOrDiscarded) {
    open(a, extendedReply(a, aRecord));
    // The title is taken before typing, so the test can check later that exactly this text comes
    // back.
    const QString ports = tabTitle(dmxTabs(), ui::MainWindow::DevicePortsTab);
    typeInto("channelOffset2", "9");
    EXPECT_EQ(tabTitle(dmxTabs(), ui::MainWindow::DevicePortsTab), marked(ports));
    EXPECT_TRUE(app->window().findChild<QLineEdit*>("channelOffset2")->font().bold());
    // The mark belongs to the tab that holds the changed field; the other tabs keep their titles.
    EXPECT_FALSE(tabTitle(dmxTabs(), ui::MainWindow::DeviceNetworkTab).endsWith(panels::UnappliedChanges::tabMark()));
    // A repeated reply of the node keeps the entry.
    link->inject(extendedReply(a, aRecord), a.ip);
    EXPECT_EQ(text("channelOffset2"), "9");
    // The mark and the bold font go as soon as the write is sent: no reply is injected between the
    // press and the checks.
    click("apply1");
    EXPECT_EQ(tabTitle(dmxTabs(), ui::MainWindow::DevicePortsTab), ports);
    EXPECT_FALSE(app->window().findChild<QLineEdit*>("channelOffset2")->font().bold());
}

// Leaving a node with unapplied changes: another selection, a scan, quitting.
TEST_F(TrustedWritesTest, LeavingWithUnappliedChangesAsksCancelDiscardOrApply) {
    // The lambdas capture the fixture and look app up when called, so they act on what the latest
    // start() set up and not on what existed when the table was built.
    const struct {
        const char* what;
        std::function<void()> leave;
    } ways[] = {
        {"another node", [this] { select(b); }},
        {"a scan", [this] { app->discovery().scan(); }},
        {"quitting", [this] { app->window().close(); }},
    };
    for (const auto& way : ways) {
        for (const QString answer : {"Cancel", "Discard", "Apply"}) {
            SCOPED_TRACE(::testing::Message() << way.what << ", " << answer.toStdString());
            // Each of the nine combinations of way and answer starts afresh, because a round may
            // close the window, drop the entry or write it to the node.
            start();
            app->window().show();
            // b has to be in the list before a is opened, or the way that selects another node
            // would have no row to go to.
            list(b);
            open(a, extendedReply(a, aRecord));
            typeInto("channelOffset2", "9");
            link->clearSent();
            // The answer is queued before leaving, because the question is asked and answered
            // within the call to leave().
            alerts->answer({answer});
            way.leave();
            ASSERT_EQ(alerts->shown().size(), 1);
            const discovery::Alert& question = alerts->shown()[0];
            EXPECT_EQ(question.message, "Unapplied Changes");
            EXPECT_EQ(question.buttons, QStringList({"Cancel", "Discard", "Apply"}));
            EXPECT_TRUE(question.informativeText.startsWith(
                "FOH Bridge (192.168.1.51) has changes on DMX Ports that are not written to it."))
                << question.informativeText.toStdString();
            if (answer == "Cancel") {
                // Nothing left: the node, its entry and the window stay.
                EXPECT_EQ(app->discovery().openNode(), app->discovery().nodes().at(app->discovery().nodes().indexOf(a.ip)));
                EXPECT_EQ(selectedRow(), app->discovery().nodes().indexOf(a.ip));
                EXPECT_EQ(text("channelOffset2"), "9");
                EXPECT_TRUE(app->window().isVisible());
                EXPECT_TRUE(settingsWrites().isEmpty());
                continue;
            }
            EXPECT_FALSE(app->panels().changes().any());
            if (answer == "Discard") {
                EXPECT_TRUE(settingsWrites().isEmpty());
                // After Discard the window is closed only when the way was quitting; selecting b
                // or scanning leaves it open.
                EXPECT_EQ(app->window().isVisible(), QString(way.what) != "quitting");
                continue;
            }
            // The expected record is a's with one change: 9 typed for port 2 lands in ports[1], as
            // ports are stored from 0. The fields not touched must go out as a holds them.
            ExtendedSettings taken = aRecord;
            taken.ports[1].channelOffset = 9;
            ASSERT_EQ(settingsWrites().size(), 1);
            EXPECT_EQ(settingsWrites()[0].host, a.ip);
            EXPECT_EQ(settingsWrites()[0].datagram.mid(30).toHex(), extendedReply(a, taken).mid(30).toHex());
            if (QString(way.what) == "quitting") {
                // The window waits for the node's answer before it closes.
                EXPECT_TRUE(app->window().isVisible());
                // The answer holds just what was written, which ends the wait and lets the close
                // go through.
                link->inject(extendedReply(a, taken), a.ip);
                EXPECT_FALSE(app->window().isVisible());
            }
        }
    }
}

// An address or a name typed goes only with its own Update button: it is
// marked, kept through the node's replies and Apply Settings, and asked about.
TEST_F(TrustedWritesTest, TypedAddressesAndNamesAreMarkedKeptAndAskedAbout) {
    const QString network = tabTitle(dmxTabs(), ui::MainWindow::DeviceNetworkTab);
    const panels::NetworkPanel& panel = app->window().network(panels::PanelCopy::Dmx);
    list(b);
    open(a, extendedReply(a, aRecord));
    typeInto("ipAddress", "192.168.1.60");
    typeInto("shortName", "FOH Left");
    EXPECT_EQ(tabTitle(dmxTabs(), ui::MainWindow::DeviceNetworkTab), marked(network));
    EXPECT_TRUE(panel.ipAddress->font().bold());
    link->inject(extendedReply(a, aRecord), a.ip);
    // Apply Settings sends the settings record without the typed address and name. The reply
    // injected next answers its read-back, hence the confirmed status, and must not overwrite the
    // two entries.
    click("apply1");
    link->inject(extendedReply(a, aRecord), a.ip);
    EXPECT_EQ(status(), "Settings written to FOH Bridge (192.168.1.51) and confirmed");
    EXPECT_EQ(panel.ipAddress->text(), "192.168.1.60");
    EXPECT_EQ(panel.shortName->text(), "FOH Left");
    EXPECT_TRUE(panel.ipAddress->font().bold()) << "Apply Settings does not send it";

    // Cancel has to come first: it keeps a open with both entries, so the second round meets the
    // same question. Discard then drops them and moves on to b.
    for (const QString answer : {"Cancel", "Discard"}) {
        SCOPED_TRACE(answer.toStdString());
        alerts->clear();
        alerts->answer({answer});
        select(b);
        ASSERT_EQ(alerts->shown().size(), 1);
        // Apply is not offered here, since it could not send either of the two entries.
        EXPECT_EQ(alerts->shown()[0].buttons, QStringList({"Cancel", "Discard"}));
        EXPECT_EQ(alerts->shown()[0].informativeText,
                  "FOH Bridge (192.168.1.51) has changes on Network that are not written to it.\r"
                  "The typed short name and IP address are sent only by their Update buttons, "
                  "not by Apply.\rDiscard drops them; Cancel stays with it.");
        EXPECT_EQ(selectedRow(), app->discovery().nodes().indexOf(answer == "Cancel" ? a.ip : b.ip));
    }
    EXPECT_FALSE(app->panels().changes().any());
    EXPECT_EQ(tabTitle(dmxTabs(), ui::MainWindow::DeviceNetworkTab), network);

    // A name sent by Update Name is no longer unapplied.
    select(a);
    typeInto("shortName", "FOH Left");
    // Pressing the button is enough to clear the mark; no reply from the node is injected first.
    click("updateName");
    EXPECT_FALSE(app->panels().changes().any());
    EXPECT_FALSE(panel.shortName->font().bold());
}

// Commands that drop the node's row say which changes go with it.
TEST_F(TrustedWritesTest, AddressChangesAndFixMyDeviceNameTheChangesTheyLeave) {
    const PollReply canopy = named(at(voxir4Pro(4, 1), "192.168.1.55"), "Canopy");
    ExtendedSettings record;
    record.ip = canopy.ip;
    // Only Pixel Outputs is named, although an address is typed on Network too: Update Network
    // sends that address itself, so it isn't lost.
    const QString lost = "\r\rPixel Outputs still holds changes that are not applied: they are "
                         "lost when the device leaves the list.";
    openPixel(canopy, extendedReply(canopy, record));
    typeInto("pixelCount1", "100");
    typeInto("ipAddressVoxir", "192.168.1.60");
    // Cancelling keeps the node listed and both entries in place, which the Fix My Device half
    // below depends on.
    alerts->answer({"Cancel"});
    click("updateNetworkVoxir");
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_TRUE(alerts->shown()[0].informativeText.endsWith(lost))
        << alerts->shown()[0].informativeText.toStdString();

    // Fix My Device carries none of them: the typed address stays behind too.
    alerts->clear();
    alerts->answer({"Cancel"});
    app->window().findChild<QAction*>("fixMyDevice")->trigger();
    ASSERT_EQ(alerts->shown().size(), 1);
    // With two tabs affected, the names are joined by a comma and the verb turns plural. Only the
    // end of the text is compared, so the wording before it may vary.
    EXPECT_TRUE(alerts->shown()[0].informativeText.endsWith(
        "\r\rNetwork, Pixel Outputs still hold changes that are not applied: they are lost when "
        "the device leaves the list."))
        << alerts->shown()[0].informativeText.toStdString();
    EXPECT_TRUE(isListed(canopy.ip));
}

// A pixel count typed on Pixel Outputs and Apply Settings pressed: the
// outcome names the record written and the changes it left.
TEST_F(TrustedWritesTest, AnApplyNamesItsRecordAndTheChangesItLeft) {
    const PollReply canopy = named(at(voxir4Pro(4, 1), "192.168.1.55"), "Canopy");
    ExtendedSettings record;
    record.ip = canopy.ip;
    openPixel(canopy, extendedReply(canopy, record));
    typeInto("pixelCount1", "100");
    // Port A's button writes a different record from the one holding the pixel count, so the count
    // typed above stays unapplied and the status has to say so.
    click("voxirPortAApply");
    EXPECT_EQ(status(), "Port A settings sent to Canopy (192.168.1.55), reading them back…; Pixel "
                        "Outputs still holds changes that are not applied")
        << status().toStdString();
    link->inject(extendedReply(canopy, record), canopy.ip);
    EXPECT_EQ(status(), "Port A settings written to Canopy (192.168.1.55) and confirmed; Pixel "
                        "Outputs still holds changes that are not applied");
    EXPECT_TRUE(tabTitle(pixelTabs(), ui::MainWindow::VoxirOutputsTab)
                    .endsWith(panels::UnappliedChanges::tabMark()));
    // This button sends the pixel record with the typed count, so nothing is left over and the
    // status loses its second half.
    click("voxirApply");
    EXPECT_EQ(status(), "Pixel settings sent to Canopy (192.168.1.55), reading them back…");
}

// Who may speak for a listed node (FOH Bridge at .51, MAC a.mac).
TEST_F(TrustedWritesTest, ARowKeepsItsIdentityAgainstRepliesFromElsewhere) {
    // A reply that claims a's address but carries b's MAC.
    PollReply impostor = a;
    impostor.mac = b.mac;
    impostor.shortName = "Impostor";
    PollReply moved = at(a, "192.168.1.77");
    // The MAC is set explicitly, so this reply is a's own device at another address whatever at()
    // does to the MAC.
    moved.mac = a.mac;
    ExtendedSettings forged = aRecord;
    forged.ports[1].channelOffset = 99;
    // The record also names an address that is neither the row's nor a sender's. The row must stay
    // at .51 even when a itself sends this record.
    forged.ip = "192.168.1.200";
    // Each case lists what the panels show and where the row is afterwards. A settings reply
    // counts by the host it came from: offset 99 is ignored from .99 and taken from .51. A poll
    // reply counts by the address it carries, so the one sent from .99 still causes a conflict at
    // .51. The conflict case leaves the panel texts empty because no panel is open then.
    const struct {
        const char* what;
        std::function<void()> arrive;
        QString universe1, offset2;  // the panels after it
        QString ip;                  // where the row is then
        bool conflict;
    } cases[] = {
        {"a settings reply with its MAC from another host",
         [&] { link->inject(extendedReply(a, forged), "192.168.1.99"); },
         "5", "0", "192.168.1.51", false},
        {"its own settings reply", [&] { link->inject(extendedReply(a, forged), a.ip); },
         "5", "99", "192.168.1.51", false},
        {"a poll reply at its address with another MAC",
         [&] { link->inject(impostor.bytes(), "192.168.1.99"); }, "", "", "192.168.1.51",
         true},
        {"its MAC at a new address", [&] { link->inject(moved.bytes(), moved.ip); },
         "5", "0", "192.168.1.77", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A scan at the start of each case clears the moved row or the conflict that the case
        // before left behind.
        app->discovery().scan();
        list(b);
        open(a, extendedReply(a, aRecord));
        c.arrive();
        auto& nodes = app->discovery().nodes();
        // Neither the impostor nor the moved node may add a row: the list holds a and b and
        // nothing else.
        EXPECT_EQ(nodes.size(), 2);
        const int row = nodes.indexOf(c.ip);
        // Asserted and not merely expected, because the row is used as an index right below.
        ASSERT_GE(row, 0);
        // The row keeps a's MAC and name in all the cases, even after a reply with another MAC and
        // the name Impostor.
        EXPECT_EQ(QString::fromStdString(nodes.at(row)->GetMACAddress()), a.mac);
        EXPECT_EQ(QString::fromStdString(nodes.at(row)->GetShortName()), "FOH Bridge");
        EXPECT_EQ(nodes.isConflicted(row), c.conflict);
        if (!c.conflict) {
            EXPECT_EQ(text("universe1Text"), c.universe1);
            EXPECT_EQ(text("channelOffset2"), c.offset2);
            continue;
        }
        // Closed, its commands off until a scan; both MACs told.
        EXPECT_EQ(app->window().panelSets()->currentWidget(), app->window().noSelectionHint());
        EXPECT_TRUE(app->window().noSelectionHint()->text().startsWith(
            "Two devices answer at 192.168.1.51: MAC " + a.mac + " and " + b.mac));
        EXPECT_TRUE(cell(a, 1).endsWith("(address conflict)"));
        EXPECT_TRUE(nodes.data(nodes.index(row, 1), Qt::ToolTipRole).toString().contains(b.mac));
        EXPECT_TRUE(app->window().statusConditions()->text().contains(a.mac + " and " + b.mac))
            << app->window().statusConditions()->text().toStdString();
        link->clearSent();
        // The commands are called directly, so the refusal has to come from them and not from a
        // disabled button.
        app->dmxNodeCommands().apply1();
        app->dmxNodeCommands().snapshot(1);
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_TRUE(status().startsWith("Nothing sent to FOH Bridge (192.168.1.51): two devices"));
        // Going to another node and back doesn't lift the conflict. The scan below does, and the
        // status note goes with it.
        select(b);
        select(a);  // opens no panel set either
        EXPECT_EQ(app->window().panelSets()->currentWidget(), app->window().noSelectionHint());
        app->discovery().scan();
        EXPECT_TRUE(app->window().statusConditions()->text().isEmpty());
    }
}

// Settings broadcast with a forged MAC at a listed address: the conflict
// refuses the write, so nothing reaches the device whose MAC it carries.
TEST_F(TrustedWritesTest, SettingsBroadcastRefusesARowInConflict) {
    // Broadcast is switched on before the node is opened, so the write below would go out to the
    // whole network if the conflict did not stop it.
    broadcastItem()->trigger();
    list(b);
    open(a, extendedReply(a, aRecord));
    PollReply impostor = a;
    impostor.mac = b.mac;
    link->clearSent();
    link->inject(impostor.bytes(), "192.168.1.99");
    app->dmxNodeCommands().apply1();
    EXPECT_TRUE(writes().isEmpty());
    // The mode must still be on at the end; otherwise the empty list above could come from
    // broadcast having been switched off.
    EXPECT_TRUE(app->settingsBroadcast());
}

}  // namespace
}  // namespace zeph::testing
