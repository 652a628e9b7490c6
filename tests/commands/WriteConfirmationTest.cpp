// A settings write is read back from the node and its outcome shown.

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "AppFixture.h"

namespace zeph::testing {
namespace {

// Opens one node with its settings, then lets each test press apply1. A press sends the write and
// a request for the record; the test plays the node by injecting an answer, or stays silent to let
// the wait run out. The outcome is read from the status line and the name cell.
class WriteConfirmationTest : public AppFixture {
protected:
    void SetUp() override {
        // Kept far below the 1000 ms limits of the qWaitFor calls, so that a time-out and the
        // repeated request both fit inside them.
        answerMs = 40;
        start();
        open(node, reply());
    }
    // The record the node holds at the start. It is returned by value, so a test can alter its
    // copy to play a node that holds something else.
    ExtendedSettings settings() const {
        ExtendedSettings s;
        s.mac = node.mac;
        return s;
    }
    QByteArray reply() const { return settings().bytes(); }
    QString status() { return app->window().statusLine()->currentMessage(); }
    // Reads column 1 from the node list, not from the view, and looks the row up by address on
    // each call. The cell is the node's name, with "(write not confirmed)" at its end while a
    // write is unproven.
    QString nameCell() {
        auto& nodes = app->discovery().nodes();
        return nodes.data(nodes.index(nodes.indexOf(node.ip), 1)).toString();
    }
    // Writes and requests share op code 0xF8F1; byte 12 tells them apart. It is 0 in a request, so
    // the write itself is not counted.
    int requests() {
        int n = 0;
        for (const auto& s : sent()) n += opCodeOf(s.datagram) == 0xF8F1 && s.datagram[12] == 0 ? 1 : 0;
        return n;
    }

    const PollReply node = zeph4Pro(3, 7);  // "Stage L" at 192.168.1.50
};

// The mark in the name cell appears as soon as the write is sent, and goes only when the record
// that comes back equals what was sent.
TEST_F(WriteConfirmationTest, ARecordThatMatchesWhatWasSentConfirmsTheWrite) {
    click("apply1");
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50), reading them back…");
    EXPECT_TRUE(nameCell().endsWith("(write not confirmed)"));
    link->inject(reply(), node.ip);
    EXPECT_EQ(status(), "Settings written to Stage L (192.168.1.50) and confirmed");
    EXPECT_EQ(nameCell(), "Stage L");
    EXPECT_FALSE(app->writeConfirmation().waiting());
}

TEST_F(WriteConfirmationTest, ARecordThatDiffersNamesTheFieldsOnceTheWaitEndsAndTheRowStaysUnconfirmed) {
    click("apply1");
    ExtendedSettings held = settings();
    held.ports[1].universe = 7;  // port 2
    held.rpOptions ^= 0x0004;    // TFTP read
    link->inject(held.bytes(), node.ip);
    // It may be the late answer to a request before the write: not yet decided.
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50), reading them back…");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50), but the node holds a different "
                        "port 2 universe, recorder options");
    EXPECT_TRUE(nameCell().endsWith("(write not confirmed)"));
}

// A node that answers late: answers to requests from before the write, twice
// over, or from another host, never decide it; the last answer within the
// wait does.
TEST_F(WriteConfirmationTest, TheLastAnswerWithinTheWaitDecidesTheWrite) {
    ExtendedSettings before = settings();
    ExtendedSettings written = settings();
    written.ports[0].universe = 11;  // what the write sends: universe 12 typed on port 1
    ExtendedSettings other = settings();
    other.ports[0].universe = 5;
    struct Answer {
        QByteArray record;
        QString from;
    };
    const QString forger = "192.168.1.99";
    const struct {
        const char* what;
        QList<Answer> answers;  // in order, within the wait
        QString outcome;
    } cases[] = {
        {"the old record, then the written one",
         {{before.bytes(), node.ip}, {written.bytes(), node.ip}},
         "Settings written to Stage L (192.168.1.50) and confirmed"},
        {"the written one twice", {{written.bytes(), node.ip}, {written.bytes(), node.ip}},
         "Settings written to Stage L (192.168.1.50) and confirmed"},
        {"the old record only, twice", {{before.bytes(), node.ip}, {before.bytes(), node.ip}},
         "Settings sent to Stage L (192.168.1.50), but the node holds a different port 1 universe"},
        {"another value, then the old record", {{other.bytes(), node.ip}, {before.bytes(), node.ip}},
         "Settings sent to Stage L (192.168.1.50), but the node holds a different port 1 universe"},
        {"the written one from another host", {{written.bytes(), forger}},
         "Settings sent to Stage L (192.168.1.50): no answer when read back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(node, before.bytes());
        typeInto("universe1Text", "12");
        click("apply1");
        for (const Answer& a : c.answers) link->inject(a.record, a.from);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
        EXPECT_EQ(status(), c.outcome);
        EXPECT_EQ(nameCell().endsWith("(write not confirmed)"), !c.outcome.endsWith("confirmed"));
    }
}

// The late answer to the last write's retry comes during the next write's
// wait: it holds the last write's values and does not decide the next.
TEST_F(WriteConfirmationTest, AnAnswerForTheLastWriteDoesNotDecideTheNext) {
    ExtendedSettings first = settings(), second = settings();
    first.ports[0].universe = 11;
    second.ports[0].universe = 12;
    typeInto("universe1Text", "12");
    click("apply1");
    link->inject(first.bytes(), node.ip);  // the first request's answer
    ASSERT_EQ(status(), "Settings written to Stage L (192.168.1.50) and confirmed");
    typeInto("universe1Text", "13");
    click("apply1");
    link->inject(first.bytes(), node.ip);  // the first write's retry, answered late
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50), reading them back…");
    link->inject(second.bytes(), node.ip);
    EXPECT_EQ(status(), "Settings written to Stage L (192.168.1.50) and confirmed");
    EXPECT_EQ(nameCell(), "Stage L");
}

