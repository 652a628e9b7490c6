/*
 * Presents one port's fixtures as a Qt table, from a copy of the store's list held in m_rows. The
 * store's signals drive it: a new table or a clearing goes through reload, which copies the list
 * again inside a model reset, while a changed record is fetched and copied into its row. data
 * reads the copy and not the store, so what a view sees changes only together with the model's own
 * signals.
 */
#include "rdm/FixtureTableModel.h"

#include <algorithm>

#include "discovery/QtText.h"

namespace zeph::rdm {

namespace {

// The dash keeps a value not known yet apart from a real 0.
QString numberOrDash(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("–");
}

}  // namespace

// The store is held by reference and must outlive the model's use of it.
FixtureTableModel::FixtureTableModel(const FixtureStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store) {
    connect(&store, &FixtureStore::tableChanged, this, [this](const FixturePlace& place) {
        if (place == m_place) reload();
    });
    connect(&store, &FixtureStore::fixtureChanged, this, &FixtureTableModel::fixtureChanged);
    // The place stays selected after a clearing, so a later table for the same port fills the rows
    // again.
    connect(&store, &FixtureStore::cleared, this, [this] { reload(); });
}

void FixtureTableModel::showPlace(const FixturePlace& place) {
    m_place = place;
    reload();
}

// The pointer leads into m_rows and is good only until the next reload. An invalid index has row
// -1, so data gets nullptr for it and returns an empty value.
const FixtureRecord* FixtureTableModel::fixture(int row) const {
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int FixtureTableModel::rowOf(const protocol::RdmUid& uid) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&uid](const FixtureRecord& r) { return r.uid == uid; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

void FixtureTableModel::fixtureChanged(const FixturePlace& place, const protocol::RdmUid& uid) {
    if (place != m_place) return;
    const int row = rowOf(uid);
    const FixtureRecord* now = m_store.find(place, uid);
    // Either lookup may fail, for instance when the UID has no row here; the rows then stay as
    // they are.
    if (row < 0 || !now) return;
    m_rows[row] = *now;
    // No roles are named, so views reread the tooltip along with the texts.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FixtureTableModel::reload() {
    beginResetModel();
    // A default place has no node IP and gives an empty table without asking the store.
    m_rows = m_place.nodeIp.isEmpty() ? QList<FixtureRecord>{} : m_store.fixtures(m_place);
    endResetModel();
}

int FixtureTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FixtureTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FixtureTableModel::data(const QModelIndex& index, int role) const {
    const FixtureRecord* r = fixture(index.row());
    if (!r) return {};
    if (role == Qt::ToolTipRole) return discovery::plainToolTip(r->problem);
    if (role == Qt::TextAlignmentRole) {
        const bool number =
            index.column() == Start || index.column() == Footprint || index.column() == End;
        return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Uid: return QString::fromStdString(r->uid.text());
    case Manufacturer: return r->manufacturer;
    case Model: return r->model;
    case Label: return r->label;
    case Start: return numberOrDash(r->startAddress());
    case Footprint: return numberOrDash(r->footprint());
    case End: return numberOrDash(r->endAddress());
    case Personality:
        // Without device info, or with personality 0, the cell stays blank. Personality 1
        // described as "8 channel RGBW" gives "1: 8 channel RGBW", and just "1" while the
        // description is empty. The description is filled in last, so a percent sign in it is not
        // taken for a place marker.
        if (!r->info || r->info->currentPersonality == 0) return QString();
        return r->personality.isEmpty()
                   ? QString::number(r->info->currentPersonality)
                   : QStringLiteral("%1: %2").arg(r->info->currentPersonality).arg(r->personality);
    case Software: return r->softwareVersion;
    default: return {};
    }
}

QVariant FixtureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The titles stand in the order of the Column values, as section is used directly as the
    // index; value() returns an empty string past the end.
    static const QStringList titles{tr("UID"),   tr("Manufacturer"), tr("Model"),
                                    tr("Label"), tr("Start"),        tr("Footprint"),
                                    tr("End"),   tr("Personality"),  tr("Software")};
    return titles.value(section);
}

// The samples are fixed, so a width can be chosen before there are any rows.
QString FixtureTableModel::widestText(Column column) {
    switch (column) {
    case Uid: return QStringLiteral("7FF1:0000011A");
    case Manufacturer: return QStringLiteral("Lumen Works");
    case Model: return QStringLiteral("LW Par 7 RGBW");
    case Label: return QStringLiteral("Wash FOH 1");
    case Start:
    case End: return QStringLiteral("512");
    case Footprint: return QStringLiteral("512");
    case Personality: return QStringLiteral("1: 8 channel RGBW");
    case Software: return QStringLiteral("1.4.2");
    default: return {};
    }
}

}  // namespace zeph::rdm
