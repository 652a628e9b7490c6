// The status line: lasting conditions of the port and the interfaces, and
// failed sends.

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include "DiscoveryFixture.h"

using namespace zeph::testing;

class StatusLine : public DiscoveryFixture {
protected:
    // The text of the lasting conditions, empty while their label is hidden, so that text left in
    // a hidden label does not count as shown. isHidden() is asked because isVisible() would also
    // be false as long as the window itself is not shown.
    QString conditions() {
        QLabel* label = window.statusConditions();
        return label->isHidden() ? QString() : label->text();
    }
};

TEST_F(StatusLine, APortHeldByAnotherProgramIsAlertedOnceAndShownUntilAScanBindsIt) {
    // Two entries for two attempts: the one at start and that of the first scan below fail, and
    // the third finds none left and binds. Each attempt makes a new link, so linksMade goes 1, 2,
    // 3 and stays there once the port is bound.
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
    listAndSelect(zeph4("192.168.1.50", 3, 7));  // a listed node is named
    discovery->PollSelectedNode();
    EXPECT_EQ(window.statusLine()->currentMessage(),
              "Could not send to Stage L (192.168.1.50): Network unreachable");
}

TEST_F(StatusLine, AnOutcomeClearsWhenItIsNoLongerTrue) {
    start();
    // Ends the scan without the wait, with no node listed. The message holds as long as that is
    // true, so one late reply takes it away.
    discovery->finishedScan();
    EXPECT_EQ(window.statusLine()->currentMessage(), "Scan: no node answered");
    reply(zeph4("192.168.1.50", 3, 7));  // a node answers later
    EXPECT_EQ(window.statusLine()->currentMessage(), "");

    link().failSends("Network unreachable");
    discovery->PollSelectedNode();
    listAndSelect(zeph4("192.168.1.50", 3, 7));
    discovery->PollSelectedNode();
    EXPECT_TRUE(window.statusLine()->currentMessage().startsWith("Could not send"));
    link().failSends({});
    discovery->PollSelectedNode();  // a later send goes out
    EXPECT_EQ(window.statusLine()->currentMessage(), "");

    // Fix My Device's until the node answers at its new address.
    discovery->showOutcomeUntilListed("Fix My Device sent to …; scan to find it at 192.168.1.112",
                                      "192.168.1.112");
    reply(zeph4("192.168.1.60", 3, 7));  // another node
    EXPECT_TRUE(window.statusLine()->currentMessage().startsWith("Fix My Device sent to"));
    reply(zeph4("192.168.1.112", 3, 7));
    EXPECT_EQ(window.statusLine()->currentMessage(), "");

    // An outcome shown since stays.
    discovery->scan();
    // The scan has emptied the list of the nodes above, so ending it here again finds none. The
    // reply further down would clear this message, but by then another has taken its place and
    // must not be removed.
    discovery->finishedScan();
    EXPECT_EQ(window.statusLine()->currentMessage(), "Scan: no node answered");
    discovery->showOutcome("Settings written");
    reply(zeph4("192.168.1.51", 3, 7));
    EXPECT_EQ(window.statusLine()->currentMessage(), "Settings written");
}

TEST_F(StatusLine, LastingConditionsWrapRatherThanBeingCutInANarrowWindow) {
    start({});
    discovery->showCondition(zeph::discovery::Condition::ReceiveBuffer,
                             "The system grants a receive buffer of 208 KiB of the 4096 KiB asked "
                             "for: replies may be lost in bursts (see README, Troubleshooting)");
    discovery->showCondition(zeph::discovery::Condition::SettingsBroadcast,
                             "Settings Broadcast is on: settings go to every node by broadcast");
    window.statusLine()->showMessage("Scan: no node answered");
    window.resize(1000, 600);
    // The label's height is settled only once the window is laid out, which takes showing it and
    // handling the pending events. It must then be as tall as its text needs at its own width and
    // end within the status line.
    window.show();
    QCoreApplication::processEvents();
    QLabel* label = window.statusConditions();
    ASSERT_TRUE(label->isVisible());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(label->geometry().right(), window.statusLine()->width());
    EXPECT_TRUE(window.statusLine()->geometry().bottom() <= window.height());
}