// The click sends the first request, and silence brings the second. When that one is unanswered
// too, the waiting ends; the count is checked again afterwards to show that no third request went
// out.
TEST_F(WriteConfirmationTest, WithoutAnAnswerItAsksOnceMoreThenSaysNoAnswer) {
    click("apply1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests() == 2; }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50): no answer when read back");
    EXPECT_TRUE(nameCell().endsWith("(write not confirmed)"));
    // A later answer is an ordinary reply.
    link->inject(reply(), node.ip);
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50): no answer when read back");
}

TEST_F(WriteConfirmationTest, TheAnswerRefillsThePanelsOnlyWhenTheyWereNotEditedSinceTheWrite) {
    ExtendedSettings held = settings();
    held.ports[0].universe = 41;  // the node holds universe 42 on port 1
    auto* universe = app->window().findChild<QLineEdit*>("universe1Text");
    auto* offset = app->window().findChild<QLineEdit*>("channelOffset2");

    click("apply1");
    link->inject(held.bytes(), node.ip);
    EXPECT_EQ(universe->text(), "1");  // undecided: the panels keep what was written
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
    EXPECT_EQ(universe->text(), "42");  // not edited: the panels show what the node holds

    click("apply1");
    offset->selectAll();
    QTest::keyClicks(offset, "9");
    link->inject(held.bytes(), node.ip);
    EXPECT_EQ(offset->text(), "9");  // edited: the user's entry stays
    EXPECT_TRUE(status().startsWith("Settings written to Stage L")) << status().toStdString();
}

// A record that gives the node another address (a restore with another
// node's network identity): the node answers from there after the write.
TEST_F(WriteConfirmationTest, AWriteThatMovesTheNodeIsReadBackAtItsNewAddressToo) {
    // Collects the destinations of the read-back requests in sending order, telling them from
    // writes by byte 12 as requests() does.
    const auto requestHosts = [&] {
        QStringList hosts;
        for (const auto& s : sent())
            if (opCodeOf(s.datagram) == 0xF8F1 && s.datagram[12] == 0) hosts << s.host;
        return hosts;
    };
    ExtendedSettings moving = settings();
    moving.ip = "192.168.1.60";
    open(node, moving.bytes());
    click("apply1");
    EXPECT_EQ(requestHosts(), QStringList({"192.168.1.50", "192.168.1.60"}));
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50), which takes the address "
                        "192.168.1.60; reading them back…");
    // An answer from the new address settles the write, although the status still names the node
    // by the address it was written at.
    link->inject(moving.bytes(), "192.168.1.60");
    EXPECT_EQ(status(), "Settings written to Stage L (192.168.1.50) and confirmed");
    EXPECT_EQ(nameCell(), "Stage L");

    // By DHCP the record's address is not the one the node takes.
    moving.networkMode = 3;
    open(node, moving.bytes());
    // requestHosts() reads the whole record of sends, so it is emptied to leave only the requests
    // of the next apply.
    link->clearSent();
    click("apply1");
    EXPECT_EQ(requestHosts(), QStringList({"192.168.1.50"}));
}

