#pragma once
// Special | Apply To Selected…: one change (ManyNodeChange) to each selected
// node. The nodes' records are read anew first (RigReading); then each node
// gets its own record with only the change's fields changed, written as a
// panel's Apply writes it (RecordWrite: the settings-broadcast rule, the
// read-back), a few nodes at a time, with progress and Cancel. The results
// name each node: confirmed, no answer, differs (fields) or not sent.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>

#include "commands/ManyNodeChange.h"
#include "commands/RecordWrite.h"
#include "commands/RigReading.h"
#include "commands/WriteConfirmation.h"
#include "discovery/Discovery.h"

namespace zeph::commands {

class ManyNodeWrite : public QObject {
    Q_OBJECT
public:
    static constexpr int kWritesAtOnce = 8;  // nodes whose writes are read back at once
    static constexpr int kLastUniverse = 63999;

    ManyNodeWrite(discovery::Discovery& discovery, RigReading& reading, RigDialogs& dialogs,
                  SettingsBroadcast& broadcast, WriteConfirmation& confirmation,
                  QObject* parent = nullptr);

    // Apply To Selected… on the nodes at these node list rows, in the
    // table's order (which numbers the universes).
    void applyToSelected(const QList<int>& rows);
    // The same change without its dialogue (tests, scripts).
    void apply(const QList<int>& rows, const ManyNodeChange& change);

    bool running() const { return m_running; }

signals:
    // Every node has its outcome; the results have been shown.
    void ended(const QList<NodeOutcome>& outcomes);

private:
    struct Target {
        QString mac;
        QString name;  // "FOH Bridge (10.77.0.11)"
        int firstUniverse = 1;
        std::optional<NodeOutcome> outcome;
    };
    void refuse(const QString& why);
    void writeMore();
    void written(const std::string& mac, protocol::SettingsRecordKind kind, WriteOutcome outcome,
                 const QStringList& fields);
    void settle(Target& target, const QString& outcome, bool confirmed);
    void finishIfDone();

    discovery::Discovery& m_discovery;
    RigReading& m_reading;
    RigDialogs& m_dialogs;
    SettingsBroadcast& m_broadcast;
    RecordWrite m_record;
    bool m_running = false;
    bool m_cancelled = false;
    ManyNodeChange m_change;
    QList<Target> m_targets;
    int m_next = 0;                       // the next target to write
    std::map<std::string, int> m_inFlight;  // by MAC, to the target's index
};

}  // namespace zeph::commands
