#pragma once
// The patch: every fixture of the fixture store, one row each, with its
// universe (port-address, numbered as the node table numbers universes),
// slots, label, model, node and port, and whom it clashes with. The rows
// follow the store's changes, paced: a port's change removes, updates and
// inserts that port's rows only, and the clashes of the universes it touched
// are found again. Model rows are in no particular order; a view sorts them
// through a proxy (kSortRole).
//
// With the node list set, a universe that two nodes output to is noted on
// its rows (kSharedUniverseRole, the Universe cell's tooltip).

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "discovery/Pace.h"
#include "rdm/FixtureStore.h"
#include "rdm/PatchClashes.h"
#include "rdm/SharedUniverses.h"

namespace zeph::discovery {
class NodeList;
}  // namespace zeph::discovery

namespace zeph::rdm {

class PatchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        UniverseColumn,
        StartColumn,
        EndColumn,
        FootprintColumn,
        LabelColumn,
        ModelColumn,
        NodeColumn,
        NodeIpColumn,
        PortColumn,
        UidColumn,
        ClashColumn,
        kColumnCount
    };
    static const QStringList& columnIdentifiers();
    static const QStringList& columnTitles();
    // headerData() of this role gives a column's identifier.
    static constexpr int kColumnIdentifierRole = Qt::UserRole;
    // data() of this role: the value a column sorts by. The Universe column
    // sorts by universe then start, Start and End by slot then universe.
    static constexpr int kSortRole = Qt::UserRole + 2;
    // data() of this role: how many fixtures the row's fixture overlaps.
    static constexpr int kClashRole = Qt::UserRole + 3;
    // data() of this role: true while two or more nodes output to the row's universe.
    static constexpr int kSharedUniverseRole = Qt::UserRole + 4;
    // Changes of the store are applied at most this often.
    static constexpr int kRefreshIntervalMs = 250;
    // How many partners the Clash cell names (its tooltip lists up to kListedPartners).
    static constexpr int kNamedPartners = 2;

    explicit PatchModel(const FixtureStore& store, QObject* parent = nullptr);

    // The nodes whose output ports tell the shared universes; nullptr: none.
    void setNodes(const discovery::NodeList* nodes);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const FixtureRecord& fixture(int row) const {
        return m_rows[static_cast<std::size_t>(row)].record;
    }
    // The overlapping pairs, the fixtures whose slots are not known (and so
    // not checked), the universes output by two or more nodes.
    qint64 clashCount() const { return m_clashPairs; }
    int uncheckedCount() const { return m_unchecked; }
    // Fixtures the store did not keep, past its bound.
    int droppedCount() const { return m_store.dropped(); }
    const SharedUniverses& sharedUniverses() const { return m_shared; }

    // Applies the changes waiting for the pace now.
    void refresh();

    // A fixture as the patch names it: its label, else its model, else its UID.
    static QString fixtureName(const FixtureRecord& fixture);

signals:
    // After every refresh: the counts may have changed.
    void countsChanged();

private:
    struct Row {
        FixtureRecord record;
        std::optional<PatchSpan> span;
        std::array<QString, kColumnCount> texts;  // the cells' display texts
        quint32 nodeAddress = 0;                  // the node's IPv4 address, to sort by
        int clashCount = 0;
        QString clashToolTip;
    };
    struct Block {  // one port's rows: [first, first + count)
        int first = 0;
        int count = 0;
    };
    static QString placeKey(const FixturePlace& place);
    static void setRecord(Row& row, const FixtureRecord& record);
    void portChanged(const FixturePlace& place);
    void storeCleared();
    // Brings one port's rows to the store's table; adds the universes its
    // rows were and are on.
    void applyPort(const FixturePlace& place, QSet<int>& universes);
    void shiftBlocksAfter(int first, int delta);
    void updateShared(QSet<int>& universes);
    void updateClashes(const QSet<int>& universes);
    void updateCounts();
    // dataChanged for these rows, one signal per run of adjacent rows.
    void rowsUpdated(std::vector<int> rows);
    QVariant sortKey(const Row& row, int column) const;
    QString toolTip(const Row& row, int column) const;

    const FixtureStore& m_store;
    const discovery::NodeList* m_nodes = nullptr;
    std::vector<Row> m_rows;
    QHash<QString, Block> m_blocks;        // by placeKey
    QHash<QString, FixturePlace> m_dirty;  // ports changed since the last refresh
    bool m_outputsDirty = false;
    SharedUniverses m_shared;
    qint64 m_clashPairs = 0;
    int m_unchecked = 0;
    discovery::Pace m_pace;
};

}  // namespace zeph::rdm
