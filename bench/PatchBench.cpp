// bench_patch: the patch window over 20 000 fixtures (50 nodes x 4 ports x
// 100 fixtures, each port its own universe, one clash on each): building the
// patch from the store, clash detection, a port's change, and the window's
// sort and filter (offscreen, until the table has painted).
//
//   bench_patch [--runs R]

#include <QApplication>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <memory>

#include "Figures.h"
#include "rdm/PatchModel.h"
#include "ui/PatchWindow.h"

using namespace zeph::bench;
using zeph::rdm::FixturePlace;
using zeph::rdm::FixtureRecord;
using zeph::rdm::FixtureStore;
using zeph::rdm::PatchModel;

namespace {

constexpr int kNodes = 50;
constexpr int kPorts = 4;
// At five slots each, a port's hundred fixtures end at slot 499, inside the 512 of a DMX universe;
// raising this or the footprint must keep the product within that limit.
constexpr int kPerPort = 100;
constexpr int kFootprint = 5;

FixturePlace placeOf(int node, int port) {
    return {QStringLiteral("10.77.1.%1").arg(node + 10), port};
}

// Unique while a port holds at most 1000 fixtures: node 25, port 2, fixture 7 gives (25 * 4 + 2) *
// 1000 + 7 = 102007. Ports 1 to 4 keep neighbouring nodes apart, as node 0 ends on 4 and node 1
// begins on 5.
zeph::protocol::RdmUid uidOf(int node, int port, int fixture) {
    return {0x7FF0, static_cast<std::uint32_t>((node * kPorts + port) * 1000 + fixture)};
}

// Every port its own universe, its fixtures side by side from slot 1; the
// last one of each port starts one slot early, on its neighbour's last slot.
void fill(FixtureStore& store) {
    for (int node = 0; node < kNodes; ++node) {
        for (int port = 1; port <= kPorts; ++port) {
            const FixturePlace place = placeOf(node, port);
            std::vector<zeph::protocol::RdmUid> uids;
            for (int i = 0; i < kPerPort; ++i) uids.push_back(uidOf(node, port, i));
            // The table comes first, because the lookups below dereference their result unchecked
            // and need the records in the store. Universes run from 0 (node 0, port 1) to 199
            // (node 49, port 4).
            store.setTable(place, QStringLiteral("Node %1").arg(node + 1, 4, 10, QLatin1Char('0')),
                           node * kPorts + port - 1, uids);
            for (int i = 0; i < kPerPort; ++i) {
                // A copy is edited, so nothing reaches the store until the update at the end of
                // the loop.
                FixtureRecord record = *store.find(place, uids[static_cast<std::size_t>(i)]);
                record.info = zeph::protocol::RdmDeviceInfo{};
                // Fixture 98 starts at 1 + 490 = 491 and covers 491 to 495; fixture 99 starts at
                // 495 instead of 496, so the two share slot 495.
                const int start = 1 + i * kFootprint - (i == kPerPort - 1 ? 1 : 0);
                record.info->dmxStartAddress = static_cast<std::uint16_t>(start);
                record.info->dmxFootprint = kFootprint;
                record.label =
                    QStringLiteral("Fixture %1.%2.%3").arg(node + 1).arg(port).arg(i + 1);
                record.model = i % 2 ? QStringLiteral("Wash 575") : QStringLiteral("Spot 300");
                store.update(record);
            }
        }
    }
}

// Passes the run's index to op, so that an operation can vary from run to run; everything op does
// counts towards the time.
template <class Op>
double medianMs(int runs, Op&& op) {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point start = Clock::now();
        op(r);
        ms.push_back(elapsedMs(start, Clock::now()));
    }
    return median(ms);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that; a value from the caller's environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after QApplication, which takes Qt's own options out of argc and argv.
    const std::optional<int> runsGiven = runsOption(argc, argv);
    if (!runsGiven) {
        std::fprintf(stderr, "usage: bench_patch [--runs R]\n");
        return 2;
    }
    const int runs = *runsGiven;
    const int total = kNodes * kPorts * kPerPort;
    header("bench_patch: " + std::to_string(total) + " fixtures (" + std::to_string(kNodes) +
           " nodes x " + std::to_string(kPorts) + " ports x " + std::to_string(kPerPort) +
           "), build " + buildDescription() + ", median of " + std::to_string(runs) + " runs");

    FixtureStore store;
    fill(store);

