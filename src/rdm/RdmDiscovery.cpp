/*
 * Reads the ports of one or more nodes, a limited number of nodes at a time, and reports progress
 * and outcomes as one run. add() puts a node in m_waiting, startNodes() moves it to m_active with
 * a PortReader per port, portDone() collects the readers' results, and nodeDone() ends the run
 * when the last node is through. Nodes asked for during a run join it. m_nodes above 0 is what
 * marks a run, and end() resets the counters for the next one.
 */
#include "rdm/RdmDiscovery.h"

#include <algorithm>
#include <cmath>

namespace zeph::rdm {

namespace {

QString portKey(const FixturePlace& place) {
    return place.nodeIp + QLatin1Char('/') + QString::number(place.port);
}

QString nodeLabel(const QString& ip, const std::optional<RdmNode>& node) {
    return node && !node->name.isEmpty() ? QStringLiteral("%1 (%2)").arg(node->name, ip) : ip;
}

// "10.77.0.12, 10.77.0.13 and 4 more".
QString someOf(const QStringList& items) {
    // Seven items give the first five and "and 2 more"; five or fewer are all named.
    constexpr qsizetype kNamed = 5;
    if (items.size() <= kNamed) return items.join(QStringLiteral(", "));
    return QStringLiteral("%1 and %2 more")
        .arg(items.first(kNamed).join(QStringLiteral(", ")))
        .arg(items.size() - kNamed);
}

}  // namespace

RdmDiscovery::RdmDiscovery(RdmSessions& sessions, FixtureStore& store, NodeLookup lookup,
                           QObject* parent)
    : QObject(parent), m_sessions(sessions), m_store(store), m_lookup(std::move(lookup)) {}

RdmDiscovery::~RdmDiscovery() = default;

void RdmDiscovery::discoverNode(const QString& ip) {
    add(ip, true);
    startNodes();
}

void RdmDiscovery::readNode(const QString& ip) {
    add(ip, false);
    startNodes();
}

void RdmDiscovery::discoverAll(const QStringList& ips) {
    m_all = true;
    for (const QString& ip : ips) {
        const std::optional<RdmNode> node = m_lookup(ip);
        if (node && !node->ports.isEmpty()) add(ip, true);
    }
    // Nothing was added and no run was under way. With a run going m_nodes is above 0, and the
    // call simply joins it.
    if (m_nodes == 0) {
        end(QStringLiteral("Discover All: no listed node has an RDM port"));
        return;
    }
    startNodes();
}

bool RdmDiscovery::includes(const QString& ip) const {
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&ip](const Waiting& w) { return w.ip == ip; }) ||
           std::any_of(m_active.begin(), m_active.end(),
                       [&ip](const std::unique_ptr<Active>& a) { return a->node.ip == ip; });
}

QString RdmDiscovery::portOutcome(const FixturePlace& place) const {
    return m_portOutcomes.value(portKey(place));
}

void RdmDiscovery::add(const QString& ip, bool flush) {
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                      [&ip](const Waiting& w) { return w.ip == ip; });
    if (waiting != m_waiting.end()) {
        // A node already waiting is not queued twice; the stronger wish wins, so a plain read
        // never takes back a discovery.
        waiting->flush = waiting->flush || flush;
        return;
    }
    const auto active =
        std::find_if(m_active.begin(), m_active.end(),
                     [&ip](const std::unique_ptr<Active>& a) { return a->node.ip == ip; });
    if (active != m_active.end()) {
        // A plain read is served by the reading under way, and so is a discovery if that one began
        // with a flush.
        if (!flush || (*active)->flush) return;
        // Being read, and now to be discovered anew: it starts again.
        retire(std::move(*active));
        // retire() has left a null pointer in this slot, so it must be erased before anything
        // walks m_active. The node is counted in m_nodes already, hence no increment here.
        m_active.erase(active);
        m_waiting.push_front({ip, true});
        return;
    }
    // Set by a run's first node and emptied by the second, so the closing text names a node only
    // when it was the only one. The label is taken now, while the node can still be looked up.
    m_onlyIp = m_nodes == 0 ? ip : QString();
    m_onlyNode = m_nodes == 0 ? nodeLabel(ip, m_lookup(ip)) : QString();
    ++m_nodes;
    m_waiting.push_back({ip, flush});
}

