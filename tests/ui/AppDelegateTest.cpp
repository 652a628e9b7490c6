#include <gtest/gtest.h>

#include <QAction>
#include <QTableView>

#include "StandInWindow.h"
#include "TestPackets.h"
#include "discovery/FakeDatagramLink.h"
#include "discovery/ScriptedAlerts.h"
#include "ui/AppDelegate.h"

using namespace zeph::testing;
using zeph::discovery::FakeDatagramLink;
using zeph::discovery::ScriptedAlerts;
using zeph::ui::AppDelegate;

namespace {

std::unique_ptr<QWidget> windowWithMenus() {
    auto window = std::make_unique<StandInWindow>();
    for (const char* name : {"settingsBroadcast", "fixMyDevice", "fixMyDeviceDHCP",
                             "firmwareUpdateHelp"}) {
        auto* action = new QAction(name, window.get());
        action->setObjectName(name);
    }
    return window;
}

}  // namespace

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::Platform platform;
        zeph::discovery::InterfaceEntry eth0;
        eth0.name = "eth0";
        eth0.address = "192.168.1.20";
        eth0.netmask = "255.255.255.0";
        eth0.broadcast = "192.168.1.255";
        platform.lister = std::make_unique<zeph::discovery::FixedInterfaceLister>(
            QList<zeph::discovery::InterfaceEntry>{eth0});
        platform.linkFactory = [this] {
            auto link = std::make_unique<FakeDatagramLink>();
            this->link = link.get();
            return link;
        };
        auto scripted = std::make_unique<ScriptedAlerts>();
        alerts = scripted.get();
        platform.alerts = std::move(scripted);
        app = std::make_unique<AppDelegate>(windowWithMenus(), std::move(platform));
        app->start();
    }
    QAction* action(const char* name) { return app->window().findChild<QAction*>(name); }
    void select(const PollReply& r) {
        link->inject(r.bytes(), r.ip);
        link->clearSent();
        app->window().findChild<QTableView*>("deviceTable")->selectRow(
            app->discovery().nodes().indexOf(r.ip));
    }

    FakeDatagramLink* link = nullptr;
    ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, StartsWithTheFirstScanAndKeepsLaterMenuItemsDisabled) {
    EXPECT_EQ(app->window().windowTitle(), "zEPH Configuration");
    ASSERT_EQ(link->sent().size(), 1);
    EXPECT_EQ(opCodeOf(link->sent()[0].datagram), 0x2000);
    EXPECT_TRUE(action("settingsBroadcast")->isCheckable());
    EXPECT_FALSE(action("settingsBroadcast")->isChecked());
    EXPECT_TRUE(action("settingsBroadcast")->isEnabled());
    for (const char* name : {"fixMyDevice", "fixMyDeviceDHCP"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_FALSE(app->settingsBroadcast());
}

TEST_F(AppDelegateTest, WiresTheRecorderAndKeepsPendingButtonsDisabled) {
    const PollReply node = byOem("192.168.1.50", kOemZeph4Pro, 4, 0);
    select(node);
    QList<Trigger> triggers;
    for (const auto& s : link->sent())
        if (opCodeOf(s.datagram) == 0x9900) triggers << triggerOf(s.datagram);
    EXPECT_EQ(triggers, (QList<Trigger>{{6, 1, ""}, {7, 1, ""}, {5, 1, "SIZE"}}));

    link->inject(settingsReply(SettingsKind::New, node.mac), node.ip);
    EXPECT_FALSE(app->controls().widget("updateNetwork")->isEnabled());
    EXPECT_FALSE(app->controls().widget("updateName")->isEnabled());

    link->inject(artTrigger(7, 1, "Opening"), node.ip);
    EXPECT_EQ(app->controls().text("showDescription"), "Opening");
    EXPECT_EQ(app->controls().text("showDescriptionVoxir"), "Opening");
}

TEST_F(AppDelegateTest, TheSettingsBroadcastTagSendsRequestsByBroadcast) {
    app->setSettingsBroadcastTag(1);
    EXPECT_TRUE(action("settingsBroadcast")->isChecked());
    select(zeph4("10.0.0.7", 2, 5));
    ASSERT_EQ(link->sent().size(), 1);
    EXPECT_EQ(link->sent()[0].host, "255.255.255.255");
    EXPECT_TRUE(alerts->shown().isEmpty());
}
