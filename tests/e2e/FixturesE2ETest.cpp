// End to end through scripts/privnet: the Fixtures tab against the rig's RDM
// fixtures (rigs/fixtures.json with 200 generated fixtures: 50 behind each
// of the zEPH4 PRO's four ports). What the tab shows is what the rig's dump
// holds; a change is held by the rig; a refusal, a late answer, a lost answer
// and a fixture unplugged each end as the user should read them.

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QEventLoop>
#include <QTimer>

#include "LiveApp.h"
#include "panels/FixturesPanel.h"

namespace zeph::testing {
namespace {

// The one node these tests open. It is also half of the store key in the last test, {kNode, port}.
const QString kNode = QStringLiteral("10.77.0.11");
constexpr int kPerPort = 50;

// Runs the event loop until `done` holds (checked every millisecond) or
// timeoutMs pass. QTest::qWaitFor sleeps 10 ms between its looks, which would
// stretch every RDM round trip to that.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    // A condition that already holds returns here, without an event loop or a timer.
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    // The looks are taken from inside the running loop, so the application's sockets and timers
    // are served between them. A blocking wait here would hold back the very answers it waits for.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(1);
    // The loop is the shot's context object: when the condition ends the wait early, destroying
    // the loop cancels the pending shot.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more, because the loop ends the same way for success and timeout. A condition
    // that came true just at the timeout still counts.
    return done();
}

class FixturesE2ETest : public ::testing::Test {
protected:
    // The order matters: the rig is reset before the application starts, so no change of an
    // earlier test is read, and the node must be open before its tab is shown. Skipping or a
    // failed ASSERT here keeps the test body from running, so the bodies use live without a check.
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        live = std::make_unique<LiveApp>();
        ASSERT_TRUE(live->open(kNode));
        live->app->window().deviceTabs()->setCurrentIndex(ui::MainWindow::DeviceFixturesTab);
        ASSERT_TRUE(done(20000)) << "the tab did not read the node";
    }
    panels::FixturesPanel& panel() { return live->app->window().fixtures(); }
    // The tab's read or discovery has ended.
    bool done(int timeoutMs = 20000) {
        // Discover being enabled is the sign of rest. As runUntil looks at once, the action before
        // this call must have disabled the button by the time it returns.
        return runUntil([&] { return panel().discover->isEnabled(); }, timeoutMs);
    }
    // The rig's ports of the node: their fixtures as it holds them now.
    static QJsonArray rigPorts() { return RigControl::node(kNode).value("rdm").toArray(); }
    // Asks the rig anew at each call, so a result taken before a change can be compared with one
    // taken after. An unknown UID gives an empty object, whose values read as 0 or empty text.
    static QJsonObject rigFixture(const QString& uid) {
        for (const QJsonValue& port : rigPorts()) {
            for (const QJsonValue& f : port.toObject().value("fixtures").toArray()) {
                if (f.toObject().value("uid").toString() == uid) return f.toObject();
            }
        }
        return {};
    }
    // Ports count from 1 as in the rig's dump, the panel's array from 0: port 4 is ports[3].
    const QAbstractItemModel& table(int port) {
        return *panel().ports[std::size_t(port - 1)].table->model();
    }
    // Rows and columns count from 0. Columns: 0 UID, 1 manufacturer, 2 model, 3 label, 4 start
    // address, 5 footprint, 6 last address, 7 personality, 8 software version.
    QString cell(int port, int row, int column) {
        return table(port).index(row, column).data().toString();
    }
    // Selects a fixture of port 2, as the user clicks its row.
    QString selectFixture(int row) {
        panel().ports[1].table->selectRow(row);
        return cell(2, row, 0);
    }
    void send() { live->click("fixtureApply"); }

    std::unique_ptr<LiveApp> live;
};