// Two writes wait at the same time. The answer from Stage R must end its own wait only; Stage L
// never answers and must later reach its own time-out.
TEST_F(WriteConfirmationTest, WritesToTwoNodesEachEndInAnOutcomeOfTheirOwn) {
    PollReply right = at(dmxNode("02:7C:4D:01:00:17", 3, 7, kOemZeph4Pro), "192.168.1.51");
    right.shortName = "Stage R";
    ExtendedSettings rightSettings;
    rightSettings.mac = right.mac;
    rightSettings.ip = right.ip;
    const auto row = [&](const PollReply& r) {
        auto& nodes = app->discovery().nodes();
        return nodes.data(nodes.index(nodes.indexOf(r.ip), 1)).toString();
    };

    click("apply1");  // Stage L, still waiting when Stage R is written
    open(right, rightSettings.bytes());
    click("apply1");
    EXPECT_EQ(status(), "Settings sent to Stage R (192.168.1.51), reading them back…");
    link->inject(rightSettings.bytes(), right.ip);
    EXPECT_EQ(status(), "Settings written to Stage R (192.168.1.51) and confirmed");
    EXPECT_EQ(row(right), "Stage R");
    EXPECT_TRUE(row(node).endsWith("(write not confirmed)"));
    // Row 0 is Stage L, which SetUp() listed first.
    EXPECT_TRUE(app->writeConfirmation().waitingFor(*app->discovery().nodes().at(0)));

    // waiting() stays true while either write is open, so this waits for Stage L to run out. Its
    // outcome then takes over the status line from the confirmation of Stage R.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
    EXPECT_EQ(status(), "Settings sent to Stage L (192.168.1.50): no answer when read back");
    EXPECT_TRUE(row(node).endsWith("(write not confirmed)"));
}

// The injected record has offset 9 on port 2, which fits the second write but not the first. A
// confirmation therefore shows that the first write is no longer the one compared.
TEST_F(WriteConfirmationTest, ASecondWriteToTheSameNodeReplacesTheFirstAndItsAnswerIsCheckedAgainstIt) {
    click("apply1");
    auto* offset = app->window().findChild<QLineEdit*>("channelOffset2");
    offset->selectAll();
    QTest::keyClicks(offset, "9");
    click("apply1");
    ExtendedSettings held = settings();
    held.ports[1].channelOffset = 9;  // what the second write sent
    link->inject(held.bytes(), node.ip);
    EXPECT_EQ(status(), "Settings written to Stage L (192.168.1.50) and confirmed");
    EXPECT_FALSE(app->writeConfirmation().waiting());
    // 4 x 40 = 160 ms, enough for a timer left from the first write to fire and show itself as a
    // third request or a changed status.
    QTest::qWait(4 * answerMs);  // the first write's time-outs
    EXPECT_EQ(requests(), 2);    // one for each write, no retry
    EXPECT_EQ(status(), "Settings written to Stage L (192.168.1.50) and confirmed");
    EXPECT_EQ(nameCell(), "Stage L");
}

TEST_F(WriteConfirmationTest, AOnePortWriteIsComparedWithTheRecordAsFarAsBothGo) {
    const PollReply onePort = at(zeph1(1, 4), "192.168.1.52");  // writes 60 bytes
    LegacySettings held;
    held.mac = onePort.mac;
    held.ip = onePort.ip;
    struct Case {
        const char* what;
        LegacySettings answer;
        QString shown;
    };
    LegacySettings otherUniverse = held;
    otherUniverse.ports[0].universe = 5;
    const Case cases[] = {
        {"the full record", held, "Settings written to Stage L (192.168.1.52) and confirmed"},
        {"a port 1 difference", otherUniverse,
         "Settings sent to Stage L (192.168.1.52), but the node holds a different port 1 universe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(onePort, held.bytes());
        click("apply1");
        ASSERT_EQ(writes().size(), 1);
        EXPECT_EQ(writes()[0].datagram.size(), 60);
        link->inject(c.answer.bytes(), onePort.ip);  // 90 bytes
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app->writeConfirmation().waiting(); }, 1000));
        EXPECT_EQ(status(), c.shown);
    }
}

TEST_F(WriteConfirmationTest, AWriteWithoutTheNodesRecordSendsNothingAndSaysSo) {
    const PollReply other = at(zeph4Pro(3, 7), "192.168.1.51");
    open(other);  // its settings never arrive
    EXPECT_FALSE(app->window().apply1()->isEnabled());
    app->dmxNodeCommands().apply1();  // as a press would, were the button on
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(status(), "Settings not written to Stage L (192.168.1.51): its settings have not "
                        "arrived from it");
}

}  // namespace
}  // namespace zeph::testing
