// bench_flood: the memory the application holds under the floods a hostile or
// broken network can send: 200 000 forged poll replies of distinct nodes, and
// while an alert is open 600 000 poll replies, then 100 000 datagrams of 9 KiB
// that begin with the Art-Net header (the controller and main window shown
// offscreen, fake endpoint). Flat means: the growth stays near the bounded
// list's and the bounded queue's own size.
//
//   bench_flood [--replies N] [--held N] [--held-large N]

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Figures.h"
#include "discovery/TestPackets.h"  // tests/discovery
#include "discovery/UdpSocket.h"
#include "support/FakeDatagramLink.h"
#include "support/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using namespace zeph::bench;
using zeph::testing::FakeDatagramLink;
using zeph::testing::ScriptedAlerts;
using zeph::ui::AppDelegate;

namespace {

// Resident memory of the process, MiB (Linux); 0 where it cannot be read.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

QByteArray forgedReply(int i) {
    zeph::testing::PollReply reply;
    reply.ip = QStringLiteral("10.%1.%2.%3").arg(1 + i / 65536).arg((i / 256) % 256).arg(i % 256);
    reply.shortName = "Forged";
    return reply.bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    int replies = 200000, held = 600000, heldLarge = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--replies") == 0) replies = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--held") == 0) held = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--held-large") == 0) heldLarge = std::max(0, std::atoi(argv[i + 1]));
    }

    AppDelegate::Platform platform;
    platform.lister = std::make_unique<zeph::discovery::FixedInterfaceLister>(
        QList<zeph::discovery::InterfaceEntry>{
            zeph::testing::ethernet("eth0", "10.0.0.1", "255.0.0.0", "10.255.255.255")});
    FakeDatagramLink* link = nullptr;
    platform.linkFactory = [&link] {
        auto fake = std::make_unique<FakeDatagramLink>();
        link = fake.get();
        return fake;
    };
    auto scripted = std::make_unique<ScriptedAlerts>();
    ScriptedAlerts* alerts = scripted.get();
    platform.alerts = std::move(scripted);
    AppDelegate app(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    app.window().show();
    app.start();
    QApplication::processEvents();
    header("bench_flood: build = " + buildDescription() + ", platform = " +
           QApplication::platformName().toStdString() + ", window shown, fake endpoint");

    const double start = residentMiB();
    for (int i = 0; i < replies; ++i) link->inject(forgedReply(i), QStringLiteral("10.200.0.1"));
    QApplication::processEvents();
    const double afterReplies = residentMiB();
    const int listed = app.discovery().nodes().size();
    figure("flood.replies_listed", listed, "nodes", std::to_string(replies) + " forged replies");
    figure("flood.replies_rss_growth", afterReplies - start, "MiB", std::to_string(replies) + " forged replies");

    // Datagrams arrive while an alert is open: they wait up to the bound. Each
    // is a buffer of its own, as the socket delivers them. Figures named
    // flood.<name>_dropped and flood.<name>_rss_growth.
    const auto heldFlood = [&](const std::string& name, const QByteArray& datagram, int count,
                               const std::string& what) {
        app.discovery().gate().resetDropped();
        alerts->whileOpen([&](const zeph::discovery::Alert&) {
            for (int i = 0; i < count; ++i) {
                QByteArray own = datagram;
                own[13] = static_cast<char>(i);  // detaches
                link->inject(own, QStringLiteral("10.200.0.1"));
            }
        });
        const double before = residentMiB();
        const std::size_t queuedBefore = app.discovery().gate().queued();
        app.discovery().alerts().run(zeph::discovery::Alert::refusal(QStringLiteral("Flood")));
        const double whileHeld = residentMiB();
        const std::string params = std::to_string(count) + " " + what + " while an alert was open";
        figure("flood." + name + "_dropped", static_cast<double>(app.discovery().gate().dropped()),
               "datagrams", params + ", " + std::to_string(queuedBefore) + " held before");
        figure("flood." + name + "_rss_growth", whileHeld - before, "MiB", params);
        QApplication::processEvents();
    };
    heldFlood("held", forgedReply(0), held, "poll replies");
    // The longest datagram the socket reads, beginning with the Art-Net header.
    QByteArray large = forgedReply(0);
    large.resize(zeph::discovery::UdpSocket::kMaxDatagramBytes, 'x');
    heldFlood("held_large", large, heldLarge, "9 KiB datagrams");
    figure("flood.rss", residentMiB(), "MiB", "after every flood");
    return listed <= zeph::discovery::NodeList::kMaxNodes ? 0 : 1;
}
