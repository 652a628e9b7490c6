#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "discovery/ReaderPlacement.h"
#include "discovery/UdpEndpoint.h"

using zeph::discovery::UdpEndpoint;

namespace {

// The system's limit on receive buffers, or 0 where the file cannot be read, as on systems other
// than Linux.
int rmemMax() {
    QFile f("/proc/sys/net/core/rmem_max");
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

}  // namespace

TEST(UdpEndpoint, DeliversABurstInBatchesInArrivalOrderWithDottedSourceText) {
    UdpEndpoint endpoint(0);  // any free port on loopback traffic
    ASSERT_TRUE(endpoint.isBound());
    QStringList got;
    // open goes up when a batch starts and down when it finishes, so it is 1 during a delivery and
    // 0 between batches.
    int open = 0, batches = 0;
    bool outside = false;  // a datagram delivered outside a batch
    QObject::connect(&endpoint, &UdpEndpoint::batchStarted, [&] { ++open; });
    QObject::connect(&endpoint, &UdpEndpoint::batchFinished, [&] {
        --open;
        ++batches;
    });
    QObject::connect(&endpoint, &UdpEndpoint::received, [&](const QByteArray& d, const QString& host) {
        // Catches a datagram outside a batch (0) as well as one in overlapping batches (2).
        outside = outside || open != 1;
        got << host + " " + d;
    });
    QUdpSocket sender;
    constexpr int kBurst = 500;
    for (int i = 0; i < kBurst; ++i)
        sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost, endpoint.localPort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == kBurst; }, 5000)) << got.size();
    ASSERT_EQ(got.size(), kBurst);
    // Each datagram carries its own number, so a lost, doubled or swapped one shows up at its
    // index.
    for (int i = 0; i < kBurst; ++i) ASSERT_EQ(got[i], QString("127.0.0.1 %1").arg(i));
    EXPECT_FALSE(outside);
    EXPECT_EQ(open, 0);
    EXPECT_LT(batches, kBurst) << "datagrams that wait together go together";
}

