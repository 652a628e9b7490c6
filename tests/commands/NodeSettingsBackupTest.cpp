// File | Save and Load Node Settings in the application: what is saved, what
// a load puts into the panels and what Apply then writes, and every refusal.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <QTest>

#include "AppFixture.h"
#include "commands/NodeSettingsFile.h"

namespace zeph::testing {
namespace {

// Drives the application through its menu actions, with scripted dialogues and recorded alerts and
// datagrams. A test opens a node, injects its settings replies, triggers a save or a load, then
// compares the panels, the status line, the alerts and the outgoing datagrams with what it
// expects. A load changes the records held for the selected node and sends nothing; bytes leave
// when an Apply button is clicked. Dialogue answers must therefore be set before an action is
// triggered, and the recorded datagrams and alerts cleared before the step whose effect is
// checked.
const QString kNotSaved = "Settings Not Saved";
const QString kNotLoaded = "Settings Not Loaded";
const QString kNotArrived =
    "The settings of %1 have not arrived from it yet.\rWait until its panels are filled, then try again.";

// Works on its own copy of the reply, so the model and firmware chosen by the caller stay and the
// three identifying values are replaced.
PollReply named(PollReply reply, const QString& ip, const QString& mac, const QByteArray& name) {
    reply.ip = ip;
    reply.mac = mac;
    reply.shortName = name;
    return reply;
}

// A node that settings are saved from and one they are loaded into, of one family.
struct Pair {
    // Goes into the failure trace, since one test body runs over both families.
    const char* family;
    PollReply source, target;
    QList<QByteArray> sourceRecords, targetRecords;  // the settings replies, in order
    QList<const char*> applyButtons;  // one write for each, of the record in the same position
};

// Source and target differ in every value the test looks at, so a byte taken from the wrong node
// shows. The source's address is left at the default of ExtendedSettings, which has to equal
// source.ip: after a load with identity the address panel is expected to show source.ip.
Pair dmxPair() {
    const PollReply source = named(zeph4Pro(3, 7), "192.168.1.50", "02:7C:4D:01:00:07", "Stage L");
    const PollReply target = named(zeph4Pro(3, 7), "192.168.1.51", "02:7C:4D:01:00:17", "Spare");
    ExtendedSettings a, b;
    a.mac = source.mac;
    // Universes are stored one lower than the panel shows them: 9 here appears as "10", while the
    // target's 70 would appear as "71".
    a.ports[1].universe = 9;
    a.ntpServerIp = "192.168.1.2";
    a.rpOptions = 0x0083;
    // They prove that Apply writes the whole loaded record and not just the values that pass
    // through a panel.
    a.filler = QByteArray(26, '\x5C');  // bytes no panel shows
    b.mac = target.mac;
    b.ip = target.ip;
    // Mask, gateway and mode belong to the network identity along with the address. Giving the
    // target its own values lets the test tell a kept identity from a loaded one.
    b.mask = "255.255.0.0";
    b.gateway = "192.168.1.254";
    b.networkMode = 3;  // DHCP
    b.ports[1].universe = 70;
    return {"DMX node", source, target, {a.bytes()}, {b.bytes()}, {"apply1"}};
}

// A pixel controller has two settings records, the extended one and the pixel one, each written by
// its own button. Both records carry MAC and address, so the identity rules have to hold in both,
// and the order of records and buttons must agree.
Pair pixelPair() {
    const PollReply source = named(voxir4Pro(4, 1), "192.168.1.60", "02:7C:4D:01:00:08", "Canopy");
    const PollReply target = named(voxir4Pro(4, 1), "192.168.1.61", "02:7C:4D:01:00:18", "Spare Pixel");
    ExtendedSettings a, b;
    a.mac = source.mac;
    a.ip = source.ip;
    a.ports[0].universe = 33;
    b.mac = target.mac;
    b.ip = target.ip;
    b.networkMode = 3;
    // Both pixel records start from the same varied values. The lines below then move the source
    // away from the target, otherwise a load that did nothing to these fields would go unnoticed.
    PixelSettings pa = PixelSettings::varied(), pb;
    pa.mac = source.mac;
    pa.ip = source.ip;
    pa.outputType = {};  // codes every pop-up holds for this model
    pa.outputType.fill(67);
    pa.colorOrder.fill(1);
    pa.syncMode = 1;
    pa.mappingMode = 2;
    pa.reverse.fill(1);
    pb.mac = target.mac;
    pb.ip = target.ip;
    return {"pixel controller", source, target, {a.bytes(), pa.bytes()}, {b.bytes(), pb.bytes()},
            {"voxirPortAApply", "voxirApply"}};
}

class NodeSettingsBackupTest : public AppFixture {
protected:
    void SetUp() override {
        answerMs = 40;
        start();
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a folder to write to.
        ASSERT_TRUE(folder.isValid());
    }
    // Brings a node to the state a user sees once its panels are filled. The replies are injected
    // from the node's own address, and the two lists are cleared last, so that later checks see
    // what the command under test sent or showed and not what opening the node caused.
    void openWith(const PollReply& node, const QList<QByteArray>& records) {
        open(node);
        for (const QByteArray& record : records) link->inject(record, node.ip);
        link->clearSent();
        alerts->clear();
    }
    // trigger() runs the command before it returns, including its dialogues, so the result can be
    // checked on the next line.
    void save() { app->window().findChild<QAction*>("saveNodeSettings")->trigger(); }
    void load() { app->window().findChild<QAction*>("loadNodeSettings")->trigger(); }
    QString status() const { return app->window().statusLine()->currentMessage(); }
    QString path(const QString& name) const { return folder.filePath(name); }
    // The file is closed, and so flushed, when it goes out of scope. A failed ASSERT leaves this
    // helper but not the calling test, which then goes on without the file.
    void writeFile(const QString& name, const QByteArray& contents) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Gives null when no line edit has that object name, so a renamed panel field ends in a crash
    // here and not in a failed comparison.
    QLineEdit* field(const char* name) { return app->window().findChild<QLineEdit*>(name); }