TEST_F(StatusLine, NodesBeyondTheBoundAreNotListedButCountedUntilTheNextScan) {
    start();
    const int bound = zeph::discovery::NodeList::kMaxNodes;
    const auto replyFrom = [this](int n) {
        PollReply r;
        r.ip = QString("10.%1.%2.%3").arg(n >> 16).arg((n >> 8) & 0xFF).arg(n & 0xFF);
        r.mac = QString("02:7C:4D:%1:%2:%3")
                    .arg(n >> 16, 2, 16, QLatin1Char('0'))
                    .arg((n >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                    .arg(n & 0xFF, 2, 16, QLatin1Char('0'))
                    .toUpper();
        reply(r);
    };
    for (int n = 0; n < bound + 1; ++n) replyFrom(n);
    EXPECT_EQ(conditions(), QString("Dropped: 1 node beyond the %1 listed").arg(bound));
    replyFrom(bound + 1);
    replyFrom(bound + 2);
    EXPECT_EQ(discovery->nodes().size(), bound);
    EXPECT_EQ(conditions(), QString("Dropped: 3 nodes beyond the %1 listed").arg(bound));
    reply(zeph4("10.0.0.5", 3, 7));  // a listed node still updates
    EXPECT_EQ(discovery->nodes().size(), bound);

    discovery->scan();
    EXPECT_EQ(conditions(), "");
}

TEST_F(StatusLine, BoundDevicesRepliesAheadOfTheirNodesAreHeldUpToTheBoundAndCounted) {
    start();
    const int bound = zeph::discovery::EarlyBoundReplies::kMaxAddresses;
    // The root device of node n (ports 1 to 4) and its bound device (5 to 8).
    const auto rootReply = [](int n) {
        PollReply r = zeph4(QString("10.0.%1.%2").arg(n >> 8).arg(n & 0xFF), 3, 7);
        r.firstUniverse = 0;
        return r;
    };
    const auto boundReply = [&rootReply](int n) {
        PollReply r = rootReply(n);
        r.bindIndex = 2;
        r.firstUniverse = 4;
        return r;
    };
    for (int n = 0; n < bound; ++n) reply(boundReply(n));
    reply(boundReply(0));  // an address held: its reply replaces the one held
    EXPECT_EQ(conditions(), "");
    reply(boundReply(bound));
    EXPECT_EQ(conditions(), QString("Dropped: 1 bound-device reply that came before its node's "
                                    "(more than %1 addresses waiting)")
                                .arg(bound));
    EXPECT_EQ(discovery->nodes().size(), 0);

    const int universes = static_cast<int>(
        zeph::discovery::NodeList::columnIdentifiers().indexOf("universes"));
    // This is the address whose early reply was dropped, so just universes 0 to 3 are known, shown
    // as 1 to 4. Node 1's early reply was held and is joined to its root reply, which adds 4 to 7,
    // shown as 5 to 8.
    reply(rootReply(bound));  // its bound device's ports come with its next reply
    reply(rootReply(1));
    ASSERT_EQ(discovery->nodes().size(), 2);
    EXPECT_EQ(discovery->nodes().index(0, universes).data().toString(), "1, 2, 3, 4");
    EXPECT_EQ(discovery->nodes().index(1, universes).data().toString(), "1, 2, 3, 4, 5, 6, 7, 8");

    discovery->scan();
    EXPECT_EQ(conditions(), "");
}

TEST_F(StatusLine, DatagramsDroppedWhileAnAlertIsOpenAreShown) {
    start();
    // The callback runs while run() below has the alert open, so the datagram arrives in the
    // middle of it. It is counted even though its content is not Art-Net.
    alerts.whileOpen([this](const zeph::discovery::Alert&) { inject("not Art-Net", "192.168.1.77"); });
    discovery->alerts().run(zeph::discovery::Alert::refusal("Unknown Device!"));
    EXPECT_EQ(conditions(), "Dropped: 1 datagram that arrived while an alert was open");
}

TEST_F(StatusLine, AReceiveBufferSmallerThanAskedIsShownWithWhatToRaise) {
    struct Case {
        // Both are in bytes, while the text gives KiB: 425984 / 1024 is 416 and 8388608 / 1024 is
        // 8192. Where as much was granted as asked, two zeros included, nothing is shown.
        int asked, granted;
        QString shown;
    };
    const Case cases[] = {
        {8388608, 425984,
         "The system grants a receive buffer of 416 KiB of the 8192 KiB asked for: raise "
         "net.core.rmem_max for bursts of replies (see README)"},
        {8388608, 8388608, ""},
        {0, 0, ""},  // a link without a buffer of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granted);
        receiveBuffer = {c.asked, c.granted};
        start();
        EXPECT_EQ(conditions(), c.shown);
    }
}

TEST_F(StatusLine, DatagramsTheEndpointCouldNotHandOnAreCountedUntilTheNextScan) {
    start();
    emit link().overflowed(120);
    EXPECT_EQ(conditions(), "Dropped: 120 datagrams that arrived faster than they could be handled");
    emit link().oversized(1);
    EXPECT_EQ(conditions(), "Dropped: 120 datagrams that arrived faster than they could be "
                            "handled, 1 datagram too long to read");
    discovery->scan();
    EXPECT_EQ(conditions(), "");
    // The signals carry running totals, and a scan takes the totals so far as its new starting
    // point: 130 - 120 is 10, 131 - 120 is 11, and for those too long 3 - 1 is 2.
    emit link().overflowed(130);  // the endpoint counts on
    EXPECT_EQ(conditions(), "Dropped: 10 datagrams that arrived faster than they could be handled");
    emit link().overflowed(131);
    emit link().oversized(3);
    EXPECT_EQ(conditions(), "Dropped: 11 datagrams that arrived faster than they could be "
                            "handled, 2 datagrams too long to read");

    // The starting points have to go with the old endpoint: a total of 1 measured against 120
    // would not come out as 1. link() is called again afterwards because it now stands for the new
    // one.
    discovery->interfaceIPSelector();  // a new endpoint counts from zero
    emit link().overflowed(1);
    EXPECT_EQ(conditions(), "Dropped: 1 datagram that arrived faster than it could be handled");
}
