// Another program sharing UDP 6454 on the computer, end to end on the default
// rig: port-sharer (built beside this test) or OLA's olad binds the port after
// the application, so that Linux gives it the nodes' unicast replies. The
// status line names it within a poll period and stops when it ends; nodes
// whose replies it takes while their broadcasts still arrive are said to be
// taken.

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "LiveApp.h"
#include "discovery/PortSharing.h"

namespace zeph::testing {
namespace {

// Another program on the port, for as long as it lives.
class PortSharer {
public:
    enum class Socket { Ipv4, DualStack };
    explicit PortSharer(Socket socket = Socket::Ipv4) {
        m_process.start(QStringLiteral(ZEPH_PORT_SHARER),
                        socket == Socket::DualStack ? QStringList{"--dual-stack"} : QStringList{});
        m_bound = m_process.waitForReadyRead(5000) && m_process.readLine().trimmed() == "bound";
    }
    ~PortSharer() { stop(); }
    bool bound() const { return m_bound; }
    std::string log() { return m_process.readAllStandardError().toStdString(); }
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

// OLA's olad, a lighting controller with an Art-Net node of its own, for as
// long as it lives: tests/nodesim/olad-start runs it as nobody from a private
// config directory with only its Art-Net plugin, whose socket shares the port.
class Olad {
public:
    // Why olad cannot run here; empty when it can.
    static QString unavailable() {
        for (const char* program : {"olad", "ola_dev_info", "ola_patch"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return QStringLiteral("%1 is missing (Debian package ola)").arg(program);
        }
        // olad refuses to run as root; only real root can start it as nobody.
        if (QProcess::execute(QStringLiteral("setpriv"),
                              {"--reuid", QString::number(kNobody), "--regid",
                               QString::number(kNobody), "--clear-groups", "true"}) != 0)
            return QStringLiteral("cannot run olad as nobody: run as real root with "
                                  "scripts/privnet --real-root");
        return {};
    }

    Olad() {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(ZEPH_OLAD_START), {m_config.path()});
    }
    ~Olad() { stop(); }
    static QString name() { return QStringLiteral("olad"); }
    qint64 pid() const { return m_process.processId(); }
    // Waits (bounded) until olad's socket on UDP 6454 is in the kernel's table.
    bool bound() {
        const auto nobodysSocket = [] {
            QFile table(QStringLiteral("/proc/net/udp"));
            if (!table.open(QIODevice::ReadOnly)) return false;
            const auto sockets = discovery::PortSharing::boundTo(
                QString::fromLatin1(table.readAll()), protocol::kArtNetPort);
            return std::any_of(sockets.begin(), sockets.end(),
                               [](const auto& s) { return s.uid == kNobody; });
        };
        // Ends early, unbound, when olad does.
        return QTest::qWaitFor(
                   [&] {
                       return m_process.state() == QProcess::NotRunning ||
                              (m_bound = nobodysSocket());
                   },
                   10000) &&
               m_bound;
    }
    // Patches its Art-Net output port 0 to universe 0 through its command-line
    // clients: a controller with an output, it then polls the nodes itself.
    bool patchOutput() {
        static const QRegularExpression kDevice(QStringLiteral("Device (\\d+): ArtNet"));
        QString device;
        const bool offered = QTest::qWaitFor(
            [&] {
                const auto devices = client(QStringLiteral("ola_dev_info"), {});
                device = kDevice.match(devices.value_or(QString())).captured(1);
                return !device.isEmpty();
            },
            10000);
        const QStringList patch{"-d", device, "-p", "0", "-u", "0"};
        return offered && client(QStringLiteral("ola_patch"), patch).has_value();
    }
    std::string log() {
        m_log += m_process.readAll();
        return m_log.toStdString();
    }
    // By its PID (SIGTERM, which olad ends on), bounded.
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool endedCleanly() const {
        return m_process.state() == QProcess::NotRunning &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    static constexpr std::uint32_t kNobody = 65534;
    // What one of olad's clients printed (kept in the log); none when it
    // failed or did not end within 10 s.
    std::optional<QString> client(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ended = p.waitForFinished(10000);
        if (!ended) p.kill();
        p.waitForFinished(3000);
        const QByteArray out = p.readAll();
        m_log += program.toUtf8() + ": " + out;
        if (!ended || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
        return QString::fromUtf8(out);
    }

    QTemporaryDir m_config;  // outlives the process
    QProcess m_process;
    QByteArray m_log;  // olad's and its clients' output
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

    // Another program has bound the port: the status line names it within a poll period.
    template <typename Sharer>
    void expectNamedWithinAPollPeriod(Sharer& sharer) {
        ASSERT_TRUE(sharer.bound()) << sharer.log();
        QElapsedTimer since;
        since.start();
        const QString mayGo = named(Sharer::name(), sharer.pid()) + ": node replies may go to it";
        ASSERT_TRUE(conditionsSay(mayGo, kPeriodMs + 1000))
            << conditions().toStdString() << "\n" << sharer.log();
        EXPECT_LE(since.elapsed(), kPeriodMs + 500);  // the next poll's reading, plus timer latency
    }
    // It ends: the status line says nothing of it within a poll period.
    template <typename Sharer>
    void expectForgottenOnceItEnds(Sharer& sharer) {
        sharer.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notShared(); }, kPeriodMs + 1000))
            << conditions().toStdString();
    }
    // How the status line names it (then what it may do to the replies).
    static QString named(const QString& program, qint64 pid) {
        return QStringLiteral("%1 (PID %2) also listens on UDP 6454").arg(program).arg(pid);
    }
    // Keep Polling on with the rig listed; it has begun.
    void startPolling() {
        start(kPeriodMs);
        EXPECT_TRUE(notShared()) << conditions().toStdString();  // its own socket is not another's
        QTest::qWait(kPeriodMs + 500);
    }
    static constexpr int kPeriodMs = discovery::KeepPolling::kIntervalMs;