    // Created anew for each test and deleted with its contents afterwards. The refusal test
    // depends on this when it compares the complete list of files.
    QTemporaryDir folder;
};

TEST_F(NodeSettingsBackupTest, SavedSettingsLoadedOntoAnotherNodeAreWrittenByApplyWithItsIdentity) {
    for (const Pair& pair : {dmxPair(), pixelPair()}) {
        // Both passes reopen the same target. Its replies are injected again each time, so the
        // second pass starts from the node's own values and not from those the first pass applied.
        for (const bool takeIdentity : {false, true}) {
            SCOPED_TRACE(pair.family);
            SCOPED_TRACE(takeIdentity ? "identity from the file" : "identity kept");
            openWith(pair.source, pair.sourceRecords);
            dialogs->savePath = path("node.json");
            save();
            // The suggestion joins name and MAC address, for example "Stage L
            // 02-7C-4D-01-00-07.json". The colons become hyphens because Windows does not allow a
            // colon in a file name.
            EXPECT_EQ(dialogs->suggestions.last(),
                      QString(pair.source.shortName) + " " + QString(pair.source.mac).replace(':', '-') +
                          ".json");
            EXPECT_EQ(status(), QStringLiteral("Settings of %1 (%2) saved to %3")
                                    .arg(QString(pair.source.shortName), pair.source.ip, path("node.json")));

            openWith(pair.target, pair.targetRecords);
            dialogs->openPath = path("node.json");
            // False keeps the target's identity and true takes the file's; an empty value, used in
            // the last test, stands for Cancel.
            dialogs->loadAnswer = takeIdentity;
            load();
            ASSERT_TRUE(alerts->shown().isEmpty()) << alerts->shown()[0].informativeText.toStdString();
            const bool pixel = pair.applyButtons.size() == 2;
            // The question is split at \r: part 0 describes the file and part 2 the node it goes
            // into.
            EXPECT_EQ(dialogs->questions.last().section('\r', 0, 0),
                      QStringLiteral("From: %1 (%2), MAC %3, %4")
                          .arg(QString(pair.source.shortName), pixel ? "VoXIR4 PRO v4.1" : "zEPH4 PRO v3.7",
                               pair.source.mac, pair.source.ip));
            EXPECT_EQ(dialogs->questions.last().section('\r', 2, 2),
                      QStringLiteral("Into: %1 (%2), a %3")
                          .arg(QString(pair.target.shortName), pair.target.ip,
                               pixel ? "VoXIR4 PRO v4.1" : "zEPH4 PRO v3.7"));
            EXPECT_TRUE(sent().isEmpty()) << "a load sends nothing";
            const QString model = pixel ? "VoXIR4 PRO v4.1" : "zEPH4 PRO v3.7";
            const QString apply = pixel ? "Apply Settings and Apply Pixel Settings" : "Apply Settings";
            EXPECT_EQ(status(),
                      takeIdentity
                          ? QStringLiteral("Settings of %1 (%2) loaded into %3 (%4) with the file's "
                                           "network identity (address %5 after Apply; Update Name "
                                           "sends the names): review them, then press %6")
                                .arg(QString(pair.source.shortName), model, QString(pair.target.shortName),
                                     pair.target.ip, pair.source.ip, apply)
                          : QStringLiteral("Settings of %1 (%2) loaded into %3 (%4), which keeps its "
                                           "network identity: review them, then press %5")
                                .arg(QString(pair.source.shortName), model, QString(pair.target.shortName),
                                     pair.target.ip, apply));
            // The panels show the file's settings and, as chosen, the network identity.
            const char* suffix = pixel ? "Voxir" : "";
            // Pixel panels have the same field names with "Voxir" appended, such as
            // ipAddressVoxir. The joined name is a temporary that lives until the end of the whole
            // expression, which is long enough for the lookup to use its pointer.
            const auto named = [&](const char* base) {
                return field((QByteArray(base) + suffix).constData())->text();
            };
            EXPECT_EQ(named("ipAddress"), takeIdentity ? pair.source.ip : pair.target.ip);
            EXPECT_EQ(named("shortName"), QString(takeIdentity ? pair.source.shortName : pair.target.shortName));
            // The MAC stays the target's in both passes, as it belongs to the hardware and is not
            // part of the identity that can be taken.
            EXPECT_EQ(named("macAddress"), pair.target.mac);
            if (!pixel) {
                EXPECT_EQ(field("universe2Text")->text(), "10");
            }

            for (int i = 0; i < pair.applyButtons.size(); ++i) {
                // Clearing before each click makes writes()[0] the write of this button and not of
                // the one before.
                link->clearSent();
                click(pair.applyButtons[i]);
                ASSERT_FALSE(writes().isEmpty()) << pair.applyButtons[i];
                const QByteArray write = writes()[0].datagram;
                // The write goes to the address the node still has, even when the record inside it
                // carries the source's address: the node cannot be reached at the new one before
                // it has received it.
                EXPECT_EQ(writes()[0].host, pair.target.ip);
                // Checked by itself because the comparison below starts at byte 30, where the MAC
                // address begins, and leaves out everything before it.
                EXPECT_EQ(std::uint8_t(write[12]), 0x84);
                // The file's record but the target's MAC, and its identity unless taken.
                QByteArray expected = pair.sourceRecords[i];
                const QByteArray& own = pair.targetRecords[i];
                // Bytes 30 to 35 hold the MAC address in both kinds of record.
                expected.replace(30, 6, own.mid(30, 6));
                if (!takeIdentity) {
                    expected.replace(36, 12, own.mid(36, 12));  // address, mask, gateway
                    // The size tells the records apart: 176 bytes is the extended record, which
                    // has its network mode at byte 50. The pixel record has no such byte, so its
                    // byte 50 has to come from the file.
                    if (expected.size() == 176) expected[50] = own[50];  // network mode
                }
                EXPECT_EQ(write.mid(30).toHex().toStdString(), expected.mid(30).toHex().toStdString());
            }
            EXPECT_TRUE(alerts->shown().isEmpty());
            // The node never answers with what was written: the read-back ends by time-out.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 2000));
        }
    }
}

// A load discarded when leaving the node leaves its records as the node sent
// them (a record applied since keeps what was written): opened again, before
// its replies come, what Apply writes is the node's own.
TEST_F(NodeSettingsBackupTest, ADiscardedLoadLeavesTheNodesOwnRecords) {
    // The pixel pair is used because it has two records: one can be applied while the other still
    // holds loaded values that were not.
    const Pair pair = pixelPair();
    openWith(pair.source, pair.sourceRecords);
    dialogs->savePath = path("node.json");
    save();
    for (const bool portAApplied : {false, true}) {
        SCOPED_TRACE(portAApplied ? "port A applied before" : "nothing applied");
        openWith(pair.target, pair.targetRecords);
        dialogs->openPath = path("node.json");
        // The identity is kept, so the file and the node differ in the remaining settings; those
        // are what a discard has to undo.
        dialogs->loadAnswer = false;
        load();
        QByteArray portAWritten;
        if (portAApplied) {
            click("voxirPortAApply");
            // Index 0 is port A's write, since openWith() cleared the list and the load added
            // nothing to it.
            portAWritten = writes()[0].datagram.mid(30);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 2000));
        }
        // The answer is set before the selection changes, because the alert comes up inside
        // selectNode(). It is expected in both passes: even after port A was applied, the pixel
        // record is still unapplied.
        alerts->answer({"Discard"});
        app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(pair.source.ip));
        ASSERT_EQ(alerts->shown().size(), 1);
        // The target is selected again without injecting its replies, so the two Apply buttons can
        // draw only on the records the application kept.
        app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(pair.target.ip));
        link->clearSent();
        click("voxirPortAApply");
        click("voxirApply");
        ASSERT_EQ(writes().size(), 2);
        // If port A was applied, the node was sent the loaded record, and going back to the older
        // one would no longer match it. Otherwise the record must be the one the node reported.
        EXPECT_EQ(writes()[0].datagram.mid(30).toHex().toStdString(),
                  (portAApplied ? portAWritten : pair.targetRecords[0].mid(30)).toHex().toStdString());
        EXPECT_EQ(writes()[1].datagram.mid(30).toHex().toStdString(),
                  pair.targetRecords[1].mid(30).toHex().toStdString());
        // The next pass loads into the same node, and a load is refused while a write to it is
        // being read back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 2000));
    }
}