void RdmDiscovery::startNodes() {
    while (!m_waiting.empty() && int(m_active.size()) < kNodesAtOnce) {
        // Copied, because pop_front() destroys the entry before start() uses it.
        const Waiting next = m_waiting.front();
        m_waiting.pop_front();
        start(next.ip, next.flush);
    }
    showProgress();
}

void RdmDiscovery::start(const QString& ip, bool flush) {
    const std::optional<RdmNode> node = m_lookup(ip);
    if (!node || node->ports.isEmpty()) {
        // The node may have left the list since it was queued. It passes as answered, because it
        // was never asked and must not be named among the silent ones.
        nodeDone(ip, node ? QStringLiteral("no RDM port") : QStringLiteral("not listed"), true, 0);
        return;
    }
    for (const RdmPort& port : node->ports) m_portOutcomes.remove(portKey({ip, port.port}));
    m_nodeOutcomes.remove(ip);
    auto active = std::make_unique<Active>();
    active->node = *node;
    active->flush = flush;
    for (const RdmPort& port : node->ports) {
        auto reader = std::make_unique<PortReader>(m_sessions, m_store, *node, port, flush);
        PortReader* r = reader.get();
        connect(r, &PortReader::progressed, this, &RdmDiscovery::showProgress);
        connect(r, &PortReader::finished, this, [this, ip, r] { portDone(ip, *r); });
        active->readers.push_back(std::move(reader));
    }
    Active& started = *active;
    // Listed before any reader starts, so that portDone() can find the node. Starting only queues
    // a request in the port's session, which works from the event loop, so no reader finishes
    // during the loop below.
    m_active.push_back(std::move(active));
    for (const std::unique_ptr<PortReader>& reader : started.readers) reader->start();
}

void RdmDiscovery::portDone(const QString& ip, PortReader& reader) {
    const QString outcome = reader.outcome();
    m_portOutcomes.insert(portKey(reader.place()), outcome);
    emit portFinished(reader.place(), outcome);

    const auto found =
        std::find_if(m_active.begin(), m_active.end(),
                     [&ip](const std::unique_ptr<Active>& a) { return a->node.ip == ip; });
    // The lookup comes after portFinished(), whose receiver may have cancelled the run; the node
    // is then no longer active.
    if (found == m_active.end()) return;
    Active& active = **found;
    if (!std::all_of(active.readers.begin(), active.readers.end(),
                     [](const std::unique_ptr<PortReader>& r) { return r->isFinished(); }))
        return;
    int fixtures = 0;
    bool answered = false;
    QStringList problems;
    for (const std::unique_ptr<PortReader>& r : active.readers) {
        // One port that answered is enough for the node to count as answering. With 3 fixtures on
        // port 1 and silence on port 2 the text is "3 fixtures on 2 ports; port 2: no answer".
        answered = answered || r->answered();
        fixtures += int(r->table().uids.size());
        if (r->table().kind != TableAnswer::Kind::Table || r->unanswered() > 0)
            problems << QStringLiteral("port %1: %2").arg(r->place().port).arg(r->outcome());
    }
    QString text = noAnswerText();
    if (answered) {
        const qsizetype ports = active.readers.size();
        text = QStringLiteral("%1 on %2")
                   .arg(fixtureCount(fixtures), ports == 1 ? QStringLiteral("1 port")
                                                           : QStringLiteral("%1 ports").arg(ports));
        if (!problems.isEmpty()) text += QStringLiteral("; ") + problems.join(QStringLiteral("; "));
    }
    // The node leaves m_active before nodeDone(), which ends the run only when that list is empty.
    retire(std::move(*found));
    m_active.erase(found);
    nodeDone(ip, text, answered, fixtures);
    startNodes();
}

