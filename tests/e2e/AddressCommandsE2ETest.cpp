// Address change, rename, Fix My Device and the firmware command end to end:
// the real controller and UDP endpoint against the rig of
// rigs/address-commands.json (three nodes in 10.77.0.0/16 beside the
// computer at 10.77.0.1, one at 192.168.0.50 outside it).

#include <QProcess>

#include "LiveApp.h"

namespace zeph::testing {
namespace {

constexpr int kMoveMs = 5000;

// A route from the computer side to the rig's 192.168.0.0/24, for as long as
// it lives: a packet sent there by mistake would then reach the rig instead
// of failing as unreachable.
class RouteToOutside {
public:
    RouteToOutside() { run("add"); }
    ~RouteToOutside() { run("del"); }

private:
    static void run(const char* verb) {
        QProcess::execute("ip", {"route", verb, "192.168.0.0/24", "dev",
                                 qEnvironmentVariable("PRIVNET_IFACE", "zeph0")});
    }
};

class AddressCommandsE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        // Polls answered at once: a reply to an earlier poll, still carrying
        // the old name or address, cannot then arrive after a command's own.
        ASSERT_TRUE(RigControl::ok("set * pollDelay 0 0"));
        live = std::make_unique<LiveApp>();
    }

    // Datagrams the rig has received, once nothing has arrived for a while.
    static int receivedWhenQuiet() {
        int now = received();
        for (int round = 0; round < 20; ++round) {
            QTest::qWait(200);
            const int later = received();
            if (later == now) break;
            now = later;
        }
        return now;
    }
    static int received() {
        return RigControl::query("dump 0").value("counters").toObject().value("received").toInt();
    }
    // Selects the node and waits for every settings record its panel set fills
    // from: a pixel controller's port A record may come after the pixel
    // record, and its fill then rewrites the network tab's names.
    bool openFully(const QString& ip, bool pixel) {
        if (!live->open(ip)) return false;
        auto* portAApply = live->w<QAbstractButton>("voxirPortAApply");
        return !pixel || QTest::qWaitFor([&] { return portAApply->isEnabled(); }, 5000);
    }
    bool rigNodeAt(const QString& index, const QString& ip) {
        return QTest::qWaitFor([&] { return rigNode(index).value("ip").toString() == ip; }, kMoveMs);
    }
    // A new scan (once the scan window before it has ended) lists the node at ip.
    bool scanFinds(const QString& ip) {
        auto* scan = live->w<QAbstractButton>("scan");
        const int window = discovery::Discovery::kScanWindowMs;
        if (!QTest::qWaitFor([&] { return scan->isEnabled(); }, 2 * window)) return false;
        scan->click();
        return live->listed(ip);
    }
    bool isListed(const QString& ip) { return live->app->discovery().nodes().indexOf(ip) >= 0; }

    std::unique_ptr<LiveApp> live;
};

// Rig nodes by index.
const QString kLegacy = "0", kCurrent = "1", kPixel = "2", kOutside = "3";

TEST_F(AddressCommandsE2ETest, AnAddressChangeMovesTheNodeAndTheNextScanFindsItThere) {
    const struct {
        const char* what;
        QString index, ip, newIp;
        bool pixel;
    } cases[] = {
        {"legacy network update", kLegacy, "10.77.0.10", "10.77.0.60", false},
        {"extended write to the node itself", kCurrent, "10.77.0.11", "10.77.0.61", false},
        {"pixel controller", kPixel, "10.77.0.13", "10.77.0.63", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openFully(c.ip, c.pixel));
        const QString suffix = c.pixel ? "Voxir" : "";
        live->type(qPrintable("ipAddress" + suffix), c.newIp);
        live->alerts->clear();
        live->alerts->answer({"OK"});
        live->click(qPrintable("updateNetwork" + suffix));
        ASSERT_EQ(live->alerts->shown().size(), 1);
        EXPECT_TRUE(live->alerts->shown()[0].informativeText.contains("New IP:" + c.newIp));
        EXPECT_FALSE(isListed(c.ip));  // dropped at once, not rescanned
        ASSERT_TRUE(rigNodeAt(c.index, c.newIp));
        EXPECT_EQ(rigNode(c.index).value("mask").toString(), "255.255.0.0");
        ASSERT_TRUE(scanFinds(c.newIp));
        EXPECT_FALSE(isListed(c.ip));
    }
}

