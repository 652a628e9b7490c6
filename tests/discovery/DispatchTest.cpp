/*
 * Feeds hand-built datagrams to discovery through the shared fixture and checks where each kind
 * ends up. Poll replies become rows of the node list, settings replies go into the selected node
 * and trigger the fill calls, and trigger packets reach the recorder only from the selected node.
 * Both inject(), which takes raw bytes and a sender address, and reply(), which takes a PollReply,
 * run after start() has opened discovery in SetUp. Selection is the state most tests turn on, so
 * several send the same datagram before and after select() and compare the outcome.
 */
#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QSignalSpy>

#include "DiscoveryFixture.h"
#include "panels/ControlValues.h"
#include "panels/NetworkPanel.h"

using namespace zeph::testing;

class Dispatch : public DiscoveryFixture {
protected:
    void SetUp() override { start(); }
    // Walks the rows from first to last, so comparing the result checks the order of the list as
    // well as its content.
    QStringList listedIps() {
        QStringList ips;
        for (int i = 0; i < discovery->nodes().size(); ++i)
            ips << QString::fromStdString(discovery->nodes().at(i)->GetIPAddress());
        return ips;
    }
};

TEST_F(Dispatch, ListsNodesInReplyOrderAndDropsTheComputersOwnDatagrams) {
    // Attached before the first reply, so a row insertion that breaks the model's contract aborts
    // the test at once.
    QAbstractItemModelTester tester(&discovery->nodes(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    inject(sent()[0].datagram, "192.168.1.20");  // our own poll, received back
    // A well-formed reply that carries the computer's own address: it has to be dropped for its
    // sender, since its content would be listed.
    PollReply own = zeph4("192.168.1.20", 3, 7);
    inject(own.bytes(), "192.168.1.20");
    // 51 answers before 50, so a list sorted by address would fail the comparison below.
    reply(zeph4("192.168.1.51", 3, 7));
    reply(zeph4("192.168.1.50", 3, 7));
    EXPECT_EQ(listedIps(), QStringList({"192.168.1.51", "192.168.1.50"}));
    EXPECT_EQ(discovery->nodes().data(discovery->nodes().index(1, 1)).toString(), "Stage L");
}

TEST_F(Dispatch, ALaterReplyUpdatesItsRowInPlace) {
    reply(zeph4("192.168.1.50", 3, 7));
    reply(zeph4("192.168.1.51", 3, 7));
    // The spies start after both nodes are listed and so count only what the repeated reply
    // causes.
    QSignalSpy inserted(&discovery->nodes(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&discovery->nodes(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&discovery->nodes(), &QAbstractItemModel::dataChanged);

    // Same address as row 0, with the low firmware number raised from 7 to 8 and a new name and
    // report.
    PollReply renamed = zeph4("192.168.1.50", 3, 8);
    renamed.shortName = "Stage R";
    renamed.nodeReport = "#0001 [0042] Power on";
    reply(renamed);

    EXPECT_EQ(listedIps(), QStringList({"192.168.1.50", "192.168.1.51"}));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    // An assertion that stops the test, because the next line reads the first recorded signal. Its
    // first argument is the top left index of the changed range.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(discovery->nodes().data(discovery->nodes().index(0, 1)).toString(), "Stage R");
    // The stored record has to take over the new reply, not just the text in the cell.
    EXPECT_EQ(discovery->nodes().at(0)->GetFirmwareVersionLo(), 8);
    EXPECT_EQ(controls.text("nodeReport"), "");  // not selected: the field stays
}

TEST_F(Dispatch, ALaterReplyOfTheSelectedNodeShowsItsReportAtOnce) {
    listAndSelect(zeph4("192.168.1.50", 3, 7));
    reply(zeph4("192.168.1.51", 3, 7));
    EXPECT_EQ(controls.text("nodeReport"), "");  // DMX node: not set at selection
    // A report from a listed but unselected node must not reach the field of the selected one.
    PollReply again = zeph4("192.168.1.51", 3, 7);
    again.nodeReport = "other node";
    reply(again);
    EXPECT_EQ(controls.text("nodeReport"), "");
    PollReply later = zeph4("192.168.1.50", 3, 7);
    later.nodeReport = "#0001 [0007] DMX port 2 short";
    reply(later);
    EXPECT_EQ(controls.text("nodeReport"), "#0001 [0007] DMX port 2 short");
    EXPECT_EQ(discovery->selectedRow(), 0);
}

TEST_F(Dispatch, OnlyBindIndexZeroAndOneAreListed) {
    struct Case {
        int bindIndex;
        bool listed;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{255, false}}) {
        // A new scan empties the list. Without it the row from bind index 0 would still be there
        // when 2 and 255 are expected to give a size of 0.
        discovery->scan();
        PollReply r = zeph4("192.168.1.60", 3, 7);
        r.bindIndex = c.bindIndex;
        reply(r);
        EXPECT_EQ(discovery->nodes().size(), c.listed ? 1 : 0) << "bind index " << c.bindIndex;
    }
    // Bind index 2 of a listed address changes nothing either.
    discovery->scan();
    reply(zeph4("192.168.1.60", 3, 7));
    PollReply bound = zeph4("192.168.1.60", 3, 9);
    bound.bindIndex = 2;
    bound.shortName = "bound device";
    reply(bound);
    EXPECT_EQ(discovery->nodes().size(), 1);
    // Still 7 and not the 9 of the bound device: the reply is ignored as a whole, not merged into
    // the row with the same address.
    EXPECT_EQ(discovery->nodes().at(0)->GetFirmwareVersionLo(), 7);
}

TEST_F(Dispatch, SettingsRepliesAreStoredInTheSelectedNodeOnlyWhenTheirMacMatches) {
    // One row per settings format: the fill calls expected, in their order, and whether the reply
    // enables the two update buttons.
    struct Case {
        SettingsKind kind;
        QStringList fills;
        bool enablesUpdates;
    };
    const PollReply node = zeph4("192.168.1.50", 3, 7);
    for (const Case& c :
         {Case{SettingsKind::New, {"fillNetworkTabSettingsNew", "fillPortTabsNew"}, true},
          Case{SettingsKind::Legacy, {"fillNetworkTab", "fillPortTabs"}, true},
          Case{SettingsKind::Voxir, {"fillVoxirNetworkTab", "fillVoxirTabs"}, false}}) {
        discovery->scan();
        reply(node);
        fills.calls.clear();

        inject(settingsReply(c.kind, node.mac), node.ip);  // no row selected
        EXPECT_TRUE(fills.calls.isEmpty());

        // Both views are hidden and both buttons disabled after the selection, so whatever is
        // shown or enabled at the end must come from the matching reply.
        select(0);
        controls.setShown("networkTabView", false);
        controls.setShown("voxirNetworkTabView", false);
        controls.setEnabled("updateNetwork", false);
        controls.setEnabled("updateName", false);
        // The sender address is that of the selected node and only the MAC differs, which shows
        // that the address alone is not enough for a match.
        inject(settingsReply(c.kind, "02:7C:4D:00:30:02"), node.ip);  // another MAC
        EXPECT_TRUE(fills.calls.isEmpty());

        inject(settingsReply(c.kind, node.mac), node.ip);
        EXPECT_EQ(fills.calls, c.fills);
        auto* selected = discovery->selectedNode();
        // Each format has its own validity flag in the node, so the one to read depends on the
        // kind that was sent.
        const bool stored = c.kind == SettingsKind::New      ? selected->settingsNewValid()
                            : c.kind == SettingsKind::Legacy ? selected->settingsValid()
                                                             : selected->voxirSettingsValid();
        EXPECT_TRUE(stored);
        EXPECT_EQ(controls.widget("updateNetwork")->isEnabled(), c.enablesUpdates);
        EXPECT_EQ(controls.widget("updateName")->isEnabled(), c.enablesUpdates);
        EXPECT_EQ(controls.isShown("networkTabView"), c.kind != SettingsKind::Voxir);
        EXPECT_EQ(controls.isShown("voxirNetworkTabView"), c.kind == SettingsKind::Voxir);
    }
}

TEST_F(Dispatch, ButtonsWhoseBehaviourIsPendingStayDisabled) {
    // Marked before the reply arrives. The same settings reply enables both buttons in the test
    // above, so the mark has to outlast it.
    for (QWidget* pending : {window.network(zeph::panels::PanelCopy::Dmx).updateNetwork,
                             window.network(zeph::panels::PanelCopy::Dmx).updateName})
        zeph::panels::markPending(pending);
    const PollReply node = zeph4("192.168.1.50", 3, 7);
    listAndSelect(node);
    inject(settingsReply(SettingsKind::New, node.mac), node.ip);
    EXPECT_FALSE(controls.widget("updateNetwork")->isEnabled());
    EXPECT_FALSE(controls.widget("updateName")->isEnabled());
}

TEST_F(Dispatch, TriggerRepliesReachTheRecorderOnlyFromTheSelectedNode) {
    // The same bytes are injected three times, so only the selection and the sender address can
    // decide whether they are recorded.
    const QByteArray clock = artTrigger(4, 'C', "12:00:00");
    inject(clock, "192.168.1.50");  // nothing selected
    EXPECT_TRUE(triggers.isEmpty());

    listAndSelect(zeph4("192.168.1.50", 3, 7));
    inject(clock, "192.168.1.99");  // an unlisted device
    EXPECT_TRUE(triggers.isEmpty());
    inject(clock, "192.168.1.50");
    ASSERT_EQ(triggers.size(), 1);
    EXPECT_EQ(triggers[0], (Trigger{4, 'C', "12:00:00"}));
}

TEST_F(Dispatch, UnknownDatagramsAreDropped) {
    // Four shapes of junk: 238 bytes with no valid header, an empty datagram, 600 zero bytes, and
    // a settings reply cut off after 175 bytes.
    for (const QByteArray& junk : {QByteArray(238, 'x'), QByteArray(), QByteArray(600, '\0'),
                                   settingsReply(SettingsKind::New, "x").left(175)}) {
        inject(junk, "192.168.1.50");
    }
    EXPECT_EQ(discovery->nodes().size(), 0);
    EXPECT_TRUE(triggers.isEmpty());
    EXPECT_TRUE(fills.calls.isEmpty());
}

TEST_F(Dispatch, PollSelectedNodeSendsOnlyWithASelection) {
    reply(zeph4("192.168.1.50", 3, 7));
    link().clearSent();
    discovery->PollSelectedNode();
    EXPECT_TRUE(sent().isEmpty());
    select(0);
    // Cleared once more because selecting a node sends requests of its own, which would spoil the
    // count of one.
    link().clearSent();
    discovery->PollSelectedNode();
    ASSERT_EQ(sent().size(), 1);
    // 0x2000 is the Art-Net poll. It goes to the node's own address and not to a broadcast
    // address.
    EXPECT_EQ(opCodeOf(sent()[0].datagram), 0x2000);
    EXPECT_EQ(sent()[0].host, "192.168.1.50");
}
