#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "discovery/UdpEndpoint.h"

using zeph::discovery::UdpEndpoint;

namespace {

int rmemMax() {
    QFile f("/proc/sys/net/core/rmem_max");
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

}  // namespace

TEST(UdpEndpoint, DrainsABurstInArrivalOrderWithDottedSourceText) {
    UdpEndpoint endpoint(0);  // any free port on loopback traffic
    ASSERT_TRUE(endpoint.isBound());
    QStringList got;
    QObject::connect(&endpoint, &UdpEndpoint::received,
                     [&](const QByteArray& d, const QString& host) { got << host + " " + d; });
    QUdpSocket sender;
    constexpr int kBurst = 500;
    for (int i = 0; i < kBurst; ++i)
        sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost, endpoint.localPort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == kBurst; }, 5000)) << got.size();
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.first(), "127.0.0.1 0");
    EXPECT_EQ(got.last(), QString("127.0.0.1 %1").arg(kBurst - 1));
}

TEST(UdpEndpoint, AsksForALargeReceiveBufferAndSharesItsPort) {
    UdpEndpoint endpoint(0);
    const int cap = rmemMax();
    if (cap > 0) {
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
    EXPECT_EQ(d.senderPort(), endpoint.localPort());
    endpoint.send("x", "not an address", receiver.localPort());  // ignored, no crash
}
