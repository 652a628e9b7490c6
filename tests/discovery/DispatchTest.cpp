/*
 * Checks how Discovery routes what arrives: poll replies add or update rows of the node list,
 * settings and trigger replies count only for the selected node, RDM datagrams go to their own
 * receiver, and unknown bytes are dropped. The tests feed raw datagrams through the fake link and
 * read the list, the controls and the fixture's records. Where several cases share one Discovery,
 * scan() empties the list between them, so no row of one case can satisfy the next.
 */
#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QSignalSpy>

#include "DiscoveryFixture.h"
#include "panels/ControlValues.h"
#include "panels/NetworkPanel.h"

using namespace zeph::testing;
using zeph::discovery::NodeList;
using zeph::protocol::ArtNetNode;

class Dispatch : public DiscoveryFixture {
protected:
    // Start-up has run before each test body, so sent()[0] is already the first poll.
    void SetUp() override { start(); }
    // In row order, so comparing the whole list checks the order and that nothing else is listed.
    QStringList listedIps() {
        QStringList ips;
        for (int i = 0; i < discovery->nodes().size(); ++i)
            ips << QString::fromStdString(discovery->nodes().at(i)->GetIPAddress());
        return ips;
    }
};

TEST_F(Dispatch, ListsNodesInReplyOrderAndDropsTheComputersOwnDatagrams) {
    // Checks the model's consistency whenever it signals a change, and aborts the run at the first
    // fault.
    QAbstractItemModelTester tester(&discovery->nodes(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    inject(sent()[0].datagram, "192.168.1.20");  // our own poll, received back
    // A well-formed reply that would be listed from another address, so only the address keeps it
    // out.
    PollReply own = zeph4("192.168.1.20", 3, 7);
    inject(own.bytes(), "192.168.1.20");
    reply(zeph4("192.168.1.51", 3, 7));
    reply(zeph4("192.168.1.50", 3, 7));
    // .51 answered first and stays first: rows are not sorted by address.
    EXPECT_EQ(listedIps(), QStringList({"192.168.1.51", "192.168.1.50"}));
    EXPECT_EQ(discovery->nodes().data(discovery->nodes().index(1, 1)).toString(), "Stage L");
}

TEST_F(Dispatch, ALaterReplyUpdatesItsRowInPlace) {
    reply(zeph4("192.168.1.50", 3, 7));
    reply(zeph4("192.168.1.51", 3, 7));
    // The spies start after both rows exist, so they count only what the third reply causes.
    QSignalSpy inserted(&discovery->nodes(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&discovery->nodes(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&discovery->nodes(), &QAbstractItemModel::dataChanged);

    PollReply renamed = zeph4("192.168.1.50", 3, 8);
    renamed.shortName = "Stage R";
    renamed.nodeReport = "#0001 [0042] Power on";
    reply(renamed);

    EXPECT_EQ(listedIps(), QStringList({"192.168.1.50", "192.168.1.51"}));
    EXPECT_EQ(inserted.count(), 0);
    // A reset would make attached views drop their selection, so an update has to arrive as a
    // plain data change.
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(discovery->nodes().data(discovery->nodes().index(0, 1)).toString(), "Stage R");
    // The stored node took the new reply too, not just the displayed cell.
    EXPECT_EQ(discovery->nodes().at(0)->GetFirmwareVersionLo(), 8);
    EXPECT_EQ(controls.text("nodeReport"), "");  // not selected: the field stays
}

TEST_F(Dispatch, ALaterReplyOfTheSelectedNodeShowsItsReportAtOnce) {
    listAndSelect(zeph4("192.168.1.50", 3, 7));
    reply(zeph4("192.168.1.51", 3, 7));
    EXPECT_EQ(controls.text("nodeReport"), "");  // DMX node: not set at selection
    // This node is listed but not selected, so its report must not replace what the panel shows
    // for the selected one.
    PollReply again = zeph4("192.168.1.51", 3, 7);
    again.nodeReport = "other node";
    reply(again);
    EXPECT_EQ(controls.text("nodeReport"), "");
    PollReply later = zeph4("192.168.1.50", 3, 7);
    later.nodeReport = "#0001 [0007] DMX port 2 short";
    reply(later);
    EXPECT_EQ(controls.text("nodeReport"), "#0001 [0007] DMX port 2 short");
    // Updating the row in place leaves the selection where it was.
    EXPECT_EQ(discovery->selectedRow(), 0);
}

TEST_F(Dispatch, OnlyBindIndexZeroAndOneAreListed) {
    struct Case {
        int bindIndex;
        bool listed;
    };
    // 0 and 1 both mark a root device; from 2 up the reply belongs to a bound device, which gets
    // no row of its own. 255 is the highest value the one-byte field holds.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{255, false}}) {
        discovery->scan();
        PollReply r = zeph4("192.168.1.60", 3, 7);
        r.bindIndex = c.bindIndex;
        reply(r);
        EXPECT_EQ(discovery->nodes().size(), c.listed ? 1 : 0) << "bind index " << c.bindIndex;
    }
}

// Art-Net accepts poll replies of 207 bytes and more: other makers' nodes of
// every revision are listed, the fields a short reply lacks read as zero.
TEST_F(Dispatch, PollRepliesOf207BytesAndMoreAreListed) {
    // 206 is one byte under the limit; the others run from the shortest accepted length to one
    // well past a full reply.
    const struct {
        int length;
        bool listed;
    } cases[] = {{206, false}, {207, true}, {213, true}, {238, true}, {239, true},
                 {240, true},  {241, true}, {300, true}};
    for (const auto& c : cases) {
        discovery->scan();
        PollReply r = byOem("192.168.1.61", kOemZeph4Pro, 4, 2);
        r.bindIndex = 1;
        r.length = c.length;
        reply(r);
        // An assertion that stops the test, since at(0) below needs the row to exist.
        ASSERT_EQ(discovery->nodes().size(), c.listed ? 1 : 0) << c.length << " bytes";
        if (!c.listed) continue;
        const ArtNetNode& node = *discovery->nodes().at(0);
        EXPECT_EQ(node.GetShortName(), "Stage L") << c.length;
        EXPECT_EQ(node.GetDeviceType(), "zEPH4 PRO") << c.length;
        // The MAC is the last field within the first 207 bytes, so even the shortest accepted
        // reply carries it whole.
        EXPECT_EQ(node.GetMACAddress(), r.mac.toStdString()) << c.length;
        // The bind index is the byte at offset 211, so a reply needs 212 bytes to carry it: at 207
        // it reads 0, at 213 it reads the 1 set above.
        EXPECT_EQ(node.GetBindIndex(), c.length > 211 ? 1 : 0) << c.length;
    }
    // Nodes that send no MAC (zeros) are no one node: each address its own row.
    discovery->scan();
    // A known MAC answering from a new address moves its row there. If zeros counted as a MAC, .63
    // would take over the row of .62 and only one would remain.
    for (const char* ip : {"192.168.1.62", "192.168.1.63"}) {
        PollReply foreign;
        foreign.ip = ip;
        foreign.mac = "00:00:00:00:00:00";
        foreign.length = 207;
        reply(foreign);
    }
    ASSERT_EQ(listedIps(), QStringList({"192.168.1.62", "192.168.1.63"}));
    EXPECT_EQ(discovery->nodes().at(0)->GetDeviceType(), "Unknown");
}

// A node with more than four ports answers once per group of four, with bind
// index 1, 2, 3...: one row, every port in its Universes.
TEST_F(Dispatch, BoundDevicesAddTheirPortsToTheirNodesRow) {
    QAbstractItemModelTester tester(&discovery->nodes(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto group = [](int bindIndex) {
        PollReply r = byOem("192.168.1.60", kOemKappaBus2Pro, 4, 1);
        r.bindIndex = bindIndex;
        // Four ports per group: groups 1, 2 and 3 start at port addresses 0, 4 and 8, shown one
        // higher as universes 1, 5 and 9.
        r.firstUniverse = 4 * (bindIndex - 1);
        r.shortName = "group " + QByteArray::number(bindIndex);
        return r;
    };
    reply(group(2));  // before its root: no row of its own
    EXPECT_EQ(discovery->nodes().size(), 0);
    // Group 3 answers twice; the repeat replaces its ports, so twelve universes are listed and not
    // sixteen.
    for (int bindIndex : {1, 2, 3, 3}) reply(group(bindIndex));
    ASSERT_EQ(discovery->nodes().size(), 1);
    auto& nodes = discovery->nodes();
    const QModelIndex universes =
        nodes.index(0, static_cast<int>(NodeList::columnIdentifiers().indexOf("universes")));
    EXPECT_EQ(universes.data().toString(), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
    // The sort value is the first port address, counted from 0, while the text counts from 1.
    EXPECT_EQ(universes.data(NodeList::kSortRole).toInt(), 0);
    const QString tip = universes.data(Qt::ToolTipRole).toString();
    // Universe 12 is port address 11, which is 0x00B: Net 0, Sub-Net 0, Uni B.
    for (const char* line : {"Bind index 1", "Universe 1: Net 00, Sub-Net 0, Uni 0", "Bind index 3",
                             "Universe 12: Net 00, Sub-Net 0, Uni B"})
        EXPECT_TRUE(tip.contains(line)) << line << " in " << tip.toStdString();
    EXPECT_EQ(nodes.at(0)->GetShortName(), "group 1") << "the root's reply is the row's";

    // A group changed: its ports replace what it gave before.
    PollReply moved = group(2);
    // 0x120 is 288, shown as 289 to 292. The text keeps the order of the bind indexes, so these
    // stand between 4 and 9 instead of moving to the end.
    moved.firstUniverse = 0x120;
    reply(moved);
    EXPECT_EQ(universes.data().toString(), "1, 2, 3, 4, 289, 290, 291, 292, 9, 10, 11, 12");

    // Another device at the address is a conflict, whatever its bind index.
    PollReply other = group(2);
    other.mac = "02:7C:4D:01:00:99";
    reply(other);
    EXPECT_TRUE(nodes.isConflicted(0));
    EXPECT_EQ(nodes.size(), 1);
}

// A bound device's reply that comes before its root's is held until the
// root's reply lists the node (or moves its row to that address); a scan
// forgets it. Every rule of the replies that come after the root's holds.
TEST_F(Dispatch, BoundDevicesRepliesAheadOfTheirRootsAreHeldUntilItIsListed) {
    QAbstractItemModelTester tester(&discovery->nodes(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString ip = "192.168.1.60";
    const auto group = [&ip](int bindIndex) {
        PollReply r = byOem(ip, kOemKappaBus2Pro, 4, 1);
        r.bindIndex = bindIndex;
        r.firstUniverse = 4 * (bindIndex - 1);
        return r;
    };
    // Steps: r the root's reply (bind index 1), 2 and 3 its bound devices', m
    // bound device 2 at other ports, x a bound reply of another MAC, o the root
    // at another address (so r moves its row), s a scan.
    const struct {
        const char* steps;
        const char* universes;  // empty: no row
        bool conflict;
    } cases[] = {
        {"23r", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12", false},
        {"r23", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12", false},
        {"2m3r", "1, 2, 3, 4, 289, 290, 291, 292, 9, 10, 11, 12", false},  // the latest
        {"o23r", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12", false},
        {"23", "", false},
        {"2sr", "1, 2, 3, 4", false},
        {"x3r", "1, 2, 3, 4, 9, 10, 11, 12", true},
        {"rx", "1, 2, 3, 4", true},
    };
    const int column = static_cast<int>(NodeList::columnIdentifiers().indexOf("universes"));
    // Each string is played from left to right on an emptied list. In "2m3r" nothing is listed
    // until r; then the root brings 1 to 4, the later of the two replies for bind index 2 brings
    // 289 to 292, and 3 brings 9 to 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        discovery->scan();
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'r': reply(group(1)); break;
            case 'm': {
                PollReply r = group(2);
                r.firstUniverse = 0x120;
                reply(r);
                break;
            }
            // Same address and bind index as group 2 but another MAC. Its ports are never added,
            // yet the conflict shows on the row, even when this reply came before the root's.
            case 'x': {
                PollReply r = group(2);
                r.mac = "02:7C:4D:01:00:99";
                reply(r);
                break;
            }
            // Lists the root at .59 first. The replies of 2 and 3 from .60 then wait until r moves
            // the row to .60, where they join it.
            case 'o': {
                PollReply r = group(1);
                r.ip = "192.168.1.59";
                reply(r);
                break;
            }
            // In "2sr" this discards the held reply of 2, so the root is listed with its own ports
            // 1 to 4 alone.
            case 's': discovery->scan(); break;
            // The remaining steps are digits: '2' - '0' gives bind index 2.
            default: reply(group(*step - '0'));
            }
        }
        auto& nodes = discovery->nodes();
        if (!*c.universes) {
            EXPECT_EQ(nodes.size(), 0);
            continue;
        }
        // Also proves that the row at .59 moved and did not stay behind as a second one.
        ASSERT_EQ(listedIps(), QStringList{ip});
        EXPECT_EQ(nodes.index(0, column).data().toString().toStdString(), c.universes);
        EXPECT_EQ(nodes.isConflicted(0), c.conflict);
    }
}

TEST_F(Dispatch, SettingsRepliesAreStoredInTheSelectedNodeOnlyWhenTheirMacMatches) {
    struct Case {
        SettingsKind kind;
        QStringList fills;
        bool enablesUpdates;
    };
    const PollReply node = zeph4("192.168.1.50", 3, 7);
    // Each kind of reply has its own pair of fills, the network tab before the port tabs. Only the
    // Voxir kind leaves the update buttons disabled.
    for (const Case& c :
         {Case{SettingsKind::New, {"fillNetworkTabSettingsNew", "fillPortTabsNew"}, true},
          Case{SettingsKind::Legacy, {"fillNetworkTab", "fillPortTabs"}, true},
          Case{SettingsKind::Voxir, {"fillVoxirNetworkTab", "fillVoxirTabs"}, false}}) {
        discovery->scan();
        reply(node);
        fills.calls.clear();

        inject(settingsReply(c.kind, node.mac), node.ip);  // no row selected
        EXPECT_TRUE(fills.calls.isEmpty());

        select(0);
        // Both tabs are hidden and both buttons disabled first, so whatever is shown or enabled at
        // the end is the reply's doing and not left from the selection or the previous case.
        controls.setShown("networkTabView", false);
        controls.setShown("voxirNetworkTabView", false);
        controls.setEnabled("updateNetwork", false);
        controls.setEnabled("updateName", false);
        // The source address is the selected node's, so this shows that a matching address is not
        // enough.
        inject(settingsReply(c.kind, "02:7C:4D:00:30:02"), node.ip);  // another MAC
        EXPECT_TRUE(fills.calls.isEmpty());

        inject(settingsReply(c.kind, node.mac), node.ip);
        EXPECT_EQ(fills.calls, c.fills);
        auto* selected = discovery->selectedNode();
        // A node keeps a separate valid flag for each kind of settings; the one checked is that of
        // the kind just received.
        const bool stored = c.kind == SettingsKind::New      ? selected->settingsNewValid()
                            : c.kind == SettingsKind::Legacy ? selected->settingsValid()
                                                             : selected->voxirSettingsValid();
        EXPECT_TRUE(stored);
        EXPECT_EQ(controls.widget("updateNetwork")->isEnabled(), c.enablesUpdates);
        EXPECT_EQ(controls.widget("updateName")->isEnabled(), c.enablesUpdates);
        // Exactly one of the two network views is shown, depending on the kind of reply.
        EXPECT_EQ(controls.isShown("networkTabView"), c.kind != SettingsKind::Voxir);
        EXPECT_EQ(controls.isShown("voxirNetworkTabView"), c.kind == SettingsKind::Voxir);
    }
}

TEST_F(Dispatch, ButtonsWhoseBehaviourIsPendingStayDisabled) {
    // Marked before the reply arrives. The same kind of reply enables both buttons in the test
    // above, so here it is the mark that keeps them disabled.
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
    // The same bytes are sent three times; only the selection and the source address decide
    // whether they are passed on.
    const QByteArray clock = artTrigger(4, 'C', "12:00:00");
    inject(clock, "192.168.1.50");  // nothing selected
    EXPECT_TRUE(triggers.isEmpty());

    listAndSelect(zeph4("192.168.1.50", 3, 7));
    // A node is selected by now, but the datagram comes from elsewhere.
    inject(clock, "192.168.1.99");  // an unlisted device
    EXPECT_TRUE(triggers.isEmpty());
    inject(clock, "192.168.1.50");
    ASSERT_EQ(triggers.size(), 1);
    EXPECT_EQ(triggers[0], (Trigger{4, 'C', "12:00:00"}));
}

TEST_F(Dispatch, UnknownDatagramsAreDropped) {
    // In turn: a poll reply's length without an Art-Net header, an empty datagram, a long run of
    // zeros, and the first 175 bytes of a settings reply, whose start is valid but which is too
    // short to accept.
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
    // Selecting a node can itself send, so the record is cleared again to leave only the explicit
    // poll.
    link().clearSent();
    discovery->PollSelectedNode();
    ASSERT_EQ(sent().size(), 1);
    // 0x2000 is the OpCode of ArtPoll. It goes to the node's own address, not to the broadcast
    // address.
    EXPECT_EQ(opCodeOf(sent()[0].datagram), 0x2000);
    EXPECT_EQ(sent()[0].host, "192.168.1.50");
}

// ArtTodData and ArtRdm go to the RDM layer as received, from any sender (it
// judges them); nothing else does, and nothing of them reaches the node list.
TEST_F(Dispatch, RdmDatagramsGoToTheRdmLayerAsReceived) {
    // Keeps the bytes together with the sender, so the test can compare both with what was
    // injected.
    struct Recording : zeph::discovery::RdmDatagrams {
        QList<QPair<QByteArray, QString>> got;
        void rdmDatagram(const zeph::protocol::Datagram& d, const QString& host) override {
            got.append({zeph::discovery::toByteArray(d), host});
        }
    } rdm;
    discovery->setRdmDatagrams(&rdm);
    QByteArray tod(28, '\0');
    // The length is given so that the zero byte ending the Art-Net ID is copied too.
    tod.replace(0, 8, QByteArray("Art-Net\0", 8));
    tod[8] = 0x00;
    tod[9] = char(0x81);  // OpCode 0x8100, little-endian
    QByteArray artRdm = tod;
    artRdm[9] = char(0x83);
    QByteArray control = tod;
    control[9] = char(0x82);  // ArtTodControl: a controller's, not an answer
    inject(tod, "192.168.1.50");
    inject(artRdm, "192.168.1.51");
    inject(control, "192.168.1.52");
    // A poll reply still goes to the node list and must not add to what the recorder got.
    reply(zeph4("192.168.1.53", 3, 7));
    // Two of the four datagrams: the ArtTodControl and the poll reply are not passed on.
    ASSERT_EQ(rdm.got.size(), 2);
    EXPECT_EQ(rdm.got[0].first, tod);
    EXPECT_EQ(rdm.got[0].second, "192.168.1.50");
    EXPECT_EQ(rdm.got[1].first, artRdm);
    EXPECT_EQ(listedIps(), QStringList({"192.168.1.53"}));
    // The recorder is a local of this test while discovery lives on until the fixture is
    // destroyed, so the pointer has to be withdrawn first.
    discovery->setRdmDatagrams(nullptr);
}
