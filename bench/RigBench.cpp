// bench_rig: Save Rig and Compare With Rig File of a large rig through the
// real UDP endpoint, on the computer side of scripts/privnet:
//
//   scripts/privnet --nodes 1000 -- bench_rig [--reply-delay MAX_MS]
//
// The rig answers settings requests in 0 to MAX_MS (default 50) ms. It
// reports Save Rig's wall time from the menu item to the written file, the
// longest stall of the window's thread meanwhile (a 5 ms heartbeat), the
// nodes that did not answer, the file's size; then the comparison of the
// file with the nodes once their records are in (RigComparison and the
// dock's rows), and the whole Compare With Rig File with its reading.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Figures.h"
#include "commands/RigComparison.h"
#include "e2e/RigControl.h"  // tests/e2e
#include "support/ScriptedAlerts.h"
#include "support/ScriptedRigDialogs.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"
#include "ui/RigComparisonDock.h"

using namespace zeph::bench;
using zeph::ui::AppDelegate;

namespace {

// The longest gap between the beats of a timer on the window's thread, less its interval.
class Heartbeat {
public:
    static constexpr int kIntervalMs = 5;
    Heartbeat() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            m_longest = std::max(m_longest, elapsedMs(m_last, now) - kIntervalMs);
            m_last = now;
        });
    }
    void start() {
        m_longest = 0;
        m_last = Clock::now();
        m_timer.start();
    }
    double stop() {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    double m_longest = 0;
};

// Runs the event loop until done() holds or `seconds` have passed; false then.
template <class Done>
bool runUntil(Done done, int seconds) {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() > until) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    int replyDelayMs = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reply-delay") == 0 && i + 1 < argc) {
            replyDelayMs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: scripts/privnet --nodes N -- bench_rig [--reply-delay MAX_MS]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("PRIVNET_ADDRESS")) {
        std::fprintf(stderr, "bench_rig: runs on the computer side of scripts/privnet\n");
        return 2;
    }
    using zeph::testing::RigControl;
    const int expected =
        RigControl::query(QStringLiteral("ping")).value(QStringLiteral("nodes")).toInt();
    if (expected <= 0 ||
        !RigControl::ok(QStringLiteral("set * replyDelay 0 %1").arg(replyDelayMs))) {
        std::fprintf(stderr, "bench_rig: the rig does not answer\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rig.json"));

    AppDelegate::Platform platform = AppDelegate::systemPlatform();
    platform.alerts = std::make_unique<zeph::testing::ScriptedAlerts>();  // never blocks
    auto dialogs = std::make_unique<zeph::testing::ScriptedRigDialogs>();
    zeph::testing::ScriptedRigDialogs& rigDialogs = *dialogs;
    platform.rigDialogs = std::move(dialogs);
    AppDelegate app(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    app.window().show();
    app.start();
    zeph::discovery::NodeList& nodes = app.discovery().nodes();
    if (!runUntil(
            [&] { return nodes.size() >= expected && !app.discovery().scanTimer().isActive(); },
            20)) {
        std::fprintf(stderr, "bench_rig: %d of %d nodes listed\n", nodes.size(), expected);
        return 1;
    }
    header("bench_rig: build = " + buildDescription() + ", " + std::to_string(expected) +
           " nodes listed, settings answered in 0-" + std::to_string(replyDelayMs) + " ms, " +
           std::to_string(zeph::commands::RigFetch::kNodesAsked) + " nodes asked at once");

    // Save Rig, from the menu item to the file written.
    Heartbeat heartbeat;
    bool saved = false;
    int savedNodes = 0, unanswered = 0;
    QObject::connect(&app.rigSave(), &zeph::commands::RigSave::ended,
                     [&](bool written, int n, const QStringList& missing, const QString&) {
                         saved = written;
                         savedNodes = n;
                         unanswered = static_cast<int>(missing.size());
                     });
    rigDialogs.savePath = path;
    heartbeat.start();
    const Clock::time_point saveStart = Clock::now();
    app.window().saveRigItem()->trigger();
    const bool ended = runUntil([&] { return saved; }, 60);
    const double saveMs = elapsedMs(saveStart, Clock::now());
    const double saveStall = heartbeat.stop();
    if (!ended) {
        std::fprintf(stderr, "bench_rig: Save Rig did not end\n");
        return 1;
    }
    figure("save_rig.wall", saveMs, "ms", "goal <= 10000");
    figure("save_rig.stall", saveStall, "ms", "longest, goal <= 20");
    figure("save_rig.nodes", savedNodes, "nodes");
    figure("save_rig.unanswered", unanswered, "nodes");
    figure("save_rig.file", QFileInfo(path).size() / 1024.0, "KiB");

    // The comparison alone, the records being in: the rows, then the dock's.
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const auto reading = zeph::commands::RigFile::fromJson(in.readAll());
    if (!reading.file) {
        std::fprintf(stderr, "bench_rig: %s\n", qPrintable(reading.error));
        return 1;
    }
    std::vector<const zeph::protocol::ArtNetNode*> network;
    for (int row = 0; row < nodes.size(); ++row) network.push_back(nodes.at(row));
    std::vector<double> compareMs;
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = Clock::now();
        keep(zeph::commands::RigComparison::of(*reading.file, network));
        compareMs.push_back(elapsedMs(start, Clock::now()));
    }
    figure("compare.rows", median(compareMs), "ms", "median of 5, goal <= 200");

    // Compare With Rig File as the user runs it: the file read, every node read anew, the dock.
    int compared = 0;
    QObject::connect(&app.rigCompare(), &zeph::commands::RigCompare::compared, [&] { ++compared; });
    rigDialogs.openPath = path;
    heartbeat.start();
    const Clock::time_point compareStart = Clock::now();
    app.window().compareWithRigFileItem()->trigger();
    runUntil([&] { return compared > 0; }, 60);
    const double wholeMs = elapsedMs(compareStart, Clock::now());
    figure("compare.whole", wholeMs, "ms", "reading every node included");
    figure("compare.stall", heartbeat.stop(), "ms", "longest");
    figure("compare.same", app.rigCompare().comparison().count(zeph::commands::RigStatus::Same),
           "nodes", "of " + std::to_string(expected));
    header("summary: the rig's goals, measured in this run (informative)");
    const std::string of = std::to_string(expected) + " nodes";
    figure("rig.save_" + std::to_string(expected), saveMs, "ms", "goal 10000; " + of);
    figure("rig.save_stall", saveStall, "ms", "goal 20");
    figure("rig.compare_" + std::to_string(expected), median(compareMs), "ms",
           "goal 200, the records in");
    return 0;
}