    QStringList rigIps;
    ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
};

// Needs real root: scripts/privnet --real-root (ctest's sharing_e2e_olad).
class OladSharingE2ETest : public PortSharingE2ETest {
protected:
    void SetUp() override {
        if (const QString why = Olad::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        PortSharingE2ETest::SetUp();
    }
};

TEST_F(PortSharingE2ETest, TheStatusLineNamesAProgramSharingThePortWithinAPollPeriod) {
    startPolling();
    PortSharer sharer;
    expectNamedWithinAPollPeriod(sharer);
    expectForgottenOnceItEnds(sharer);
}

// A program with one IPv4-and-IPv6 socket on the port (as a Qt program's
// shared socket on Any is): Linux gives the unicast replies to this
// program's IPv4 socket ahead of it, so the rig stays online here and the
// status line says that replies meant for the other program may come here.
TEST_F(PortSharingE2ETest, ADualStackProgramIsNamedAsTheOneWhoseRepliesComeHere) {
    startPolling();
    PortSharer sharer(PortSharer::Socket::DualStack);
    ASSERT_TRUE(sharer.bound()) << sharer.log();
    const QString mayCome = named(PortSharer::name(), sharer.pid()) +
                            " (IPv6): node replies meant for it may come to this program";
    ASSERT_TRUE(conditionsSay(mayCome, kPeriodMs + 1000)) << conditions().toStdString();
    // Three more polls: none of the rig goes offline.
    QTest::qWait(3 * kPeriodMs + 500);
    discovery::NodeList& nodes = app->discovery().nodes();
    for (const QString& ip : rigIps) EXPECT_FALSE(nodes.isOffline(nodes.indexOf(ip))) << ip.toStdString();
    EXPECT_FALSE(conditions().contains("Replies are being taken")) << conditions().toStdString();
    expectForgottenOnceItEnds(sharer);
}

// The real controller, started after this program. With an output port it
// polls the rig too (to the subnet's broadcast address; this program polls
// 255.255.255.255), and its own node answers polls from this computer's
// address: this program lists neither it nor anything new, keeps naming it
// while it takes the replies, and has the rig back once it has gone.
TEST_F(OladSharingE2ETest, TheStatusLineNamesOladWithinAPollPeriodAndTheRigAnswersAgainOnceItEnds) {
    startPolling();
    const QString subnetBroadcast = qEnvironmentVariable("PRIVNET_BROADCAST", "10.77.255.255");
    const auto oladPolls = [&] {
        const QJsonArray polls = eventsOf(rigEvents(rigIps.first()), "poll");
        return std::count_if(polls.begin(), polls.end(), [&](const QJsonValue& e) {
            return e.toObject().value("to").toString() == subnetBroadcast;
        });
    };
    const auto before = oladPolls();
    {
        Olad olad;
        expectNamedWithinAPollPeriod(olad);
        ASSERT_TRUE(olad.patchOutput()) << olad.log();
        EXPECT_TRUE(QTest::qWaitFor([&] { return oladPolls() > before; }, 20000))
            << "olad did not poll the rig\n" << olad.log();
        EXPECT_EQ(tableRows(*app), rigIps.size()) << "olad's own node is not listed";
        EXPECT_TRUE(conditions().contains(named(Olad::name(), olad.pid())))
            << conditions().toStdString();
        expectForgottenOnceItEnds(olad);
        EXPECT_TRUE(olad.endedCleanly()) << olad.log();
    }
    discovery::NodeList& nodes = app->discovery().nodes();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::none_of(rigIps.begin(), rigIps.end(), [&](const QString& ip) {
                return nodes.isOffline(nodes.indexOf(ip));
            });
        },
        2 * kPeriodMs + 1000))
        << nodes.offlineCount() << " rows offline";
    EXPECT_EQ(tableRows(*app), rigIps.size());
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
