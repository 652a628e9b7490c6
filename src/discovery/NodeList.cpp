/*
 * Holds the discovered nodes as table rows and tells the view about them in paced steps. Changes
 * reach the rows at once, but the model reports only shownRows() of them; publish closes the gap
 * by emitting the collected changes and inserting the rows still hidden. Inside a batch this waits
 * until endBatch asks for it, outside one it happens immediately. The indexes by IP address and by
 * MAC must match the row order, so reindex rebuilds them after a removal or a changed address.
 * pollSent and replied together decide which nodes count as offline.
 */
#include "NodeList.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "QtText.h"
#include "protocol/Ipv4.h"

namespace zeph::discovery {

// An all-zero MAC counts as none. Otherwise nodes that report no MAC would all share one key in
// m_macRows.
QString NodeList::macKey(const protocol::ArtNetNode& node) {
    const QString mac = qs(node.GetMACAddress());
    return mac == QLatin1String("00:00:00:00:00:00") ? QString() : mac;
}

const QStringList& NodeList::columnIdentifiers() {
    static const QStringList ids{QStringLiteral("ipAddress"),  QStringLiteral("deviceName"),
                                 QStringLiteral("status"),     QStringLiteral("model"),
                                 QStringLiteral("firmwareVersion"), QStringLiteral("macAddress"),
                                 QStringLiteral("universes"),  QStringLiteral("lastSeen")};
    return ids;
}

// Must stay in the same order as columnIdentifiers: headerData looks up both lists by column
// number.
const QStringList& NodeList::columnTitles() {
    static const QStringList titles{QStringLiteral("IP Address"), QStringLiteral("Device Name"),
                                    QStringLiteral("Status"),     QStringLiteral("Model"),
                                    QStringLiteral("Firmware"),   QStringLiteral("MAC"),
                                    QStringLiteral("Universes"),  QStringLiteral("Last Seen")};
    return titles;
}

QString NodeList::statusText(Status status) {
    switch (status) {
    case Status::Conflict: return QStringLiteral("conflict");
    case Status::BootLoader: return QStringLiteral("boot loader");
    case Status::Offline: return QStringLiteral("offline");
    // Short: the name cell says "(write not confirmed)" beside it.
    case Status::Unconfirmed: return QStringLiteral("not confirmed");
    case Status::OutsideSubnet: return QStringLiteral("outside the subnet");
    case Status::Online: break;
    }
    return QStringLiteral("online");
}

// steady_clock never jumps with the system time, so the ages computed from it stay right when the
// clock is set.
NodeList::NodeList(QObject* parent)
    : QAbstractTableModel(parent), m_clock([] {
          using namespace std::chrono;
          return static_cast<qint64>(
              duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
      }),
      m_publishPace(kPublishIntervalMs, [this] { publish(); }) {}

// Counts the announced rows, not size(): Qt's views require that the count changes only between
// the begin and end calls in publish, removeAt and clear.
int NodeList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows();
}

int NodeList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnIdentifiers().size());
}

// Covers what the node object alone can tell. The status and lastSeen columns depend on the row
// and give an empty text here; data handles them itself, and takes the universes from
// portAddresses to include the bound devices.
QString NodeList::cellText(protocol::ArtNetNode& node, const QString& identifier) {
    if (identifier == QLatin1String("ipAddress")) return qs(node.GetIPAddress());
    if (identifier == QLatin1String("deviceName")) return shownText(node.GetShortName());
    if (identifier == QLatin1String("model")) return qs(node.GetDeviceType());
    if (identifier == QLatin1String("firmwareVersion")) return qs(node.GetFirmwareVersion());
    if (identifier == QLatin1String("macAddress")) return qs(node.GetMACAddress());
    if (identifier == QLatin1String("universes")) return universeNumbers(node.GetPortAddresses());
    return {};
}

QString NodeList::universeNumbers(const std::vector<int>& portAddresses) {
    QStringList universes;
    for (int address : portAddresses) universes << QString::number(universeNumber(address));
    return universes.join(QStringLiteral(", "));
}

