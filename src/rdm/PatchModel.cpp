/*
 * Lists the fixtures of all ports as one table, with cell texts prepared in advance so that data
 * only looks them up. A store signal just marks its port in m_dirty and requests a refresh; a
 * change in the node list marks the outputs in the same way. refresh then takes each marked port
 * through applyPort, renews the notes on shared universes, recomputes the clashes of the universes
 * touched, and ends with the totals and countsChanged. A clearing of the store skips this path and
 * empties the table at once.
 */
#include "rdm/PatchModel.h"

#include <QSet>
#include <algorithm>

#include "discovery/NodeList.h"
#include "discovery/QtText.h"
#include "protocol/Ipv4.h"

namespace zeph::rdm {

using discovery::NodeList;
using discovery::qs;
using discovery::shownText;

// Same order as columnTitles, since headerData looks both up by section number. They are served
// under a role of their own, so code can recognise a column without relying on its title.
const QStringList& PatchModel::columnIdentifiers() {
    static const QStringList ids{
        QStringLiteral("universe"),  QStringLiteral("startAddress"), QStringLiteral("endAddress"),
        QStringLiteral("footprint"), QStringLiteral("label"),        QStringLiteral("model"),
        QStringLiteral("node"),      QStringLiteral("nodeIp"),       QStringLiteral("port"),
        QStringLiteral("uid"),       QStringLiteral("clash")};
    return ids;
}

const QStringList& PatchModel::columnTitles() {
    static const QStringList titles{
        QStringLiteral("Universe"),  QStringLiteral("Start"),      QStringLiteral("End"),
        QStringLiteral("Footprint"), QStringLiteral("Label"),      QStringLiteral("Model"),
        QStringLiteral("Node"),      QStringLiteral("IP Address"), QStringLiteral("Port"),
        QStringLiteral("UID"),       QStringLiteral("Clash")};
    return titles;
}

// Falls back from label to model to UID, so a fixture has a name even before it has answered
// anything.
QString PatchModel::fixtureName(const FixtureRecord& fixture) {
    if (!fixture.label.isEmpty()) return shownText(fixture.label);
    if (!fixture.model.isEmpty()) return shownText(fixture.model);
    return qs(fixture.uid.text());
}

namespace {

QString slotsText(const PatchSpan& span) {
    return QStringLiteral("%1-%2").arg(span.start).arg(span.end);
}

// "Spot 2 (10.77.0.11 port 1, 1-16)"
QString partnerText(const FixtureRecord& fixture, const PatchSpan& span) {
    return QStringLiteral("%1 (%2 port %3, %4)")
        .arg(PatchModel::fixtureName(fixture), fixture.place.nodeIp)
        .arg(fixture.place.port)
        .arg(slotsText(span));
}

QString optionalNumber(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

}  // namespace

PatchModel::PatchModel(const FixtureStore& store, QObject* parent)
    : QAbstractTableModel(parent),
      m_store(store),
      m_pace(kRefreshIntervalMs, [this] { refresh(); }) {
    connect(&store, &FixtureStore::portChanged, this, &PatchModel::portChanged);
    connect(&store, &FixtureStore::cleared, this, &PatchModel::storeCleared);
    // Fixtures already in the store sent their signals before this model was connected, so their
    // ports are marked by hand. The key folds the fixtures of one port into a single entry.
    for (const FixtureRecord& fixture : store.fixtures())
        m_dirty.insert(placeKey(fixture.place), fixture.place);
    // Called directly and not requested, so the rows are there when the constructor returns.
    refresh();
}

// Keys both m_dirty and m_blocks, so a port has one form in the two.
QString PatchModel::placeKey(const FixturePlace& place) {
    return place.nodeIp + QLatin1Char('/') + QString::number(place.port);
}

void PatchModel::setNodes(const discovery::NodeList* nodes) {
    // Without this the previous list would go on triggering refreshes.
    if (m_nodes) disconnect(m_nodes, nullptr, this, nullptr);
    m_nodes = nodes;
    const auto outputsChanged = [this] {
        m_outputsDirty = true;
        m_pace.request();
    };
    if (nodes) {
        connect(nodes, &QAbstractItemModel::rowsInserted, this, outputsChanged);
        connect(nodes, &QAbstractItemModel::rowsRemoved, this, outputsChanged);
        connect(nodes, &QAbstractItemModel::dataChanged, this, outputsChanged);
        connect(nodes, &QAbstractItemModel::modelReset, this, outputsChanged);
    }
    // Also runs for a null list, so that the notes taken from the previous one are cleared.
    outputsChanged();
}

int PatchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PatchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PatchModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.texts[static_cast<std::size_t>(index.column())];
    case Qt::ToolTipRole: return discovery::plainToolTip(toolTip(row, index.column()));
    case kSortRole: return sortKey(row, index.column());
    case kClashRole: return row.clashCount;
    // Keyed by port-address, so every row on a shared universe answers true, whichever node it is
    // on.
    case kSharedUniverseRole: return m_shared.contains(row.record.portAddress);
    default: return {};
    }
}

