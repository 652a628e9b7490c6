#pragma once
// Every fixture discovered behind every node's ports, the one place the
// Fixtures tab and the patch view read. A port's table of devices replaces
// the port's fixtures (those no longer in it leave, new ones come with their
// UID only); answers update one fixture. Bounded: fixtures past kMaxFixtures
// are not kept, and counted.

#include <QHash>
#include <QList>
#include <QObject>
#include <vector>

#include "rdm/FixtureRecord.h"

namespace zeph::rdm {

class FixtureStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFixtures = 100000;

    explicit FixtureStore(QObject* parent = nullptr) : QObject(parent) {}

    // A port's table of devices as the node reported it.
    void setTable(const FixturePlace& place, const QString& nodeName, int portAddress,
                  const std::vector<protocol::RdmUid>& uids);
    // One fixture's record, by its place and UID; false when it is not in
    // its port's table (it left, or the table never listed it).
    bool update(const FixtureRecord& record);
    // Forgets a node's fixtures (the node left the list).
    void removeNode(const QString& nodeIp);
    void clear();

    const FixtureRecord* find(const FixturePlace& place, const protocol::RdmUid& uid) const;
    // The fixtures of one port, in the table's order; of every port.
    QList<FixtureRecord> fixtures(const FixturePlace& place) const;
    QList<FixtureRecord> fixtures() const;
    // Whether the port's table has arrived (it may be empty).
    bool hasTable(const FixturePlace& place) const;
    int size() const { return m_count; }
    int dropped() const { return m_dropped; }

signals:
    // A port's table or one of its fixtures changed.
    void portChanged(const zeph::rdm::FixturePlace& place);
    // Before portChanged, what changed: the port's table (setTable,
    // removeNode), or one fixture's record (update).
    void tableChanged(const zeph::rdm::FixturePlace& place);
    void fixtureChanged(const zeph::rdm::FixturePlace& place, const zeph::protocol::RdmUid& uid);
    void cleared();

private:
    static QString key(const FixturePlace& place);
    QHash<QString, QList<FixtureRecord>> m_ports;  // by key(place), in table order
    int m_count = 0;
    int m_dropped = 0;
};

}  // namespace zeph::rdm
