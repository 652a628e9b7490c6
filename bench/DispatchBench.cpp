// bench_dispatch: the reply dispatch of the whole application (controller,
// main window shown offscreen, fake endpoint) fed N distinct poll replies,
// then the same N nodes again (updates in place).
//
//   bench_dispatch [--runs R] [N...]        (default N: 100 1000 5000)

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Figures.h"
#include "support/FakeDatagramLink.h"
#include "support/ScriptedAlerts.h"
#include "discovery/TestPackets.h"  // tests/discovery
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

using namespace zeph::bench;
using zeph::testing::FakeDatagramLink;
using zeph::ui::AppDelegate;

namespace {

// The computer at 10.77.0.1/16; the nodes answer from 10.77.1.0 upward.
zeph::discovery::InterfaceEntry computer() {
    return zeph::testing::ethernet("eth0", "10.77.0.1", "255.255.0.0", "10.77.255.255");
}

struct Replies {
    QList<QByteArray> datagrams;
    QStringList sources;
};

// One poll reply per node; `round` changes the node report as a node's
// counter would.
Replies replies(int n, int round) {
    Replies r;
    for (int i = 0; i < n; ++i) {
        zeph::testing::PollReply reply;
        reply.ip = QStringLiteral("10.77.%1.%2").arg(1 + i / 256).arg(i % 256);
        reply.shortName = QStringLiteral("Node %1").arg(i + 1, 4, 10, QLatin1Char('0')).toLatin1();
        reply.nodeReport =
            QStringLiteral("#0001 [%1] Power On Tests successful").arg(round, 4, 10, QLatin1Char('0')).toLatin1();
        r.datagrams << reply.bytes();
        r.sources << reply.ip;
    }
    return r;
}

// Model signals of the node table while it is fed.
struct ModelCounts {
    int rowsInserted = 0;
    int resets = 0;
    int rowsChanged = 0;
};

struct Pass {
    double usPerReply = 0;
    double tableMs = 0;  // from the first reply until the view has processed all rows
    ModelCounts counts;
    bool complete = false;  // every node listed, once, in the model and the view
};

class Bench {
public:
    Bench() {
        AppDelegate::Platform platform;
        platform.lister = std::make_unique<zeph::discovery::FixedInterfaceLister>(
            QList<zeph::discovery::InterfaceEntry>{computer()});
        platform.linkFactory = [this] {
            auto fake = std::make_unique<FakeDatagramLink>();
            m_link = fake.get();
            return fake;
        };
        platform.alerts = std::make_unique<zeph::testing::ScriptedAlerts>();
        m_app = std::make_unique<AppDelegate>(std::make_unique<zeph::ui::MainWindow>(),
                                              std::move(platform));
        m_app->window().show();
        m_app->start();
        m_table = m_app->window().findChild<QTableView*>(QStringLiteral("deviceTable"));

        auto& nodes = m_app->discovery().nodes();
        QObject::connect(&nodes, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) {
                             m_counts.rowsInserted += last - first + 1;
                         });
        QObject::connect(&nodes, &QAbstractItemModel::modelReset, [this] { ++m_counts.resets; });
        QObject::connect(&nodes, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             m_counts.rowsChanged += to.row() - from.row() + 1;
                         });
    }

    bool ready() const { return m_link && m_table; }

    // A new scan (empties the list), then the replies of new nodes.
    Pass listNew(const Replies& r) {
        m_app->discovery().scan();
        m_link->clearSent();
        QApplication::processEvents();
        return feed(r);
    }
    // The same nodes again: each reply updates its row.
    Pass update(const Replies& r) { return feed(r); }

private:
    Pass feed(const Replies& r) {
        m_counts = {};
        const qsizetype n = r.datagrams.size();
        const Clock::time_point start = Clock::now();
        for (qsizetype i = 0; i < n; ++i) m_link->inject(r.datagrams[i], r.sources[i]);
        const Clock::time_point dispatched = Clock::now();
        QApplication::processEvents();  // layout and paint of the shown table
        const Clock::time_point shown = Clock::now();

        Pass p;
        p.usPerReply = elapsedUs(start, dispatched) / static_cast<double>(n);
        p.tableMs = elapsedMs(start, shown);
        p.counts = m_counts;
        p.complete = m_app->discovery().nodes().size() == n && m_table->model()->rowCount() == n &&
                     m_table->verticalHeader()->count() == n;
        return p;
    }

    std::unique_ptr<AppDelegate> m_app;
    FakeDatagramLink* m_link = nullptr;
    QTableView* m_table = nullptr;
    ModelCounts m_counts;
};

// The median of the runs' values of one field of a pass.
template <class Get>
double medianOf(const std::vector<Pass>& passes, Get get) {
    std::vector<double> values;
    for (const Pass& p : passes) values.push_back(get(p));
    return median(values);
}

// Figures of one kind of pass at one N; false when a run lost or reset rows.
bool report(const char* kind, int n, const std::vector<Pass>& passes, int expectedInserts) {
    const std::string at = "[N=" + std::to_string(n) + "]";
    const std::string runs = "median of " + std::to_string(passes.size()) + " runs";
    figure(std::string("dispatch.") + kind + at, medianOf(passes, [](const Pass& p) { return p.usPerReply; }),
           "us/reply", runs);
    figure(std::string("dispatch.") + kind + "_table" + at,
           medianOf(passes, [](const Pass& p) { return p.tableMs; }), "ms", runs + ", all rows in the view");
    const ModelCounts& c = passes.back().counts;  // of the last run
    figure(std::string("dispatch.") + kind + "_rows_inserted" + at, c.rowsInserted, "rows");
    figure(std::string("dispatch.") + kind + "_rows_changed" + at, c.rowsChanged, "rows");
    figure(std::string("dispatch.") + kind + "_model_resets" + at, c.resets, "resets");
    bool sound = true;
    for (const Pass& p : passes)
        sound = sound && p.complete && p.counts.rowsInserted == expectedInserts && p.counts.resets == 0;
    return sound;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);

    int runs = 5;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (const int n = std::atoi(argv[i]); n > 0 && n <= 60000) {
            sizes.push_back(n);
        } else {
            std::fprintf(stderr, "usage: bench_dispatch [--runs R] [N...] (1 <= N <= 60000)\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {100, 1000, 5000};

    Bench bench;
    if (!bench.ready()) {
        std::fprintf(stderr, "bench_dispatch: the window has no device table or no endpoint\n");
        return 1;
    }
    header("bench_dispatch: build = " + buildDescription() + ", platform = " +
           QApplication::platformName().toStdString() + ", window shown, fake endpoint, runs = " +
           std::to_string(runs) + " (median)");

    bool sound = true;
    for (const int n : sizes) {
        const Replies fresh = replies(n, 0);
        const Replies again = replies(n, 1);
        std::vector<Pass> listed, updated;
        for (int r = 0; r < runs; ++r) {
            listed.push_back(bench.listNew(fresh));
            updated.push_back(bench.update(again));
        }
        sound = report("new", n, listed, n) && sound;
        sound = report("update", n, updated, 0) && sound;
    }
    if (!sound) {
        std::fprintf(stderr, "bench_dispatch: a run did not list every node exactly once by row "
                             "insertion (see the figures)\n");
        return 1;
    }
    return 0;
}
