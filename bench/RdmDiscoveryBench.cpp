// bench_rdm: Discover All through the real UDP endpoint against the rig's
// RDM fixtures, on the computer side of scripts/privnet:
//
//   scripts/privnet --rig bench/rigs/rdm-50-nodes.json --fixtures 20000 -- bench_rdm
//
// 50 zEPH4 PRO nodes, 4 ports each, 100 fixtures a port; the rig answers
// within 2 ms (the rig file's replyDelay). After the scan every listed node
// is discovered (AtcFlush, ArtTodRequest, then each fixture's DEVICE_INFO and
// labels) as the patch view's Discover All does it, with the window shown
// and the first node whose table arrives open on its Fixtures tab. It reports
// the wall time, the requests sent, the fixtures read and the longest stall
// of the window's event loop (a heartbeat timer every 2 ms).

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Figures.h"
#include "e2e/RigControl.h"  // tests/e2e
#include "support/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using namespace zeph::bench;
using zeph::ui::AppDelegate;

namespace {

constexpr int kHeartbeatMs = 2;
constexpr int kStallMs = 20;  // the goal: the loop never waits longer

// The event loop's waits between two heartbeats, less the beat: the
// longest, and the longest outside one stretch of the run.
class Heartbeat {
public:
    Heartbeat() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kHeartbeatMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    // In ms, and when it ended in s from start(): the longest of those that
    // ended within [fromS, toS), or outside it.
    struct Stall {
        double ms = 0;
        double atS = 0;
    };
    Stall longest(double fromS, double toS, bool within) const {
        Stall found;
        for (const Stall& s : m_stalls) {
            if ((s.atS >= fromS && s.atS < toS) != within) continue;
            if (s.ms > found.ms) found = s;
        }
        return found;
    }
    int over(int ms) const {
        return int(std::count_if(m_stalls.begin(), m_stalls.end(),
                                 [ms](const Stall& s) { return s.ms > ms; }));
    }

private:
    static constexpr qint64 kKeptUs = 1000;  // stalls shorter than this are not kept
    void beat() {
        const qint64 now = m_clock.nsecsElapsed() / 1000;
        const qint64 stall = now - m_last - kHeartbeatMs * 1000;
        m_last = now;
        if (stall >= kKeptUs) m_stalls.push_back({stall / 1000.0, now / 1e6});
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<Stall> m_stalls;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    int giveUpSeconds = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--give-up") == 0 && i + 1 < argc) {
            giveUpSeconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "usage: scripts/privnet --rig bench/rigs/rdm-50-nodes.json --fixtures 20000 "
                "-- bench_rdm [--give-up SECONDS]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("PRIVNET_ADDRESS")) {
        std::fprintf(stderr, "bench_rdm: runs on the computer side of scripts/privnet\n");
        return 2;
    }
    const int expected = zeph::testing::RigControl::query(QStringLiteral("ping"))
                             .value(QStringLiteral("nodes"))
                             .toInt();
    if (expected <= 0) {
        std::fprintf(stderr, "bench_rdm: the rig does not answer\n");
        return 2;
    }

    AppDelegate::Platform platform = AppDelegate::systemPlatform();
    platform.alerts = std::make_unique<zeph::testing::ScriptedAlerts>();  // never blocks
    platform.keepPolling = false;  // the run's datagrams are RDM alone
    AppDelegate app(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    app.window().show();
    zeph::discovery::Discovery& discovery = app.discovery();
    zeph::rdm::RdmDiscovery& rdm = app.rdmDiscovery();
    zeph::rdm::FixtureStore& store = app.fixtureStore();

    Heartbeat heartbeat;
    Clock::time_point started;
    double wallMs = 0;
    QString outcome;
    bool opened = false;
    double openedAtS = 0;
    // The first node whose table arrives is shown on its Fixtures tab as it fills.
    QObject::connect(
        &store, &zeph::rdm::FixtureStore::tableChanged, [&](const zeph::rdm::FixturePlace& place) {
            if (opened) return;
            opened = true;
            openedAtS = elapsedMs(started, Clock::now()) / 1000;
            app.discoveryWindow().selectNode(discovery.nodes().indexOf(place.nodeIp));
            app.window().deviceTabs()->setCurrentIndex(zeph::ui::MainWindow::DeviceFixturesTab);
        });
    QObject::connect(&rdm, &zeph::rdm::RdmDiscovery::finished, [&](const QString& text) {
        wallMs = elapsedMs(started, Clock::now());
        outcome = text;
        heartbeat.stop();
        QApplication::quit();
    });
    QObject::connect(&discovery.scanTimer(), &QTimer::timeout, [&] {
        QStringList ips;
        for (int row = 0; row < discovery.nodes().size(); ++row)
            ips << QString::fromStdString(discovery.nodes().at(row)->GetIPAddress());
        header("bench_rdm: build = " + buildDescription() + ", " + std::to_string(ips.size()) +
               " of " + std::to_string(expected) + " nodes listed, " +
               std::to_string(zeph::rdm::RdmDiscovery::kNodesAtOnce) + " at a time, answer wait " +
               std::to_string(app.rdmSessions().timing().answerMs) + " ms");
        heartbeat.start();
        started = Clock::now();
        rdm.discoverAll(ips);
    });
    QTimer::singleShot(giveUpSeconds * 1000, &qapp, [&] {
        std::printf("# bench_rdm: gave up after %d s\n", giveUpSeconds);
        QApplication::quit();
    });
    app.start();
    QApplication::exec();

    int complete = 0;
    for (const zeph::rdm::FixtureRecord& f : store.fixtures())
        complete += f.info && !f.softwareVersion.isEmpty() && f.problem.isEmpty();
    const std::size_t sent = app.rdmSessions().sent();
    header("bench_rdm: " + outcome.toStdString());
    figure("rdm.discover_all", wallMs / 1000, "s", "50 nodes x 4 ports x 100 fixtures: goal 60 s");
    figure("rdm.requests_sent", double(sent), "datagrams",
           "requests, retries, follow-ups, AtcFlush");
    if (wallMs > 0) figure("rdm.request_rate", double(sent) / (wallMs / 1000), "requests/s");
    figure("rdm.fixtures_read", store.size(), "fixtures", "in the store");
    figure("rdm.fixtures_complete", complete, "fixtures",
           "DEVICE_INFO and labels, nothing unanswered");
    figure("rdm.answers_ignored", double(app.rdmSessions().ignored()), "datagrams");
    // Opening the node (its panels filled, the Fixtures tab laid out) is the
    // user's action, not the discovery's: its stall is shown apart.
    constexpr double kOpeningS = 0.2;
    const Heartbeat::Stall run = heartbeat.longest(openedAtS, openedAtS + kOpeningS, false);
    const Heartbeat::Stall opening = heartbeat.longest(openedAtS, openedAtS + kOpeningS, true);
    figure("rdm.loop_longest_stall", run.ms, "ms",
           "goal 20 ms; " + std::to_string(run.atS) + " s into the run; the node's opening aside");
    figure("rdm.loop_longest_stall_opening_node", opening.ms, "ms",
           "selecting a node and showing its Fixtures tab, " + std::to_string(openedAtS) +
               " s into the run");
    figure("rdm.loop_stalls_over_20ms", heartbeat.over(kStallMs), "stalls", "the opening included");
    const QJsonObject counters = zeph::testing::RigControl::query(QStringLiteral("dump 0"))
                                     .value(QStringLiteral("counters"))
                                     .toObject();
    figure("rdm.rig_sent", counters.value(QStringLiteral("sent")).toInt(), "datagrams");
    return 0;
}
