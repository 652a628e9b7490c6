// The whole rig at once, end to end through scripts/privnet on 100 generated
// nodes: Save Rig; three nodes changed through the rig's control socket, one
// stopped, one swapped for a spare; Compare With Rig File tells exactly
// those; the spare restored from the file and the changed nodes loaded back;
// the command-line compare exits 1, then 0; Apply To Selected on 20 nodes
// changes exactly the ticked fields of each, all confirmed; a node that does
// not answer Save Rig is named.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "LiveApp.h"
#include "commands/RigFile.h"
#include "protocol/RecordKinds.h"
#include "ui/RigComparisonDock.h"

namespace zeph::testing {
namespace {

using commands::RigStatus;

constexpr int kNodes = 100;

// Rig nodes by kind, from the rig's own dump.
struct Kinds {
    QStringList extendedDmx;  // addresses of DMX nodes on firmware 3 and later
    QString legacyDmx;
    QString pixel;  // a VoXIR on firmware 3 and later
};

Kinds kindsOf(const QJsonArray& nodes) {
    Kinds k;
    for (const QJsonValue& v : nodes) {
        const QJsonObject n = v.toObject();
        const QString model = n["model"].toString();
        const int major = n["firmware"].toString().section('.', 0, 0).toInt();
        const QString ip = n["ip"].toString();
        if (model.contains("VoXIR")) {
            if (model == "VoXIR" && major >= 3 && k.pixel.isEmpty()) k.pixel = ip;
        } else if (major < 3) {
            if (k.legacyDmx.isEmpty() && n["ports"].toInt() == 4) k.legacyDmx = ip;
        } else {
            k.extendedDmx << ip;
        }
    }
    return k;
}

// A dumped node's fields of a generation.
QJsonObject fieldsOf(const QString& ip, const char* generation) {
    return rigNode(ip)["records"].toObject()[generation].toObject()["fields"].toObject();
}

class RigE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        ASSERT_TRUE(RigControl::ok("set * pollDelay 0 300"));
        ASSERT_TRUE(folder.isValid());
        live = std::make_unique<LiveApp>();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return live->app->discovery().nodes().size() == kNodes; }, 10000))
            << live->app->discovery().nodes().size() << " nodes listed";
    }
    void trigger(const char* item) { live->w<QAction>(item)->trigger(); }

    const commands::RigComparison& comparison() { return live->app->rigCompare().comparison(); }
    // Compares with the file and waits for the rows (the stopped node is asked twice).
    void compare() {
        const int before = compared;
        live->rigDialogs->openPath = file;
        trigger("compareWithRigFile");
        ASSERT_TRUE(QTest::qWaitFor([&] { return compared > before; }, 30000))
            << live->status().toStdString();
    }
    int rowOf(const QString& ip) {
        for (int i = 0; i < comparison().rows().size(); ++i)
            if (comparison().rows()[i].ipAddress == ip) return i;
        return -1;
    }
    const commands::RigRow& row(const QString& ip) { return comparison().rows()[rowOf(ip)]; }
    // Waits until every write's read-back has ended, confirmed.
    bool confirmed() {
        return QTest::qWaitFor([&] { return !live->app->writeConfirmation().waiting(); }, 8000) &&
               live->status().contains(" and confirmed");
    }
    // zeph-config without a window: its exit status, standard output and error.
    struct Run {
        int status;
        QString out, err;
    };
    Run commandLine(const QStringList& args) {
        QProcess program;
        program.start(QStringLiteral(ZEPH_CONFIG_PROGRAM), args);
        if (!program.waitForFinished(40000)) {
            program.kill();
            program.waitForFinished();
            return {-1, "timed out", {}};
        }
        return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }
    // zeph-config --compare-rig on the rig's interface: its exit status and output.
    std::pair<int, QString> compareOnTheCommandLine() {
        const Run run = commandLine(
            {"--compare-rig", file, "--interface", qEnvironmentVariable("PRIVNET_ADDRESS")});
        return {run.status, run.out};
    }

    QTemporaryDir folder;
    QString file = folder.filePath("show.json");
    std::unique_ptr<LiveApp> live;
    int compared = 0;
};

