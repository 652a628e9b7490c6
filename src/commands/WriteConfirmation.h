#pragma once
// Confirms a settings write by reading the record back: after the write it
// asks the node for the record again (once more after kAnswerMs without an
// answer) and compares the answer with what was sent, from the MAC address
// on. The status line then says confirmed, no answer, or which fields the
// node holds differently; the node's row shows an unconfirmed write until a
// confirmed one. Each node's writes are read back on their own, each record
// apart. A write that gives the node another address is read back at both.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "discovery/Discovery.h"
#include "panels/EditWatch.h"
#include "protocol/ArtNetNode.h"
#include "protocol/FieldNames.h"

namespace zeph::commands {

class WriteConfirmation : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerMs = 1000;  // per request; one retry

    // edits: the panels whose edits since the write keep the answer from
    // refilling them.
    WriteConfirmation(discovery::Discovery& discovery, panels::EditWatch& edits,
                      int answerMs = kAnswerMs, QObject* parent = nullptr);

    // Sends the write of record `kind` to `node` at destination and reads it
    // back; without a packet (the node's record has not arrived) sends nothing
    // and says so.
    void write(const protocol::ArtNetNode& node, protocol::SettingsRecordKind kind,
               const std::optional<protocol::Datagram>& packet, const QString& destination);

    // `written` of record `kind` was sent to `node`: reads it back. A write
    // of that record to that node still waiting for its answer is given up
    // for this one: the answer is compared with the newest.
    void expect(const protocol::ArtNetNode& node, protocol::SettingsRecordKind kind,
                const protocol::Datagram& written);

    // Every settings reply the dispatch sees (Discovery::Hooks::settingsReply).
    discovery::Discovery::ReplyUse offer(protocol::SettingsRecordKind kind, const std::string& mac,
                                         const protocol::Datagram& reply);

    bool waiting() const { return !m_pending.empty(); }
    // A write to this node (by MAC address) is waiting for its answer.
    bool waitingFor(const protocol::ArtNetNode& node) const {
        return waitingFor(node.GetMACAddress());
    }

private:
    // A write waiting for its answer, by the node's MAC address and the record.
    using Key = std::pair<std::string, protocol::SettingsRecordKind>;
    struct Pending {
        QString ipAddress;
        QString node;  // "name (address)" for the status line
        QStringList destinations;  // of the requests
        protocol::Datagram written;
        protocol::Datagram request;
        int requests = 0;
        std::uint64_t requestId = 0;  // of the last request, whose time-out counts
    };
    bool waitingFor(const std::string& mac) const;
    void sendRequest(const Key& key, Pending& pending);
    void timedOut(const Key& key, std::uint64_t requestId);

    discovery::Discovery& m_discovery;
    panels::EditWatch& m_edits;
    const int m_answerMs;
    std::map<Key, Pending> m_pending;
    std::uint64_t m_lastRequestId = 0;
};

}  // namespace zeph::commands
