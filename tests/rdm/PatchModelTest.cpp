// The patch model over the fixture store: rows follow each port's table
// without resets, clashes name their partners and follow a partner's change,
// universes are numbered as the node table numbers them, and a universe that
// two nodes output to is noted.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "discovery/Discovery.h"
#include "discovery/NodeList.h"
#include "discovery/TestPackets.h"
#include "rdm/PatchModel.h"
#include "support/StoreFill.h"

namespace {

using zeph::protocol::RdmUid;
using zeph::rdm::FixturePlace;
using zeph::rdm::FixtureRecord;
using zeph::rdm::FixtureStore;
using zeph::rdm::PatchModel;

const FixturePlace kLeft1{QStringLiteral("10.77.0.10"), 1};
const FixturePlace kLeft2{QStringLiteral("10.77.0.10"), 2};
const FixturePlace kRight1{QStringLiteral("10.77.0.11"), 1};

constexpr RdmUid uid(std::uint32_t device) { return zeph::testing::testUid(device); }

void fill(FixtureStore& store, const FixturePlace& place, int portAddress,
          const std::vector<zeph::testing::StoredFixture>& fixtures) {
    zeph::testing::fillPort(store, place, place.nodeIp == kRight1.nodeIp ? "Stage R" : "Stage L",
                            portAddress, fixtures);
}

// The model's row of a fixture, or -1.
int rowOf(const PatchModel& model, std::uint32_t device) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.fixture(row).uid == uid(device)) return row;
    }
    return -1;
}

QString cell(const PatchModel& model, std::uint32_t device, int column,
             int role = Qt::DisplayRole) {
    return model.data(model.index(rowOf(model, device), column), role).toString();
}

int clashes(const PatchModel& model, std::uint32_t device) {
    return model.data(model.index(rowOf(model, device), 0), PatchModel::kClashRole).toInt();
}

TEST(PatchModel, PassesTheModelTesterWhileTablesComeGoAndChange) {
    FixtureStore store;
    fill(store, kLeft1, 0, {{1, "A", 1, 16}});  // before the model: read at its start
    PatchModel model(store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 1);

    fill(store, kLeft2, 1, {{2, "B", 1, 16}, {3, "C", 0, 0}});
    fill(store, kRight1, 0, {{4, "D", 10, 4}});
    model.refresh();
    EXPECT_EQ(model.rowCount(), 4);
    // A new table: one gone, one new, one kept with what was known of it.
    store.setTable(kLeft2, "Stage L", 1, {uid(5), uid(3)});
    model.refresh();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(rowOf(model, 2), -1);
    EXPECT_EQ(cell(model, 3, PatchModel::LabelColumn), "C");
    EXPECT_EQ(cell(model, 5, PatchModel::UidColumn), "7FF0:00000005");
    store.removeNode(kLeft1.nodeIp);
    model.refresh();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(rowOf(model, 4), 0);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(clashes(model, 4), 0);  // its partner left with its node

    store.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.clashCount(), 0);
}

// A change after a quiet spell shows at once; those close behind it follow
// when the interval is over, unasked.
TEST(PatchModel, ChangesAreAppliedPacedWithoutBeingAsked) {
    FixtureStore store;
    PatchModel model(store);
    QTest::qWait(PatchModel::kRefreshIntervalMs + 50);
    QSignalSpy counts(&model, &PatchModel::countsChanged);
    store.setTable(kLeft1, "Stage L", 0, {uid(1)});
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(counts.count(), 1);
    fill(store, kLeft2, 0, {{2, "B", 10, 16}});
    fill(store, kRight1, 0, {{3, "C", 1, 16}});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return model.rowCount() == 3 && model.clashCount() == 1; }, 5000));
}