TEST_F(NodeSettingsBackupTest, RefusesWithAnAlertThatSaysWhyAndChangesNothing) {
    const Pair dmx = dmxPair();
    const QString target = "Spare (192.168.1.51)";
    // This node is opened without any settings replies, which gives the state in which its records
    // have not arrived.
    const PollReply fresh = named(zeph4Pro(3, 7), "192.168.1.52", "02:7C:4D:01:00:27", "Fresh");
    // A legacy node's file.
    const PollReply legacy = named(zeph4(2, 9), "192.168.1.70", "02:7C:4D:00:30:01", "Old Four");
    // The legacy file is made from a node object fed with two datagrams, without the application,
    // so that no legacy node has to be in its list.
    LegacySettings old;
    old.mac = legacy.mac;
    protocol::ArtNetNode oldNode;
    oldNode.inputArtPollReply(discovery::toDatagram(legacy.bytes()));
    oldNode.inputKorvaneSettingsReply(discovery::toDatagram(old.bytes()));
    writeFile("legacy.json", commands::NodeSettingsFile::of(oldNode, QDateTime()).toJson());
    writeFile("notes.json", "show notes, not settings");

    struct Case {
        const char* what;
        std::function<void()> arrange;  // selects a node (or none) and prepares the dialogues
        std::function<void()> command;
        // The expected alert; its message and its informative text are both compared.
        discovery::Alert alert;
        bool asked;  // a dialogue was opened
    };
    const auto none = [this] {
        // Row -1 selects nothing. Alerts are cleared afterwards so that one caused by leaving the
        // previous node is not counted.
        app->discoveryWindow().selectNode(-1);
        alerts->clear();
    };
    const auto selectedWithoutRecords = [&] { open(fresh); };
    const auto selected = [&] { openWith(dmx.target, dmx.targetRecords); };
    // The node selected, and the file the dialogue answers with.
    const auto saving = [&](const char* name) {
        // The name is copied because the returned function runs later, when the parameter of the
        // outer one is gone.
        return [&, name] {
            selected();
            dialogs->savePath = path(name);
        };
    };
    const auto opening = [&](const char* name) {
        return [&, name] {
            selected();
            dialogs->openPath = path(name);
        };
    };
    const Case cases[] = {
        {"save, no node", none, [&] { save(); },
         discovery::Alert::refusal("No Device Selected", "Select a device in the zEPH Nodes\rlist and try again."),
         false},
        {"load, no node", none, [&] { load(); },
         discovery::Alert::refusal("No Device Selected", "Select a device in the zEPH Nodes\rlist and try again."),
         false},
        {"save, no record yet", selectedWithoutRecords, [&] { save(); },
         discovery::Alert::refusal(kNotSaved, kNotArrived.arg("Fresh (192.168.1.52)")), false},
        {"load, no record yet", selectedWithoutRecords, [&] { load(); },
         discovery::Alert::refusal(kNotLoaded, kNotArrived.arg("Fresh (192.168.1.52)")), false},
        {"save, a folder that does not exist",
         saving("gone/node.json"),
         [&] { save(); },
         discovery::Alert::refusal(kNotSaved, "Could not write " + path("gone/node.json") +
                                                  ":\rNo such file or directory"),
         true},
        {"load, another generation",
         opening("legacy.json"),
         [&] { load(); },
         discovery::Alert::refusal(
             kNotLoaded, "legacy.json:\rThe file holds legacy settings (firmware below 3.0: zEPH4 v2.9), and " +
                             target + " runs firmware v3.7 with extended settings.\rSettings load only "
                                      "between nodes of the same firmware generation."),
         true},
        {"load, not a settings file",
         opening("notes.json"),
         [&] { load(); },
         discovery::Alert::refusal(kNotLoaded, "notes.json:\rThe file is not JSON: illegal value at character 1."),
         true},
        {"load, a file that is not there",
         opening("missing.json"),
         [&] { load(); },
         discovery::Alert::refusal(kNotLoaded, "Could not read " + path("missing.json") +
                                                   ":\rNo such file or directory"),
         true},
        {"load while a write is read back",
         [&] {
             // Applying without waiting leaves the write in its read-back, the state this case
             // needs. It stands last in the table, since that write may still be pending when the
             // case ends.
             selected();
             click("apply1");
             alerts->clear();
         },
         [&] { load(); },
         discovery::Alert::refusal(kNotLoaded, "A settings write to " + target + " is still being read back.\rTry again in a moment."),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty path acts as Cancel. Without this a case would inherit the file of the case
        // before it.
        dialogs->savePath.clear();
        dialogs->openPath.clear();
        c.arrange();
        // Read after arrange(), which may itself change the status line and decides which node is
        // selected.
        const QString before = status();
        protocol::ArtNetNode* node = app->discovery().selectedNode();
        // Copies the extended record's 176 bytes, so the later comparison is with a snapshot and
        // not with live memory. Without a selected node both snapshots are empty and equal.
        const auto record = [&] {
            return node ? QByteArray(reinterpret_cast<const char*>(node->settingsNewRecord().data()), 176)
                        : QByteArray();
        };
        const QByteArray held = record();
        // Adds up both kinds of file dialogue. A larger sum after the command means one was
        // opened, so a refusal that needs no file has to come before the user is asked for one.
        const int asked = dialogs->suggestions.size() + dialogs->openAsked;
        c.command();
        ASSERT_EQ(alerts->shown().size(), 1);
        EXPECT_EQ(alerts->shown()[0].message, c.alert.message);
        EXPECT_EQ(alerts->shown()[0].informativeText.toStdString(), c.alert.informativeText.toStdString());
        EXPECT_EQ(alerts->shown()[0].buttons, QStringList{"Close"});
        EXPECT_EQ(dialogs->suggestions.size() + dialogs->openAsked > asked, c.asked);
        EXPECT_EQ(record(), held);
        EXPECT_EQ(status(), before);
        // A failed save must leave no file behind. The listing is sorted by name, hence the order
        // of the two expected names.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"legacy.json", "notes.json"}));
    }
}

TEST_F(NodeSettingsBackupTest, CancelledDialoguesDoNothingAndDatagramsWaitWhileTheyAreOpen) {
    const Pair dmx = dmxPair();
    openWith(dmx.source, dmx.sourceRecords);
    dialogs->savePath = path("node.json");
    save();
    openWith(dmx.target, dmx.targetRecords);
    const QString before = status();
    // The bytes are copied here, so a load that changed the record in spite of Cancel would show
    // in the comparison at the end.
    const QByteArray held(reinterpret_cast<const char*>(
                              app->discovery().selectedNode()->settingsNewRecord().data()), 176);

    // A node answering while a dialogue is open is listed once it has closed.
    const PollReply late = named(zeph4Pro(3, 7), "192.168.1.90", "02:7C:4D:01:00:99", "Late");
    QList<bool> heldWhileOpen;
    // Runs inside each dialogue from here on, at the moment when the application is waiting for
    // the user and a datagram could otherwise change the node list under it.
    dialogs->whileOpen = [&] {
        heldWhileOpen << app->discovery().gate().isHeld();
        link->inject(late.bytes(), late.ip);
    };
    dialogs->openPath = path("node.json");
    dialogs->loadAnswer.reset();  // Cancel in the load dialogue
    load();
    dialogs->openPath.clear();  // Cancel in the file dialogue
    load();
    dialogs->savePath.clear();
    save();
    dialogs->whileOpen = {};

    // Four dialogues open: file and load dialogue in the first load, the file dialogue in the
    // second, and the save dialogue. The datagram gate must be held in each.
    EXPECT_EQ(heldWhileOpen, (QList<bool>{true, true, true, true}));
    // The commands have returned, yet the late node is still unlisted: held datagrams are
    // delivered by the event loop, which runs in the next step.
    EXPECT_EQ(app->discovery().nodes().indexOf(late.ip), -1);
    QCoreApplication::processEvents();
    EXPECT_GE(app->discovery().nodes().indexOf(late.ip), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(
                             app->discovery().selectedNode()->settingsNewRecord().data()), 176),
              held);
    EXPECT_EQ(status(), before);
    EXPECT_TRUE(alerts->shown().isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

}  // namespace
}  // namespace zeph::testing
