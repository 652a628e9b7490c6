// The application against the virtual node rig, through the real UDP
// endpoint, on the private network of scripts/privnet (the rig's default
// set of six nodes on 10.77.0.0/16, the computer at 10.77.0.1).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>

#include "RigControl.h"
#include "commands/AppFixture.h"  // tests/commands
#include "discovery/QtText.h"
#include "support/ScriptedAlerts.h"
#include "recorder/TriggerLanguage.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using zeph::discovery::Alert;
using zeph::discovery::qs;
using zeph::protocol::ArtNetNode;
using zeph::testing::RigControl;
using zeph::ui::AppDelegate;

namespace {

// Upper limit for one wait. qWaitFor returns as soon as its condition holds, so a larger value
// costs time only in a failing run. It has to stay well above the slowest delay a test sets on the
// rig, 900 ms in the scan test.
constexpr int kWaitMs = 6000;

// Stops at the shorter of length and the record, so a record that is too short gives a shorter
// string and fails the comparison instead of being read past its end. Upper case matches the hex
// the rig reports.
QString hexOf(std::span<const std::uint8_t> record, int length) {
    QByteArray bytes;
    for (int i = 0; i < length && i < int(record.size()); ++i) bytes.append(char(record[i]));
    return bytes.toHex().toUpper();
}

// Uses the application's own formatter, so the tests compare byte counts without fixing how a size
// is worded.
QString sizeText(qint64 bytes) { return qs(zeph::recorder::SizeSuffix(bytes)); }

}  // namespace

// Resets the rig before each test, so settings, delays and shows changed by one test do not reach
// the next. The application is not started here: some tests must first set reply delays or occupy
// the port. Until startApp() has run, app and alerts are null and the other helpers that use them
// must not be called.
class Rig : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
    }

    // Qualified because this member hides the free function of the same name. The call also fills
    // in alerts, which the fixture only points to and does not own.
    void startApp() { app = zeph::testing::startApp(AppDelegate::systemPlatform(), alerts); }
    // Waits for exactly count rows. It returns void because ASSERT_TRUE leaves a function with a
    // plain return.
    void startAndList(int count = 6) {
        startApp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tableRows() == count; }, kWaitMs))
            << tableRows() << " nodes in the table";
    }
    int tableRows() { return zeph::testing::tableRows(*app); }

    zeph::discovery::NodeList& nodes() { return app->discovery().nodes(); }
    QStringList listed() {
        QStringList ips;
        for (int i = 0; i < nodes().size(); ++i) ips << qs(nodes().at(i)->GetIPAddress());
        return ips;
    }
    // findChild gives null when no child has both this name and this type, and callers use the
    // result unchecked, so T must fit the widget.
    template <typename T>
    T* control(const QString& name) {
        return app->window().findChild<T*>(name);
    }
    QString text(const QString& name) { return zeph::testing::Outlets(&app->window()).text(name); }
    // The node must already be listed, since it is selected by its position in the node list.
    void select(const QString& ip) {
        app->discoveryWindow().selectNode(nodes().indexOf(ip));
    }
    void choose(const QString& selector, int index) {
        auto* box = control<QComboBox>(selector);
        box->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to make the change count as one.
        emit box->activated(index);
    }
    void click(const QString& name) { control<QAbstractButton>(name)->click(); }
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kWaitMs);
    }
    // Finds a show by its number, not its place in the array. An absent show gives an empty
    // object, whose fields read as an empty string or 0; the deletion check relies on that. The
    // node is asked again on each call, so this can be used inside a wait.
    QJsonObject rigShow(const QString& ip, int number) {
        for (const QJsonValue s : RigControl::node(ip)["recorder"].toObject()["shows"].toArray())
            if (s["number"].toInt() == number) return s.toObject();
        return {};
    }

    zeph::testing::ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(Rig, AScanListsEveryNodeInReplyOrderButNotTheComputer) {
    // Poll replies 150 ms apart, the last node first.
    const QJsonArray rig = RigControl::nodes();
    ASSERT_EQ(rig.size(), 6);
    QStringList expected;
    for (int i = 0; i < rig.size(); ++i) {
        const QString ip = rig[i]["ip"].toString();
        // With six nodes the first waits 150 * 6 = 900 ms and the last 150 * 1 = 150 ms. The %2 in
        // the command fills both pollDelay values with the same number.
        const int delay = 150 * (rig.size() - i);
        ASSERT_TRUE(RigControl::ok(QString("set %1 pollDelay %2 %2").arg(ip).arg(delay)));
        // Prepending reverses the rig's order, which is the order the replies arrive in.
        expected.prepend(ip);
    }
    startAndList();
    EXPECT_EQ(listed(), expected);
    EXPECT_FALSE(listed().contains(qs(std::getenv("PRIVNET_ADDRESS") ? std::getenv("PRIVNET_ADDRESS") : "")));
    EXPECT_EQ(text("nodeCount"), "6 nodes");
    // zeph0nl is up but has no link: only zeph0 is offered.
    auto* interfaces = control<QComboBox>("ipSelect");
    ASSERT_EQ(interfaces->count(), 1);
    EXPECT_EQ(interfaces->itemText(0), "10.77.0.1 / 255.255.0.0 (zeph0)");
    // The kappaBUS2 PRO also answers for a bound device (bind index 2): not taken.
    const int kappa = nodes().indexOf("10.77.0.12");
    ASSERT_GE(kappa, 0);
    EXPECT_EQ(nodes().at(kappa)->GetBindIndex(), 1);
    EXPECT_EQ(qs(nodes().at(kappa)->GetShortName()), "Dimmer Rack");
    // Leaves time for a late or additional reply to add a seventh row before the count is checked
    // again.
    QTest::qWait(300);
    EXPECT_EQ(nodes().size(), 6);
    EXPECT_TRUE(alerts->shown().isEmpty());
}

