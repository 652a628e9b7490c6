// The status line: lasting conditions of the port and the interfaces, and
// failed sends.

#include <QLabel>
#include <QStatusBar>

#include "DiscoveryFixture.h"

using namespace zeph::testing;

class StatusLine : public DiscoveryFixture {
protected:
    QString conditions() {
        QLabel* label = window.statusConditions();
        return label->isHidden() ? QString() : label->text();
    }
};

TEST_F(StatusLine, APortHeldByAnotherProgramIsAlertedOnceAndShownUntilAScanBindsIt) {
    bindErrors = {"The bound address is already in use", "The bound address is already in use"};
    start();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].message, "UDP Port 6454 Is In Use");
    EXPECT_TRUE(conditions().contains("UDP port 6454 is held by another program"));
    EXPECT_FALSE(discovery->portBound());

    discovery->scan();  // tries again, still held: no second alert
    EXPECT_EQ(linksMade, 2);
    EXPECT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(conditions().contains("UDP port 6454"));

    discovery->scan();  // the other program has let go
    EXPECT_EQ(linksMade, 3);
    EXPECT_TRUE(discovery->portBound());
    EXPECT_EQ(conditions(), "");
    discovery->scan();  // a bound endpoint is kept
    EXPECT_EQ(linksMade, 3);
}

TEST_F(StatusLine, WithoutAnInterfaceTheStatusLineSaysSo) {
    start({});
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_TRUE(conditions().startsWith("No network interface with a link")) << conditions().toStdString();
}

TEST_F(StatusLine, WithABoundPortAndAnInterfaceItShowsNoCondition) {
    start();
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(conditions(), "");
}

TEST_F(StatusLine, AFailedSendShowsTheHostAndTheSystemsReason) {
    start();
    link().failSends("Network unreachable");
    discovery->scan();
    EXPECT_EQ(window.statusLine()->currentMessage(),
              "Could not send to 255.255.255.255: Network unreachable");
}