TEST_F(AddressCommandsE2ETest, ARenameShowsInTheNodesNextPollReply) {
    const struct {
        const char* what;
        QString index, ip;
        bool pixel;
    } cases[] = {
        {"DMX node", kCurrent, "10.77.0.11", false},
        {"pixel controller", kPixel, "10.77.0.13", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openFully(c.ip, c.pixel));
        const QString suffix = c.pixel ? "Voxir" : "";
        const QString name = "Renamed " + QString(c.what).left(5);
        live->type(qPrintable("shortName" + suffix), name);
        live->type(qPrintable("longName" + suffix), "Renamed end to end");
        live->click(qPrintable("updateName" + suffix));
        protocol::ArtNetNode* node = live->app->discovery().nodes().at(
            live->app->discovery().nodes().indexOf(c.ip));
        ASSERT_TRUE(QTest::qWaitFor([&] { return node->GetShortName() == name.toStdString(); }, kMoveMs));
        EXPECT_EQ(node->GetLongName(), "Renamed end to end");
        EXPECT_EQ(rigNode(c.index).value("shortName").toString(), name);
        EXPECT_TRUE(live->alerts->shown().isEmpty());
    }
}

TEST_F(AddressCommandsE2ETest, FixMyDeviceBringsTheNodeOutsideTheSubnetIntoIt) {
    const QString outside = "192.168.0.50";
    ASSERT_TRUE(live->listed(outside));
    live->app->discoveryWindow().selectNode(live->app->discovery().nodes().indexOf(outside));
    live->alerts->clear();  // the out-of-subnet warning
    live->alerts->answer({"OK"});
    live->app->window().fixMyDeviceItem()->trigger();
    ASSERT_EQ(live->alerts->shown().size(), 1);
    EXPECT_EQ(live->alerts->shown()[0].message, "Fix My Device - Are you sure?");
    EXPECT_TRUE(live->alerts->shown()[0].informativeText.endsWith(
        "\rNew IP:10.77.0.112 Subnet:255.255.0.0"));
    EXPECT_FALSE(isListed(outside));

    ASSERT_TRUE(rigNodeAt(kOutside, "10.77.0.112"));
    const QJsonObject moved = rigNode(kOutside);
    EXPECT_EQ(moved.value("mask").toString(), "255.255.0.0");
    EXPECT_EQ(moved.value("gateway").toString(), "192.168.0.254");
    const QJsonArray updates = eventsOf(moved.value("events").toArray(), "network legacy");
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(updates.last().toObject().value("to").toString(), "255.255.255.255");
    ASSERT_TRUE(scanFinds("10.77.0.112"));
    EXPECT_FALSE(isListed(outside));
}

TEST_F(AddressCommandsE2ETest, TheFirmwareCommandPutsTheNodeIntoItsBootLoader) {
    const struct {
        const char* what;
        QString index, ip;
        bool pixel;
        const char* button;
    } cases[] = {
        {"DMX node", kCurrent, "10.77.0.11", false, "updateFirmwareButton"},
        {"pixel controller", kPixel, "10.77.0.13", true, "updateFirmwareVoxir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openFully(c.ip, c.pixel));
        live->alerts->answer({"OK"});
        live->click(c.button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rigNode(c.index).value("firmwareMode").toBool(); },
                                    3000));
        const QJsonArray commands = eventsOf(rigEvents(c.index), "bootloader");
        ASSERT_FALSE(commands.isEmpty());
        EXPECT_EQ(commands.last().toObject().value("to").toString(), c.ip);
        EXPECT_TRUE(isListed(c.ip));
    }
    // Only the node it was sent to.
    EXPECT_FALSE(rigNode(kLegacy).value("firmwareMode").toBool());
}