// The test starts no scan after changing the node, so the new name and report have to come in
// through the application's own continued polling.
TEST_F(Rig, ALaterPollReplyUpdatesItsRow) {
    const QString foh = "10.77.0.11";
    // Replies at once: a reply to an earlier poll, delayed, would carry the old report.
    ASSERT_TRUE(RigControl::ok("set " + foh + " pollDelay 0 0"));
    startAndList();
    select(foh);
    ASSERT_TRUE(waitFor([&] { return app->discovery().selectedNode()->settingsNewValid(); }));
    const int row = nodes().indexOf(foh);
    ASSERT_TRUE(RigControl::ok("set " + foh + " shortName Renamed Bridge"));
    // data() reads the model afresh on each call, so one index serves the whole wait. A plain
    // index does not follow a row that moves; the last check confirms that the row stayed where it
    // was.
    const QModelIndex name = nodes().index(row, 1);
    EXPECT_TRUE(waitFor([&] { return name.data().toString() == "Renamed Bridge"; }));
    ASSERT_TRUE(RigControl::ok("set " + foh + " nodeReport #0001 [0002] Fan speed low"));
    EXPECT_TRUE(waitFor([&] { return text("nodeReport") == "#0001 [0002] Fan speed low"; }));
    EXPECT_EQ(nodes().size(), 6);
    EXPECT_EQ(nodes().indexOf(foh), row);
}

