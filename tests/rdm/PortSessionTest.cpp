// A node port's RDM session on the fake link: one request outstanding per
// port, a timeout and one retry, ACK_TIMER, ACK_OVERFLOW, NACKs by name, the
// table of devices, and answers that are not the outstanding request's.

#include <gtest/gtest.h>

#include "RdmWire.h"

namespace zeph::testing {
namespace {

using protocol::RdmPid;
using protocol::RdmResponseType;
using protocol::RdmUid;
using rdm::PortSession;
using rdm::RdmAnswer;
using rdm::TableAnswer;

// The two UIDs share a maker part and differ by one in the device part, so kFixture sorts before
// kOther. The table test relies on that order.
const RdmUid kFixture{0x7FF1, 0x00010101};
const RdmUid kOther{0x7FF1, 0x00010102};

class PortSessionTest : public ::testing::Test {
protected:
    // Repeated calls with the same port have to reach the same session: the cancel test queues
    // through get() and then cancels and asks idle() through a fresh port(1).
    PortSession& port(int n) { return wire.sessions.session(kNodeIp, n); }

    // A GET from the controller to the fixture behind port 1; its answer is kept.
    void get(protocol::RdmRequest request,
             PortSession::Priority priority = PortSession::Priority::Background, int n = 1,
             RdmUid to = kFixture) {
        // The first argument is the owner that cancel() later matches. Answers are appended as
        // requests end, so the list is in order of completion, which differs from the order of the
        // get() calls when an interactive request overtakes another.
        port(n).request(this, n == 1 ? kPortAddress1 : kPortAddress2,
                        {kController, to, std::move(request),
                         [this](const RdmAnswer& a) { answers.append(a); }},
                        priority);
        // Sending is a queued step of the session, so without settling here requests() would still
        // be empty when the caller looks. A request behind an outstanding one stays queued even
        // after this.
        RdmWire::settle();
    }
    void table(bool flush) {
        // With flush true an AtcFlush goes out before the ArtTodRequest; with false the
        // ArtTodRequest goes alone.
        port(1).readTable(this, kPortAddress1, flush,
                          [this](const TableAnswer& t) { tables.append(t); });
        RdmWire::settle();
    }

    RdmWire wire;
    QList<RdmAnswer> answers;
    QList<TableAnswer> tables;
};

// Port 1 gets three requests and port 2 gets one. The interactive request is queued third and
// overtakes the label queued second, but it doesn't displace the device info that is already out.
TEST_F(PortSessionTest, OneRequestOutstandingPerPortInterleavedAcrossPortsInteractiveFirst) {
    get(protocol::getDeviceInfo());
    get(protocol::getDeviceLabel());
    get(protocol::getSoftwareVersionLabel(), PortSession::Priority::Interactive);
    get(protocol::getDeviceInfo(), PortSession::Priority::Background, 2);
    // Port 1's first and port 2's only request are out; the rest wait.
    QList<protocol::ReceivedRdm> sent = wire.requests();
    // A session waiting on port 1 doesn't hold back port 2, so the count is 2 and not 1. get()
    // settles after each call, which fixes the order: port 1's datagram comes first.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].portAddress, kPortAddress1);
    EXPECT_EQ(sent[0].message.pid, RdmPid::DeviceInfo);
    EXPECT_EQ(sent[1].portAddress, kPortAddress2);
    EXPECT_EQ(wire.link.sent().first().host, kNodeIp);

    // DEVICE_INFO carries 19 bytes of parameter data; their content doesn't matter here.
    wire.ack(sent[0], std::vector<std::uint8_t>(19, 0));
    RdmWire::settle();
    // requests() decodes the whole send log and returns a copy, so it has to be fetched again
    // after a step, and index 2 is the third request since the start of the test.
    sent = wire.requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2].message.pid, RdmPid::SoftwareVersionLabel);  // the interactive one goes first
    EXPECT_NE(sent[2].message.transactionNumber, sent[0].message.transactionNumber);
    wire.ack(sent[2], {'1', '.', '0'});
    RdmWire::settle();
    EXPECT_EQ(wire.requests().last().message.pid, RdmPid::DeviceLabel);
    // Two of the three requests on port 1 are answered; the device label is still out when the
    // test ends, and so is port 2's request.
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[0].acked());
    EXPECT_EQ(answers[1].data, (std::vector<std::uint8_t>{'1', '.', '0'}));
}