TEST(PatchModel, ColumnsShowTheFixtureAsTheNodeTableShowsUniverses) {
    FixtureStore store;
    fill(store, kRight1, 0x123, {{1, "Spot\u202E 1", 10, 16}, {2, "", 0, 0}});
    PatchModel model(store);
    const QStringList expected[] = {
        {"Universe", "universe", "292"},  // port-address 0x123 + 1
        {"Start", "startAddress", "10"},
        {"End", "endAddress", "25"},
        {"Footprint", "footprint", "16"},
        {"Label", "label", "Spot\uFFFD 1"},  // a bidirectional override neutralised
        {"Model", "model", "Spot 300"},
        {"Node", "node", "Stage R"},
        {"IP Address", "nodeIp", "10.77.0.11"},
        {"Port", "port", "1"},
        {"UID", "uid", "7FF0:00000001"},
        {"Clash", "clash", ""},
    };
    ASSERT_EQ(model.columnCount(), std::size(expected));
    for (int column = 0; column < model.columnCount(); ++column) {
        const QStringList& e = expected[column];
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), e[0]);
        EXPECT_EQ(
            model.headerData(column, Qt::Horizontal, PatchModel::kColumnIdentifierRole).toString(),
            e[1]);
        EXPECT_EQ(cell(model, 1, column), e[2]) << e[1].toStdString();
    }
    EXPECT_TRUE(cell(model, 1, PatchModel::UniverseColumn, Qt::ToolTipRole)
                    .contains("Universe 292: Net 01, Sub-Net 2, Uni 3"));
    // Before DEVICE_INFO: no slots, named by its UID, not checked.
    EXPECT_EQ(cell(model, 2, PatchModel::StartColumn), "");
    EXPECT_EQ(cell(model, 2, PatchModel::FootprintColumn), "");
    EXPECT_EQ(PatchModel::fixtureName(model.fixture(rowOf(model, 2))), "7FF0:00000002");
    EXPECT_EQ(model.uncheckedCount(), 1);
    // Universe sorts by universe then start; slots not known after every slot.
    const auto key = [&model](std::uint32_t device, int column) {
        return model.data(model.index(rowOf(model, device), column), PatchModel::kSortRole)
            .toLongLong();
    };
    EXPECT_LT(key(1, PatchModel::UniverseColumn), key(2, PatchModel::UniverseColumn));
    EXPECT_LT(key(1, PatchModel::StartColumn), key(2, PatchModel::StartColumn));
}

