// bench_ingest: how the application takes in bursts of poll replies, against
// a bare recvmmsg reader on the same bursts, on the computer side of
// scripts/privnet with 10 000 virtual nodes:
//
//   scripts/privnet --nodes 10000 -- bench_ingest [--datagrams D,D...] [--keep-seconds S]
//
// Each burst is tight (every reply at once) or spread (over 0-1000 ms), of D
// datagrams (default 2000, 10000 and 20000; beyond one per node, bound devices
// answer too), taken once with the largest receive buffer the kernel grants
// and once with a stock desktop's. For each, the bare reader takes the burst
// with no application socket open, then the application (the real window,
// offscreen) takes it through its scan, twice (one take for the CPU, one for
// the longest stall). Then the application keeps every node
// live with Keep Polling for S seconds (default 15; 0: not). A summary of the
// goals ends the output. No figure fails anything: the exit status is 0
// unless the benchmark could not run.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>

#include "Figures.h"
#include "Kernel.h"
#include "discovery/UdpEndpoint.h"
#include "e2e/RigControl.h"  // tests/e2e
#include "protocol/ArtNetNode.h"
#include "protocol/Records.h"
#include "support/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using namespace zeph::bench;
using zeph::testing::RigControl;
using zeph::ui::AppDelegate;

namespace {

// Each burst is taken by the application twice: once with a 5 ms heartbeat
// on the window's thread for its longest stall, and once watched only every
// 50 ms for its CPU, as waking the thread every 5 ms costs it (on a virtual
// machine) about as much as a spread burst's replies do.
constexpr int kHeartbeatMs = 5;       // the stall probe's interval
constexpr int kWatchMs = 50;          // the CPU take's
constexpr int kFirstDatagramMs = 5000;  // a burst that has not begun by then has failed
constexpr int kQuietMs = 1000;        // a burst has ended when nothing arrived for this long
constexpr int kBurstBoundMs = 30000;  // beyond the rig's poll delay: the longest a burst may take
constexpr int kCountersEveryBeats = 20;  // how often the kernel's counters are sampled
constexpr int kRigWaitMs = 15000;     // for the rig to confirm what it sent
constexpr int kMaxDevicesPerNode = 17;  // the root and the rig's 16 bound devices at most (NodeSpec::kMaxExtraBinds)

struct Options {
    std::vector<int> datagrams{2000, 10000, 20000};
    int keepSeconds = 15;
};

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--datagrams") {
            o.datagrams.clear();
            std::istringstream list(value);
            for (std::string item; std::getline(list, item, ',');) {
                const int d = std::atoi(item.c_str());
                if (d <= 0) return std::nullopt;
                o.datagrams.push_back(d);
            }
        } else if (arg == "--keep-seconds") {
            o.keepSeconds = std::atoi(value.c_str());
            if (o.keepSeconds < 0) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

struct Pattern {
    std::string name;
    int pollDelayMinMs;
    int pollDelayMaxMs;
};
const Pattern kTight{"tight", 0, 0};
const Pattern kSpread{"spread", 0, 1000};  // the spread Art-Net advises nodes to use

struct Buffer {
    std::string name;  // "max" or "stock"
    int request;       // bytes asked of the kernel
};

// D datagrams: nodes 0..nodes-1 answer with `devices` replies each.
struct Burst {
    Pattern pattern;
    int datagrams;
    int nodes;
    int devices;
    Buffer buffer;

    std::string key() const {
        return "[" + pattern.name + ",D=" + std::to_string(datagrams) + ",rcvbuf=" + buffer.name + "]";
    }
};

// What one reader took of a burst.
struct Take {
    bool ran = false;
    long long received = 0;  // datagrams of the rig read (the own poll not counted)
    double cpuSeconds = 0;   // from the poll to the end of the burst
    double ms = 0;           // from the poll to the last datagram or row
    UdpCounters kernel;      // deltas over the burst
    long long rigSent = 0;
    int granted = 0;         // receive buffer, as the kernel reports it
    // The application only.
    int listed = 0;
    double stallMs = 0;

    double usPerDatagram() const { return received > 0 ? cpuSeconds * 1e6 / double(received) : 0; }
};

// ---- The rig -------------------------------------------------------------------------

struct RigCounters {
    long long received = -1;  // -1: the rig did not answer
    long long sent = 0;
    long long pending = 0;
};

RigCounters rigCounters() {
    const QJsonObject d = RigControl::query(QStringLiteral("dump 0"));
    if (!d.value(QStringLiteral("ok")).toBool()) return {};
    const QJsonObject c = d.value(QStringLiteral("counters")).toObject();
    return {c.value(QStringLiteral("received")).toInteger(), c.value(QStringLiteral("sent")).toInteger(),
            d.value(QStringLiteral("pending")).toInteger()};
}

bool rigSet(const std::string& command) {
    if (RigControl::ok(QString::fromStdString(command))) return true;
    std::fprintf(stderr, "bench_ingest: the rig refused \"%s\"\n", command.c_str());
    return false;
}

// Serves the event loop for ms.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Serves the event loop until `done` or `ms` have passed.
template <class Done>
bool waitFor(Done&& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        runEventsFor(20);
    }
    return true;
}

