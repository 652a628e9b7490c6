// Save Rig, Compare With Rig File (its dock, Load File Values, Restore From…)
// and Apply To Selected in the application, against fake nodes that answer
// settings requests and take writes as the maker's nodes do.

#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <map>

#include "AppFixture.h"
#include "RigNodes.h"
#include "commands/RigFile.h"
#include "protocol/FieldNames.h"
#include "ui/RigComparisonDock.h"

namespace zeph::testing {
namespace {

using commands::RigFile;
using commands::RigStatus;

// Runs the rig commands from menu item to result, with simulated nodes in place of the network. A
// node exists twice under one MAC: as a poll reply in the application's list and as a FakeNode
// holding its settings records. The fake nodes do not answer by themselves; runUntil() spins the
// event loop and has them work through the newly sent datagrams, so a command makes progress while
// a test waits. Tests therefore set dialog answers, node flags and changed records first, then
// trigger the command, then wait for an alert, status text, signal or result.
constexpr int kRequestOffset = 0x0100;  // a reply's OpCode is its request's plus this

// Nodes behind the fake link: each answers the settings requests that carry
// its MAC with its records, and takes a write (0x84) into them, as a node does.
struct FakeNode {
    // The ip in it is the address the node listens on, and datagrams sent elsewhere pass it by;
    // its mac is the key in FakeNodes.
    PollReply reply;
    // A request for a kind of record that is not held here goes unanswered.
    std::map<std::uint16_t, QByteArray> records;  // by reply OpCode
    bool silent = false;          // answers no request
    bool takesWrites = true;      // a node of another guard ignores them
    // When false, the node stops answering once a write has reached it, even one it ignored, which
    // makes the read back after a write fail.
    bool answersAfterWrite = true;
    // Kept as whole datagrams, header included, so the MAC is at byte 30 here as in the records.
    QList<QByteArray> writes;     // the records written to it
};

class FakeNodes {
public:
    // Adding a MAC again keeps its flags and writes and replaces the records of the same OpCode.
    // The reference returned stays valid while others are added, since std::map does not move its
    // elements.
    FakeNode& add(const PollReply& reply, const QList<QByteArray>& records) {
        FakeNode& node = m_nodes[reply.mac];
        node.reply = reply;
        for (const QByteArray& r : records) node.records[opCodeOf(r)] = r;
        return node;
    }
    // Throws for an unknown MAC instead of creating an empty node, so a mistyped key fails at
    // once.
    FakeNode& operator[](const QString& mac) { return m_nodes.at(mac); }

    // Answers what was sent since the last call.
    void answer(FakeDatagramLink& link) {
        // Works on a copy: an injected reply can make the application send more while the loop
        // runs, and those datagrams wait for the next call.
        const QList<FakeDatagramLink::Sent> sent = link.sent();
        for (qsizetype i = m_seen; i < sent.size(); ++i) {
            const QByteArray& d = sent[i].datagram;
            // Anything shorter cannot hold the MAC in bytes 30 to 35.
            if (d.size() < 36) continue;
            const QString mac = QString::fromLatin1(d.mid(30, 6).toHex(':')).toUpper();
            const auto it = m_nodes.find(mac);
            if (it == m_nodes.end() || sent[i].host != it->second.reply.ip) continue;
            FakeNode& node = it->second;
            // A settings request 0xF8F1 is answered as 0xF9F1. A write carries the request's
            // OpCode too, and byte 12 tells them apart: 0 asks, 0x84 writes.
            const std::uint16_t reply = opCodeOf(d) + kRequestOffset;
            if (d[12] == 0 && !node.silent && node.records.count(reply) &&
                (node.writes.isEmpty() || node.answersAfterWrite)) {
                link.inject(node.records[reply], node.reply.ip);
            } else if (static_cast<std::uint8_t>(d[12]) == 0x84) {
                // Noted before the node decides whether to take it, so tests can see ignored
                // writes and answersAfterWrite can act on them.
                node.writes << d;
                if (!node.takesWrites || !node.records.count(reply)) continue;
                // Turns the write into the form of a reply, so that the next request reads back
                // what was written. Bytes 12 to 29 are blanked, and from the MAC at byte 30 on the
                // data stays as sent.
                QByteArray kept = d;
                putHeader(kept, reply);   // the reply's OpCode
                kept[11] = 14;
                kept.replace(12, 18, QByteArray(18, '\0'));  // command 0, no guard
                node.records[reply] = kept;
            }
        }
        m_seen = sent.size();
    }

private:
    std::map<QString, FakeNode> m_nodes;
    // Index of the first datagram not yet looked at. It counts from the start of the link's list,
    // so that list may be cleared only before the first call of answer(); later, new requests
    // would fall below this index and be skipped.
    qsizetype m_seen = 0;
};

class RigCommandsTest : public AppFixture {
protected:
    void SetUp() override {
        answerMs = 40;
        start();
        ASSERT_TRUE(dir.isValid());
    }