TEST_F(Rig, SelectingEachFamilyAsksForItsRecordsAndStoresTheReplies) {
    startAndList();
    struct Expect {
        QString ip;
        QStringList requests;
        QString panelSet;
        bool recorder;
    };
    // In these six cases the recorder goes with the extended record, and the voxir panel set with
    // the pixel record.
    const QList<Expect> expected{
        {"10.77.0.10", {"request legacy"}, "deviceTabs", false},
        {"10.77.0.11", {"request extended"}, "deviceTabs", true},
        {"10.77.0.12", {"request extended"}, "deviceTabs", true},
        {"10.77.0.13", {"request legacy", "request pixel"}, "voxirDeviceTabs", false},
        {"10.77.0.14", {"request extended", "request pixel"}, "voxirDeviceTabs", true},
        {"10.77.0.15", {"request extended", "request pixel"}, "voxirDeviceTabs", true},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.ip.toStdString());
        select(e.ip);
        ArtNetNode* node = app->discovery().selectedNode();
        ASSERT_NE(node, nullptr);
        const bool legacy = e.requests.contains("request legacy");
        const bool pixel = e.requests.contains("request pixel");
        // The rig's event list is read only after every expected record has arrived; read earlier,
        // it could still lack the second request.
        ASSERT_TRUE(waitFor([&] {
            return (legacy ? node->settingsValid() : node->settingsNewValid()) &&
                   (!pixel || node->voxirSettingsValid());
        }));
        const QJsonObject rig = RigControl::node(e.ip);
        QStringList requests;
        for (const QJsonValue event : rig["events"].toArray())
            if (event["what"].toString().startsWith("request")) requests << event["what"].toString();
        // Compares whole lists, so a repeated, additional or reordered request fails too.
        EXPECT_EQ(requests, e.requests);

        // The stored records are the rig's, byte for byte.
        const QJsonObject records = rig["records"].toObject();
        // Compares as many bytes as the rig says the record has; anything the application stores
        // beyond that length is not looked at.
        const auto same = [&](const char* generation, std::span<const std::uint8_t> record) {
            const QJsonObject r = records[generation].toObject();
            EXPECT_EQ(hexOf(record, r["length"].toInt()), r["hex"].toString()) << generation;
        };
        if (legacy)
            same("legacy", node->settingsRecord());
        else
            same("extended", node->settingsNewRecord());
        if (pixel) same("pixel", node->voxirSettingsRecord());

        // Both panel sets hold the same controls, told apart by this ending: shortName in one,
        // shortNameVoxir in the other.
        const QString suffix = pixel ? "Voxir" : "";
        EXPECT_EQ(control<QStackedWidget>("panelSets")->currentWidget()->objectName(), e.panelSet);
        EXPECT_EQ(text("deviceType" + suffix), rig["model"].toString());
        EXPECT_EQ(text("shortName" + suffix), rig["shortName"].toString());
        if (e.recorder) {
            // Show 1 was asked for: its description and recording size arrive.
            const QJsonObject show = rigShow(e.ip, 1);
            EXPECT_TRUE(waitFor([&] {
                return text("showDescription" + suffix) == show["description"].toString() &&
                       text("captureFileSize" + suffix) == sizeText(show["size"].toInteger());
            })) << text("showDescription" + suffix).toStdString();
            // The entry's index is the show number itself, so followOn needs no conversion.
            EXPECT_EQ(control<QComboBox>("nextShowSelector" + suffix)->currentIndex(),
                      show["followOn"].toInt());
        }
        EXPECT_TRUE(alerts->shown().isEmpty());
    }
}

