/*
 * Keeps fixture records grouped by port, in a hash from a text key to that port's list. setTable
 * swaps in a port's whole list and update overwrites one record inside it; both change the data
 * before they emit, so a slot that reads back sees the new state. m_count follows the total length
 * of the lists and is what the limit is checked against.
 */
#include "rdm/FixtureStore.h"

#include <algorithm>

namespace zeph::rdm {

QString FixtureStore::key(const FixturePlace& place) {
    return place.nodeIp + QLatin1Char('/') + QString::number(place.port);
}

void FixtureStore::setTable(const FixturePlace& place, const QString& nodeName, int portAddress,
                            const std::vector<protocol::RdmUid>& uids) {
    // operator[] makes the entry even when the table is empty, which is how hasTable tells an
    // empty port from one not reported yet.
    QList<FixtureRecord>& port = m_ports[key(place)];
    QList<FixtureRecord> next;
    next.reserve(static_cast<qsizetype>(uids.size()));
    // The port's old rows leave the count first, so they take no room from their replacement. With
    // 99,990 kept, 20 of them here, a table of 40 starts from 99,970: 30 fit and 10 are dropped.
    m_count -= static_cast<int>(port.size());
    for (const protocol::RdmUid& uid : uids) {
        if (m_count + next.size() >= kMaxFixtures) {
            ++m_dropped;
            continue;
        }
        // What is known of a fixture still in the table stays.
        auto known = std::find_if(port.begin(), port.end(),
                                  [&uid](const FixtureRecord& r) { return r.uid == uid; });
        FixtureRecord record = known != port.end() ? *known : FixtureRecord{};
        record.place = place;
        record.nodeName = nodeName;
        record.portAddress = portAddress;
        record.uid = uid;
        next.append(record);
    }
    m_count += static_cast<int>(next.size());
    port = std::move(next);
    emit tableChanged(place);
    emit portChanged(place);
}

bool FixtureStore::update(const FixtureRecord& record) {
    auto port = m_ports.find(key(record.place));
    if (port == m_ports.end()) return false;
    for (FixtureRecord& known : *port) {
        if (known.uid != record.uid) continue;
        // The whole record is replaced, node name and port-address included, so the caller must
        // pass a complete one.
        known = record;
        emit fixtureChanged(record.place, record.uid);
        emit portChanged(record.place);
        return true;
    }
    return false;
}

void FixtureStore::removeNode(const QString& nodeIp) {
    // The slash stops an IP ending in .1 from matching the keys of one ending in .12.
    const QString prefix = nodeIp + QLatin1Char('/');
    QList<FixturePlace> gone;
    for (auto it = m_ports.begin(); it != m_ports.end();) {
        if (!it.key().startsWith(prefix)) {
            ++it;
            continue;
        }
        m_count -= static_cast<int>(it->size());
        gone.append({nodeIp, it.key().mid(prefix.size()).toInt()});
        it = m_ports.erase(it);
    }
    // Signals wait until the erasing is done, since a slot may call back into the store.
    for (const FixturePlace& place : gone) {
        emit tableChanged(place);
        emit portChanged(place);
    }
}

void FixtureStore::clear() {
    m_ports.clear();
    m_count = 0;
    m_dropped = 0;
    emit cleared();
}

// The pointer leads into the stored list: use it before the next change to the store.
const FixtureRecord* FixtureStore::find(const FixturePlace& place, const protocol::RdmUid& uid) const {
    const auto port = m_ports.constFind(key(place));
    if (port == m_ports.constEnd()) return nullptr;
    for (const FixtureRecord& record : *port) {
        if (record.uid == uid) return &record;
    }
    return nullptr;
}

QList<FixtureRecord> FixtureStore::fixtures(const FixturePlace& place) const {
    return m_ports.value(key(place));
}

QList<FixtureRecord> FixtureStore::fixtures() const {
    QList<FixtureRecord> all;
    all.reserve(m_count);
    for (const QList<FixtureRecord>& port : m_ports) all.append(port);
    return all;
}

bool FixtureStore::hasTable(const FixturePlace& place) const { return m_ports.contains(key(place)); }

}  // namespace zeph::rdm