void RdmDiscovery::retire(std::unique_ptr<Active> active) {
    // A reader may be the one emitting: it goes once it has returned.
    for (std::unique_ptr<PortReader>& reader : active->readers) {
        reader->stop();
        PortReader* r = reader.release();
        // Ownership passes to this object, so a reader still waiting for its deferred deletion
        // goes with the discovery if that is destroyed first.
        r->setParent(this);
        r->deleteLater();
    }
}

void RdmDiscovery::nodeDone(const QString& ip, const QString& outcome, bool answered,
                            int fixtures) {
    ++m_nodesDone;
    m_fixtures += fixtures;
    if (!answered) m_silent << ip;
    // Stored before the check below, because summary() reads a single node's outcome from here.
    m_nodeOutcomes.insert(ip, outcome);
    emit nodeFinished(ip, outcome);
    if (m_nodesDone == m_nodes && m_waiting.empty() && m_active.empty()) end(summary());
}

void RdmDiscovery::showProgress() {
    if (m_nodes == 0) return;
    int done = m_nodesDone * kStepsPerNode;
    for (const std::unique_ptr<Active>& active : m_active) {
        double sum = 0;
        for (const std::unique_ptr<PortReader>& reader : active->readers) sum += reader->fraction();
        // An active node counts by the mean of its ports: one finished and one at 0.5 give 0.75 of
        // kStepsPerNode, rounded down. There is at least one reader, as start() turns away nodes
        // without ports.
        done += int(std::floor(kStepsPerNode * sum / double(active->readers.size())));
    }
    if (done == m_lastDone) return;
    m_lastDone = done;
    emit progress(done, m_nodes * kStepsPerNode);
}

QString RdmDiscovery::summary() const {
    if (!m_all && !m_onlyNode.isEmpty())
        return QStringLiteral("%1: %2").arg(m_onlyNode, m_nodeOutcomes.value(m_onlyIp));
    QString text =
        QStringLiteral("Discover All: %1 on %2")
            .arg(fixtureCount(m_fixtures),
                 m_nodes == 1 ? QStringLiteral("1 node") : QStringLiteral("%1 nodes").arg(m_nodes));
    if (!m_silent.isEmpty()) text += QStringLiteral("; no RDM answer from ") + someOf(m_silent);
    return text;
}

void RdmDiscovery::cancel() {
    if (m_nodes == 0) return;
    // Composed first, because end() resets the counters and the label it uses.
    const QString text =
        m_all || m_onlyNode.isEmpty()
            ? QStringLiteral("Discover All cancelled after %1 of %2 nodes: %3 read")
                  .arg(m_nodesDone)
                  .arg(m_nodes)
                  .arg(fixtureCount(m_fixtures))
            : QStringLiteral("%1: cancelled").arg(m_onlyNode);
    m_waiting.clear();
    for (std::unique_ptr<Active>& active : m_active) retire(std::move(active));
    m_active.clear();
    end(text);
}

void RdmDiscovery::end(const QString& outcome) {
    // Brings the progress to its full value, also after a cancel, while m_nodes still holds the
    // total.
    if (m_nodes > 0) emit progress(m_nodes * kStepsPerNode, m_nodes * kStepsPerNode);
    m_all = false;
    m_nodes = 0;
    m_nodesDone = 0;
    m_lastDone = -1;
    m_fixtures = 0;
    m_silent.clear();
    m_onlyIp.clear();
    m_onlyNode.clear();
    // Emitted after the reset, so a receiver may start a new run at once. The outcomes of ports
    // and nodes are kept, and portOutcome() still answers between runs.
    emit finished(outcome);
}

}  // namespace zeph::rdm
