/*
 * Checks the gate that stands between the socket and the dispatch. While open it passes each
 * datagram straight on; while held, as during an alert, it queues them and delivers them in
 * arrival order from the event loop after release. The tests offer datagrams, hold the gate
 * directly or through HoldingAlerts, and run processEvents() to let the queue flush. They also
 * check what a held gate drops and counts: datagrams without the packet ID, those that are too
 * long, and those beyond the queue's bound.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "discovery/DatagramGate.h"
#include "protocol/ArtNetNode.h"
#include "support/ScriptedAlerts.h"

using zeph::discovery::Alert;
using zeph::discovery::DatagramGate;
using zeph::discovery::HoldingAlerts;
using zeph::testing::ScriptedAlerts;

namespace {

// The length is given because the ID ends in a zero byte, where a plain C string would stop after
// 7 bytes.
const QByteArray kPacketId("Art-Net\0", 8);

// An Art-Net datagram whose payload is the text; text() gives it back.
QByteArray art(const char* text) { return kPacketId + text; }
// Data without the packet ID is returned whole, so datagrams that are not Art-Net can be
// recognised in the delivered list too.
QString text(const QByteArray& d) {
    return QString::fromLatin1(d.startsWith(kPacketId) ? d.mid(kPacketId.size()) : d);
}

}  // namespace

class Gate : public ::testing::Test {
protected:
    QStringList delivered;
    DatagramGate gate{[this](const QByteArray& d, const QString& host) {
        delivered << text(d) + "@" + host;
    }};
};

TEST_F(Gate, PassesDatagramsStraightThroughWhileOpen) {
    gate.offer(art("a"), "10.0.0.1");
    EXPECT_EQ(delivered, QStringList{"a@10.0.0.1"});
}

// Datagrams 1 and 2 arrive while the alert is open, 3 after it closed but before the event loop
// ran. Delivering 3 at once would put it ahead of the two queued, so the gate must keep queueing
// until the flush. After that, 4 passes straight through.
TEST_F(Gate, HoldsDatagramsDuringAnAlertAndDeliversThemInOrderFromTheEventLoop) {
    ScriptedAlerts inner;
    HoldingAlerts alerts(inner, gate);
    inner.whileOpen([this](const Alert&) {
        gate.offer(art("1"), "10.0.0.1");
        gate.offer(art("2"), "10.0.0.2");
    });
    alerts.run(Alert::refusal("Unknown Device!"));
    EXPECT_TRUE(delivered.isEmpty());  // not while the caller is still running
    gate.offer(art("3"), "10.0.0.3");       // after the alert, before the flush: behind the others
    EXPECT_TRUE(delivered.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList({"1@10.0.0.1", "2@10.0.0.2", "3@10.0.0.3"}));
    gate.offer(art("4"), "10.0.0.4");
    EXPECT_EQ(delivered.size(), 4);
}

// The flush delivers 1, whose dispatch opens an alert and so holds the gate in the middle of the
// flush. "late" arrives during that alert, when 2 is still queued, and must come out behind it.
TEST_F(Gate, AnAlertOpenedByTheDispatchKeepsArrivalOrder) {
    ScriptedAlerts inner;
    // The gate's callback needs the alerts, and the alerts need the gate. The pointer breaks the
    // circle and is set before the first datagram is offered.
    HoldingAlerts* alerts = nullptr;
    DatagramGate dispatchGate{[&](const QByteArray& d, const QString&) {
        delivered << text(d);
        if (text(d) == "1") alerts->run(Alert::refusal("Unknown Device!"));
    }};
    HoldingAlerts holding(inner, dispatchGate);
    alerts = &holding;
    inner.whileOpen([&](const Alert&) { dispatchGate.offer(art("late"), "h"); });
    dispatchGate.hold();
    dispatchGate.offer(art("1"), "h");
    dispatchGate.offer(art("2"), "h");
    dispatchGate.release();
    // The alert interrupts the first flush, so a second pass of the event loop is given for the
    // rest.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList({"1", "2", "late"}));
}

TEST_F(Gate, WhileHeldDropsWhatIsNotArtNetAndWhatExceedsTheBoundAndCountsIt) {
    QList<std::size_t> reported;
    QObject::connect(&gate, &DatagramGate::droppedChanged,
                     [&reported](std::size_t dropped) { reported << dropped; });
    gate.offer("not art-net", "10.0.0.1");  // open: the dispatch decides
    EXPECT_EQ(delivered.size(), 1);
    EXPECT_EQ(gate.dropped(), 0u);

    gate.hold();
    gate.offer("not art-net", "10.0.0.1");
    gate.offer(QByteArray("Art-Net", 7), "10.0.0.1");  // no zero byte: no packet ID
    // Two datagrams were already refused for lacking the packet ID. This loop fills the queue and
    // offers two more than it takes, which makes 4 drops, each reported by its own signal.
    for (std::size_t i = 0; i < DatagramGate::kMaxHeld + 2; ++i) gate.offer(art("x"), "10.0.0.2");
    EXPECT_EQ(gate.queued(), DatagramGate::kMaxHeld);
    EXPECT_EQ(gate.dropped(), 4u);
    EXPECT_EQ(reported, (QList<std::size_t>{1, 2, 3, 4}));

    gate.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), 1 + static_cast<qsizetype>(DatagramGate::kMaxHeld));
    gate.resetDropped();
    EXPECT_EQ(gate.dropped(), 0u);
}

// The limit includes the 8 bytes of the packet ID: a datagram of exactly kLongestInput bytes is
// kept and one byte more is dropped. An open gate applies no limit, so the 9216 bytes offered
// first are delivered.
TEST_F(Gate, WhileHeldDropsWhatIsLongerThanTheDispatchTakesAndKeepsTheLongestItTakes) {
    const auto longest = static_cast<qsizetype>(zeph::protocol::ArtNetNode::kLongestInput);
    // An Art-Net datagram of `size` bytes.
    const auto ofSize = [](qsizetype size, char fill) {
        return kPacketId + QByteArray(size - kPacketId.size(), fill);
    };
    gate.offer(ofSize(9216, 'o'), "10.0.0.9");  // open: the dispatch decides
    EXPECT_EQ(delivered.size(), 1);

    gate.hold();
    gate.offer(ofSize(longest, 'a'), "10.0.0.1");
    gate.offer(ofSize(longest + 1, 'b'), "10.0.0.2");
    gate.offer(ofSize(9216, 'c'), "10.0.0.3");  // the longest the socket reads
    EXPECT_EQ(gate.queued(), 1u);
    EXPECT_EQ(gate.dropped(), 2u);
    gate.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), 2);
    EXPECT_TRUE(delivered.last().endsWith("@10.0.0.1"));
}