// The steps build on one another: show 5 is written, read back and then deleted, so their order
// matters.
TEST_F(Rig, TheRecorderDialogueWritesReadsBackAndDeletesAShow) {
    startAndList();
    const QString foh = "10.77.0.11";
    select(foh);
    // Once show 1's description is displayed, its reply has been handled and cannot land on top of
    // the later edits.
    ASSERT_TRUE(waitFor([&] { return text("showDescription") == "Walk-in look"; }));

    // Show 5 is empty: write a description and a follow-on show.
    choose("showSelector", 5);
    // An empty show offers no text to wait for, so a fixed pause lets its answer arrive before the
    // fields are edited.
    QTest::qWait(200);
    auto* description = control<QLineEdit>("showDescription");
    description->clear();
    QTest::keyClicks(description, "Encore");
    control<QComboBox>("nextShowSelector")->setCurrentIndex(7);
    click("updateShow");
    ASSERT_TRUE(waitFor([&] { return rigShow(foh, 5)["description"].toString() == "Encore"; }));
    // Checked without a wait, as the follow-on show is expected to arrive together with the
    // description.
    EXPECT_EQ(rigShow(foh, 5)["followOn"].toInt(), 7);

    // Read it back.
    choose("showSelector", 1);
    // Going through show 1 replaces the typed text, so the Encore seen afterwards must have come
    // back from the node.
    ASSERT_TRUE(waitFor([&] { return text("showDescription") == "Walk-in look"; }));
    choose("showSelector", 5);
    EXPECT_TRUE(waitFor([&] {
        return text("showDescription") == "Encore" &&
               control<QComboBox>("nextShowSelector")->currentIndex() == 7;
    }));

    // The master script is show number 0.
    choose("showSelector", 0);
    EXPECT_TRUE(waitFor([&] { return text("masterScript") == "show 1\nwait 30\nshow 2"; }));
    EXPECT_TRUE(zeph::testing::Outlets(&app->window()).isShown("masterScript"));
    EXPECT_FALSE(zeph::testing::Outlets(&app->window()).isShown("nextShowSelector"));

    // Delete show 5 after the confirmation.
    choose("showSelector", 5);
    ASSERT_TRUE(waitFor([&] { return text("showDescription") == "Encore"; }));
    // The answer is queued before the click because the confirmation is asked for while the click
    // is being handled.
    alerts->answer({"OK"});
    click("deleteShow");
    // A count of one also shows that writing and reading back raised no alert.
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown()[0], Alert::confirmation("Delete Show", "Confirm Delete Show 5"));
    EXPECT_TRUE(waitFor([&] { return rigShow(foh, 5).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] {
        return text("showDescription").isEmpty() && text("captureFileSize") == sizeText(0) &&
               control<QComboBox>("nextShowSelector")->currentIndex() == 0;
    }));

    // Node status.
    click("freeSpace");
    EXPECT_TRUE(waitFor([&] {
        return text("freeSpaceValue") == sizeText(1893728256) && text("volumeValue") == "SHOWS 2GB";
    }));
    click("checkClock");
    EXPECT_TRUE(waitFor([&] { return !text("clockValue").isEmpty(); }));
    // The clock is filled in on both panel sets, not just the one on display.
    EXPECT_EQ(text("clockValueVoxir"), text("clockValue"));

    // Transport.
    choose("showSelector", 2);
    click("play");
    EXPECT_TRUE(waitFor([&] {
        const QJsonObject r = RigControl::node(foh)["recorder"].toObject();
        return r["transport"].toString() == "playing" && r["selected"].toInt() == 2;
    }));
    click("stop");
    EXPECT_TRUE(waitFor([&] {
        return RigControl::node(foh)["recorder"].toObject()["transport"].toString() == "stopped";
    }));
}

TEST_F(Rig, APortHeldByAnotherProgramIsAlertedAndShownUntilAScanGetsIt) {
    // Another program holds UDP 6454 without sharing it.
    auto holder = std::make_unique<QUdpSocket>();
    // DontShareAddress keeps any other socket from binding the port while holder lives.
    ASSERT_TRUE(holder->bind(QHostAddress::AnyIPv4, 6454, QAbstractSocket::DontShareAddress));
    // startAndList() would not do here: without the port no node can be listed.
    startApp();
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown()[0].message, "UDP Port 6454 Is In Use");
    QLabel* conditions = app->window().statusConditions();
    EXPECT_TRUE(conditions->text().contains("UDP port 6454 is held by another program"));
    EXPECT_FALSE(app->discovery().portBound());

    // The other program quits: the next scan binds the port and lists the rig.
    holder.reset();
    app->discovery().scan();
    // Checked with no wait, so the bind must be complete when scan() returns.
    EXPECT_TRUE(app->discovery().portBound());
    EXPECT_TRUE(conditions->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tableRows() == 6; }, kWaitMs)) << tableRows();
    // Still the single alert from the start: the successful scan adds none.
    EXPECT_EQ(alerts->shown().size(), 1);
}