TEST(PatchModel, ClashesNameThePartnersAcrossNodesAndFollowAPartnersChange) {
    FixtureStore store;
    fill(store, kLeft1, 0, {{1, "Spot 1", 1, 16}, {2, "Spot 2", 10, 16}, {3, "Wash 3", 40, 8}});
    fill(store, kRight1, 0, {{4, "Wash 4", 47, 2}});
    fill(store, kLeft2, 1, {{5, "Spot 5", 1, 16}});  // the same slots on another universe
    PatchModel model(store);
    EXPECT_EQ(model.clashCount(), 2);
    EXPECT_EQ(clashes(model, 1), 1);
    EXPECT_EQ(cell(model, 1, PatchModel::ClashColumn), "Spot 2 (10.77.0.10 port 1, 10-25)");
    EXPECT_EQ(cell(model, 2, PatchModel::ClashColumn), "Spot 1 (10.77.0.10 port 1, 1-16)");
    EXPECT_EQ(cell(model, 4, PatchModel::ClashColumn), "Wash 3 (10.77.0.10 port 1, 40-47)");
    EXPECT_EQ(clashes(model, 5), 0);
    // The reason on every cell of the row.
    const QString tip = cell(model, 3, PatchModel::ModelColumn, Qt::ToolTipRole);
    EXPECT_TRUE(tip.contains("Slots 40-47 on universe 1 overlap 1 fixture:")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Wash 4 (10.77.0.11 port 1, 47-48), UID 7FF0:00000004"))
        << tip.toStdString();

    // One fixture moves away: both rows of that clash change, nothing else does.
    const QPersistentModelIndex other = model.index(rowOf(model, 5), PatchModel::LabelColumn);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    FixtureRecord moved = *store.find(kLeft1, uid(2));
    moved.info->dmxStartAddress = 17;
    moved.label = QStringLiteral("Spot 2b");
    store.update(moved);
    model.refresh();
    EXPECT_EQ(model.clashCount(), 1);
    EXPECT_EQ(cell(model, 1, PatchModel::ClashColumn), "");
    EXPECT_EQ(cell(model, 2, PatchModel::StartColumn), "17");
    QSet<int> rows;
    for (const QList<QVariant>& signal : changed) {
        const auto from = signal[0].toModelIndex(), to = signal[1].toModelIndex();
        for (int row = from.row(); row <= to.row(); ++row) rows.insert(row);
    }
    EXPECT_EQ(rows, (QSet<int>{rowOf(model, 1), rowOf(model, 2)}));
    EXPECT_EQ(other.data().toString(), "Spot 5");

    // A partner's new label is named by the fixtures it clashes with.
    moved.info->dmxStartAddress = 40;
    store.update(moved);
    model.refresh();
    EXPECT_EQ(clashes(model, 3), 2);
    EXPECT_EQ(cell(model, 3, PatchModel::ClashColumn),
              "Spot 2b (10.77.0.10 port 1, 40-55), Wash 4 (10.77.0.11 port 1, 47-48)");
    EXPECT_EQ(model.clashCount(), 3);
}

// Three fixtures on one address: the cell names two and counts the rest.
TEST(PatchModel, AClashWithManyNamesTheFirstAndCountsTheRest) {
    FixtureStore store;
    fill(store, kLeft1, 0, {{1, "A", 1, 4}, {2, "B", 1, 4}, {3, "C", 2, 4}, {4, "D", 3, 4}});
    PatchModel model(store);
    EXPECT_EQ(cell(model, 1, PatchModel::ClashColumn),
              "B (10.77.0.10 port 1, 1-4), C (10.77.0.10 port 1, 2-5) and 1 more");
    EXPECT_EQ(model.clashCount(), 6);
}

std::unique_ptr<zeph::protocol::ArtNetNode> outputsFrom(const char* ip, const char* name,
                                                        int firstUniverse) {
    zeph::testing::PollReply r = zeph::testing::zeph4(ip, 3, 7);
    r.shortName = name;
    r.firstUniverse = firstUniverse;
    auto node = std::make_unique<zeph::protocol::ArtNetNode>();
    node->inputArtPollReply(zeph::discovery::toDatagram(r.bytes()));
    return node;
}

TEST(PatchModel, AUniverseThatTwoNodesOutputToIsNotedOnItsRows) {
    zeph::discovery::NodeList nodes;
    nodes.append(outputsFrom("10.77.0.10", "Stage L", 0));  // universes 1-4
    nodes.append(outputsFrom("10.77.0.11", "Stage R", 2));  // universes 3-6
    FixtureStore store;
    fill(store, kLeft1, 0, {{1, "Spot 1", 1, 16}});
    fill(store, kRight1, 2, {{2, "Spot 2", 1, 16}});
    PatchModel model(store);
    model.setNodes(&nodes);
    model.refresh();
    EXPECT_EQ(model.sharedUniverses().keys(), (QList<int>{2, 3}));
    const auto shared = [&model](std::uint32_t device) {
        return model.data(model.index(rowOf(model, device), 0), PatchModel::kSharedUniverseRole)
            .toBool();
    };
    EXPECT_FALSE(shared(1));
    EXPECT_TRUE(shared(2));
    EXPECT_EQ(clashes(model, 2), 0);  // a shared universe is no clash by itself
    const QString tip = cell(model, 2, PatchModel::UniverseColumn, Qt::ToolTipRole);
    EXPECT_TRUE(
        tip.contains("Universe 3 is output by 2 nodes:\nStage L (10.77.0.10) port 3\n"
                     "Stage R (10.77.0.11) port 1"))
        << tip.toStdString();

    nodes.removeAt(0);
    model.refresh();
    EXPECT_TRUE(model.sharedUniverses().isEmpty());
    EXPECT_FALSE(shared(2));
}

}  // namespace