TEST_F(FixturesE2ETest, DiscoversFourPortsOfFiftyFixturesAsTheRigHoldsThem) {
    QElapsedTimer clock;
    clock.start();
    live->click("discoverFixtures");
    ASSERT_TRUE(done()) << "Discover did not end";
    std::printf("# discovery of 4 ports x %d fixtures: %lld ms\n", kPerPort, clock.elapsed());
    EXPECT_TRUE(live->status().contains("200 fixtures on 4 ports")) << live->status().toStdString();
    EXPECT_EQ(panel().nodeStatus->text(), "200 fixtures on 4 ports");

    const QJsonArray ports = rigPorts();
    ASSERT_EQ(ports.size(), 4);
    for (const QJsonValue& p : ports) {
        const QJsonObject port = p.toObject();
        const int n = port.value("port").toInt();
        const QJsonArray fixtures = port.value("fixtures").toArray();
        ASSERT_EQ(fixtures.size(), kPerPort);
        // Has to stop the test on a mismatch, since the loop below reads exactly kPerPort rows.
        ASSERT_EQ(table(n).rowCount(), kPerPort) << "port " << n;
        EXPECT_TRUE(panel().ports[std::size_t(n - 1)].box->title().endsWith(": 50 fixtures"));
        // The table's order is the UIDs', ascending; the rig's may be another.
        QHash<QString, QJsonObject> byUid;
        for (const QJsonValue& f : fixtures)
            byUid.insert(f.toObject().value("uid").toString(), f.toObject());
        for (int row = 0; row < kPerPort; ++row) {
            const QJsonObject f = byUid.value(cell(n, row, 0));
            // A row whose UID the rig doesn't hold on this port finds an empty object. Stopping
            // here avoids comparing cells with its defaults.
            ASSERT_FALSE(f.isEmpty()) << cell(n, row, 0).toStdString();
            const int start = f.value("startAddress").toInt(),
                      footprint = f.value("footprint").toInt();
            EXPECT_EQ(cell(n, row, 1), f.value("manufacturerLabel").toString());
            EXPECT_EQ(cell(n, row, 2), f.value("modelDescription").toString());
            EXPECT_EQ(cell(n, row, 3), f.value("deviceLabel").toString());
            EXPECT_EQ(cell(n, row, 4), QString::number(start));
            EXPECT_EQ(cell(n, row, 5), QString::number(footprint));
            // The last address is inclusive: start 101 with footprint 10 ends at 110.
            EXPECT_EQ(cell(n, row, 6), QString::number(start + footprint - 1));
            EXPECT_EQ(cell(n, row, 8), f.value("softwareVersionLabel").toString());
            const int personality = f.value("personality").toInt();
            // Personalities count from 1, the array from 0: personality 2 is element 1 and is
            // shown as "2: " and its description.
            const QString description = f.value("personalities")
                                            .toArray()[personality - 1]
                                            .toObject()
                                            .value("description")
                                            .toString();
            EXPECT_EQ(cell(n, row, 7), QStringLiteral("%1: %2").arg(personality).arg(description));
        }
    }
}

TEST_F(FixturesE2ETest, AStartAddressLabelAndPersonalitySetAreHeldByTheRig) {
    const QString uid = selectFixture(3);
    const QJsonObject before = rigFixture(uid);
    const int personalities = before.value("personalities").toArray().size();
    ASSERT_GE(personalities, 2);
    // Picks a personality other than the current one, so that the set is a real change. This is
    // why two are required above.
    const int personality = before.value("personality").toInt() == 1 ? 2 : 1;
    // The pop-up names every personality once their descriptions are in.
    ASSERT_TRUE(runUntil(
        [&] {
            return panel().personality->count() == personalities &&
                   panel().personality->findText("not read yet", Qt::MatchContains) < 0;
        },
        5000));
    // The footprint of the personality about to be set, not of the current one, as the new start
    // address must fit it.
    const int footprint = before.value("personalities")
                              .toArray()[personality - 1]
                              .toObject()
                              .value("footprint")
                              .toInt();
    // With footprint 16 this is 497, and 497 + 16 - 1 = 512, the end of the universe.
    const int start = 512 - footprint + 1;  // the last that fits
    live->choose("fixturePersonality", panel().personality->itemText(personality - 1));
    live->type("fixtureStartAddress", QString::number(start));
    live->type("fixtureLabel", "Moved by test");
    send();
    ASSERT_TRUE(live->status("", 100));
    // Only the label's outcome is waited for. The other two are then read without waiting, so the
    // same message must already carry all three.
    EXPECT_TRUE(runUntil(
        [&] { return live->status().contains("label \"Moved by test\" confirmed"); }, 8000))
        << live->status().toStdString();
    EXPECT_TRUE(
        live->status().contains(QStringLiteral("DMX personality %1 confirmed").arg(personality)));
    EXPECT_TRUE(
        live->status().contains(QStringLiteral("DMX start address %1 confirmed").arg(start)));
    const QJsonObject after = rigFixture(uid);
    EXPECT_EQ(after.value("personality").toInt(), personality);
    EXPECT_EQ(after.value("startAddress").toInt(), start);
    EXPECT_EQ(after.value("deviceLabel").toString(), "Moved by test");
    // The fixture is still in row 3, because rows are ordered by UID and none of the three changes
    // touches that.
    EXPECT_EQ(cell(2, 3, 3), "Moved by test");
    EXPECT_EQ(cell(2, 3, 6), "512");
}