// The node table's Status column shows the boot loader through the polls the
// node leaves unanswered, and the node online again once it answers.
TEST_F(AddressCommandsE2ETest, ANodeInItsBootLoaderShowsSoUntilItAnswersAgain) {
    const QString ip = "10.77.0.11";
    discovery::NodeList& nodes = live->app->discovery().nodes();
    ASSERT_TRUE(live->app->window().keepPollingItem()->isChecked());
    const auto status = [&] {
        const int column = static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf("status"));
        return nodes.index(nodes.indexOf(ip), column).data().toString();
    };
    ASSERT_TRUE(openFully(ip, false));
    EXPECT_EQ(status(), "online");
    live->alerts->answer({"OK"});
    live->click("updateFirmwareButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rigNode(kCurrent).value("firmwareMode").toBool(); }, 3000));
    EXPECT_EQ(status(), "boot loader");
    // Silent for three polls 3 s apart: offline, and still shown in its boot loader.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes.isOffline(nodes.indexOf(ip)); }, 16000));
    EXPECT_EQ(status(), "boot loader");

    ASSERT_TRUE(RigControl::ok("reset " + kCurrent));  // out of firmware-update mode
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "online"; }, 8000)) << status().toStdString();
}

TEST_F(AddressCommandsE2ETest, EveryRefusalSendsNothing) {
    const QString current = "10.77.0.11";
    ASSERT_TRUE(openFully(current, false));
    const struct {
        const char* what;
        std::function<void()> act;
        QString alert;
    } inSubnet[] = {
        {"the subnet's broadcast address as the node's",
         [&] {
             live->type("ipAddress", "10.77.255.255");
             live->click("updateNetwork");
         },
         "IP Address Invalid"},
        {"a cancelled address change",
         [&] {
             live->type("ipAddress", "10.77.0.70");
             live->click("updateNetwork");
         },
         "Update zEPH Node Network Address - Are you sure?"},
        {"a cancelled Fix My Device", [&] { live->app->window().fixMyDeviceItem()->trigger(); },
         "Fix My Device - Are you sure?"},
        {"a cancelled firmware command", [&] { live->click("updateFirmwareButton"); },
         "Initiate Update Firmware - Are you sure?"},
    };
    const auto expectNothingSent = [&](const char* what, const std::function<void()>& act,
                                       const QString& alert) {
        SCOPED_TRACE(what);
        const int before = receivedWhenQuiet();
        live->alerts->clear();
        act();
        QTest::qWait(300);
        EXPECT_EQ(received(), before);
        EXPECT_FALSE(live->alerts->shown().isEmpty());
        if (!live->alerts->shown().isEmpty()) {
            EXPECT_EQ(live->alerts->shown().last().message, alert);
        }
    };
    for (const auto& c : inSubnet) expectNothingSent(c.what, c.act, c.alert);
    EXPECT_TRUE(isListed(current));

    // The node outside the subnet, opened by settings broadcast: no name and no
    // boot-loader command for it, though the computer could reach it.
    const RouteToOutside route;
    live->alerts->answer({"Discard"});  // the address typed above
    live->app->window().settingsBroadcastItem()->trigger();
    const QString outside = "192.168.0.50";
    ASSERT_TRUE(live->open(outside));
    for (const char* button : {"updateName", "updateFirmwareButton"}) {
        expectNothingSent(button, [&] { live->click(button); },
                          "Device Is Outside Network Subnet Range");
    }
    EXPECT_FALSE(rigNode(kOutside).value("firmwareMode").toBool());
    EXPECT_EQ(rigNode(kOutside).value("shortName").toString(), "Elsewhere");
}

}  // namespace
}  // namespace zeph::testing
