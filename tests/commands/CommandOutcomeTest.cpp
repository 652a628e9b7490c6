// Every command states its outcome on the status line, with the node's name
// and address; a send the system refuses is never reported as sent.

#include <QStatusBar>

#include "AppFixture.h"

namespace zeph::testing {
namespace {

// Clicks the commands on an open node and reads the status line after each. The node is opened in
// SetUp with its extended record, and the fake link accepts sends until a test makes it fail. The
// last test drives the discovery object directly to end a scan.
class CommandOutcomeTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        // The record carries the node's own MAC address, as its real reply would.
        ExtendedSettings s;
        s.mac = node.mac;
        open(node, s.bytes());
    }
    QString status() { return app->window().statusLine()->currentMessage(); }

    const PollReply node = zeph4Pro(3, 7);  // "Stage L" at 192.168.1.50
};

TEST_F(CommandOutcomeTest, EachCommandSaysWhatItSentToWhichNode) {
    const struct {
        const char* button;
        QString outcome;
    } cases[] = {
        {"snapshot2", "Snapshot of the port's DMX stored on Stage L (192.168.1.50)"},
        {"updateName", "Names sent to Stage L (192.168.1.50); its next poll reply shows them"},
        {"apply1", "Settings sent to Stage L (192.168.1.50), reading them back…"},
        {"nodeReportRefresh", "Report requested from Stage L (192.168.1.50)"},
    };
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(status(), c.outcome) << c.button;
    }
}

TEST_F(CommandOutcomeTest, ASendTheSystemRefusesIsShownAndNotReportedAsSent) {
    link->failSends("Network unreachable");
    for (const char* button : {"snapshot2", "updateName", "apply1"}) {
        click(button);
        EXPECT_EQ(status(), "Could not send to Stage L (192.168.1.50): Network unreachable")
            << button;
    }
    // A refused write must not leave the application waiting for a read-back.
    EXPECT_FALSE(app->writeConfirmation().waiting());
}

TEST_F(CommandOutcomeTest, TheEndOfAScanSaysHowManyNodesAnswered) {
    app->discovery().finishedScan();
    EXPECT_EQ(status(), "Scan: 1 node answered");
    app->discovery().scan();
    // No reply came in since the new scan began, so the node of the earlier one must not be
    // counted again.
    app->discovery().finishedScan();
    EXPECT_EQ(status(), "Scan: no node answered");
}

}  // namespace
}  // namespace zeph::testing
