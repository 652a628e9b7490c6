#pragma once
// Reads one node port into the fixture store: its table of devices (after
// AtcFlush for a new discovery), then each fixture in turn, GET by GET:
// SUPPORTED_PARAMETERS, DEVICE_INFO, MANUFACTURER_LABEL,
// DEVICE_MODEL_DESCRIPTION, DEVICE_LABEL, SOFTWARE_VERSION_LABEL and the
// DMX_PERSONALITY_DESCRIPTION of its current personality. An optional
// parameter that SUPPORTED_PARAMETERS leaves out is not asked for; a NACK is
// noted in the fixture's record (problem) and the next GET follows; a
// fixture that gives no answer is left after that GET. Each answer is
// written into the store as it comes.

#include <QObject>
#include <QStringList>
#include <vector>

#include "rdm/FixtureStore.h"
#include "rdm/RdmAnswer.h"
#include "rdm/RdmNode.h"
#include "rdm/RdmSessions.h"

namespace zeph::rdm {

class PortReader : public QObject {
    Q_OBJECT
public:
    PortReader(RdmSessions& sessions, FixtureStore& store, const RdmNode& node, RdmPort port,
               bool flush, QObject* parent = nullptr);
    // Drops the requests still queued or outstanding.
    ~PortReader() override;

    void start();
    // Withdraws its requests; nothing more is read or reported.
    void stop();
    const FixturePlace& place() const { return m_place; }
    // 0 before the table, 1 when every fixture is read.
    double fraction() const;
    bool isFinished() const { return m_finished; }
    // How the table's read ended; the fixtures in it and those that stopped answering.
    const TableAnswer& table() const { return m_table; }
    int unanswered() const { return m_unanswered; }
    // False when the node gave no table at all (no answer, or nothing sent).
    bool answered() const;
    // "3 fixtures", "no answer", "3 fixtures, 1 not answering".
    QString outcome() const;

signals:
    void progressed();
    void finished();

private:
    void tableRead(const TableAnswer& table);
    void readFixture();
    void ask();
    void answered(protocol::RdmPid pid, const RdmAnswer& answer);
    void fixtureDone();
    void finish();

    RdmSessions& m_sessions;
    FixtureStore& m_store;
    PortSession& m_session;
    FixturePlace m_place;
    QString m_nodeName;
    int m_portAddress;
    bool m_flush;
    TableAnswer m_table;
    bool m_tableRead = false;
    std::size_t m_fixture = 0;  // the one being read
    std::size_t m_step = 0;     // its next GET
    QStringList m_problems;     // of the fixture being read
    int m_unanswered = 0;
    bool m_finished = false;
};

}  // namespace zeph::rdm
