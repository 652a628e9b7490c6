/*
 * Works through a list of MACs with a limited number waiting at once. A MAC moves from m_queue to
 * m_asked in askMore and leaves through settle, either when offer has taken the last awaited
 * record or when timedOut gives up. settle then fills the free place, so replies and timers drive
 * the fetch to its end. Request ids and fetch numbers keep timers and finishes of an earlier fetch
 * from acting on a later one.
 */
#include "commands/RigFetch.h"

#include <QTimer>
#include <algorithm>

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using protocol::ArtNetNode;

namespace {

constexpr int kRequests = 2;  // the first and one retry

}  // namespace

RigFetch::RigFetch(discovery::Discovery& discovery, int answerMs, QObject* parent)
    : QObject(parent), m_discovery(discovery), m_answerMs(answerMs) {}

QStringList RigFetch::rigNodes(const discovery::NodeList& nodes) {
    QStringList macs;
    for (int row = 0; row < nodes.size(); ++row) {
        const ArtNetNode& node = *nodes.at(row);
        if (node.GetDeviceType() != "Unknown" && !discovery::NodeList::macKey(node).isEmpty())
            macs << discovery::NodeList::macKey(node);
    }
    return macs;
}

void RigFetch::start(const QStringList& macs) {
    ++m_fetchNumber;
    m_asked.clear();
    m_unanswered.clear();
    m_queue.clear();
    // Filled backwards because askMore takes from the back: A, B, C is stored as C, B, A and asked
    // as A, B, C.
    for (auto it = macs.rbegin(); it != macs.rend(); ++it) m_queue.push_back(it->toStdString());
    m_total = static_cast<int>(macs.size());
    m_running = true;
    emit progressed(0, m_total);
    askMore();
    // Needed when nothing was asked (an empty list, or only unlisted MACs): no reply or timer
    // would then end the fetch.
    finishIfDone();
}

void RigFetch::finishIfDone() {
    if (!m_running || !m_queue.empty() || !m_asked.empty()) return;
    m_running = false;
    // From the event loop: the reply that ended the fetch is still being
    // dispatched, and what follows (a write) must not take it for an answer.
    QTimer::singleShot(0, this, [this, fetch = m_fetchNumber] {
        if (fetch == m_fetchNumber) emit finished();
    });
}

// Timers already set still fire, but timedOut finds no entry for their MAC.
void RigFetch::cancel() {
    ++m_fetchNumber;
    m_running = false;
    m_queue.clear();
    m_asked.clear();
}

void RigFetch::askMore() {
    while (m_running && !m_queue.empty() && static_cast<int>(m_asked.size()) < kNodesAsked) {
        const std::string mac = std::move(m_queue.back());
        m_queue.pop_back();
        const ArtNetNode* node =
            m_discovery.nodes().at(m_discovery.nodes().indexOfMac(discovery::qs(mac)));
        if (!node) {
            m_unanswered << discovery::qs(mac);
            continue;
        }
        const auto used = protocol::recordsUsedBy(*node);
        Asked& asked = m_asked[mac] = Asked{{used.begin(), used.end()}};
        ask(mac, asked);
    }
}

void RigFetch::ask(const std::string& mac, Asked& asked) {
    const ArtNetNode* node =
        m_discovery.nodes().at(m_discovery.nodes().indexOfMac(discovery::qs(mac)));
    ++asked.requests;
    // The ids run on across fetches, so an old timer cannot match the same MAC asked again.
    asked.requestId = ++m_lastRequestId;
    if (node) {
        // offer erases what has arrived, so the retry asks only for the records still missing.
        for (protocol::SettingsRecordKind kind : asked.awaited) {
            m_discovery.send((node->*protocol::recordKind(kind).request)(),
                             m_discovery.settingsDestination(*node));
        }
    }
    QTimer::singleShot(m_answerMs, this, [this, mac, id = asked.requestId] { timedOut(mac, id); });
}

void RigFetch::timedOut(const std::string& mac, std::uint64_t requestId) {
    const auto it = m_asked.find(mac);
    // Answered, or the fetch ended or began anew, meanwhile.
    if (it == m_asked.end() || it->second.requestId != requestId) return;
    if (it->second.requests < kRequests) {
        ask(mac, it->second);
        return;
    }
    settle(mac, false);
}

void RigFetch::offer(protocol::SettingsRecordKind kind, const std::string& mac,
                     const QString& sourceHost, const protocol::Datagram& reply) {
    const auto it = m_asked.find(mac);
    if (it == m_asked.end() || !it->second.awaited.count(kind)) return;
    ArtNetNode* node = m_discovery.nodes().at(m_discovery.nodes().indexOfMac(discovery::qs(mac)));
    if (!node || !m_discovery.settingsSourceAccepted(*node, kind, sourceHost) ||
        m_discovery.inConflict(*node))
        return;
    if (!(node->*protocol::recordKind(kind).input)(reply)) return;
    it->second.awaited.erase(kind);
    if (it->second.awaited.empty()) settle(mac, true);
}

// Refills before reporting. With 40 listed nodes, 16 are asked and 24 queued, so done() is 0;
// after one settles, 16 + 23 remain and done() is 1.
void RigFetch::settle(const std::string& mac, bool answered) {
    m_asked.erase(mac);
    if (!answered) m_unanswered << discovery::qs(mac);
    askMore();
    emit progressed(done(), m_total);
    finishIfDone();
}

}  // namespace zeph::commands