    // A zEPH4 PRO at 192.168.1.<host> with its own universes.
    FakeNode& addDmxNode(int host, const QByteArray& name) {
        PollReply reply = at(zeph4Pro(4, 2), QStringLiteral("192.168.1.%1").arg(host));
        reply.shortName = name;
        ExtendedSettings s;
        s.mac = reply.mac;
        s.ip = reply.ip;
        for (int p = 0; p < 4; ++p) s.ports[p].universe = 4 * host + p;
        s.filler = QByteArray(26, static_cast<char>(host));  // bytes no panel shows
        list(reply);
        return nodes.add(reply, {s.bytes()});
    }

    // Runs the event loop, the nodes answering, until cond holds (bounded).
    bool runUntil(const std::function<bool()>& cond, int timeoutMs = 5000) {
        // The nodes answer before each check of cond. A timeout gives false and no failure of its
        // own, so callers wrap this in ASSERT_TRUE.
        return QTest::qWaitFor(
            [&] {
                nodes.answer(*link);
                return cond();
            },
            timeoutMs);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The rig file of these nodes' records as they are now.
    void writeRig(const QString& file, const QList<QString>& macs) {
        // Builds the file straight from the fake records, without Save Rig, so the comparison
        // tests do not depend on that command. Changes made to a node afterwards do not reach the
        // file, which is how the tests create differences.
        RigFile rig;
        for (const QString& mac : macs) {
            const FakeNode& n = nodes[mac];
            QList<QByteArray> records;
            for (const auto& [op, r] : n.records) records << r;
            rig.nodes.push_back(RigFile::nodeOf(nodeOf(n.reply, records)));
        }
        QFile out(path(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(rig.toJson());
    }

    void compareWith(const QString& file) {
        // Made before the trigger so that the signal cannot be missed, and made anew on each call,
        // so a second comparison is not taken as done because of the first.
        QSignalSpy compared(&app->rigCompare(), &commands::RigCompare::compared);
        rigDialogs->openPath = path(file);
        app->window().compareWithRigFileItem()->trigger();
        ASSERT_TRUE(runUntil([&] { return compared.count() > 0; }));
        EXPECT_FALSE(app->rigComparisonDock().isHidden());
    }
    int rowOf(const QString& ip) const {
        const auto& rows = app->rigCompare().comparison().rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].ipAddress == ip) return i;
        return -1;
    }
    // Settings requests sent, by destination.
    std::map<QString, int> requests() {
        std::map<QString, int> by;
        // Leaves out polls and writes: a settings request has command 0 in byte 12 and OpCode
        // 0xF8F1.
        for (const auto& s : sent())
            if (s.datagram.size() > 12 && s.datagram[12] == 0 && opCodeOf(s.datagram) == 0xF8F1)
                ++by[s.host];
        return by;
    }
    void selectRows(const QList<int>& listRows) {
        QTableView* table = app->window().deviceTable();
        QItemSelectionModel* selection = table->selectionModel();
        selection->clearSelection();
        for (int row : listRows) {
            // The table shows a proxy model, so a row of the node list has to be mapped to the
            // proxy's index before it can be selected.
            const QModelIndex shown = app->discoveryWindow().tableProxy().mapFromSource(
                app->discovery().nodes().index(row, 0));
            selection->select(shown, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    QTemporaryDir dir;
    FakeNodes nodes;
};

TEST_F(RigCommandsTest, SaveRigReadsTheNodesAFewAtATimeAndNamesThoseThatDidNotAnswer) {
    for (int host = 100; host < 120; ++host) addDmxNode(host, "Node " + QByteArray::number(host));
    nodes[at(zeph4Pro(4, 2), "192.168.1.107").mac].silent = true;
    // Requests sent while the nodes were being listed must not count in the totals below.
    link->clearSent();
    rigDialogs->savePath = path("show.json");

    app->window().saveRigItem()->trigger();
    EXPECT_EQ(rigDialogs->rigSuggestions.value(0).left(9), "zeph-rig-");
    // No node has answered yet at this point, so the nodes asked so far are exactly the first
    // batch.
    EXPECT_EQ(requests().size(), std::size_t(commands::RigFetch::kNodesAsked))
        << "a few nodes at a time";
    ASSERT_TRUE(runUntil([&] { return !alerts->shown().isEmpty(); }));

    EXPECT_EQ(alerts->shown().first().message, "Rig Saved Without Some Nodes");
    EXPECT_EQ(alerts->shown().first().informativeText,
              "19 nodes saved to " + path("show.json") +
                  ".\rThese did not answer and are not in the file:\rNode 107 (192.168.1.107)");
    // The silent node is asked a second time before it is given up, while a node that answered is
    // asked once. Of the 20 nodes, 19 reach the file.
    EXPECT_EQ(requests()["192.168.1.107"], 2) << "asked once more";
    EXPECT_EQ(requests()["192.168.1.100"], 1);
    QFile file(path("show.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto reading = RigFile::fromJson(file.readAll());
    ASSERT_TRUE(reading.file) << reading.error.toStdString();
    EXPECT_EQ(reading.file->nodes.size(), 19u);
    EXPECT_EQ(reading.file->interfaceAddress, "192.168.1.20");
    // The file holds the reply as it arrived, byte for byte, including bytes that no panel shows.
    EXPECT_EQ(
        reading.file->nodes.front().settings.records.at(protocol::SettingsRecordKind::SettingsNew),
        discovery::toDatagram(nodes[at(zeph4Pro(4, 2), "192.168.1.100").mac].records[0xF9F1]));
    EXPECT_FALSE(rigDialogs->progressShown);
}

TEST_F(RigCommandsTest, ACancelledSaveWritesNothing) {
    for (int host = 100; host < 104; ++host) addDmxNode(host, "Node");
    rigDialogs->savePath = path("show.json");
    rigDialogs->cancelAt = 2;
    app->window().saveRigItem()->trigger();
    ASSERT_TRUE(runUntil(
        [&] { return app->window().statusLine()->currentMessage().contains("cancelled"); }));
    EXPECT_EQ(app->window().statusLine()->currentMessage(), "Save Rig cancelled: nothing written");
    // Waits well past the answer time, so that a late answer or timeout has had its chance to
    // write the file after all.
    QTest::qWait(4 * answerMs);
    EXPECT_FALSE(QFile::exists(path("show.json")));
    EXPECT_TRUE(alerts->shown().isEmpty());
}

TEST_F(RigCommandsTest, TheComparisonDockShowsEachStatusAndFiltersByIt) {
    const QString a = addDmxNode(50, "Stage L").reply.mac;
    const QString b = addDmxNode(51, "Stage R").reply.mac;
    const QString gone = at(zeph4Pro(4, 2), "192.168.1.52").mac;
    addDmxNode(52, "Truss");
    writeRig("show.json", {a, b, gone});
    // Added after the file was written, which is what makes it New.
    addDmxNode(53, "Spare");  // answering, not in the file
    // Someone changes port 2's universe of Stage R; Truss is taken away.
    QByteArray& changed = nodes[b].records[0xF9F1];
    // Universes start at byte 84, two bytes per port, so port 2 is at 86. Its old value is 4 * 51
    // + 1 = 205, and the difference text shows that stored number without adding one.
    putBe16(changed, 86, 900);
    // The node stays in the list but no longer answers, and this counts as Missing, with a note
    // that tells it from a node that is not listed.
    nodes[gone].silent = true;

    compareWith("show.json");
    const auto& rows = app->rigCompare().comparison().rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[rowOf("192.168.1.50")].status, RigStatus::Same);
    EXPECT_EQ(rows[rowOf("192.168.1.51")].differencesText(), "port 2 universe: 205 → 900");
    EXPECT_EQ(rows[rowOf("192.168.1.52")].status, RigStatus::Missing);
    EXPECT_EQ(rows[rowOf("192.168.1.52")].note, "listed, but its settings did not arrive");
    EXPECT_EQ(rows[rowOf("192.168.1.53")].status, RigStatus::New);

    ui::RigComparisonDock& dock = app->rigComparisonDock();
    EXPECT_EQ(dock.counts()->text(), "4 nodes: 1 same, 1 differing, 1 missing, 1 new, 0 replaced");
    EXPECT_EQ(
        app->window().statusLine()->currentMessage(),
        "Compared with show.json: 4 nodes: 1 same, 1 differing, 1 missing, 1 new, 0 replaced");
    QComboBox* filter = dock.statusFilter();
    filter->setCurrentIndex(filter->findText("Differs (1)"));
    ASSERT_EQ(dock.table()->model()->rowCount(), 1);
    EXPECT_EQ(dock.table()
                  ->model()
                  ->index(0, ui::RigComparisonModel::DifferencesColumn)
                  .data()
                  .toString(),
              "port 2 universe: 205 → 900");
    // A double-click opens the row's node.
    emit dock.table()->doubleClicked(dock.table()->model()->index(0, 0));
    EXPECT_EQ(app->discovery().openNode(),
              app->discovery().nodes().at(app->discovery().nodes().indexOfMac(b)));
}

TEST_F(RigCommandsTest, LoadFileValuesOpensTheNodeAndItsApplyWritesTheFilesRecord) {
    const QString mac = addDmxNode(60, "Stage L").reply.mac;
    writeRig("show.json", {mac});
    // Copied before the node's record is changed, so it still equals what the file holds: port 1
    // universe 240, not 7.
    const QByteArray saved = nodes[mac].records[0xF9F1];
    putBe16(nodes[mac].records[0xF9F1], 84, 7);      // port 1 universe
    nodes[mac].records[0xF9F1][160] = '\x77';          // and a byte no panel shows
    compareWith("show.json");
    ASSERT_EQ(app->rigCompare().comparison().rows()[0].status, RigStatus::Differs);

    dialogs->loadAnswer = false;  // Load, keeping the node's identity
    app->rigCompare().loadFileValues(0);
    ASSERT_TRUE(runUntil([&] { return !dialogs->questions.isEmpty(); }));
    EXPECT_TRUE(
        dialogs->questions.first().startsWith("From: Stage L (zEPH4 PRO v4.2), MAC " + mac));
    EXPECT_EQ(app->discovery().openNode()->GetMACAddress(), mac.toStdString());
    click("apply1");
    nodes.answer(*link);
    ASSERT_EQ(nodes[mac].writes.size(), 1);
    // The file's record, as a write: every byte from the MAC on as saved.
    EXPECT_EQ(nodes[mac].writes.first().mid(30), saved.mid(30));
    ASSERT_TRUE(runUntil(
        [&] { return app->window().statusLine()->currentMessage().endsWith("confirmed"); }));
}

TEST_F(RigCommandsTest, RestoreFromPutsTheChosenFileNodesSettingsAndIdentityIntoASpare) {
    const QString failed = addDmxNode(70, "FOH Bridge").reply.mac;
    writeRig("show.json", {failed});
    nodes[failed].silent = true;
    const QString spare = addDmxNode(80, "Node 0080").reply.mac;
    compareWith("show.json");
    const int row = rowOf("192.168.1.80");
    ASSERT_EQ(app->rigCompare().comparison().rows()[row].status, RigStatus::New);
    EXPECT_TRUE(app->rigComparisonDock().restoreFromButton() != nullptr);

    // Index 0 is the one node in the file; true carries its identity over along with its settings.
    rigDialogs->restoreAnswer = commands::RestoreChoice{0, true};
    app->rigCompare().restoreFrom(row);
    EXPECT_EQ(rigDialogs->restoreInto, QStringList{"Node 0080 (192.168.1.80)"});
    EXPECT_EQ(rigDialogs->restoreChoices,
              QStringList{"FOH Bridge (192.168.1.70), zEPH4 PRO v4.2, MAC " + failed});
    EXPECT_EQ(rigDialogs->restorePreselected, -1) << "a new node is paired with no file node";
    ASSERT_TRUE(runUntil(
        [&] { return app->window().statusLine()->currentMessage().startsWith("Settings of"); }));
    EXPECT_TRUE(dialogs->questions.isEmpty()) << "Restore From… asked already";
    click("apply1");
    nodes.answer(*link);
    // The fake finds its node by MAC and destination, so a write counted here carried the spare's
    // MAC and went to the spare's present address, although the record inside holds the failed
    // node's.
    ASSERT_EQ(nodes[spare].writes.size(), 1);
    const QByteArray& written = nodes[spare].writes.first();
    EXPECT_EQ(written.mid(30, 6), nodes[spare].records[0xF9F1].mid(30, 6)) << "its own MAC";
    EXPECT_EQ(written.mid(36), nodes[failed].records[0xF9F1].mid(36))
        << "the failed node's address and settings";
}

TEST_F(RigCommandsTest, ApplyToSelectedChangesOnlyTheTickedFieldsOfEachNodeAndNamesEachOutcome) {
    const QString a = addDmxNode(90, "A").reply.mac;
    const QString b = addDmxNode(91, "B").reply.mac;
    const QString c = addDmxNode(92, "C").reply.mac;
    addDmxNode(93, "Not selected");
    // One node for each outcome: A takes the write, B ignores it and reads back its old record, C
    // takes it and then falls silent.
    nodes[b].takesWrites = false;         // keeps its settings: differs when read back
    nodes[c].answersAfterWrite = false;   // no answer when read back
    std::map<QString, QByteArray> before;
    // Copied now, because a write that is taken replaces the node's record.
    for (const QString& mac : {a, b, c}) before[mac] = nodes[mac].records[0xF9F1];
    commands::ManyNodeChange change;
    change.mergeLtp = true;
    change.firstUniverse = 201;
    rigDialogs->change = change;

    selectRows({0, 1, 2});
    app->window().applyToSelectedItem()->trigger();
    ASSERT_EQ(rigDialogs->offers.size(), 1);
    EXPECT_EQ(rigDialogs->changeNodes,
              (QStringList{"A (192.168.1.90)", "B (192.168.1.91)", "C (192.168.1.92)"}));
    ASSERT_TRUE(runUntil([&] { return !rigDialogs->results.isEmpty(); }));

    // The numbering runs on across the nodes: A gets 200 to 203, B 204 to 207, C 208 to 211. B's
    // numbers are used up even though it ignores the write.
    int universe = 200;  // 201, stored from 0, one per port in the table's order
    for (const QString& mac : {a, b, c}) {
        SCOPED_TRACE(mac.toStdString());
        ASSERT_EQ(nodes[mac].writes.size(), 1);
        const QByteArray& written = nodes[mac].writes.first();
        // The first 30 bytes of both are replaced by zeros, which keeps the field offsets and
        // hides the header, command and guard, so that what remains is the change in settings.
        EXPECT_EQ(
            protocol::differingFields(
                protocol::SettingsRecordKind::SettingsNew,
                discovery::toDatagram(before[mac].mid(30).prepend(QByteArray(30, 0))),
                discovery::toDatagram(written.mid(30).prepend(QByteArray(30, 0)))),
            (std::vector<std::string>{
                "port 1 merge, full frame and fail-safe", "port 2 merge, full frame and fail-safe",
                "port 3 merge, full frame and fail-safe", "port 4 merge, full frame and fail-safe",
                "port 1 universe", "port 2 universe", "port 3 universe", "port 4 universe"}));
        for (int p = 0; p < 4; ++p) EXPECT_EQ(be16(written, 84 + 2 * p), universe++);
        EXPECT_EQ(written[56], 1);  // LTP
    }
    EXPECT_TRUE(nodes[at(zeph4Pro(4, 2), "192.168.1.93").mac].writes.isEmpty());
    ASSERT_EQ(rigDialogs->results.size(), 3);
    EXPECT_EQ(rigDialogs->results[0].outcome, "confirmed");
    EXPECT_TRUE(rigDialogs->results[1].outcome.startsWith("differs: port 1 merge"))
        << rigDialogs->results[1].outcome.toStdString();
    EXPECT_EQ(rigDialogs->results[2].outcome, "no answer when read back");
    EXPECT_EQ(rigDialogs->resultSummaries,
              QStringList{"Apply To Selected: 1 of 3 nodes confirmed"});
}

TEST_F(RigCommandsTest,
       ANodeThatDoesNotAnswerAnewIsNeitherSavedNorComparedNorWrittenFromOldRecords) {
    const QString quiet = addDmxNode(95, "Quiet").reply.mac;
    const QString other = addDmxNode(96, "Other").reply.mac;
    writeRig("show.json", {quiet, other});
    compareWith("show.json");  // the records of both are now held
    ASSERT_EQ(app->rigCompare().comparison().count(RigStatus::Same), 2);
    // From here on the application still holds a good record of this node but gets no new one.
    // Each of the three commands must go by the missing answer and not fall back on that record.
    nodes[quiet].silent = true;

    compareWith("show.json");
    EXPECT_EQ(app->rigCompare().comparison().rows()[rowOf("192.168.1.95")].status,
              RigStatus::Missing);
    rigDialogs->savePath = path("again.json");
    // Without this an earlier alert could end the wait before the save has finished.
    alerts->clear();
    app->window().saveRigItem()->trigger();
    ASSERT_TRUE(runUntil([&] { return !alerts->shown().isEmpty(); }));
    EXPECT_TRUE(alerts->shown().first().informativeText.endsWith("Quiet (192.168.1.95)"));
    commands::ManyNodeChange change;
    change.updateRate = 20;
    rigDialogs->change = change;
    selectRows({0, 1});
    app->window().applyToSelectedItem()->trigger();
    ASSERT_TRUE(runUntil([&] { return !rigDialogs->results.isEmpty(); }));
    EXPECT_EQ(rigDialogs->results[0].outcome, "no answer: its settings did not arrive");
    // A write carries the node's whole record, so one built on old data could undo changes made at
    // the node since. The node is left alone, and the other one is still written and confirmed.
    EXPECT_TRUE(nodes[quiet].writes.isEmpty());
    EXPECT_EQ(rigDialogs->results[1].outcome, "confirmed");
}

}  // namespace
}  // namespace zeph::testing