// A trickle of replies is read a few per wake-up; a burst as it comes; with
// a stock desktop's receive buffer every wake-up reads.
TEST(UdpEndpoint, PausesAfterAReadOnlyWhileRepliesTrickleIntoALargeBuffer) {
    using std::chrono::microseconds;
    constexpr int kLarge = UdpEndpoint::kCoalesceBufferBytes;
    constexpr int kStock = 425984;  // as Linux reports 212 992 asked
    // The rate is datagrams divided by since: 32 in 2000 us are 16 per ms, and 5 in 50 us are 100
    // per ms. The last two cases repeat earlier counts and times with the smaller buffer, where
    // the pause must be 0.
    struct Case {
        std::size_t datagrams;
        microseconds since;
        int buffer;
        int pauseMs;
    } const cases[] = {
        {0, microseconds(250'000), kLarge, 0},  // a wait that timed out
        {1, microseconds(250'000), kLarge, UdpEndpoint::kCoalesceMs},  // after a quiet spell
        {4, microseconds(2'000), kLarge, UdpEndpoint::kCoalesceMs},    // 2 per ms
        {32, microseconds(2'000), kLarge, 1},                         // 16 per ms
        {200, microseconds(2'000), kLarge, 0},                        // 100 per ms
        {5, microseconds(50), kLarge, 0},                             // at once again in a burst
        {4, microseconds(2'000), kStock, 0},
        {1, microseconds(250'000), kStock, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UdpEndpoint::pauseAfterRead(c.datagrams, c.since, c.buffer), c.pauseMs)
            << c.datagrams << " datagrams over " << c.since.count() << " us, buffer " << c.buffer;
}

// The reader has a CPU of its own where there are two; the window's thread
// gets its CPUs back when the endpoint closes.
TEST(UdpEndpoint, KeepsTheWindowsThreadOffTheReadersCpu) {
    // Lists the CPUs the calling thread may run on, in ascending order. Outside Linux the list
    // stays empty, so the test is skipped below.
    const auto cpus = [] {
        QList<int> list;
#ifdef __linux__
        cpu_set_t set;
        CPU_ZERO(&set);
        pthread_getaffinity_np(pthread_self(), sizeof set, &set);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) list << cpu;
#endif
        return list;
    };
    const QList<int> before = cpus();
    if (before.size() < 2) GTEST_SKIP() << "one CPU: nothing to keep apart";
    {
        // Lives in a block of its own, because its destructor is what gives the CPUs back. The
        // check after the block relies on that.
        zeph::discovery::ReaderPlacement placement;
        // The reader gets the highest-numbered CPU the thread was allowed to use.
        ASSERT_EQ(placement.readerCpu(), before.last());
        EXPECT_FALSE(cpus().contains(placement.readerCpu()));
        QList<int> reader;
        // placeReader() acts on the thread that calls it, so a second thread stands for the reader
        // and records its own CPUs. Joining at once makes the list ready to read.
        std::thread([&] {
            placement.placeReader();
            reader = cpus();
        }).join();
        EXPECT_EQ(reader, QList<int>{placement.readerCpu()});
    }
    EXPECT_EQ(cpus(), before);
}

TEST(UdpEndpoint, AsksForALargeReceiveBufferAndSharesItsPort) {
    UdpEndpoint endpoint(0);
    const int cap = rmemMax();
    if (cap > 0) {
        // The system may cap the request, so the smaller of the two sizes is expected. Linux
        // reports twice the size it was asked for, hence at least and not equal.
        EXPECT_GE(endpoint.receiveBufferBytes(), std::min(cap, UdpEndpoint::kReceiveBufferBytes));
    }
    UdpEndpoint second(endpoint.localPort());  // another program on the same port
    EXPECT_TRUE(second.isBound());
}

TEST(UdpEndpoint, SendsToAHostGivenAsText) {
    UdpEndpoint endpoint(0);
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    endpoint.send("poll", "127.0.0.1", receiver.localPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.hasPendingDatagrams(); }, 2000));
    const QNetworkDatagram d = receiver.receiveDatagram();
    EXPECT_EQ(d.data(), "poll");
    // The endpoint sends from the port it listens on, so an answer to the sender's port comes back
    // to it.
    EXPECT_EQ(d.senderPort(), endpoint.localPort());
    QStringList failed;
    QObject::connect(&endpoint, &UdpEndpoint::sendFailed,
                     [&](const QString& host, const QString& reason) { failed << host + ": " + reason; });
    // The text is refused without a wait for the event loop: the failure is compared right after
    // the call.
    endpoint.send("x", "not an address", receiver.localPort());
    EXPECT_EQ(failed, QStringList{"not an address: not an IPv4 address"});
}

TEST(UdpEndpoint, CountsTheDatagramsTooLongToReadAndDeliversTheRest) {
#ifndef __linux__
    GTEST_SKIP() << "only Linux's reads tell a datagram was longer than the buffer";
#endif
    UdpEndpoint endpoint(0);
    ASSERT_TRUE(endpoint.isBound());
    // The signal carries the total so far, so the last entry is the count and the number of
    // entries says nothing about it.
    QList<std::size_t> oversized;
    QObject::connect(&endpoint, &UdpEndpoint::oversized, [&](std::size_t total) { oversized << total; });
    QStringList got;
    QObject::connect(&endpoint, &UdpEndpoint::received,
                     [&](const QByteArray& d, const QString&) { got << QString::number(d.size()); });
    QUdpSocket sender;
    const auto sendOfSize = [&](std::size_t size) {
        sender.writeDatagram(QByteArray(static_cast<qsizetype>(size), 'x'), QHostAddress::LocalHost,
                             endpoint.localPort());
    };
    constexpr std::size_t kLongest = zeph::discovery::UdpSocket::kMaxDatagramBytes;
    // One byte over the limit. It goes alone so that its total of 1 is reported before the others
    // are sent.
    sendOfSize(kLongest + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !oversized.isEmpty(); }, 2000));  // alone in its read
    // The limit itself must still be delivered. Of these four, two are too long, which brings the
    // total to 3, and two arrive.
    sendOfSize(kLongest);
    sendOfSize(kLongest + 1);
    sendOfSize(20000);
    sendOfSize(14);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2 && oversized.last() == 3; }, 2000))
        << got.join(" ").toStdString();
    EXPECT_EQ(got, QStringList({QString::number(kLongest), "14"}));
    EXPECT_EQ(oversized.first(), 1u);
}

// An alert opened while a datagram is handled runs an event loop inside the
// delivery: the datagrams delivered within it and those after it keep their
// order of arrival.
TEST(UdpEndpoint, ADeliveryInsideAnotherKeepsTheOrderOfArrival) {
    UdpEndpoint endpoint(0);
    ASSERT_TRUE(endpoint.isBound());
    QUdpSocket sender;
    const auto sendRange = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost, endpoint.localPort());
    };
    QList<int> got;
    bool nested = false;
    QObject::connect(&endpoint, &UdpEndpoint::received, [&](const QByteArray& d, const QString&) {
        got << d.toInt();
        // Reacts to the tenth datagram, once. The flag is set before the wait, because this
        // handler is called again during it.
        if (got.size() != 10 || nested) return;
        nested = true;
        sendRange(100, 200);  // arrive while the "alert" is open
        // Deliveries made during this wait must begin with what was left of the first hundred,
        // before the numbers from 100 on.
        QTest::qWait(150);    // its event loop
    });
    sendRange(0, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 200; }, 5000)) << got.size();
    QList<int> expected;
    for (int i = 0; i < 200; ++i) expected << i;
    EXPECT_EQ(got, expected);
}

// A datagram and its answer, one at a time, as an RDM session sends: RDM
// answers (ArtTodData, ArtRdm) reach the window's thread at once, where other
// datagrams following each other closely wait for the delivery pace.
TEST(UdpEndpoint, DeliversRdmAnswersWithoutWaitingForThePace) {
    UdpEndpoint endpoint(0);
    ASSERT_TRUE(endpoint.isBound());
    QUdpSocket node;
    ASSERT_TRUE(node.bind(QHostAddress::LocalHost, 0));
    QByteArray artRdm("Art-Net\0\x00\x83\x00\x0E", 12);
    artRdm.append(QByteArray(40, '\x01'));
    const QByteArray other = QByteArray("Art-Net\0\x00\x21\x00\x0E", 12) + QByteArray(40, '\x01');
    int got = 0;
    QObject::connect(&endpoint, &UdpEndpoint::received, [&] { ++got; });
    // Round trips of 12 datagrams of each kind: the others take a pace each.
    const auto roundTrips = [&](const QByteArray& datagram) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0, until = got + 1; i < 12; ++i, ++until) {
            node.writeDatagram(datagram, QHostAddress::LocalHost, endpoint.localPort());
            if (!QTest::qWaitFor([&] { return got >= until; }, 2000)) return qint64(-1);
        }
        return clock.elapsed();
    };
    const qint64 others = roundTrips(other);
    const qint64 answers = roundTrips(artRdm);
    ASSERT_GE(others, 0);
    ASSERT_GE(answers, 0);
    EXPECT_GE(others, 11 * UdpEndpoint::kDeliveryPaceMs - 20);
    EXPECT_LT(answers * 2, others)
        << "RDM answers " << answers << " ms, others " << others << " ms";
}