QString NodeList::universeDescription(int portAddress) {
    const auto a = static_cast<unsigned>(portAddress);
    // Splits the address into its high bits and two groups of four bits: 0x123 gives Net 01,
    // Sub-Net 2, Uni 3.
    return QString::asprintf("Universe %d: Net %02X, Sub-Net %X, Uni %X",
                             universeNumber(portAddress), a >> 8, (a >> 4) & 0xFu, a & 0xFu);
}

// The node's own ports come first, then those of its bound devices, so the sort key of the
// universes column is the node's own first address if it has one. The row must exist; it is not
// checked here.
std::vector<int> NodeList::portAddresses(int row) const {
    const Row& entry = m_nodes[static_cast<std::size_t>(row)];
    std::vector<int> addresses = entry.node->GetPortAddresses();
    for (const auto& [bindIndex, ports] : entry.boundPorts)
        addresses.insert(addresses.end(), ports.begin(), ports.end());
    return addresses;
}

QString NodeList::universesToolTip(int row) const {
    const Row& entry = m_nodes[static_cast<std::size_t>(row)];
    QStringList lines;
    const auto addLines = [&lines](const std::vector<int>& ports) {
        for (int address : ports) lines << universeDescription(address);
    };
    // The bind index headings appear only when there is more than one device to tell apart.
    const bool bound = !entry.boundPorts.empty();
    if (bound) lines << QStringLiteral("Bind index %1").arg(entry.node->GetBindIndex());
    addLines(entry.node->GetPortAddresses());
    for (const auto& [bindIndex, ports] : entry.boundPorts) {
        lines << QStringLiteral("Bind index %1").arg(bindIndex);
        addLines(ports);
    }
    return lines.join(QLatin1Char('\n'));
}

void NodeList::setBoundPorts(int row, int bindIndex, std::vector<int> portAddresses) {
    if (row < 0 || row >= size() || bindIndex < kFirstBoundIndex || bindIndex > kLastBindIndex)
        return;
    auto& bound = m_nodes[static_cast<std::size_t>(row)].boundPorts;
    const auto at = bound.find(bindIndex);
    // A reply that repeats the known ports causes no repaint. An empty list for a new bind index
    // is still stored, and gives that device a heading in the tool tip.
    if (at != bound.end() && at->second == portAddresses) return;
    bound[bindIndex] = std::move(portAddresses);
    rowUpdated(row);
}

QVariant NodeList::data(const QModelIndex& index, int role) const {
    // checkIndex tests against rowCount, so a row that passes is a shown one and lies within
    // m_nodes; the unchecked accesses below rely on it.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    if (role == kOfflineRole) return isOffline(row);
    if (role == kStatusRole) return static_cast<int>(status(row));
    protocol::ArtNetNode& node = *m_nodes[static_cast<std::size_t>(row)].node;
    const QString identifier = columnIdentifiers().value(index.column());
    if (identifier == QLatin1String("status")) {
        if (role == kSortRole) return static_cast<int>(status(row));
        if (role == Qt::DisplayRole) return statusText(status(row));
        if (role == Qt::ToolTipRole) return plainToolTip(statusToolTip(row));
        return {};
    }
    if (role == kSortRole) {
        if (identifier == QLatin1String("ipAddress"))
            return static_cast<qulonglong>(protocol::parseIpv4(node.GetIPAddress()).value_or(0));
        if (identifier == QLatin1String("universes")) {
            const std::vector<int> addresses = portAddresses(row);
            // -1 puts a node without ports before one whose first address is 0.
            return addresses.empty() ? -1 : addresses.front();
        }
        // An offline node gets the largest value, so it sorts beyond every node that still
        // answers, whatever its real age.
        if (identifier == QLatin1String("lastSeen"))
            return isOffline(row) ? std::numeric_limits<qint64>::max() : ageMs(row);
        return cellText(node, identifier).toCaseFolded();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const bool universes = identifier == QLatin1String("universes");
    QString text = identifier == QLatin1String("lastSeen") ? lastSeenText(row)
                   : universes ? universeNumbers(portAddresses(row))
                               : cellText(node, identifier);
    // The marker goes into the text before the roles part, so the tool tip of the name carries it
    // as well.
    if (identifier == QLatin1String("deviceName") && isUnconfirmed(qs(node.GetIPAddress())))
        text += unconfirmedMarker();
    if (identifier == QLatin1String("deviceName") && isConflicted(row)) text += conflictMarker();
    if (role == Qt::DisplayRole) return text;
    // The Net/Sub-Net/Uni form of each universe, as the DMX Ports panel shows it.
    if (universes) text = universesToolTip(row);
    if (isConflicted(row)) text += QLatin1Char('\n') + conflictToolTip(row);
    if (text.isEmpty()) return {};
    return plainToolTip(text);
}

QVariant NodeList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columnTitles().value(section);
    if (role == kColumnIdentifierRole) return columnIdentifiers().value(section);
    return {};
}

