#include <gtest/gtest.h>

#include <QCoreApplication>

#include "discovery/DatagramGate.h"
#include "support/ScriptedAlerts.h"

using zeph::discovery::Alert;
using zeph::discovery::DatagramGate;
using zeph::discovery::HoldingAlerts;
using zeph::testing::ScriptedAlerts;

class Gate : public ::testing::Test {
protected:
    QStringList delivered;
    DatagramGate gate{[this](const QByteArray& d, const QString& host) {
        delivered << QString::fromLatin1(d) + "@" + host;
    }};
};

TEST_F(Gate, PassesDatagramsStraightThroughWhileOpen) {
    gate.offer("a", "10.0.0.1");
    EXPECT_EQ(delivered, QStringList{"a@10.0.0.1"});
}

TEST_F(Gate, HoldsDatagramsDuringAnAlertAndDeliversThemInOrderFromTheEventLoop) {
    ScriptedAlerts inner;
    HoldingAlerts alerts(inner, gate);
    inner.whileOpen([this](const Alert&) {
        gate.offer("1", "10.0.0.1");
        gate.offer("2", "10.0.0.2");
    });
    alerts.run(Alert::refusal("Unknown Device!"));
    EXPECT_TRUE(delivered.isEmpty());  // not while the caller is still running
    gate.offer("3", "10.0.0.3");       // after the alert, before the flush: behind the others
    EXPECT_TRUE(delivered.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList({"1@10.0.0.1", "2@10.0.0.2", "3@10.0.0.3"}));
    gate.offer("4", "10.0.0.4");
    EXPECT_EQ(delivered.size(), 4);
}

TEST_F(Gate, AnAlertOpenedByTheDispatchKeepsArrivalOrder) {
    ScriptedAlerts inner;
    HoldingAlerts* alerts = nullptr;
    DatagramGate dispatchGate{[&](const QByteArray& d, const QString&) {
        delivered << QString::fromLatin1(d);
        if (d == "1") alerts->run(Alert::refusal("Unknown Device!"));
    }};
    HoldingAlerts holding(inner, dispatchGate);
    alerts = &holding;
    inner.whileOpen([&](const Alert&) { dispatchGate.offer("late", "h"); });
    dispatchGate.hold();
    dispatchGate.offer("1", "h");
    dispatchGate.offer("2", "h");
    dispatchGate.release();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList({"1", "2", "late"}));
}
