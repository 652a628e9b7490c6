#pragma once
// Confirms a settings write by reading the record back: after the write it
// asks the node for the record again (once more after kAnswerMs) and compares
// each answer from the node's own address with what was sent, from the MAC
// address on. An answer that matches confirms the write at once; one that
// does not may still be the late answer to an earlier request, so the wait
// goes on, and only the last such answer decides when the wait ends. The
// status line then says confirmed, no answer, or which fields the node holds
// differently; the node's row shows an unconfirmed write until a confirmed
// one. Each node's writes are read back on their own, each record apart. A
// write that gives the node another address is read back at both.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "discovery/Discovery.h"
#include "protocol/ArtNetNode.h"
#include "protocol/FieldNames.h"

namespace zeph::commands {

// How a write's read-back ended.
enum class WriteOutcome {
    Confirmed,   // the node holds what was written
    NoAnswer,    // asked twice, no answer
    Differs,     // the node holds other values in some fields
    Superseded,  // given up for a newer write of the record to the node
};

class WriteConfirmation : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerMs = 1000;  // per request; one retry

    WriteConfirmation(discovery::Discovery& discovery, int answerMs = kAnswerMs,
                      QObject* parent = nullptr);

    // What the outcome of a write of record `written` to the node with that
    // MAC adds: the changes the write left unapplied ("; Pixel Outputs still
    // holds …").
    using Note = std::function<QString(const std::string& mac, protocol::SettingsRecordKind written)>;
    void setNote(Note note) { m_note = std::move(note); }

    // "Port A settings": what a write of that record to the node is called
    // on the status line.
    static QString recordName(const protocol::ArtNetNode& node, protocol::SettingsRecordKind kind);

    // Sends the write of record `kind` to `node` at destination and reads it
    // back; without a packet (the node's record has not arrived) sends nothing
    // and says so. `node` holds the record as written.
    // True when the write went out.
    bool write(const protocol::ArtNetNode& node, protocol::SettingsRecordKind kind,
               const std::optional<protocol::Datagram>& packet, const QString& destination);

    // `written` of record `kind` was sent to `node`: reads it back. A write
    // of that record to that node still waiting for its answer is given up
    // for this one: the answer is compared with the newest.
    void expect(const protocol::ArtNetNode& node, protocol::SettingsRecordKind kind,
                const protocol::Datagram& written);

    // Every settings reply the dispatch sees (Discovery::Hooks::settingsReply):
    // an answer that leaves its write undecided is stored but not shown.
    discovery::Discovery::ReplyUse offer(protocol::SettingsRecordKind kind, const std::string& mac,
                                         const QString& sourceHost, const protocol::Datagram& reply);
    // A read-back waits for the node with that MAC to answer from host
    // (Discovery::Hooks::awaitsAnswerFrom).
    bool awaitsAnswerFrom(const std::string& mac, const QString& host) const;

    bool waiting() const { return !m_pending.empty(); }
    // A write to this node (by MAC address) is waiting for its answer.
    bool waitingFor(const protocol::ArtNetNode& node) const {
        return waitingFor(node.GetMACAddress());
    }

signals:
    // A write's read-back has ended, confirmed or not.
    void settled(bool confirmed);
    // The same, for the write of record `kind` to the node with that MAC;
    // `fields` names what the node holds differently (Differs).
    void ended(const std::string& mac, protocol::SettingsRecordKind kind, WriteOutcome outcome,
               const QStringList& fields);

private:
    // A write waiting for its answer, by the node's MAC address and the record.
    using Key = std::pair<std::string, protocol::SettingsRecordKind>;
    struct Pending {
        QString ipAddress;
        QString node;    // "name (address)" for the status line
        QString record;  // "Port A settings"
        QStringList destinations;  // of the requests
        QStringList sources;       // where the node may answer from
        protocol::Datagram written;
        protocol::Datagram request;
        std::optional<protocol::Datagram> lastAnswer;  // that did not confirm
        int requests = 0;
        std::uint64_t requestId = 0;  // of the last request, whose time-out counts
    };
    bool waitingFor(const std::string& mac) const;
    void sendRequest(const Key& key, Pending& pending);
    void timedOut(const Key& key, std::uint64_t requestId);
    // The fields the answer holds differently from the write; none: confirmed.
    static QStringList differing(protocol::SettingsRecordKind kind, const protocol::Datagram& written,
                                 const protocol::Datagram& answer);
    // The outcome of the pending write on the status line, with its note.
    void showOutcome(const Key& key, const QString& text);

    discovery::Discovery& m_discovery;
    const int m_answerMs;
    Note m_note;
    std::map<Key, Pending> m_pending;
    std::uint64_t m_lastRequestId = 0;
};

}  // namespace zeph::commands