// Until the rig has sent `target` datagrams since `before` and holds none.
long long waitRigSent(const RigCounters& before, long long target) {
    RigCounters now;
    waitFor([&] {
        now = rigCounters();
        return now.received < 0 || (now.sent - before.sent >= target && now.pending == 0);
    }, kRigWaitMs);
    return now.sent - before.sent;
}

// Every node silent but the burst's, which answer as the burst's pattern says.
bool shapeRig(const Burst& b, int rigNodes) {
    bool ok = rigSet("set * pollDelay " + std::to_string(b.pattern.pollDelayMinMs) + " " +
                     std::to_string(b.pattern.pollDelayMaxMs)) &&
              rigSet("set * extraBinds " + std::to_string(b.devices - 1)) &&
              rigSet("set * loss 0");
    if (ok && b.nodes < rigNodes)
        ok = rigSet("set " + std::to_string(b.nodes) + "-" + std::to_string(rigNodes - 1) + " loss 1");
    return ok;
}

// ---- The bare reader ------------------------------------------------------------------

// A tight recvmmsg loop on its own socket: the reference cost of taking a
// datagram off the kernel.
Take bareBurst(const Burst& b, const std::string& broadcast, std::uint32_t ownAddress) {
    Take t;
    std::string error;
    const int fd = openSharedUdpSocket(zeph::protocol::kArtNetPort, b.buffer.request, &error);
    if (fd < 0) {
        std::fprintf(stderr, "bench_ingest: bare reader: %s\n", error.c_str());
        return t;
    }
    t.granted = grantedReceiveBuffer(fd);

    constexpr int kBatch = 64;
    constexpr int kDatagramBytes = 1500;
    std::vector<std::uint8_t> space(kBatch * kDatagramBytes);
    std::array<mmsghdr, kBatch> messages{};
    std::array<iovec, kBatch> vectors{};
    std::array<sockaddr_in, kBatch> senders{};
    for (int i = 0; i < kBatch; ++i) {
        vectors[i] = {space.data() + i * kDatagramBytes, kDatagramBytes};
        messages[i].msg_hdr.msg_iov = &vectors[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &senders[i];
    }
    const zeph::protocol::Datagram poll = zeph::protocol::ArtNetNode().CreateArtPoll();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(zeph::protocol::kArtNetPort);
    ::inet_pton(AF_INET, broadcast.c_str(), &to.sin_addr);

    const RigCounters rigBefore = rigCounters();
    const UdpCounters before = readUdpCounters();
    const double cpuStart = cpuSeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    if (::sendto(fd, poll.data(), poll.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        std::fprintf(stderr, "bench_ingest: bare reader: cannot send the poll: %s\n", std::strerror(errno));
        ::close(fd);
        return t;
    }
    while (t.received < b.datagrams) {
        for (auto& m : messages) m.msg_hdr.msg_namelen = sizeof(sockaddr_in);
        const int n = ::recvmmsg(fd, messages.data(), kBatch, MSG_DONTWAIT, nullptr);
        if (n > 0) {
            for (int i = 0; i < n; ++i)
                if (senders[i].sin_addr.s_addr != ownAddress) ++t.received;
            last = Clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        const Clock::time_point now = Clock::now();
        const double waited = elapsedMs(last, now);
        const int allowance = t.received == 0 ? kFirstDatagramMs : kQuietMs;
        pollfd p{fd, POLLIN, 0};
        if (elapsedMs(start, now) > b.pattern.pollDelayMaxMs + kBurstBoundMs || waited >= allowance ||
            ::poll(&p, 1, int(allowance - waited)) == 0)
            break;
    }
    t.cpuSeconds = cpuSeconds() - cpuStart;
    t.ms = elapsedMs(start, last);
    t.kernel = readUdpCounters() - before;
    ::close(fd);
    t.rigSent = waitRigSent(rigBefore, b.datagrams);
    t.ran = true;
    return t;
}

// ---- The application ------------------------------------------------------------------

// The whole application with the real window shown offscreen, whose endpoint
// asks for the buffer it is given; with none it has no endpoint, and the
// port is the bare reader's alone (unicast replies reach one socket only).
class AppUnderTest {
public:
    explicit AppUnderTest(bool keepPolling, int bufferRequest) : m_bufferRequest(bufferRequest) {
        AppDelegate::Platform platform = AppDelegate::systemPlatform();
        platform.alerts = std::make_unique<zeph::testing::ScriptedAlerts>();  // never blocks
        platform.keepPolling = keepPolling;
        platform.linkFactory = [this]() -> std::unique_ptr<zeph::discovery::DatagramLink> {
            if (m_bufferRequest <= 0) return nullptr;
            return std::make_unique<zeph::discovery::UdpEndpoint>(zeph::protocol::kArtNetPort,
                                                                  m_bufferRequest);
        };
        m_app = std::make_unique<AppDelegate>(std::make_unique<zeph::ui::MainWindow>(),
                                              std::move(platform));
        m_app->window().show();
    }

    AppDelegate& app() { return *m_app; }
    zeph::discovery::Discovery& discovery() { return m_app->discovery(); }
    int rows() const { return m_app->discovery().nodes().rowCount(); }

    // A fresh endpoint asking for that buffer (0: none), by the interface
    // pop-up's path, which scans at once.
    void reopen(int bufferRequest) {
        m_bufferRequest = bufferRequest;
        discovery().interfaceIPSelector();
    }
    int granted() {
        const zeph::discovery::DatagramLink* link = discovery().link();
        return link ? link->receiveBufferGranted() : 0;
    }
    bool bound() const { return m_app->discovery().portBound(); }

private:
    int m_bufferRequest;
    std::unique_ptr<AppDelegate> m_app;
};

// The application's scan takes the burst, watched by a timer on the window's
// thread every beatMs, which finds its longest stall and its end; the
// timer's handler does not count as the application's CPU (its wake-ups do).
Take appBurst(AppUnderTest& a, const Burst& b, int rigNodes, int beatMs) {
    Take t;
    // The endpoint opens with a scan of its own, which the rig lets go unanswered.
    const RigCounters muted = rigCounters();
    if (!rigSet("set * loss 1")) return t;
    a.reopen(b.buffer.request);
    if (!a.bound()) {
        std::fprintf(stderr, "bench_ingest: the application's endpoint is not bound\n");
        return t;
    }
    t.granted = a.granted();
    if (!waitFor([&] { return rigCounters().received > muted.received; }, kRigWaitMs) ||
        !shapeRig(b, rigNodes))
        return t;
    runEventsFor(100);  // the window settles

    const RigCounters rigBefore = rigCounters();
    const UdpCounters before = readUdpCounters();
    QEventLoop loop;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(beatMs);
    int beats = 0;
    int lastRows = 0;
    UdpCounters lastSeen = before;
    double cpuAtProgress = 0;
    double cpuEnd = 0;
    Clock::time_point start, lastBeat, lastProgress, end;
    double longestGapMs = 0;
    // The probe's own CPU (its handler), which is not the application's.
    double probeCpu = 0, probeAtProgress = 0, probeAtEnd = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double probeStart = threadCpuSeconds();
        struct Charge {
            double& total;
            double from;
            ~Charge() { total += threadCpuSeconds() - from; }
        } charge{probeCpu, probeStart};
        const Clock::time_point now = Clock::now();
        longestGapMs = std::max(longestGapMs, elapsedMs(lastBeat, now));
        lastBeat = now;
        const int rows = a.rows();
        bool progress = rows != lastRows;
        lastRows = rows;
        if (rows >= b.nodes || ++beats % kCountersEveryBeats == 0) {
            const UdpCounters c = readUdpCounters();
            progress = progress || c.inDatagrams != lastSeen.inDatagrams || c.inErrors != lastSeen.inErrors;
            lastSeen = c;
            // Every datagram read (the own poll among them) or dropped.
            const UdpCounters d = c - before;
            if (rows >= b.nodes && d.inDatagrams - 1 + d.inErrors >= b.datagrams) {
                cpuEnd = cpuSeconds();
                probeAtEnd = probeCpu;
                end = now;
                loop.quit();
                return;
            }
        }
        if (progress) {
            lastProgress = now;
            cpuAtProgress = cpuSeconds();
            probeAtProgress = probeCpu;
        }
        const bool begun = lastProgress != start;
        if (elapsedMs(lastProgress, now) > (begun ? kQuietMs : kFirstDatagramMs) ||
            elapsedMs(start, now) > b.pattern.pollDelayMaxMs + kBurstBoundMs) {
            cpuEnd = cpuAtProgress;
            probeAtEnd = probeAtProgress;
            end = lastProgress;
            loop.quit();
        }
    });

    const double cpuStart = cpuSeconds();
    cpuAtProgress = cpuStart;
    start = lastProgress = Clock::now();
    a.discovery().scan();
    lastBeat = Clock::now();  // the stall probe starts once the poll is out
    beat.start();
    loop.exec();
    beat.stop();

    t.ms = elapsedMs(start, end);
    t.cpuSeconds = cpuEnd - cpuStart - probeAtEnd;
    t.stallMs = std::max(0.0, longestGapMs - beatMs);
    t.listed = a.rows();
    t.kernel = readUdpCounters() - before;
    t.received = std::max(0LL, t.kernel.inDatagrams - 1);  // not the own poll
    t.rigSent = waitRigSent(rigBefore, b.datagrams);
    t.ran = true;
    return t;
}

// The CPU take's figures, with the stall of the heartbeat's take, and of
// both the more datagrams lost and the fewer nodes listed.
Take appTakes(AppUnderTest& a, const Burst& b, int rigNodes) {
    const Take stall = appBurst(a, b, rigNodes, kHeartbeatMs);
    Take t = appBurst(a, b, rigNodes, kWatchMs);
    if (!stall.ran || !t.ran) return {};
    t.stallMs = stall.stallMs;
    if (stall.kernel.inErrors > t.kernel.inErrors) t.kernel = stall.kernel;
    t.listed = std::min(t.listed, stall.listed);
    return t;
}

// ---- Output ---------------------------------------------------------------------------

void printTake(const std::string& who, const Burst& b, const Take& t) {
    const std::string key = b.key();
    if (!t.ran) {
        std::printf("ingest.%s%s = none  (could not run)\n", who.c_str(), key.c_str());
        return;
    }
    const std::string sent = "rig sent " + std::to_string(t.rigSent) + " of " + std::to_string(b.datagrams);
    figure("ingest." + who + "_lost" + key, double(t.kernel.inErrors), "datagrams",
           "kernel InErrors; RcvbufErrors " + std::to_string(t.kernel.rcvbufErrors) + ", NoPorts " +
               std::to_string(t.kernel.noPorts) + "; " + sent);
    figure("ingest." + who + "_cpu" + key, t.usPerDatagram(), "us/datagram",
           std::to_string(t.received) + " received, " + std::to_string(int(t.cpuSeconds * 1e3 + 0.5)) +
               " ms CPU, buffer " + bufferText(t.granted));
    figure("ingest." + who + "_time" + key, t.ms, "ms", "poll to the last datagram or row");
    if (who == "app") {
        figure("ingest.app_listed" + key, t.listed, "nodes", "of " + std::to_string(b.nodes));
        figure("ingest.app_stall" + key, t.stallMs, "ms",
               "longest event-loop gap beyond the " + std::to_string(kHeartbeatMs) + " ms heartbeat");
    }
}

struct KeepLive {
    bool ran = false;
    int listedAtWindowEnd = 0;
    int listed = 0;
    int offline = 0;
    double seconds = 0;
    double cpuPercent = 0;
    UdpCounters kernel;
};

// The application scans, then keeps every node live with Keep Polling.
KeepLive keepLive(int rigNodes, int bufferRequest, int seconds) {
    KeepLive k;
    const Burst all{kSpread, rigNodes, rigNodes, 1, {"max", bufferRequest}};
    if (!shapeRig(all, rigNodes)) return k;
    AppUnderTest a(true, bufferRequest);
    bool windowEnded = false;
    QObject::connect(&a.discovery().scanTimer(), &QTimer::timeout, [&] { windowEnded = true; });
    a.app().start();
    if (!a.bound() ||
        !waitFor([&] { return windowEnded; }, zeph::discovery::Discovery::kScanWindowMs + kRigWaitMs))
        return k;
    k.listedAtWindowEnd = a.rows();

    const UdpCounters before = readUdpCounters();
    const double cpuStart = cpuSeconds();
    const Clock::time_point start = Clock::now();
    runEventsFor(seconds * 1000);
    k.seconds = elapsedMs(start, Clock::now()) / 1e3;
    k.cpuPercent = (cpuSeconds() - cpuStart) / k.seconds * 100;
    k.kernel = readUdpCounters() - before;
    k.listed = a.rows();
    const zeph::discovery::NodeList& nodes = a.discovery().nodes();
    for (int row = 0; row < k.listed; ++row) k.offline += nodes.isOffline(row) ? 1 : 0;
    k.ran = true;
    return k;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: scripts/privnet --nodes 10000 -- bench_ingest "
                             "[--datagrams D,D...] [--keep-seconds S]\n");
        return 2;
    }
    // The scans broadcast on every usable interface's network: only on the private one.
    const QString own = qEnvironmentVariable("PRIVNET_ADDRESS");
    if (own.isEmpty() || qEnvironmentVariableIsEmpty("NODESIM_CONTROL")) {
        std::fprintf(stderr, "bench_ingest: runs on the computer side of scripts/privnet\n");
        return 2;
    }
    in_addr ownAddress{};
    ::inet_pton(AF_INET, own.toLatin1().constData(), &ownAddress);
    const int rigNodes = RigControl::query(QStringLiteral("ping")).value(QStringLiteral("nodes")).toInt();
    if (rigNodes <= 0 || !readUdpCounters().ok) {
        std::fprintf(stderr, "bench_ingest: %s\n", rigNodes <= 0 ? "the rig does not answer"
                                                                 : "no UDP counters in /proc/net/snmp");
        return 2;
    }
    if (!rigSet("reset")) return 1;

    const int cap = receiveBufferCap();
    const std::vector<Buffer> buffers{
        {"max", cap > 0 ? cap : zeph::discovery::UdpEndpoint::kReceiveBufferBytes},
        {"stock", kStockReceiveBufferCap}};
    std::vector<Burst> bursts;
    for (const Pattern& pattern : {kTight, kSpread}) {
        for (int d : options->datagrams) {
            const int devices = (d + rigNodes - 1) / rigNodes;
            if (devices > kMaxDevicesPerNode || d % devices != 0) {
                header("skipped: " + std::to_string(d) + " datagrams from " + std::to_string(rigNodes) +
                       " nodes (at most " + std::to_string(kMaxDevicesPerNode) + " devices each, evenly)");
                continue;
            }
            for (const Buffer& buffer : buffers) bursts.push_back({pattern, d, d / devices, devices, buffer});
        }
    }

    AppUnderTest app(false, 0);
    app.app().start();  // no endpoint yet: no poll
    const std::string broadcast = app.discovery().broadcastDestination().toStdString();
    header("bench_ingest: build = " + buildDescription() + ", rig = " + std::to_string(rigNodes) +
           " nodes, interface = " + app.discovery().ownAddress().toStdString() + " / " +
           app.discovery().selectedSubnet().toStdString() + ", polls to " + broadcast +
           ", net.core.rmem_max = " + (cap > 0 ? std::to_string(cap) : std::string("unreadable")) +
           "; receive buffers asked: max " + std::to_string(buffers[0].request) + ", stock " +
           std::to_string(buffers[1].request) + " bytes");
    header("a burst: the rig's replies to one poll; tight: all at once, spread: over " +
           std::to_string(kSpread.pollDelayMinMs) + "-" + std::to_string(kSpread.pollDelayMaxMs) +
           " ms; it ends when every datagram is read or dropped and every node listed, or after " +
           std::to_string(kQuietMs) + " ms without any");
    header("bare: a recvmmsg loop on its own socket, the application's closed; app: its scan, the "
           "window shown offscreen; lost: the kernel's UDP InErrors in this namespace; cpu: "
           "getrusage user+sys of this process over the burst, less its watch's own handler, "
           "per datagram read, from a take watched every " + std::to_string(kWatchMs) +
           " ms; stall: from another take with a " + std::to_string(kHeartbeatMs) + " ms heartbeat");

    std::map<std::string, std::pair<Take, Take>> takes;  // by key: bare, app
    for (const Burst& b : bursts) {
        app.reopen(0);  // the port is the bare reader's
        if (!shapeRig(b, rigNodes)) return 1;
        const Take bare = bareBurst(b, broadcast, ownAddress.s_addr);
        printTake("bare", b, bare);
        const Take appTake = appTakes(app, b, rigNodes);
        printTake("app", b, appTake);
        if (bare.ran && appTake.ran && bare.usPerDatagram() > 0)
            figure("ingest.cpu_ratio" + b.key(), appTake.usPerDatagram() / bare.usPerDatagram(), "x bare");
        takes[b.key()] = {bare, appTake};
    }
    app.reopen(0);

    KeepLive live;
    if (options->keepSeconds > 0) {
        live = keepLive(rigNodes, buffers[0].request, options->keepSeconds);
        if (live.ran) {
            figure("ingest.keep_live_cpu", live.cpuPercent, "% of one core",
                   std::to_string(live.listed) + " nodes listed (" + std::to_string(live.listedAtWindowEnd) +
                       " at the scan window's end, " + std::to_string(live.offline) + " offline), polls every " +
                       std::to_string(zeph::discovery::KeepPolling::kIntervalMs / 1000) + " s, over " +
                       std::to_string(int(live.seconds + 0.5)) + " s after the scan window; " +
                       std::to_string(live.kernel.inDatagrams) + " datagrams read, " +
                       std::to_string(live.kernel.inErrors) + " lost");
        } else {
            std::printf("ingest.keep_live_cpu = none  (could not run)\n");
        }
    }

    // ---- The goals ----
    header("summary: the goals of the node table at scale, measured in this run (informative)");
    const auto take = [&](const Pattern& p, int d, const std::string& buffer) -> const std::pair<Take, Take>* {
        const auto it = takes.find("[" + p.name + ",D=" + std::to_string(d) + ",rcvbuf=" + buffer + "]");
        return it == takes.end() || !it->second.second.ran ? nullptr : &it->second;
    };
    const auto lostRow = [&](const std::string& name, const Pattern& p, int d, const std::string& buffer,
                             const std::string& goal) {
        const auto* t = take(p, d, buffer);
        if (!t) return;
        const Take& app = t->second;
        figure(name, double(app.kernel.inErrors), "datagrams lost",
               goal + "; listed " + std::to_string(app.listed) + ", the bare loop lost " +
                   std::to_string(t->first.kernel.inErrors) + "; buffer " + bufferText(app.granted));
    };
    const int nodes10k = std::min(rigNodes, 10000);
    lostRow("lost.spread_" + std::to_string(nodes10k), kSpread, nodes10k, "max",
            "goal 0, all listed: keep");
    lostRow("lost.tight_20000", kTight, 20000, "max", "goal 0");
    lostRow("lost.tight_20000_stock_buffer", kTight, 20000, "stock", "goal 0");
    const auto ratioRow = [&](const std::string& name, const Pattern& p, int d, const std::string& goal) {
        const auto* t = take(p, d, "max");
        if (!t || t->first.usPerDatagram() <= 0) return;
        figure(name, t->second.usPerDatagram() / t->first.usPerDatagram(), "x bare",
               goal + "; " + std::to_string(int(t->second.usPerDatagram() * 1e3 + 0.5)) + " vs " +
                   std::to_string(int(t->first.usPerDatagram() * 1e3 + 0.5)) + " ns/datagram");
    };
    ratioRow("ratio.cpu_tight_burst", kTight, 20000, "goal <= 2; 20000 datagrams at once");
    ratioRow("ratio.cpu_spread_2000", kSpread, 2000, "goal <= 3; 2000 over 1 s");
    double worstStall = -1;
    std::string worstKey;
    for (const auto& [key, t] : takes) {
        if (t.second.ran && t.second.stallMs > worstStall) {
            worstStall = t.second.stallMs;
            worstKey = key;
        }
    }
    if (worstStall >= 0) figure("stall.longest", worstStall, "ms", "goal <= 20; of every burst, at " + worstKey);
    if (live.ran)
        figure("cpu.keep_live", live.cpuPercent, "% of one core",
               "goal <= 10; " + std::to_string(live.listed) + " nodes, a poll every 3 s");
    return 0;
}