    // The clashes of every fixture: the rig's layout, and all on one address.
    std::vector<std::optional<zeph::rdm::PatchSpan>> spans;
    for (const FixtureRecord& fixture : store.fixtures())
        spans.push_back(zeph::rdm::spanOf(fixture));
    // The worst case: with 20 000 equal spans every fixture overlaps every other, 20 000 * 19 999
    // / 2 = 199 990 000 pairs, against one pair per port in the rig's layout.
    const std::vector<std::optional<zeph::rdm::PatchSpan>> stacked(spans.size(),
                                                                   zeph::rdm::PatchSpan{0, 1, 16});
    using Spans = std::vector<std::optional<zeph::rdm::PatchSpan>>;
    const std::pair<const char*, const Spans*> layouts[] = {
        {"clash_detection", &spans}, {"clash_detection_all_on_one_address", &stacked}};
    for (const auto& [name, layout] : layouts) {
        std::int64_t pairs = 0;
        const double ms = medianMs(
            runs, [&](int) { pairs = zeph::rdm::clashPairs(zeph::rdm::findClashes(*layout)); });
        figure(name, ms, "ms", std::to_string(pairs) + " clashes");
    }

    std::unique_ptr<PatchModel> model;
    // Each new model is built before the assignment destroys the last run's, so from the second
    // run on that destruction is timed too. The final model stays for the measurements below.
    figure("patch_build", medianMs(runs, [&](int) { model = std::make_unique<PatchModel>(store); }),
           "ms", "the model over a filled store, clashes found");

    // One answer changes a fixture: its port's rows and universe again.
    FixtureRecord changed = *store.find(placeOf(kNodes / 2, 2), uidOf(kNodes / 2, 2, 7));
    // The label carries the run's index, so successive runs store a different text. The store is
    // updated before the refresh, which is to show the new record.
    const auto answer = [&](int r) {
        changed.label = QStringLiteral("Renamed %1").arg(r);
        store.update(changed);
        model->refresh();
    };
    figure("port_refresh", medianMs(runs, answer) * 1000, "us",
           "one fixture's answer: its port's 100 rows and its universe");

    // Declared after the model and the store, so the window is destroyed before them.
    zeph::ui::PatchWindow window(new QAction(&app));
    window.setModel(model.get());
    window.resize(1366, 738);
    window.show();
    // The first show and paint are handled here, outside the timings that follow.
    QApplication::processEvents();
    QTableView* table = window.patchTable();
    const auto settle = [] { QApplication::processEvents(); };
    figure("port_refresh_shown",
           medianMs(runs,
                    [&](int r) {
                        answer(r);
                        settle();
                    }) *
               1000,
           "us", "the same with the window sorted by universe, until painted");

    // Each sort the other way from the one before (the first descending).
    const struct {
        const char* name;
        int column;
    } sorts[] = {{"sort_by_universe", PatchModel::UniverseColumn},
                 {"sort_by_label", PatchModel::LabelColumn},
                 {"sort_by_node_ip", PatchModel::NodeIpColumn},
                 {"sort_by_clash", PatchModel::ClashColumn}};
    for (const auto& sort : sorts) {
        figure(sort.name,
               medianMs(runs,
                        [&](int r) {
                            // Alternating the direction keeps a run from asking for the order the
                            // table already has.
                            table->sortByColumn(sort.column,
                                                r % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
                            settle();
                        }),
               "ms", "until painted");
    }
    // Gives the filters a fixed starting order, whatever direction the last sort ended in.
    table->sortByColumn(PatchModel::UniverseColumn, Qt::AscendingOrder);
    settle();
    // A filter typed, then cleared: each until painted.
    const struct {
        const char* name;
        QString text;
    } filters[] = {{"filter_one_node", QStringLiteral("Node 0042")},
                   {"filter_one_label", QStringLiteral("Fixture 17.3.42")},
                   {"filter_most_rows", QStringLiteral("Fixture")}};
    for (const auto& filter : filters) {
        std::vector<double> typed, cleared;
        int shown = 0;
        for (int r = 0; r < runs; ++r) {
            Clock::time_point start = Clock::now();
            window.patchFilter()->setText(filter.text);
            settle();
            typed.push_back(elapsedMs(start, Clock::now()));
            // Counted between the two timings, so it adds to neither, and before the filter is
            // cleared.
            shown = table->model()->rowCount();
            start = Clock::now();
            // Clearing also resets the table for the next run, which again filters from all rows.
            window.patchFilter()->clear();
            settle();
            cleared.push_back(elapsedMs(start, Clock::now()));
        }
        figure(filter.name, median(typed), "ms",
               std::to_string(shown) + " rows shown, until painted");
        figure(std::string(filter.name) + "_cleared", median(cleared), "ms", "all rows again");
    }
    return 0;
}
