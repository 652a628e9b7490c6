// A tight burst against a rig of 10 000 generated nodes (scripts/privnet
// --nodes 10000): every node answers the poll at once, twice, so 20 000 poll
// replies arrive within a fraction of a second. Every node must be listed,
// none twice, with the largest receive buffer the kernel grants and with a
// stock desktop's. What the kernel dropped is reported, not judged (a
// sanitizer build reads slower; bench_ingest measures it): Keep Polling
// brings in what a burst lost.

#include <gtest/gtest.h>

#include <cstdio>
#include <QSet>
#include <QTableView>
#include <QTest>

#include "RigControl.h"
#include "commands/AppFixture.h"  // tests/commands
#include "discovery/QtText.h"
#include "discovery/UdpEndpoint.h"
#include "support/ScriptedAlerts.h"
#include "support/UdpCounters.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

namespace zeph::testing {
namespace {

constexpr int kNodes = 10000;
constexpr int kRigCommandMs = 30000;

TEST(BurstE2ETest, TwentyThousandRepliesAtOnceListEveryNodeOnce) {
    if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
    // Commands to all 10 000 nodes take the rig a while, under the sanitizers
    // and beside the other end-to-end tests most of all.
    ASSERT_TRUE(RigControl::ok("reset", kRigCommandMs)) << "the rig does not answer";
    ASSERT_EQ(RigControl::query("ping", kRigCommandMs).value("nodes").toInt(), kNodes);
    ASSERT_TRUE(RigControl::ok("set * pollDelay 0 0", kRigCommandMs));
    ASSERT_TRUE(RigControl::ok("set * duplicates 1", kRigCommandMs));

    struct Buffer {
        const char* name;
        int request;
    };
    // A stock desktop's net.core.rmem_max: the kernel then reports 416 KiB.
    for (const Buffer& buffer : {Buffer{"largest granted", discovery::UdpEndpoint::kReceiveBufferBytes},
                                 Buffer{"stock desktop", kStockReceiveBufferCap}}) {
        SCOPED_TRACE(buffer.name);
        const long long dropsBefore = readUdpCounters().rcvbufErrors;
        ASSERT_GE(dropsBefore, 0);
        ui::AppDelegate::Platform platform = ui::AppDelegate::systemPlatform();
        platform.keepPollingMs = 1000;
        platform.linkFactory = [&buffer] {
            return std::make_unique<discovery::UdpEndpoint>(protocol::kArtNetPort, buffer.request);
        };
        ScriptedAlerts* alerts = nullptr;
        auto app = startApp(std::move(platform), alerts);
        app->window().show();
        discovery::NodeList& nodes = app->discovery().nodes();
        const auto rows = [&] { return tableRows(*app); };
        const bool all = QTest::qWaitFor([&] { return rows() == kNodes; }, 60000);
        EXPECT_TRUE(all) << rows() << " of " << kNodes << " listed";
        const long long drops = readUdpCounters().rcvbufErrors - dropsBefore;
        std::printf("%s: %lld datagrams dropped by the kernel\n", buffer.name, drops);
        ::testing::Test::RecordProperty(std::string("kernel_drops_") + buffer.name, int(drops));
        QSet<QString> listed;
        for (int i = 0; i < nodes.size(); ++i) listed.insert(discovery::qs(nodes.at(i)->GetIPAddress()));
        EXPECT_EQ(listed.size(), nodes.size()) << "a node listed twice";
        EXPECT_EQ(rows(), nodes.size());
        EXPECT_TRUE(alerts->shown().isEmpty());
    }
}

}  // namespace
}  // namespace zeph::testing