TEST_F(PortSessionTest, ARequestWithoutAnswerGoesOnceMoreThenEndsWithNoAnswer) {
    get(protocol::getDeviceInfo());
    ASSERT_EQ(wire.requests().size(), 1);
    // 80 + 40 = 120 ms is past the first attempt's timeout at 80 ms but short of the retry's own
    // at about 160 ms, so exactly one retry is out at this point.
    QTest::qWait(RdmWire::fastTiming().answerMs + 40);
    const QList<protocol::ReceivedRdm> sent = wire.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].message.pid, RdmPid::DeviceInfo);
    // The fresh transaction number is what lets the session tell a late answer to the first
    // attempt from an answer to the retry.
    EXPECT_NE(sent[1].message.transactionNumber, sent[0].message.transactionNumber);
    EXPECT_TRUE(answers.isEmpty());
    // The first attempt's answer comes late: the retry's is awaited.
    wire.ack(sent[0], std::vector<std::uint8_t>(19, 0));
    // The late ACK matches in everything but its transaction number. Taking it would end the
    // request here with an answer.
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 1000));
    EXPECT_EQ(answers[0].kind, RdmAnswer::Kind::NoAnswer);
    EXPECT_EQ(answers[0].text(), "no answer");
    // Still two after the end: the retry isn't followed by a third attempt.
    EXPECT_EQ(wire.requests().size(), 2);
}

TEST_F(PortSessionTest, AckTimerWaitsItsDelayThenFetchesTheQueuedAnswer) {
    get(protocol::setDmxStartAddress(20).value());
    const protocol::ReceivedRdm set = wire.lastRequest();
    // The ACK_TIMER data is a 16-bit count of tenths of a second, so 2 travels as the bytes 00 02.
    wire.answer(set, RdmResponseType::AckTimer, be16s({2}));  // 200 ms
    // 150 ms lies below the 200 ms delay but above the 80 ms answer timeout. A count of 1
    // therefore also shows that ACK_TIMER stopped the ordinary retry, which would have gone out at
    // 80 ms.
    QTest::qWait(150);
    EXPECT_EQ(wire.requests().size(), 1) << "asked again before the delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire.requests().size() == 2; }, 1000));
    const protocol::ReceivedRdm fetch = wire.lastRequest();
    EXPECT_EQ(fetch.message.pid, RdmPid::QueuedMessage);
    EXPECT_EQ(fetch.message.commandClass, protocol::RdmCommandClass::GetCommand);
    // The queued answer is the SET's own: a SET_COMMAND_RESPONSE of DMX_START_ADDRESS.
    protocol::RdmMessage queued =
        RdmWire::response(fetch.message, RdmResponseType::Ack, {}, RdmPid::DmxStartAddress);
    // response() derives the class from the fetch, which is a GET, so it has to be replaced before
    // artRdm() encodes the message. The transaction number stays that of the fetch, since that is
    // now the outstanding request.
    queued.commandClass = protocol::RdmCommandClass::SetCommandResponse;
    wire.link.inject(RdmWire::artRdm(kPortAddress1, queued), kNodeIp);
    // Checked without settling: the callback runs while the datagram is being injected.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].acked());
}

TEST_F(PortSessionTest, AQueuedMessageThatIsNotTheAnswerSendsTheRequestAgain) {
    get(protocol::getDeviceLabel());
    // A delay of 0 leads to the fetch at once. The expected sequence is label, QUEUED_MESSAGE,
    // label again: three requests for one answer.
    wire.answer(wire.lastRequest(), RdmResponseType::AckTimer, be16s({0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire.requests().size() == 2; }, 1000));
    // Nothing queued any more: the device gives its status messages instead.
    const protocol::ReceivedRdm fetch = wire.lastRequest();
    wire.link.inject(
        RdmWire::artRdm(kPortAddress1, RdmWire::response(fetch.message, RdmResponseType::Ack, {},
                                                         RdmPid::StatusMessages)),
        kNodeIp);
    // The repeated request is a queued step, so it appears in the log after settling.
    RdmWire::settle();
    ASSERT_EQ(wire.requests().size(), 3);
    EXPECT_EQ(wire.lastRequest().message.pid, RdmPid::DeviceLabel);
    wire.ack(wire.lastRequest(), {'W', 'a', 's', 'h'});
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].data, (std::vector<std::uint8_t>{'W', 'a', 's', 'h'}));
}