// The list keeps ownership. The pointer stays good while other rows are added, as each node has
// its own allocation, but ends with removeAt of its row or clear. Rows not yet shown can be
// reached too.
protocol::ArtNetNode* NodeList::at(int row) const {
    if (row < 0 || row >= size()) return nullptr;
    return m_nodes[static_cast<std::size_t>(row)].node.get();
}

// False means that the list is full. An address already listed returns true even then, because it
// is tested first; the new node object is discarded and the existing row stays unchanged.
bool NodeList::append(std::unique_ptr<protocol::ArtNetNode> node) {
    const QString ip = qs(node->GetIPAddress());
    if (m_rows.contains(ip)) return true;
    if (size() >= kMaxNodes) return false;
    // size() is still the index that push_back gives the node below, so both indexes must be
    // filled before it.
    m_rows.insert(ip, size());
    // The first row with a MAC keeps it; a later node with the same MAC does not take over the
    // entry.
    if (const QString mac = macKey(*node); !mac.isEmpty() && !m_macRows.contains(mac))
        m_macRows.insert(mac, size());
    m_nodes.push_back({std::move(node), m_clock(), m_poll, false, false, {}});
    if (m_batchDepth == 0) publish();
    return true;
}

void NodeList::endBatch() {
    // Batches nest, and only the end of the outermost one asks for a publish. The request goes
    // through the pace, so batches in quick succession need not each update the view.
    if (m_batchDepth > 0 && --m_batchDepth == 0) m_publishPace.request();
}

void NodeList::publish() {
    // Only a telling paces the next: a batch with nothing new (the own poll
    // coming back) leaves the first replies to be listed at once.
    if (m_changed.empty() && size() == shownRows()) {
        m_publishPace.cancel();
        return;
    }
    m_publishPace.running();
    if (!m_changed.empty()) {
        // One change per run of adjacent rows: a range spanning untouched
        // rows would make the view and the proxy look at all of them.
        std::sort(m_changed.begin(), m_changed.end());
        m_changed.erase(std::unique(m_changed.begin(), m_changed.end()), m_changed.end());
        // Taken out before anything is emitted, so a row that a listener changes meanwhile goes
        // into the emptied list and does not disturb this loop.
        const std::vector<int> changed = std::move(m_changed);
        m_changed.clear();
        for (std::size_t i = 0; i < changed.size();) {
            // Finds the end of the run that starts at i: changed rows 2, 3, 4 and 7 give one
            // signal for 2 to 4 and another for 7.
            std::size_t j = i;
            while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1) ++j;
            if (changed[j] < shownRows()) {
                emit dataChanged(index(changed[i], 0), index(changed[j], columnCount() - 1),
                                 {Qt::DisplayRole, kSortRole, kOfflineRole, kStatusRole});
            }
            i = j + 1;
        }
    }
    if (size() > shownRows()) {
        // With 3 rows shown and 5 held, this announces rows 3 and 4. m_shownRows may change only
        // between the two calls, since rowCount returns it.
        beginInsertRows({}, shownRows(), size() - 1);
        m_shownRows = size();
        endInsertRows();
    }
}

// To be called after a node object was altered: repairs the indexes if needed and reports the row.
// A row of -1, from a failed lookup, is ignored.
void NodeList::rowUpdated(int row) {
    if (row < 0 || row >= size()) return;
    // A node that moved to another address, or told its MAC at last, is
    // found under the new one.
    const protocol::ArtNetNode& node = *m_nodes[static_cast<std::size_t>(row)].node;
    const QString mac = macKey(node);
    if (indexOf(qs(node.GetIPAddress())) != row || (!mac.isEmpty() && !m_macRows.contains(mac)))
        reindex();
    if (row >= shownRows()) return;  // a new row shows as it is inserted
    // A row may be entered several times during a batch; publish sorts the list and removes
    // duplicates.
    m_changed.push_back(row);
    if (m_batchDepth == 0) publish();
}