QVariant PatchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return columnTitles().value(section);
    if (role == kColumnIdentifierRole) return columnIdentifiers().value(section);
    return {};
}

QVariant PatchModel::sortKey(const Row& row, int column) const {
    // Slots not known sort after every slot; a slot takes 11 bits, a universe 15.
    constexpr qint64 kNoSlot = 1024;
    const FixtureRecord& fixture = row.record;
    const qint64 universe = fixture.portAddress;
    const qint64 start = row.span ? row.span->start : kNoSlot;
    const qint64 end = row.span ? row.span->end : kNoSlot;
    switch (column) {
    // Universe, start and end are packed so that one comparison sorts by all three. Universe 3
    // with slots 17-32 gives 12582912 + 34816 + 32 = 12617760. The 1024 for an unknown slot still
    // fits in 11 bits and lies above 512.
    case UniverseColumn: return (universe << 22) | (start << 11) | end;
    // The universe in the low bits settles equal starts: start 17 on universe 3 gives 557056 + 3 =
    // 557059.
    case StartColumn: return (start << 15) | universe;
    case EndColumn: return (end << 15) | universe;
    // An unknown footprint becomes -1 and so sorts before a footprint of 0.
    case FootprintColumn: return fixture.footprint().value_or(-1);
    // Compares the parsed address and not its text, where an ending of .10 would come before .9.
    // An address that cannot be parsed counts as 0.
    case NodeIpColumn: return row.nodeAddress;
    case PortColumn: return fixture.place.port;
    case UidColumn: return static_cast<qulonglong>(fixture.uid.value());
    case ClashColumn: return row.clashCount;
    default: return row.texts[static_cast<std::size_t>(column)];
    }
}

QString PatchModel::toolTip(const Row& row, int column) const {
    QStringList parts;
    if (column == UniverseColumn) {
        parts << NodeList::universeDescription(row.record.portAddress);
        const auto shared = m_shared.constFind(row.record.portAddress);
        if (shared != m_shared.cend()) parts << sharedUniverseText(shared.key(), *shared);
    }
    // The clash text is added in every column, so it shows wherever the pointer rests on the row.
    if (!row.clashToolTip.isEmpty()) parts << row.clashToolTip;
    return parts.join(QStringLiteral("\n\n"));
}

// Fills everything derived from the record except the clash cell, count and tooltip, which belong
// to updateClashes. Span and texts must be renewed together with the record, as sorting and the
// clash search read them and not the store.
void PatchModel::setRecord(Row& row, const FixtureRecord& record) {
    row.record = record;
    row.span = spanOf(record);
    row.nodeAddress = protocol::parseIpv4(record.place.nodeIp.toStdString()).value_or(0);
    const auto cell = [&row](Column column) -> QString& {
        return row.texts[static_cast<std::size_t>(column)];
    };
    cell(UniverseColumn) = QString::number(NodeList::universeNumber(record.portAddress));
    cell(StartColumn) = optionalNumber(record.startAddress());
    cell(EndColumn) = optionalNumber(record.endAddress());
    cell(FootprintColumn) = optionalNumber(record.footprint());
    cell(LabelColumn) = shownText(record.label);
    cell(ModelColumn) = shownText(record.model);
    cell(NodeColumn) = shownText(record.nodeName);
    cell(NodeIpColumn) = record.place.nodeIp;
    cell(PortColumn) = QString::number(record.place.port);
    cell(UidColumn) = qs(record.uid.text());
}

void PatchModel::portChanged(const FixturePlace& place) {
    m_dirty.insert(placeKey(place), place);
    m_pace.request();
}

void PatchModel::storeCleared() {
    beginResetModel();
    m_rows.clear();
    m_blocks.clear();
    // Ports marked before the clearing are forgotten; one reported afterwards marks itself again.
    // m_shared stays, as it comes from the node list and not from the store.
    m_dirty.clear();
    endResetModel();
    updateCounts();
    emit countsChanged();
}

