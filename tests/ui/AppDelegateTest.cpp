/*
 * Runs the application controller with a real main window but a faked outside world: a fixed
 * interface list, a recording datagram link and scripted alerts. The fixture hands these over in a
 * Platform, starts the controller and keeps plain pointers to the link and the alerts. Tests then
 * inject replies through the link, read back what was recorded as sent, and check the window's
 * widgets. Qt's warnings gather in a list shared by the whole file, which SetUp empties. The last
 * test does without the fixture, because it has to send a poll before the controller exists.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>

#include "TestPackets.h"
#include "support/FakeDatagramLink.h"
#include "support/Outlets.h"
#include "support/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using namespace zeph::testing;
using zeph::testing::FakeDatagramLink;
using zeph::testing::ScriptedAlerts;
using zeph::ui::AppDelegate;

namespace {

// Qt's warnings, among them those of a connection to a control that is not there.
QStringList warnings;
// Qt takes a plain function pointer as its message handler, so this cannot capture the fixture and
// has to write to the file-wide list. Warnings and anything graver are kept; debug and info
// messages are dropped. Nothing is printed while it is installed.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings << message;
}

// The computer's one interface.
zeph::discovery::InterfaceEntry eth0(const QString& mac = {}) {
    zeph::discovery::InterfaceEntry e;
    e.name = "eth0";
    e.address = "192.168.1.20";
    e.netmask = "255.255.255.0";
    e.broadcast = "192.168.1.255";
    e.hardwareAddress = mac;
    return e;
}

}  // namespace

class AppDelegateTest : public ::testing::Test {
protected:
    // The handler goes in before the window and the controller are built, so warnings raised while
    // they are being connected are collected too.
    void SetUp() override {
        warnings.clear();
        m_previousHandler = qInstallMessageHandler(collectWarnings);
        AppDelegate::Platform platform;
        platform.lister = std::make_unique<zeph::discovery::FixedInterfaceLister>(
            QList<zeph::discovery::InterfaceEntry>{eth0()});
        // Ownership goes to the caller, while the fixture keeps a plain pointer for injecting and
        // reading. The local variable hides the member of the same name, hence the explicit this.
        // A second call of the factory would leave the member pointing at the newer link.
        platform.linkFactory = [this] {
            auto link = std::make_unique<FakeDatagramLink>();
            this->link = link.get();
            return link;
        };
        auto scripted = std::make_unique<ScriptedAlerts>();
        // Must be taken before the move below, which leaves the local pointer empty.
        alerts = scripted.get();
        platform.alerts = std::move(scripted);
        app = std::make_unique<AppDelegate>(std::make_unique<zeph::ui::MainWindow>(),
                                            std::move(platform));
        app->start();
    }
    QAction* action(const char* name) { return app->window().findChild<QAction*>(name); }
    // Makes the node known by its poll reply, then opens it by its row, looked up by IP. Clearing
    // between the two steps means that sent() afterwards holds just what the selection itself
    // caused.
    void select(const PollReply& r) {
        link->inject(r.bytes(), r.ip);
        link->clearSent();
        app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(r.ip));
    }

    // The controller outlives this call, as it is destroyed with the fixture; warnings from its
    // destruction go to the previous handler.
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    // Not owned: both point into objects handed over with the platform, so they are good only
    // while those live.
    FakeDatagramLink* link = nullptr;
    ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<AppDelegate> app;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(AppDelegateTest, StartsWithTheFirstScanAndEveryMenuItemEnabled) {
    EXPECT_EQ(app->window().windowTitle(), "zEPH Configuration");
    ASSERT_EQ(link->sent().size(), 1);
    EXPECT_EQ(opCodeOf(link->sent()[0].datagram), 0x2000);
    EXPECT_TRUE(action("settingsBroadcast")->isCheckable());
    EXPECT_FALSE(action("settingsBroadcast")->isChecked());
    EXPECT_TRUE(action("settingsBroadcast")->isEnabled());
    for (const char* name : {"fixMyDevice", "fixMyDeviceDHCP"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    EXPECT_FALSE(app->settingsBroadcast());

    action("firmwareUpdateHelp")->trigger();
    // Asserted rather than expected, since the lines below index the first alert. With no answer
    // scripted the alert returns button 0 at once, so trigger() does not block.
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown()[0].message, "Firmware Update Procedure");
    EXPECT_TRUE(alerts->shown()[0].informativeText.contains("TFTP"));
    EXPECT_EQ(alerts->shown()[0].buttons, QStringList{"OK"});
}

TEST_F(AppDelegateTest, TheAboutBoxNamesTheProjectsVersionTheRunningQtAndTheLicence) {
    action("about")->trigger();
    ASSERT_EQ(alerts->shown().size(), 1);
    const zeph::discovery::Alert& about = alerts->shown()[0];
    EXPECT_EQ(about.message, "zEPH Configuration");
    const QStringList lines = about.informativeText.split('\n');
    // The macro has to be a string literal to join with the text before it. Searching the list of
    // lines demands a whole line that matches, where the licence check below accepts a part of the
    // text.
    EXPECT_TRUE(lines.contains("Version " ZEPH_PROJECT_VERSION)) << about.informativeText.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Qt ") + qVersion())) << about.informativeText.toStdString();
    EXPECT_TRUE(about.informativeText.contains("Licence: none stated yet"));
    EXPECT_EQ(about.buttons, QStringList{"OK"});
}

TEST_F(AppDelegateTest, WithoutAnOpenNodeTheHintStandsInForTheTabsAndApplyIsOff) {
    zeph::ui::MainWindow& window = app->window();
    QStackedWidget* sets = window.panelSets();
    QPushButton* apply = window.apply1();
    // Captures by reference, so each call reads the stack and the button as they are then. Both
    // conditions must hold.
    const auto hintShown = [&] {
        return sets->currentWidget() == window.noSelectionHint() && !apply->isEnabled();
    };
    EXPECT_EQ(window.noSelectionHint()->text(), "Select a node in the list to see its settings");
    EXPECT_TRUE(hintShown());

    const PollReply dmx = byOem("192.168.1.50", kOemZeph4Pro, 4, 0);
    select(dmx);
    EXPECT_EQ(sets->currentWidget(), window.deviceTabs());
    EXPECT_FALSE(apply->isEnabled());  // until the node's record is shown
    link->inject(settingsReply(SettingsKind::New, dmx.mac), dmx.ip);
    EXPECT_TRUE(apply->isEnabled());
    app->discoveryWindow().clearSelection();
    EXPECT_TRUE(hintShown());

    select(byOem("192.168.1.52", kOemVoxir4Pro, 4, 1));
    EXPECT_EQ(sets->currentWidget(), window.voxirDeviceTabs());
    EXPECT_FALSE(apply->isEnabled());
    select(dmx);
    // No settings reply is injected this time; the one received for this node earlier has to be
    // enough.
    EXPECT_TRUE(apply->isEnabled());  // its stored record is shown at once
    app->discovery().scan();  // empties the list
    EXPECT_TRUE(hintShown());
}

TEST_F(AppDelegateTest, WiresTheRecorderAndOffersTheAddressCommandsOnceTheRecordArrives) {
    const PollReply node = byOem("192.168.1.50", kOemZeph4Pro, 4, 0);
    select(node);
    QList<Trigger> triggers;
    // Other datagrams sent by the selection are skipped. The comparison below also fixes the
    // order: keys 6, 7, then 5.
    for (const auto& s : link->sent())
        if (opCodeOf(s.datagram) == 0x9900) triggers << triggerOf(s.datagram);
    EXPECT_EQ(triggers, (QList<Trigger>{{6, 1, ""}, {7, 1, ""}, {5, 1, "SIZE"}}));

    EXPECT_FALSE(Outlets(&app->window()).widget("updateName")->isEnabled());
    link->inject(settingsReply(SettingsKind::New, node.mac), node.ip);
    for (const char* name : {"updateNetwork", "updateName", "updateFirmwareButton"})
        EXPECT_TRUE(Outlets(&app->window()).widget(name)->isEnabled()) << name;

    // One trigger fills the labels of both tab sets, whichever kind of node is open.
    link->inject(artTrigger(7, 1, "Opening"), node.ip);
    EXPECT_EQ(Outlets(&app->window()).text("showDescription"), "Opening");
    EXPECT_EQ(Outlets(&app->window()).text("showDescriptionVoxir"), "Opening");
}

TEST_F(AppDelegateTest, TheSettingsBroadcastTagSendsRequestsByBroadcast) {
    QLabel* conditions = app->window().statusConditions();
    EXPECT_TRUE(conditions->isHidden());
    app->setSettingsBroadcastTag(1);
    EXPECT_TRUE(action("settingsBroadcast")->isChecked());
    EXPECT_EQ(action("settingsBroadcast")->data().toInt(), 1);
    // isHidden() reads the label's own flag, so the check does not depend on the window being on
    // screen.
    EXPECT_FALSE(conditions->isHidden());
    EXPECT_TRUE(conditions->text().startsWith("Settings Broadcast is on")) << conditions->text().toStdString();
    select(zeph4("10.0.0.7", 2, 5));
    ASSERT_EQ(link->sent().size(), 1);
    EXPECT_EQ(link->sent()[0].host, "255.255.255.255");
    EXPECT_TRUE(alerts->shown().isEmpty());
    app->setSettingsBroadcastTag(0);
    EXPECT_TRUE(conditions->isHidden());
}

TEST_F(AppDelegateTest, ASettingsFileProblemStaysOnTheStatusLine) {
    QLabel* conditions = app->window().statusConditions();
    const QString problem = QStringLiteral("The settings file /x/zeph-config.conf cannot be read; "
                                           "the built-in settings are in use");
    app->showSettingsFileProblem(problem);
    EXPECT_FALSE(conditions->isHidden());
    EXPECT_TRUE(conditions->text().contains(problem)) << conditions->text().toStdString();
    app->discovery().scan();  // lasts beyond a scan
    EXPECT_TRUE(conditions->text().contains(problem)) << conditions->text().toStdString();
    // An empty text withdraws the problem. The check looks just for this text, since other
    // conditions may share the label.
    app->showSettingsFileProblem(QString());
    EXPECT_FALSE(conditions->text().contains(problem));
}

TEST_F(AppDelegateTest, EveryPathOfTheControllerRunsOnTheWindowWithoutAWarning) {
    // From the construction of the controller on (SetUp collects the warnings).
    const QList<PollReply> nodes{zeph4("192.168.1.50", 2, 5), byOem("192.168.1.51", kOemZeph4Pro, 3, 6),
                                 byOem("192.168.1.52", kOemVoxir4Pro, 4, 1),
                                 byOem("192.168.1.53", kOemVoxir, 2, 0)};
    for (const PollReply& node : nodes) {
        select(node);
        // Each node gets all three kinds of reply, whatever its model, so replies that do not
        // match the open tabs are handled too.
        for (SettingsKind kind : {SettingsKind::Legacy, SettingsKind::New, SettingsKind::Voxir})
            link->inject(settingsReply(kind, node.mac), node.ip);
        for (int key : {4, 5, 6, 7}) link->inject(artTrigger(key, 0, "SIZE12"), node.ip);
    }
    // The names must exist, as the result of findChild is used unchecked. click() does nothing on
    // a disabled button, so the handlers reached depend on the state the last node left behind.
    for (const char* name : {"play", "stop", "updateShow", "freeSpace", "checkClock", "ntpUpdate",
                             "playVoxir", "stopVoxir", "updateShowVoxir", "updateNetwork",
                             "updateNetworkVoxir", "updateName", "updateNameVoxir",
                             "updateFirmwareButton", "updateFirmwareVoxir"})
        app->window().findChild<QAbstractButton*>(name)->click();
    for (const char* name : {"fixMyDevice", "fixMyDeviceDHCP"}) action(name)->trigger();
    app->discovery().scan();
    app->discovery().finishedScan();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// The first poll goes out before the window is built; the first scan adopts
// its endpoint and polls only where that poll did not go.
// RDM requests carry the program's UID: 7FF0 and the low four bytes of the
// chosen interface's MAC; the interface's address where it has no MAC.
TEST_F(AppDelegateTest, TheRdmSourceUidComesFromTheChosenInterfacesMac) {
    // The fixture's interface has no MAC, so the address supplies the four bytes: 192, 168, 1, 20
    // are C0, A8, 01, 14.
    EXPECT_EQ(app->rdmSourceUid(), zeph::protocol::RdmUid(0x7FF0, 0xC0A80114));  // 192.168.1.20
    AppDelegate::Platform platform;
    platform.lister = std::make_unique<zeph::discovery::FixedInterfaceLister>(
        QList<zeph::discovery::InterfaceEntry>{eth0("00:1A:2B:3C:4D:5E")});
    platform.linkFactory = [] { return std::make_unique<FakeDatagramLink>(); };
    platform.alerts = std::make_unique<ScriptedAlerts>();
    // A second controller with its own window and link, beside the fixture's. Of the MAC
    // 00:1A:2B:3C:4D:5E the first two bytes drop out, leaving 2B3C4D5E.
    AppDelegate withMac(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    withMac.start();
    EXPECT_EQ(withMac.rdmSourceUid(), zeph::protocol::RdmUid(0x7FF0, 0x2B3C4D5E));
}

TEST(StartupPoll, StandsForTheFirstScansPollUnlessItFailed) {
    using zeph::discovery::InterfaceEntry;
    const auto entry = [](QString name, QString address, QString broadcast) {
        InterfaceEntry e;
        e.name = name;
        e.address = address;
        e.netmask = "255.255.255.0";
        e.broadcast = broadcast;
        return e;
    };
    const InterfaceEntry eth0 = entry("eth0", "192.168.1.20", "192.168.1.255");
    const InterfaceEntry eth1 = entry("eth1", "10.0.0.5", "10.0.0.255");
    struct Case {
        const char* name;
        QList<InterfaceEntry> interfaces;
        QString refuse;  // the reason every send is refused with; empty: sent
        QString destination;
        int pollsAtStart;  // attempted by the start-up poll and the first scan
    };
    const Case cases[] = {
        {"one interface", {eth0}, {}, "255.255.255.255", 1},
        {"two interfaces", {eth0, eth1}, {}, "192.168.1.255", 1},
        {"refused", {eth0}, "Network is unreachable", "255.255.255.255", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppDelegate::Platform platform;
        platform.lister = std::make_unique<zeph::discovery::FixedInterfaceLister>(c.interfaces);
        int links = 0;
        FakeDatagramLink* link = nullptr;
        QList<QString> attempts;  // destinations, refused or not
        platform.linkFactory = [&] {
            ++links;
            auto fake = std::make_unique<FakeDatagramLink>();
            // Set before the link is handed out, so that even the very first send is refused.
            fake->failSends(c.refuse);
            // The fake does not record a refused send, so its destination is caught here;
            // successful ones are added from sent() later. The list is declared before the
            // controller that ends up owning the link, and so outlives the connection.
            QObject::connect(fake.get(), &FakeDatagramLink::sendFailed,
                             [&](const QString& host) { attempts << host; });
            link = fake.get();
            return fake;
        };
        auto scripted = std::make_unique<ScriptedAlerts>();
        platform.alerts = std::move(scripted);
        // Has to run before the platform is moved into the controller, which then receives the
        // poll's result along with the same lister and factory.
        platform.startupPoll =
            zeph::discovery::sendStartupPoll(*platform.lister, platform.linkFactory);
        ASSERT_NE(link, nullptr);
        // A poll shows up in exactly one of the two lists: 1 + 0 when sent, 0 + 1 when refused.
        const qsizetype beforeWindow = link->sent().size() + attempts.size();
        EXPECT_EQ(beforeWindow, 1) << "the poll leaves before the window is built";

        AppDelegate app(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
        app.start();
        EXPECT_EQ(links, 1) << "the scan adopts the start-up endpoint";
        for (const auto& sent : link->sent()) attempts << sent.host;
        // In the refused case sent() is empty and the signal has been heard twice; in the others
        // it was never heard and sent() holds the one poll.
        EXPECT_EQ(attempts.size(), c.pollsAtStart);
        for (const QString& host : attempts) EXPECT_EQ(host, c.destination);
        if (!c.refuse.isEmpty()) {
            EXPECT_TRUE(app.window().statusLine()->currentMessage().contains(c.refuse))
                << app.window().statusLine()->currentMessage().toStdString();
        }

        link->clearSent();
        // Lifts the refusal, so the scan below must get its poll out in all three cases.
        link->failSends({});
        app.discovery().scan();
        EXPECT_EQ(link->sent().size(), 1) << "every later scan polls";
    }
}