TEST_F(FixturesE2ETest, ARefusalALateAnswerAndALostOneEndAsTheyShould) {
    const QString uid = selectFixture(0);
    const int start = rigFixture(uid).value("startAddress").toInt();

    ASSERT_TRUE(RigControl::ok("fixture set " + uid + " protect 1"));
    // A value that differs from the current one, or the check that the rig kept its address would
    // prove nothing.
    live->type("fixtureStartAddress", QString::number(start == 1 ? 2 : 1));
    send();
    EXPECT_TRUE(
        runUntil([&] { return live->status().contains("refused: NR_WRITE_PROTECT"); }, 5000))
        << live->status().toStdString();
    EXPECT_EQ(rigFixture(uid).value("startAddress").toInt(), start);
    // Lifted before the next step, whose label set has to be accepted.
    ASSERT_TRUE(RigControl::ok("fixture set " + uid + " protect 0"));

    // ACK_TIMER for the SET and for its read-back: the answers come later.
    ASSERT_TRUE(RigControl::ok("fixture set " + uid + " late 600"));
    live->type("fixtureLabel", "Late label");
    send();
    EXPECT_TRUE(
        runUntil([&] { return live->status().contains("\"Late label\" confirmed"); }, 10000))
        << live->status().toStdString();
    EXPECT_EQ(rigFixture(uid).value("deviceLabel").toString(), "Late label");
    ASSERT_TRUE(RigControl::ok("fixture set " + uid + " late 0"));

    // From here the fixture answers nothing. The fault is left in place, as the next SetUp resets
    // the rig.
    ASSERT_TRUE(RigControl::ok("fixture set " + uid + " loss 1"));
    live->click("fixtureIdentify");
    EXPECT_TRUE(runUntil([&] { return live->status().endsWith("identify on: no answer"); }, 10000))
        << live->status().toStdString();
}

TEST_F(FixturesE2ETest, AFixtureUnpluggedLeavesTheTableAtTheNextDiscover) {
    // Taken before the removal, while the table still lists the fixture.
    const QString uid = cell(4, 10, 0);
    ASSERT_TRUE(RigControl::ok("fixture remove " + uid));
    live->click("discoverFixtures");
    ASSERT_TRUE(done());
    EXPECT_EQ(table(4).rowCount(), kPerPort - 1);
    // The row count alone would also fit if a different fixture had gone.
    for (int row = 0; row < table(4).rowCount(); ++row) EXPECT_NE(cell(4, row, 0), uid);
    // The store must have dropped it too, not just the table. The dereference relies on the cell's
    // text parsing as a UID.
    EXPECT_EQ(
        live->app->fixtureStore().find({kNode, 4}, *protocol::RdmUid::parse(uid.toStdString())),
        nullptr);
    EXPECT_TRUE(live->status().contains("199 fixtures on 4 ports")) << live->status().toStdString();
}

}  // namespace
}  // namespace zeph::testing
