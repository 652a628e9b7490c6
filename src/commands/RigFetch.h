#pragma once
// Reads the settings records of many nodes at once (Save Rig, Compare With
// Rig File, Apply To Selected): each node is asked for every record it works
// with, a few nodes at a time, and asked once more when it has not answered
// within the answer time. Answers are taken by MAC address from where the
// node answers (the dispatch's rule) and stored in the listed node, as its
// own replies are while it is open.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "discovery/Discovery.h"
#include "protocol/FieldNames.h"

namespace zeph::commands {

class RigFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kNodesAsked = 16;   // nodes waiting for their answers at once
    static constexpr int kAnswerMs = 1000;  // per request; one retry

    explicit RigFetch(discovery::Discovery& discovery, int answerMs = kAnswerMs,
                      QObject* parent = nullptr);

    // The MAC addresses of the listed nodes of a rig, in list order: the
    // maker's nodes (other makers' nodes are no part of one).
    static QStringList rigNodes(const discovery::NodeList& nodes);

    // Asks the listed nodes with these MAC addresses anew; replaces a fetch
    // under way. A MAC that is not listed does not answer.
    void start(const QStringList& macs);
    // Asks no more; the fetch ends without finished().
    void cancel();
    bool running() const { return m_running; }
    int total() const { return m_total; }
    int done() const { return m_total - static_cast<int>(m_queue.size() + m_asked.size()); }
    // The MACs of the last fetch whose records did not all arrive.
    const QStringList& unanswered() const { return m_unanswered; }

    // Every settings reply the dispatch sees (Discovery::Hooks::settingsReply).
    void offer(protocol::SettingsRecordKind kind, const std::string& mac, const QString& sourceHost,
               const protocol::Datagram& reply);

signals:
    void progressed(int done, int total);
    void finished();

private:
    struct Asked {
        std::set<protocol::SettingsRecordKind> awaited;
        int requests = 0;
        std::uint64_t requestId = 0;  // of the last request, whose time-out counts
    };
    void askMore();
    void ask(const std::string& mac, Asked& asked);
    void timedOut(const std::string& mac, std::uint64_t requestId);
    // The node is done with (answered or given up): the next one is asked.
    void settle(const std::string& mac, bool answered);
    void finishIfDone();

    discovery::Discovery& m_discovery;
    const int m_answerMs;
    bool m_running = false;
    int m_total = 0;
    std::vector<std::string> m_queue;  // not asked yet, the next at the back
    std::map<std::string, Asked> m_asked;
    QStringList m_unanswered;
    std::uint64_t m_lastRequestId = 0;
    std::uint64_t m_fetchNumber = 0;  // of the fetch under way; a finish of an older one is dropped
};

}  // namespace zeph::commands