TEST_F(PortSessionTest, AckOverflowPartsAreAskedForAndJoined) {
    get(protocol::getSupportedParameters());
    // ACK_OVERFLOW means that more data follows. These four bytes have to be kept, and the
    // callback held back, until a plain ACK brings the last part.
    wire.answer(wire.lastRequest(), RdmResponseType::AckOverflow, be16s({0x0080, 0x0081}));
    RdmWire::settle();
    ASSERT_EQ(wire.requests().size(), 2);
    // The next part is fetched by repeating the same parameter, not through QUEUED_MESSAGE as
    // after an ACK_TIMER.
    EXPECT_EQ(wire.lastRequest().message.pid, RdmPid::SupportedParameters);
    EXPECT_TRUE(answers.isEmpty());
    wire.ack(wire.lastRequest(), be16s({0x0082}));
    ASSERT_EQ(answers.size(), 1);
    // Parts are joined in order of arrival: 4 bytes from the first answer and 2 from the second
    // give 6.
    EXPECT_EQ(answers[0].data, be16s({0x0080, 0x0081, 0x0082}));
}

TEST_F(PortSessionTest, ANackEndsTheRequestWithItsReasonByName) {
    get(protocol::setDmxPersonality(9).value());
    wire.answer(wire.lastRequest(), RdmResponseType::NackReason, be16s({0x0006}));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].kind, RdmAnswer::Kind::Nack);
    EXPECT_EQ(answers[0].text(), "NR_DATA_OUT_OF_RANGE");
    // Gives a wrongly queued retry the chance to reach the log before the count is checked.
    RdmWire::settle();
    EXPECT_EQ(wire.requests().size(), 1);  // no retry after a NACK
}

// Starts from a valid ACK and spoils one property per case, so every case depends on a single
// check in the session. A case that differed in two ways would still pass with one of those checks
// gone.
TEST_F(PortSessionTest, AnswersThatAreNotTheOutstandingRequestsAreIgnored) {
    get(protocol::getDeviceLabel());
    const protocol::ReceivedRdm asked = wire.lastRequest();
    const std::vector<std::uint8_t> label{'X'};
    struct Case {
        const char* what;
        std::function<void(protocol::RdmMessage&)> change;
        // The defaults are the correct port-address and sender, so a case that alters the message
        // itself leaves them out.
        int portAddress = kPortAddress1;
        QString from = kNodeIp;
    };
    // The first two cases leave the RDM message untouched, because what is wrong there lies
    // outside it: the sender's address and the port-address of the Art-Net packet.
    const Case cases[] = {
        {"from another address", [](protocol::RdmMessage&) {}, kPortAddress1,
         QStringLiteral("10.77.0.99")},
        {"for another port-address", [](protocol::RdmMessage&) {}, kPortAddress2},
        {"another transaction", [](protocol::RdmMessage& m) { ++m.transactionNumber; }},
        {"from another fixture", [](protocol::RdmMessage& m) { m.source = kOther; }},
        {"to another controller",
         [](protocol::RdmMessage& m) { m.destination = RdmUid(0x7FF0, 2); }},
        {"another parameter", [](protocol::RdmMessage& m) { m.pid = RdmPid::DeviceInfo; }},
        {"a request, not a response",
         [](protocol::RdmMessage& m) { m.commandClass = protocol::RdmCommandClass::GetCommand; }},
    };
    for (const Case& c : cases) {
        // Built anew each round, so that one case's change doesn't carry over into the next.
        protocol::RdmMessage m = RdmWire::response(asked.message, RdmResponseType::Ack, label);
        c.change(m);
        wire.link.inject(RdmWire::artRdm(c.portAddress, m), c.from);
        EXPECT_TRUE(answers.isEmpty()) << c.what;
    }
    // Seven cases give a count of 7. A new case raises both sides together.
    EXPECT_EQ(wire.sessions.ignored(), std::size(cases));
    // The real answer, then the same again: one answer.
    wire.ack(asked, label);
    // The request ended with the first ACK, so this copy finds nothing outstanding and is counted
    // as ignored, making 8.
    wire.ack(asked, label);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(wire.sessions.ignored(), std::size(cases) + 1);
}

