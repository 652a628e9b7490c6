// Another program sharing UDP 6454 on the computer, end to end on the default
// rig: port-sharer (built beside this test) binds the port after the
// application, so that Linux gives it the nodes' unicast replies. The status
// line names it within a poll period and stops when it ends; nodes whose
// replies it takes while their broadcasts still arrive are said to be taken.

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>

#include "LiveApp.h"

namespace zeph::testing {
namespace {

// Another program on the port, for as long as it lives.
class PortSharer {
public:
    PortSharer() {
        m_process.start(QStringLiteral(ZEPH_PORT_SHARER), {});
        m_bound = m_process.waitForReadyRead(5000) && m_process.readLine().trimmed() == "bound";
    }
    ~PortSharer() { stop(); }
    bool bound() const { return m_bound; }
    // The process's name as the system gives it (at most 15 bytes).
    static QString name() { return QFileInfo(QStringLiteral(ZEPH_PORT_SHARER)).fileName().left(15); }
    qint64 pid() const { return m_process.processId(); }
    // It ends when its standard input closes.
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QProcess m_process;
    bool m_bound = false;
};

class PortSharingE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        for (const QJsonValue& n : RigControl::nodes()) rigIps << n.toObject().value("ip").toString();
        ASSERT_FALSE(rigIps.isEmpty());
    }
    void start(int keepPollingMs) {
        ui::AppDelegate::Platform platform = ui::AppDelegate::systemPlatform();
        platform.keepPollingMs = keepPollingMs;
        app = testing::startApp(std::move(platform), alerts);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tableRows(*app) == rigIps.size(); }, 8000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->discovery().scanTimer().isActive(); }, 5000));
    }
    QString conditions() const {
        QLabel* label = app->window().statusConditions();
        return label->isHidden() ? QString() : label->text();
    }
    bool conditionsSay(const QString& text, int timeoutMs) {
        return QTest::qWaitFor([&] { return conditions().contains(text); }, timeoutMs);
    }
    // The status line says nothing of another program on the port (other
    // conditions, such as a small receive buffer, may stand).
    bool notShared() const {
        return !conditions().contains("on UDP 6454") && !conditions().contains("Replies are being taken");
    }

    QStringList rigIps;
    ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
};

TEST_F(PortSharingE2ETest, TheStatusLineNamesAProgramSharingThePortWithinAPollPeriod) {
    constexpr int kPeriodMs = discovery::KeepPolling::kIntervalMs;
    start(kPeriodMs);
    EXPECT_TRUE(notShared()) << conditions().toStdString();  // its own socket is not another's
    QTest::qWait(kPeriodMs + 500);  // Keep Polling has begun

    PortSharer sharer;
    ASSERT_TRUE(sharer.bound());
    QElapsedTimer since;
    since.start();
    const QString named = QStringLiteral("%1 (PID %2) also listens on UDP 6454: node replies may go to it")
                              .arg(PortSharer::name())
                              .arg(sharer.pid());
    ASSERT_TRUE(conditionsSay(named, kPeriodMs + 1000)) << conditions().toStdString();
    EXPECT_LE(since.elapsed(), kPeriodMs + 500);  // the next poll's reading, plus timer latency

    sharer.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notShared(); }, kPeriodMs + 1000))
        << conditions().toStdString();
}

TEST_F(PortSharingE2ETest, NodesThatStopAnsweringWhileTheirBroadcastsArriveAreSaidToBeTaken) {
    start(1000);
    const QString talker = rigIps.first();
    const QString broadcast = qEnvironmentVariable("PRIVNET_BROADCAST", "10.77.255.255");
    QByteArray dmx(18 + 512, '\0');  // an ArtDmx, as a node with an input sends it
    dmx.replace(0, 12, QByteArray("Art-Net\0\x00\x50\x00\x0e", 12));
    const auto broadcastsWhile = [&](const std::function<bool()>& until, int timeoutMs) {
        return QTest::qWaitFor(
            [&] {
                RigControl::send(talker, broadcast, dmx);
                return until();
            },
            timeoutMs);
    };

    PortSharer sharer;
    ASSERT_TRUE(sharer.bound());
    // Three unanswered polls and the one that finds them, 1 s apart.
    const QString taken = QStringLiteral("Replies are being taken by another program: %1 (%2) stopped "
                                         "answering while its broadcasts still arrive; %3 (PID %4) "
                                         "also listens on UDP 6454")
                              .arg(rigNode(talker).value("shortName").toString(), talker,
                                   PortSharer::name())
                              .arg(sharer.pid());
    EXPECT_TRUE(broadcastsWhile([&] { return conditions().contains(taken); }, 10000))
        << conditions().toStdString();
    discovery::NodeList& nodes = app->discovery().nodes();
    for (const QString& ip : rigIps) EXPECT_TRUE(nodes.isOffline(nodes.indexOf(ip))) << ip.toStdString();

    // Its replies reach this program again.
    sharer.stop();
    EXPECT_TRUE(broadcastsWhile([&] { return notShared(); }, 5000))
        << conditions().toStdString();
    EXPECT_FALSE(nodes.isOffline(nodes.indexOf(talker)));
}

}  // namespace
}  // namespace zeph::testing
