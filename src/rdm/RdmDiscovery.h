#pragma once
// Discovers the fixtures behind nodes' RDM ports into the fixture store: for
// each node every RDM port at once (PortReader: its table of devices, then
// each fixture's DEVICE_INFO and labels), at most kNodesAtOnce nodes at a
// time, the rest waiting their turn. Each window part that runs discoveries
// (the Fixtures tab, the patch view) has its own RdmDiscovery; they share
// the port sessions, which pace every request: one outstanding per port.
//
//   RdmDiscovery discovery(sessions, store, lookup);
//   connect(&discovery, &RdmDiscovery::progress, bar, [](int done, int total) {…});
//   connect(&discovery, &RdmDiscovery::finished, status, [](const QString& outcome) {…});
//   discovery.discoverAll(ips);   // or discoverNode(ip), readNode(ip)
//   discovery.cancel();           // any time: finished() follows at once
//
// discoverNode and discoverAll start a new discovery on each port (AtcFlush,
// then ArtTodRequest); readNode asks for the table the node holds. A call
// while a discovery runs adds its nodes to it (a node already in it is not
// added twice; one being read is discovered anew when asked to discover).
// Nodes the lookup does not know, or that have no RDM port, end at once.
//
// progress(done, total) counts kStepsPerNode steps a node: a node's steps
// are shared by its ports, a port's by its table and its fixtures; total
// grows only as calls add nodes. finished(outcome) comes once when the last
// node is done or the run is cancelled, with the sentence for the status
// line. nodeFinished and portFinished give each node's and port's outcome
// as it ends ("No RDM answer from this node" when no port answered), which
// nodeOutcome and portOutcome keep until the next run of that node.

#include <QHash>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rdm/FixtureStore.h"
#include "rdm/PortReader.h"
#include "rdm/RdmNode.h"
#include "rdm/RdmSessions.h"

namespace zeph::rdm {

class RdmDiscovery : public QObject {
    Q_OBJECT
public:
    // The node listed at that address, if any.
    using NodeLookup = std::function<std::optional<RdmNode>(const QString& ip)>;
    static constexpr int kNodesAtOnce = 8;
    static constexpr int kStepsPerNode = 100;

    RdmDiscovery(RdmSessions& sessions, FixtureStore& store, NodeLookup lookup,
                 QObject* parent = nullptr);
    ~RdmDiscovery() override;

    void discoverNode(const QString& ip);
    void readNode(const QString& ip);
    // The nodes among ips that have RDM ports, in that order.
    void discoverAll(const QStringList& ips);
    // Stops the run: queued nodes are dropped, the requests of those under
    // way withdrawn; what was read stays in the store.
    void cancel();

    bool isRunning() const { return m_nodes > 0; }
    // Nodes of the run done, and in it (0 when none runs).
    int nodesDone() const { return m_nodesDone; }
    int nodeCount() const { return m_nodes; }
    // Whether the node is in the run (waiting or under way).
    bool includes(const QString& ip) const;

    // The last outcome of the node or port; empty before its first.
    QString nodeOutcome(const QString& ip) const { return m_nodeOutcomes.value(ip); }
    QString portOutcome(const FixturePlace& place) const;
    // The sentence a node gets when none of its ports answered.
    static QString noAnswerText() { return QStringLiteral("No RDM answer from this node"); }

signals:
    void progress(int done, int total);
    void portFinished(const zeph::rdm::FixturePlace& place, const QString& outcome);
    void nodeFinished(const QString& ip, const QString& outcome);
    void finished(const QString& outcome);

private:
    struct Active {
        RdmNode node;
        bool flush = false;
        std::vector<std::unique_ptr<PortReader>> readers;
    };
    struct Waiting {
        QString ip;
        bool flush = false;
    };

    void add(const QString& ip, bool flush);
    // Stops its readers, which go once the event loop has them (or with
    // this, whichever comes first: they use the sessions).
    void retire(std::unique_ptr<Active> active);
    void startNodes();
    void start(const QString& ip, bool flush);
    void portDone(const QString& ip, PortReader& reader);
    void nodeDone(const QString& ip, const QString& outcome, bool answered, int fixtures);
    void showProgress();
    void end(const QString& outcome);
    QString summary() const;

    RdmSessions& m_sessions;
    FixtureStore& m_store;
    NodeLookup m_lookup;
    std::deque<Waiting> m_waiting;
    std::vector<std::unique_ptr<Active>> m_active;
    int m_nodes = 0;  // in the run
    int m_nodesDone = 0;
    int m_lastDone = -1;  // steps last reported
    // The run's tally for its outcome.
    int m_fixtures = 0;
    QStringList m_silent;  // nodes without any RDM answer
    bool m_all = false;    // the run is a Discover All
    QString m_onlyIp;      // a run's only node, and its name
    QString m_onlyNode;
    QHash<QString, QString> m_nodeOutcomes;
    QHash<QString, QString> m_portOutcomes;  // by FixtureStore's key
};

}  // namespace zeph::rdm