TEST_F(RigE2ETest, TheComparisonTellsEachChangeRestoresTheSpareAndApplyToSelectedIsConfirmed) {
    QObject::connect(&live->app->rigCompare(), &commands::RigCompare::compared,
                     [this] { ++compared; });
    const Kinds kinds = kindsOf(RigControl::nodes());
    ASSERT_GE(kinds.extendedDmx.size(), 25);
    ASSERT_FALSE(kinds.legacyDmx.isEmpty());
    ASSERT_FALSE(kinds.pixel.isEmpty());

    // Save Rig of every node.
    live->rigDialogs->savePath = file;
    trigger("saveRig");
    ASSERT_TRUE(live->status("Rig of 100 nodes saved to " + file, 30000))
        << live->status().toStdString();
    {
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const auto reading = commands::RigFile::fromJson(saved.readAll());
        ASSERT_TRUE(reading.file) << reading.error.toStdString();
        EXPECT_EQ(reading.file->nodes.size(), std::size_t(kNodes));
    }

    // Someone changes three nodes, one stops, one is swapped for a spare not set up yet.
    const QString merged = kinds.extendedDmx[0], stopped = kinds.extendedDmx[1],
                  swapped = kinds.extendedDmx[2];
    ASSERT_TRUE(
        RigControl::ok(QStringLiteral("set %1 fields extended {\"mergeMode\": [1]}").arg(merged)));
    ASSERT_TRUE(RigControl::ok(
        QStringLiteral("set %1 fields legacy {\"updateRate\": [25]}").arg(kinds.legacyDmx)));
    ASSERT_TRUE(RigControl::ok(
        QStringLiteral("set %1 fields pixel {\"lengthPixels\": [150, 150]}").arg(kinds.pixel)));
    ASSERT_TRUE(RigControl::ok(QStringLiteral("set %1 loss 1").arg(stopped)));
    ASSERT_TRUE(RigControl::ok(QStringLiteral("set %1 mac 02:7C:4D:01:99:99").arg(swapped)));
    ASSERT_TRUE(RigControl::ok(
        QStringLiteral("set %1 fields extended {\"dmxUniverse\": [3000]}").arg(swapped)));
    // The spare answers the next poll with its own MAC: a scan lists it anew.
    live->app->discovery().scan();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !live->app->discovery().scanTimer().isActive(); }, 6000));

    compare();
    EXPECT_EQ(comparison().countsText(),
              "100 nodes: 95 same, 3 differing, 1 missing, 0 new, 1 replaced");
    EXPECT_EQ(row(merged).status, RigStatus::Differs);
    EXPECT_EQ(row(merged).differencesText(), "port 1 merge, full frame and fail-safe: 0 → 1");
    EXPECT_EQ(row(kinds.legacyDmx).differencesText(), "port 1 update rate: 40 → 25");
    EXPECT_EQ(row(kinds.pixel).differencesText(),
              "entry 0 pixel count: 170 → 150; entry 1 pixel count: 170 → 150");
    EXPECT_EQ(row(stopped).status, RigStatus::Missing);
    EXPECT_EQ(row(swapped).status, RigStatus::Replaced);
    EXPECT_TRUE(row(swapped).differencesText().startsWith("port 1 universe: "))
        << row(swapped).differencesText().toStdString();
    EXPECT_TRUE(row(swapped).note.startsWith("another device: MAC 02:7C:4D:01:99:99"))
        << row(swapped).note.toStdString();
    EXPECT_FALSE(live->app->rigComparisonDock().isHidden());

    // The spare restored from its file node, with that node's identity, then applied.
    live->rigDialogs->restoreAnswer = commands::RestoreChoice{-1, true};  // the one paired
    live->app->rigCompare().restoreFrom(rowOf(swapped));
    ASSERT_TRUE(live->status("Settings of ", 8000)) << live->status().toStdString();
    live->click("apply1");
    ASSERT_TRUE(confirmed()) << live->status().toStdString();
    compare();
    EXPECT_EQ(row(swapped).status, RigStatus::Same) << row(swapped).differencesText().toStdString();
    EXPECT_EQ(comparison().countsText(),
              "100 nodes: 96 same, 3 differing, 1 missing, 0 new, 0 replaced");

    const auto [before, printed] = compareOnTheCommandLine();
    EXPECT_EQ(before, 1) << printed.toStdString();
    EXPECT_TRUE(printed.startsWith("100 nodes: 96 same, 3 differing, 1 missing"))
        << printed.toStdString();

    // The three changed nodes loaded back from the file and applied; the stopped one back.
    live->dialogs->loadAnswer = false;
    const std::pair<QString, QStringList> restores[] = {
        {merged, {"apply1"}},
        {kinds.legacyDmx, {"apply1"}},
        {kinds.pixel, {"voxirPortAApply", "voxirApply"}}};
    for (const auto& [ip, buttons] : restores) {
        SCOPED_TRACE(ip.toStdString());
        live->app->rigCompare().loadFileValues(rowOf(ip));
        ASSERT_TRUE(live->status("Settings of ", 8000)) << live->status().toStdString();
        for (const QString& button : buttons) {
            live->click(button.toLatin1().constData());
            ASSERT_TRUE(confirmed()) << live->status().toStdString();
        }
    }
    ASSERT_TRUE(RigControl::ok(QStringLiteral("set %1 loss 0").arg(stopped)));
    ASSERT_TRUE(live->listed(stopped, 10000)) << "Keep Polling lists it again";
    compare();  // in the window too: the stopped node's records arrive
    EXPECT_EQ(comparison().count(RigStatus::Same), kNodes);
    const auto [after, again] = compareOnTheCommandLine();
    EXPECT_EQ(after, 0) << again.toStdString();
    EXPECT_EQ(again, "100 nodes: 100 same, 0 differing, 0 missing, 0 new, 0 replaced\n");

    // Apply To Selected on 20 nodes: merge LTP, 30 Hz, universes from 1001 in the table's order.
    const QStringList chosen = kinds.extendedDmx.mid(3, 20);
    std::map<QString, QJsonObject> fieldsBefore;
    QItemSelectionModel* selection = live->app->window().deviceTable()->selectionModel();
    selection->clearSelection();
    for (const QString& ip : chosen) {
        fieldsBefore[ip] = fieldsOf(ip, "extended");
        const int listRow = live->app->discovery().nodes().indexOf(ip);
        const QModelIndex shown = live->app->discoveryWindow().tableProxy().mapFromSource(
            live->app->discovery().nodes().index(listRow, 0));
        selection->select(shown, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const QList<int> rows = live->app->discoveryWindow().selectedRows();
    ASSERT_EQ(rows.size(), 20);
    commands::ManyNodeChange change;
    change.mergeLtp = true;
    change.updateRate = 30;
    change.firstUniverse = 1001;
    live->rigDialogs->change = change;
    trigger("applyToSelected");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !live->rigDialogs->results.isEmpty(); }, 30000));
    EXPECT_EQ(live->rigDialogs->resultSummaries,
              QStringList{"Apply To Selected: 20 of 20 nodes confirmed"});
    for (const commands::NodeOutcome& outcome : live->rigDialogs->results)
        EXPECT_EQ(outcome.outcome, "confirmed") << outcome.node.toStdString();
    int universe = 1000;  // stored from 0, one per port, in the table's order
    for (int listRow : rows) {
        const QString ip =
            QString::fromStdString(live->app->discovery().nodes().at(listRow)->GetIPAddress());
        SCOPED_TRACE(ip.toStdString());
        const QJsonObject now = fieldsOf(ip, "extended");
        std::set<QString> changed;
        for (const QString& key : now.keys())
            if (now[key] != fieldsBefore[ip][key]) changed.insert(key);
        EXPECT_EQ(changed, (std::set<QString>{"dmxUniverse", "mergeMode", "updateRate"}));
        // The node's own ports change; a record's elements beyond them stay.
        const int ports = rigNode(ip)["ports"].toInt();
        for (int p = 0; p < 4; ++p) {
            const auto was = [&](const char* key) { return fieldsBefore[ip][key].toArray()[p]; };
            EXPECT_EQ(now["mergeMode"].toArray()[p], p < ports ? QJsonValue(1) : was("mergeMode"))
                << p;
            EXPECT_EQ(now["updateRate"].toArray()[p],
                      p < ports ? QJsonValue(30) : was("updateRate"))
                << p;
            EXPECT_EQ(now["dmxUniverse"].toArray()[p],
                      p < ports ? QJsonValue(universe + p) : was("dmxUniverse"))
                << p;
        }
        universe += ports;
    }

    // A node that does not answer Save Rig is named, and left out of the file, though
    // its records of the comparison are still held.
    ASSERT_TRUE(protocol::recordsArrived(
        *live->app->discovery().nodes().at(live->app->discovery().nodes().indexOf(stopped))));
    ASSERT_TRUE(RigControl::ok(QStringLiteral("set %1 loss 1").arg(stopped)));
    live->alerts->clear();
    live->rigDialogs->savePath = folder.filePath("later.json");
    trigger("saveRig");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !live->alerts->shown().isEmpty(); }, 30000))
        << live->status().toStdString();
    const discovery::Alert alert = live->alerts->shown().first();
    EXPECT_EQ(alert.message, "Rig Saved Without Some Nodes");
    EXPECT_TRUE(alert.informativeText.startsWith("99 nodes saved to "))
        << alert.informativeText.toStdString();
    EXPECT_TRUE(alert.informativeText.endsWith(QStringLiteral("(%1)").arg(stopped)))
        << alert.informativeText.toStdString();

    // The same without a window: a node that answers its scan but not the
    // settings requests is named on standard error, and the exit status is 1.
    ASSERT_TRUE(RigControl::ok(QStringLiteral("set %1 loss 0").arg(stopped)));
    ASSERT_TRUE(RigControl::ok(QStringLiteral("set %1 replyDelay 5000 5000").arg(stopped)));
    const Run saved = commandLine({"--save-rig", folder.filePath("script.json")});
    EXPECT_EQ(saved.status, 1) << saved.err.toStdString();
    EXPECT_TRUE(saved.err.contains(QStringLiteral("rig of 99 nodes saved to ")));
    EXPECT_TRUE(saved.err.contains(
        QRegularExpression(QStringLiteral("did not answer: .* \\(%1\\)\n").arg(stopped))))
        << saved.err.toStdString();
    const Run elsewhere = commandLine({"--compare-rig", file, "--interface", "10.99.9.9"});
    EXPECT_EQ(elsewhere.status, 2);
    EXPECT_TRUE(elsewhere.err.contains("no usable interface has the address 10.99.9.9"))
        << elsewhere.err.toStdString();
}

}  // namespace
}  // namespace zeph::testing
