// Other makers' nodes on the rig (tests/e2e/rigs/other-makers.json): poll
// replies of 207, 213 and 300 bytes listed beside the maker's 239, a node
// answering with bind indices 1 to 3 listed once with all its ports, the
// universes numbered as the DMX Ports panel numbers them, and Keep Polling's
// first poll one interval after the scan's.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "LiveApp.h"

namespace zeph::testing {
namespace {

class ArtNet4E2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        live = std::make_unique<LiveApp>();
    }
    discovery::NodeList& nodes() { return live->app->discovery().nodes(); }
    QString cell(const QString& ip, const char* identifier) {
        const int column = static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf(identifier));
        return nodes().index(nodes().indexOf(ip), column).data().toString();
    }

    std::unique_ptr<LiveApp> live;
};

TEST_F(ArtNet4E2ETest, OtherMakersNodesAreListedWithEveryPort) {
    for (const char* ip : {"10.77.0.10", "10.77.0.11", "10.77.0.12", "10.77.0.13"})
        EXPECT_TRUE(live->listed(ip)) << ip;
    EXPECT_EQ(nodes().size(), 4) << "bound devices have no rows of their own";
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes().rowCount() == 4; }, 2000)) << "rows shown";
    EXPECT_EQ(cell("10.77.0.10", "model"), "zEPH4 PRO");
    for (const char* ip : {"10.77.0.11", "10.77.0.12", "10.77.0.13"})
        EXPECT_EQ(cell(ip, "model"), "Unknown") << ip;
    EXPECT_EQ(cell("10.77.0.12", "deviceName"), "Art-Net 2");
    EXPECT_EQ(cell("10.77.0.13", "deviceName"), "Later revision");
    // The bound devices' replies come with the root's, or at the next poll.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return cell("10.77.0.11", "universes") == "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12"; },
        8000))
        << cell("10.77.0.11", "universes").toStdString();
    EXPECT_EQ(cell("10.77.0.12", "universes"), "1, 2");
}

TEST_F(ArtNet4E2ETest, TheTableNumbersUniversesAsThePanelDoes) {
    ASSERT_TRUE(live->open("10.77.0.10"));
    QStringList panel;
    for (int port = 1; port <= 4; ++port)
        panel << live->w<QLineEdit>(qPrintable(QStringLiteral("universe%1Text").arg(port)))->text();
    EXPECT_EQ(panel, QStringList({"301", "302", "303", "304"}));
    EXPECT_EQ(cell("10.77.0.10", "universes"), panel.join(", "));
    // Net/Sub-Net/Uni as the panel's port-address fields show port 1's.
    const QString fields = QStringLiteral("Net %1, Sub-Net %2, Uni %3")
                               .arg(live->w<QLineEdit>("net1")->text(), live->w<QLineEdit>("subNet1")->text(),
                                    live->w<QLineEdit>("uni1")->text());
    const int column = static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf("universes"));
    const QString tip = nodes().index(nodes().indexOf("10.77.0.10"), column).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("Universe 301: " + fields)) << tip.toStdString();
}

// Polls reach the rig no more than one interval apart, the scan's included.
TEST_F(ArtNet4E2ETest, KeepPollingsFirstPollGoesOneIntervalAfterTheScans) {
    ASSERT_TRUE(live->app->window().keepPollingItem()->isChecked());
    QTest::qWait(200);
    const QJsonArray before = eventsOf(rigEvents("10.77.0.12"), "poll");
    live->app->discovery().scan();
    // The scan's poll, the window, and two polls of Keep Polling.
    QJsonArray polls;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            polls = eventsOf(rigEvents("10.77.0.12"), "poll");
            return polls.size() >= before.size() + 3;
        },
        12000))
        << polls.size() - before.size() << " polls";
    for (qsizetype i = before.size(); i + 1 < polls.size(); ++i) {
        const double gap = polls[i + 1].toObject().value("t").toDouble() -
                           polls[i].toObject().value("t").toDouble();
        // 3 s, less than a window plus an interval by far; a little slack for
        // the window's end, which a coarse timer may deliver late.
        EXPECT_LE(gap, 3000 + 200) << "poll " << i - before.size();
        EXPECT_GE(gap, 2500) << "poll " << i - before.size();
    }
}

}  // namespace
}  // namespace zeph::testing