void NodeList::replied(int row) {
    if (row < 0 || row >= size()) return;
    Row& entry = m_nodes[static_cast<std::size_t>(row)];
    entry.seenMs = m_clock();
    entry.answeredPoll = m_poll;
    // The count is lowered only if the row was offline, and must be tested before the flag is
    // reset.
    if (entry.offline) --m_offlineCount;
    entry.offline = false;
    entry.bootLoader = false;
    rowUpdated(row);
}

void NodeList::pollSent() {
    // Hidden rows and collected changes go out first, so the signal below covers the whole list.
    publish();
    for (Row& entry : m_nodes) {
        // m_poll still numbers the previous poll here, so the poll going out now is not held
        // against the node. One that last answered during poll 5 has a difference of 2 when poll 8
        // is sent: 6 and 7 went unanswered.
        if (entry.offline || m_poll - entry.answeredPoll < kSilentPolls) continue;
        entry.offline = true;
        ++m_offlineCount;
    }
    ++m_poll;
    if (shownRows() == 0) return;
    const int column = static_cast<int>(columnIdentifiers().indexOf(QStringLiteral("lastSeen")));
    // The ages shown grow without any reply, so every row is reported, not just those that went
    // offline.
    emit dataChanged(index(0, 0), index(shownRows() - 1, column),
                     {Qt::DisplayRole, kOfflineRole, kSortRole, kStatusRole});
}

bool NodeList::isOffline(int row) const {
    return row >= 0 && row < size() && m_nodes[static_cast<std::size_t>(row)].offline;
}

// The mark stays until the node's next reply, when replied removes it.
void NodeList::setBootLoader(const QString& ipAddress) {
    const int row = indexOf(ipAddress);
    if (row < 0) return;
    m_nodes[static_cast<std::size_t>(row)].bootLoader = true;
    rowUpdated(row);
}

bool NodeList::isInBootLoader(int row) const {
    return row >= 0 && row < size() && m_nodes[static_cast<std::size_t>(row)].bootLoader;
}

// The order of the tests is the order of precedence: a row that is both in conflict and offline
// shows the conflict. A row out of range falls through to Online.
NodeList::Status NodeList::status(int row) const {
    if (isConflicted(row)) return Status::Conflict;
    if (isInBootLoader(row)) return Status::BootLoader;
    if (isOffline(row)) return Status::Offline;
    const protocol::ArtNetNode* node = at(row);
    if (!node) return Status::Online;
    if (isUnconfirmed(qs(node->GetIPAddress()))) return Status::Unconfirmed;
    // Without a subnet test set, no node counts as outside.
    if (m_inSubnet && !m_inSubnet(*node)) return Status::OutsideSubnet;
    return Status::Online;
}

void NodeList::setSubnetTest(SubnetTest test) {
    m_inSubnet = std::move(test);
    if (shownRows() == 0) return;
    const int column = static_cast<int>(columnIdentifiers().indexOf(QStringLiteral("status")));
    emit dataChanged(index(0, column), index(shownRows() - 1, column),
                     {Qt::DisplayRole, kSortRole, kStatusRole});
}

QString NodeList::statusToolTip(int row) const {
    const QString seen = QStringLiteral("Last seen %1.").arg(ageText(row));
    switch (status(row)) {
    case Status::Conflict: return conflictToolTip(row);
    case Status::BootLoader:
        return QStringLiteral("Waiting in its boot loader for a firmware upload (see Help); it "
                              "answers polls again after the upload or a power cycle. ") + seen;
    case Status::Offline:
        return QStringLiteral("No answer to the last %1 polls. ").arg(kSilentPolls) + seen;
    case Status::Unconfirmed:
        return QStringLiteral("The node's record did not confirm the last settings write.");
    case Status::OutsideSubnet:
        return QStringLiteral("Outside the subnet of the selected interface: commands to it are "
                              "refused (see Special | Fix My Device).");
    case Status::Online: break;
    }
    return QStringLiteral("Answers polls. ") + seen;
}

