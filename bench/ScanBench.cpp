// bench_scan: the application's first scan through the real UDP endpoint
// against the virtual node rig, on the computer side of scripts/privnet:
//
//   scripts/privnet --nodes 1000 -- bench_scan [--nodes N] [--give-up S]
//
// N is the number of nodes to expect (default: as many as the rig has). It
// reports when the first and the last of them were listed, how many were
// listed when the scan window closed, and how many never arrived.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Figures.h"
#include "support/ScriptedAlerts.h"
#include "discovery/UdpEndpoint.h"
#include "e2e/RigControl.h"  // tests/e2e
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using namespace zeph::bench;
using zeph::ui::AppDelegate;

namespace {

struct Options {
    int nodes = 0;
    int giveUpSeconds = 15;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--nodes") == 0 && hasValue) {
            o.nodes = std::atoi(argv[++i]);
            if (o.nodes <= 0) return std::nullopt;
        } else if (std::strcmp(argv[i], "--give-up") == 0 && hasValue) {
            o.giveUpSeconds = std::atoi(argv[++i]);
            if (o.giveUpSeconds <= 0) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// The rig's first node and its counters of every datagram (one dump).
QJsonObject rigState() { return zeph::testing::RigControl::query(QStringLiteral("dump 0")); }

std::string pollDelayText(const QJsonObject& state) {
    const QJsonArray nodes = state.value(QStringLiteral("nodes")).toArray();
    const QJsonArray delay = nodes.isEmpty() ? QJsonArray{}
                                             : nodes.first()
                                                   .toObject()
                                                   .value(QStringLiteral("faults"))
                                                   .toObject()
                                                   .value(QStringLiteral("pollDelay"))
                                                   .toArray();
    if (delay.size() != 2) return "unknown";
    return std::to_string(delay[0].toInt()) + "-" + std::to_string(delay[1].toInt()) + " ms";
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);

    std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: scripts/privnet [--nodes N] -- bench_scan [--nodes N] "
                             "[--give-up SECONDS]\n");
        return 2;
    }
    // The scan broadcasts on every usable interface's network: only on the
    // private one.
    if (qEnvironmentVariableIsEmpty("PRIVNET_ADDRESS")) {
        std::fprintf(stderr, "bench_scan: runs on the computer side of scripts/privnet\n");
        return 2;
    }
    if (options->nodes == 0) {
        options->nodes = zeph::testing::RigControl::query(QStringLiteral("ping"))
                             .value(QStringLiteral("nodes"))
                             .toInt();
        if (options->nodes <= 0) {
            std::fprintf(stderr, "bench_scan: the rig does not answer; pass --nodes N\n");
            return 2;
        }
    }
    const int expected = options->nodes;

    AppDelegate::Platform platform = AppDelegate::systemPlatform();
    platform.alerts = std::make_unique<zeph::testing::ScriptedAlerts>();  // never blocks
    AppDelegate app(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    app.window().show();
    zeph::discovery::Discovery& discovery = app.discovery();
    zeph::discovery::NodeList& nodes = discovery.nodes();

    Clock::time_point polled;
    std::optional<double> firstMs, allMs;
    std::optional<int> atWindowEnd;
    const auto finishWhenDone = [&] {
        if (allMs && atWindowEnd) QApplication::quit();
    };
    QObject::connect(&nodes, &QAbstractItemModel::rowsInserted, [&] {
        const double ms = elapsedMs(polled, Clock::now());
        if (!firstMs) firstMs = ms;
        if (!allMs && nodes.size() >= expected) {
            allMs = ms;
            finishWhenDone();
        }
    });
    QObject::connect(&discovery.scanTimer(), &QTimer::timeout, [&] {
        atWindowEnd = nodes.size();
        finishWhenDone();
    });
    QTimer::singleShot(options->giveUpSeconds * 1000, &qapp, &QApplication::quit);

    const std::string pollDelay = pollDelayText(rigState());  // not while replies arrive
    app.start();  // the endpoint, then the scan: its poll is the last thing sent
    polled = Clock::now();
    auto* endpoint = qobject_cast<zeph::discovery::UdpEndpoint*>(discovery.link());
    header("bench_scan: build = " + buildDescription() + ", expected = " +
           std::to_string(expected) + " nodes, interface = " +
           discovery.ownAddress().toStdString() + " / " + discovery.selectedSubnet().toStdString() +
           ", receive buffer = " + std::to_string(endpoint ? endpoint->receiveBufferBytes() : 0) +
           " bytes, scan window = " + std::to_string(discovery.kScanWindowMs) +
           " ms, gives up after " + std::to_string(options->giveUpSeconds) +
           " s, rig poll delay = " + pollDelay + " (node 0)");
    if (!endpoint || !endpoint->isBound()) {
        std::fprintf(stderr, "bench_scan: the UDP endpoint is not bound\n");
        return 1;
    }

    QApplication::exec();

    const int listed = nodes.size();
    if (firstMs) figure("scan.first_listed", *firstMs, "ms", "after the poll");
    if (allMs)
        figure("scan.all_listed", *allMs, "ms", "after the poll");
    else
        std::printf("scan.all_listed = none  (gave up after %d s)\n", options->giveUpSeconds);
    if (atWindowEnd) figure("scan.listed_at_window_end", *atWindowEnd, "nodes");
    figure("scan.listed", listed, "nodes", "at the end");
    figure("scan.lost", std::max(0, expected - listed), "nodes", "of " + std::to_string(expected));
    // What left the rig: replies lost on the way differ from those never sent.
    const QJsonObject counters = rigState().value(QStringLiteral("counters")).toObject();
    figure("scan.rig_sent", counters.value(QStringLiteral("sent")).toInt(), "datagrams");
    figure("scan.rig_send_errors", counters.value(QStringLiteral("sendErrors")).toInt(), "datagrams");
    return 0;
}
