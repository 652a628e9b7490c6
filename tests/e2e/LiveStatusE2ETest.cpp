// Keep Polling against a rig of 100 generated nodes (scripts/privnet
// --nodes 100): a lossy rig is listed in full, a node that stops answering
// turns offline, at the real poll interval.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>
#include <QTest>

#include "RigControl.h"
#include "commands/AppFixture.h"  // tests/commands
#include "discovery/QtText.h"
#include "support/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

namespace zeph::testing {
namespace {

class LiveStatusE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        for (const QJsonValue& n : RigControl::nodes()) rigIps << n.toObject().value("ip").toString();
        ASSERT_EQ(rigIps.size(), 100);
    }
    void startApp() { app = testing::startApp(ui::AppDelegate::systemPlatform(), alerts); }
    discovery::NodeList& nodes() { return app->discovery().nodes(); }
    int tableRows() { return testing::tableRows(*app); }
    // Listed addresses; false if one is listed twice.
    bool distinct() {
        QSet<QString> seen;
        for (int i = 0; i < nodes().size(); ++i) seen.insert(discovery::qs(nodes().at(i)->GetIPAddress()));
        return seen.size() == nodes().size();
    }

    QStringList rigIps;
    ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
};

TEST_F(LiveStatusE2ETest, ALossyRigIsListedInFullWithinTenPolls) {
    ASSERT_TRUE(RigControl::ok("set * loss 0.3"));
    startApp();
    ASSERT_TRUE(app->window().keepPollingItem()->isChecked());
    // The scan window, then ten polls 3 s apart.
    const bool all = QTest::qWaitFor([&] { return tableRows() == rigIps.size(); }, 33000);
    EXPECT_TRUE(all) << tableRows() << " of " << rigIps.size() << " listed";
    EXPECT_TRUE(distinct());
    EXPECT_EQ(tableRows(), nodes().size());
    for (const QString& ip : rigIps) EXPECT_GE(nodes().indexOf(ip), 0) << ip.toStdString();
    ASSERT_TRUE(RigControl::ok("set * loss 0"));
}

TEST_F(LiveStatusE2ETest, ANodeThatStopsAnsweringTurnsOfflineAndBack) {
    startApp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tableRows() == rigIps.size(); }, 8000));
    const QString stopped = rigIps[5];
    ASSERT_TRUE(RigControl::ok("set " + stopped + " loss 1"));
    // Three unanswered polls, 3 s apart, and the one that finds them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes().isOffline(nodes().indexOf(stopped)); }, 20000));
    EXPECT_EQ(nodes().size(), rigIps.size());  // still listed
    for (const QString& ip : rigIps) {
        if (ip != stopped) {
            EXPECT_FALSE(nodes().isOffline(nodes().indexOf(ip))) << ip.toStdString();
        }
    }
    const int lastSeen = static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf("lastSeen"));
    EXPECT_EQ(nodes().index(nodes().indexOf(stopped), lastSeen).data().toString(), "offline");

    ASSERT_TRUE(RigControl::ok("set " + stopped + " loss 0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nodes().isOffline(nodes().indexOf(stopped)); }, 8000));
    EXPECT_TRUE(distinct());
}

}  // namespace
}  // namespace zeph::testing