void PatchModel::refresh() {
    m_pace.running();
    QSet<int> universes;
    // The set is taken out before the work starts, so a port marked by a slot during this pass is
    // kept for the next one.
    const QHash<QString, FixturePlace> dirty = std::exchange(m_dirty, {});
    for (const FixturePlace& place : dirty) applyPort(place, universes);
    // Comes before updateClashes because it adds its universes to the same set.
    if (std::exchange(m_outputsDirty, false)) updateShared(universes);
    if (!universes.isEmpty()) updateClashes(universes);
    updateCounts();
    emit countsChanged();
}

void PatchModel::applyPort(const FixturePlace& place, QSet<int>& universes) {
    const QString key = placeKey(place);
    const QList<FixtureRecord> table = m_store.fixtures(place);
    const auto known = m_blocks.constFind(key);
    // A port not seen before starts an empty block after the last row. block is a working copy,
    // written back to m_blocks at the end.
    Block block = known != m_blocks.cend() ? *known : Block{static_cast<int>(m_rows.size()), 0};
    const auto at = [this](int row) -> Row& { return m_rows[static_cast<std::size_t>(row)]; };
    // The universes are noted before the rows change and again afterwards. A fixture moved from
    // universe 1 to 2 must also lose its clashes on 1, where its former partners still name it.
    for (int r = block.first; r < block.first + block.count; ++r)
        universes.insert(at(r).record.portAddress);

    QHash<quint64, qsizetype> inTable;  // by UID, the first entry of each
    // Walks backwards because a later insert overwrites: with one UID at entries 2 and 5, entry 2
    // is written last and wins.
    for (qsizetype i = table.size() - 1; i >= 0; --i) inTable.insert(table[i].uid.value(), i);

    // Rows whose fixture left the table, a run at a time from the end.
    for (int r = block.first + block.count - 1; r >= block.first; --r) {
        if (inTable.contains(at(r).record.uid.value())) continue;
        const int last = r;
        while (r > block.first && !inTable.contains(at(r - 1).record.uid.value())) --r;
        beginRemoveRows({}, r, last);
        m_rows.erase(m_rows.begin() + r, m_rows.begin() + last + 1);
        block.count -= last - r + 1;
        shiftBlocksAfter(block.first, -(last - r + 1));
        endRemoveRows();
    }

    // Rows that stay take the table's record.
    QSet<quint64> listed;
    std::vector<int> updated;
    for (int r = block.first; r < block.first + block.count; ++r) {
        Row& row = at(r);
        const quint64 uid = row.record.uid.value();
        listed.insert(uid);
        const std::array<QString, kColumnCount> before = row.texts;
        // The lookup cannot miss here, as rows whose UID is not in the table were removed above.
        setRecord(row, table[inTable.value(uid)]);
        // Only rows whose visible texts differ are announced, so a report that changes nothing
        // does not repaint the port.
        if (row.texts != before) updated.push_back(r);
    }
    rowsUpdated(std::move(updated));

    // Newcomers at the end of the port's rows (a UID listed twice, once).
    std::vector<Row> fresh;
    for (const FixtureRecord& record : table) {
        if (listed.contains(record.uid.value())) continue;
        // Marking the UID at once is what keeps its second entry from getting a row.
        listed.insert(record.uid.value());
        Row row;
        setRecord(row, record);
        fresh.push_back(std::move(row));
    }
    if (!fresh.empty()) {
        const int first = block.first + block.count;
        const int n = static_cast<int>(fresh.size());
        beginInsertRows({}, first, first + n - 1);
        m_rows.insert(m_rows.begin() + first, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        block.count += n;
        shiftBlocksAfter(block.first, n);
        endInsertRows();
    }

    for (int r = block.first; r < block.first + block.count; ++r)
        universes.insert(at(r).record.portAddress);
    // A port left without rows has no entry; if it reports fixtures again, its rows start at the
    // end of the table.
    if (block.count == 0) {
        m_blocks.remove(key);
    } else {
        m_blocks.insert(key, block);
    }
}

void PatchModel::shiftBlocksAfter(int first, int delta) {
    for (Block& block : m_blocks) {
        if (block.first > first) block.first += delta;
    }
}

void PatchModel::updateShared(QSet<int>& universes) {
    SharedUniverses shared =
        m_nodes ? rdm::sharedUniverses(nodeOutputs(*m_nodes)) : SharedUniverses{};
    // Many changes in the node list leave the sharing as it was, and these end here without
    // touching a row.
    if (shared == m_shared) return;
    // The universes whose note changed: their rows' cells and tooltips.
    QSet<int> changed;
    for (auto it = m_shared.cbegin(); it != m_shared.cend(); ++it) {
        // Catches notes that changed and those that are gone, for which value() returns an empty
        // default; the next loop adds the new ones.
        if (shared.value(it.key()) != *it) changed.insert(it.key());
    }
    for (auto it = shared.cbegin(); it != shared.cend(); ++it) {
        if (!m_shared.contains(it.key())) changed.insert(it.key());
    }
    m_shared = std::move(shared);
    std::vector<int> rows;
    for (int r = 0; r < rowCount(); ++r) {
        if (changed.contains(m_rows[static_cast<std::size_t>(r)].record.portAddress))
            rows.push_back(r);
    }
    // Sent after m_shared is replaced, so views that reread the role and tooltip get the new note.
    rowsUpdated(std::move(rows));
    universes.unite(changed);
}

// rows, spans and clashes run in parallel: entry k of each is about table row rows[k], and a
// partner index p leads to rows[p]. Rows without a span are passed along too, so that one whose
// slots are no longer known loses its old clash text.
void PatchModel::updateClashes(const QSet<int>& universes) {
    std::vector<int> rows;
    std::vector<std::optional<PatchSpan>> spans;
    for (int r = 0; r < rowCount(); ++r) {
        const Row& row = m_rows[static_cast<std::size_t>(r)];
        if (!universes.contains(row.record.portAddress)) continue;
        rows.push_back(r);
        spans.push_back(row.span);
    }
    const std::vector<Clash> clashes = findClashes(spans);
    std::vector<int> changed;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Row& row = m_rows[static_cast<std::size_t>(rows[k])];
        const Clash& clash = clashes[k];
        QString cell;
        QString tip;
        if (clash.count > 0) {
            QStringList named;
            QStringList lines;
            for (int p : clash.partners) {
                const Row& partner =
                    m_rows[static_cast<std::size_t>(rows[static_cast<std::size_t>(p)])];
                // The partner's span can be dereferenced, as findClashes lists only spans that
                // have a value.
                const QString text = partnerText(partner.record, *partner.span);
                if (named.size() < kNamedPartners) named << text;
                lines << text + QStringLiteral(", UID ") + qs(partner.record.uid.text());
            }
            cell = named.join(QStringLiteral(", "));
            // The cell names fewer partners than the tooltip may list, and both take the rest from
            // the exact count. With 12 overlaps and 8 tooltip lines, the tooltip ends in "and 4
            // more".
            if (clash.count > named.size())
                cell += QStringLiteral(" and %1 more").arg(clash.count - named.size());
            if (clash.count > lines.size())
                lines << QStringLiteral("and %1 more").arg(clash.count - lines.size());
            tip = QStringLiteral("Slots %1 on universe %2 overlap %3:\n%4")
                      .arg(slotsText(*row.span))
                      .arg(NodeList::universeNumber(row.record.portAddress))
                      .arg(clash.count == 1 ? QStringLiteral("1 fixture")
                                            : QStringLiteral("%1 fixtures").arg(clash.count))
                      .arg(lines.join(QLatin1Char('\n')));
        }
        QString& clashCell = row.texts[ClashColumn];
        // The texts are compared as well as the count, because a partner may be renamed or
        // replaced while the number stays the same.
        if (row.clashCount == clash.count && clashCell == cell && row.clashToolTip == tip) continue;
        row.clashCount = clash.count;
        clashCell = cell;
        row.clashToolTip = tip;
        changed.push_back(rows[k]);
    }
    rowsUpdated(std::move(changed));
}

void PatchModel::updateCounts() {
    qint64 overlaps = 0;
    int unchecked = 0;
    for (const Row& row : m_rows) {
        overlaps += row.clashCount;
        if (!row.span) ++unchecked;
    }
    // Each overlapping pair was added by both of its rows, so the sum is halved. This needs the
    // clash counts to be up to date, which is why refresh calls it after updateClashes.
    m_clashPairs = overlaps / 2;
    m_unchecked = unchecked;
}

// Sorts the rows, drops repeats and sends one signal per unbroken run: 7, 3, 4, 4, 5 becomes 3 to
// 5 and then 7. An empty list sends nothing.
void PatchModel::rowsUpdated(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        emit dataChanged(index(rows[i], 0), index(rows[j], kColumnCount - 1));
        i = j + 1;
    }
}

}  // namespace zeph::rdm