// Only the first other MAC is kept; later calls for the same row return false. A reply does not
// end the conflict, which lasts until the row is removed or the list cleared.
bool NodeList::setConflict(int row, const QString& otherMac) {
    if (row < 0 || row >= size() || isConflicted(row)) return false;
    m_nodes[static_cast<std::size_t>(row)].conflictMac = otherMac;
    rowUpdated(row);
    return true;
}

bool NodeList::isConflicted(int row) const {
    return row >= 0 && row < size() && !m_nodes[static_cast<std::size_t>(row)].conflictMac.isEmpty();
}

QString NodeList::conflictingMacs(int row) const {
    if (!isConflicted(row)) return {};
    const Row& entry = m_nodes[static_cast<std::size_t>(row)];
    return QStringLiteral("%1 and %2").arg(qs(entry.node->GetMACAddress()), entry.conflictMac);
}

QString NodeList::conflictToolTip(int row) const {
    return QStringLiteral("Two devices answer at %1: MAC %2. Scan again to resolve it.")
        .arg(qs(m_nodes[static_cast<std::size_t>(row)].node->GetIPAddress()), conflictingMacs(row));
}

QStringList NodeList::conflictedAddresses() const {
    QStringList addresses;
    for (const Row& entry : m_nodes)
        if (!entry.conflictMac.isEmpty()) addresses << qs(entry.node->GetIPAddress());
    return addresses;
}

qint64 NodeList::ageMs(int row) const {
    return m_clock() - m_nodes[static_cast<std::size_t>(row)].seenMs;
}

QString NodeList::lastSeenText(int row) const {
    return isOffline(row) ? QStringLiteral("offline") : ageText(row);
}

QString NodeList::ageText(int row) const {
    // Whole units, rounded down: 59999 ms is 59 s, 60 s is 1 min, 3599 s is 59 min and 7199 s is 1
    // h.
    const qint64 seconds = ageMs(row) / 1000;
    if (seconds < 60) return QStringLiteral("%1 s ago").arg(seconds);
    if (seconds < 3600) return QStringLiteral("%1 min ago").arg(seconds / 60);
    return QStringLiteral("%1 h ago").arg(seconds / 3600);
}

void NodeList::removeAt(int row) {
    if (row < 0 || row >= size()) return;
    // Makes every row shown and empties m_changed. Hidden rows would make the count below wrong,
    // and collected row numbers would point one row too far after the removal.
    publish();
    beginRemoveRows({}, row, row);
    if (isOffline(row)) --m_offlineCount;
    m_nodes.erase(m_nodes.begin() + row);
    --m_shownRows;
    // Every row behind the removed one has moved up by one, so the indexes are rebuilt before the
    // view is told that the removal is done.
    reindex();
    endRemoveRows();
}

void NodeList::clear() {
    beginResetModel();
    m_nodes.clear();
    m_rows.clear();
    m_macRows.clear();
    m_unconfirmed.clear();
    m_poll = 0;
    m_offlineCount = 0;
    m_shownRows = 0;
    m_changed.clear();
    // A publish still waiting for its turn has nothing left to report. The subnet test and the
    // clock are kept.
    m_publishPace.cancel();
    endResetModel();
}

// Kept by address and not in the row, so the mark can be set for an address that is not listed;
// rowUpdated then does nothing. removeAt leaves it in place, clear drops it.
void NodeList::setUnconfirmed(const QString& ipAddress, bool unconfirmed) {
    if (unconfirmed == isUnconfirmed(ipAddress)) return;
    if (unconfirmed) {
        m_unconfirmed.insert(ipAddress);
    } else {
        m_unconfirmed.remove(ipAddress);
    }
    rowUpdated(indexOf(ipAddress));
}

// Must follow the rules of append: nodes without a MAC are left out, and of several rows with the
// same MAC the first is entered.
void NodeList::reindex() {
    m_rows.clear();
    m_macRows.clear();
    for (int row = 0; row < size(); ++row) {
        const protocol::ArtNetNode& node = *m_nodes[static_cast<std::size_t>(row)].node;
        m_rows.insert(qs(node.GetIPAddress()), row);
        if (const QString mac = macKey(node); !mac.isEmpty() && !m_macRows.contains(mac))
            m_macRows.insert(mac, row);
    }
}

}  // namespace zeph::discovery