TEST_F(PortSessionTest, ATableInBlocksAfterAtcFlushAndTodNak) {
    table(true);
    // AtcFlush, then ArtTodRequest for port 1's port-address.
    ASSERT_EQ(wire.opCodes(), (QList<std::uint16_t>{0x8200, 0x8000}));
    // sent() and opCodes() run over the same log, so index 0 is the AtcFlush seen above and index
    // 1 the ArtTodRequest.
    const auto flush =
        protocol::ArtTodControl::parse(discovery::toDatagram(wire.link.sent()[0].datagram));
    ASSERT_TRUE(flush);
    EXPECT_EQ(flush->command, protocol::TodControlCommand::AtcFlush);
    EXPECT_EQ(flush->portAddress(), kPortAddress1);
    const auto request =
        protocol::ArtTodRequest::parse(discovery::toDatagram(wire.link.sent()[1].datagram));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->portAddresses(), std::vector<std::uint16_t>{kPortAddress1});

    // Still discovering: asked again after the retry delay.
    wire.link.inject(RdmWire::todBlock(1, kPortAddress1, 0, 0, {}, protocol::TodResponse::TodNak),
                     kNodeIp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wire.opCodes().size() == 3; }, 1000));
    // The repeat is a plain ArtTodRequest; the AtcFlush isn't sent a second time.
    EXPECT_EQ(wire.opCodes().last(), 0x8000);
    // Port 2's block, and another node's, are not port 1's table.
    wire.link.inject(RdmWire::todBlock(2, kPortAddress2, 1, 0, {kOther}), kNodeIp);
    // This block and the one before each announce a total of 1 and carry one UID, so either would
    // complete a table by itself if it were taken for port 1 of this node.
    wire.link.inject(RdmWire::todBlock(1, kPortAddress1, 1, 0, {kOther}),
                     QStringLiteral("10.77.0.12"));
    // Block 1 comes ahead of block 0. It brings one of three UIDs, so the table has to stay open.
    wire.link.inject(RdmWire::todBlock(1, kPortAddress1, 3, 1, {kOther}), kNodeIp);
    EXPECT_TRUE(tables.isEmpty());
    wire.link.inject(RdmWire::todBlock(1, kPortAddress1, 3, 0, {kFixture, RdmUid(0x7FF2, 1)}),
                     kNodeIp);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].kind, TableAnswer::Kind::Table);
    // The list is in ascending order of UID. Order of arrival would put kOther first, and order of
    // blocks would put it last.
    EXPECT_EQ(tables[0].uids, (std::vector<RdmUid>{kFixture, kOther, RdmUid(0x7FF2, 1)}));
    EXPECT_EQ(tables[0].text(), "3 fixtures");
}

TEST_F(PortSessionTest, ANodeThatNeverAnswersTheTableRequestEndsWithNoAnswer) {
    table(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tables.isEmpty(); }, 2000));
    EXPECT_EQ(tables[0].kind, TableAnswer::Kind::NoAnswer);
    // One retry, as for a request, and no AtcFlush because the table was asked for with flush
    // false.
    EXPECT_EQ(wire.opCodes(), (QList<std::uint16_t>{0x8000, 0x8000}));
}

TEST_F(PortSessionTest, ARefusedSendEndsTheRequestAtOnceAndCancelDropsAnOwnersRequests) {
    wire.link.failSends(QStringLiteral("Network unreachable"));
    get(protocol::getDeviceInfo());
    // The link reports the refusal during the send, RdmWire passes it on as false, and the request
    // ends without waiting for the answer timeout.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].kind, RdmAnswer::Kind::NotSent);

    wire.link.failSends({});
    get(protocol::getDeviceInfo());
    get(protocol::getDeviceLabel());
    // At this point device info is out and the label waits behind it, so cancel has to drop both
    // an outstanding and a queued request.
    port(1).cancel(this);
    // 3 x 80 = 240 ms is long enough for a timeout and a retry's timeout to show themselves.
    QTest::qWait(RdmWire::fastTiming().answerMs * 3);
    // The refused datagram isn't in the log, so the one request is the device info sent before the
    // cancel.
    EXPECT_EQ(wire.requests().size(), 1);  // neither retried nor followed
    // Still just the NotSent answer: cancelled requests end without calling back.
    EXPECT_EQ(answers.size(), 1);
    EXPECT_TRUE(port(1).idle());
}

}  // namespace
}  // namespace zeph::testing
