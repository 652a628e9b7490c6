#include "commands/WriteConfirmation.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using discovery::Discovery;
using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

namespace {

constexpr int kRequests = 2;  // the first and one retry

protocol::Datagram requestFor(const ArtNetNode& node, SettingsRecordKind kind) {
    return (node.*protocol::recordKind(kind).request)();
}

// The address a written DMX settings record in static mode gives the node,
// when it is not the one the node answers from (a restore with another
// node's network identity): the node answers the read-back from there.
std::optional<QString> addressTaken(const ArtNetNode& node, SettingsRecordKind kind) {
    const bool fixed = (kind == SettingsRecordKind::Legacy && node.GetNetworkModeStatic()) ||
                       (kind == SettingsRecordKind::SettingsNew && node.GetSettingsNewNetworkModeStatic());
    const std::string address = fixed ? node.SettingsIPAddress(kind) : std::string();
    if (address.empty() || address == node.GetIPAddress()) return std::nullopt;
    return discovery::qs(address);
}

}  // namespace

WriteConfirmation::WriteConfirmation(Discovery& discovery, int answerMs, QObject* parent)
    : QObject(parent), m_discovery(discovery), m_answerMs(answerMs) {}

QString WriteConfirmation::recordName(const ArtNetNode& node, SettingsRecordKind kind) {
    if (!node.IsPixelController()) return QStringLiteral("Settings");
    if (kind == SettingsRecordKind::Voxir) return QStringLiteral("Pixel settings");
    return node.GetDeviceType() == "VoXIR4 PRO" ? QStringLiteral("Port A settings")
                                                : QStringLiteral("Network and recorder settings");
}

bool WriteConfirmation::write(const ArtNetNode& node, SettingsRecordKind kind,
                              const std::optional<protocol::Datagram>& packet,
                              const QString& destination) {
    if (!packet) {
        m_discovery.showOutcome(
            QStringLiteral("%1 not written to %2: its settings have not arrived from it")
                .arg(recordName(node, kind), discovery::nodeName(node)));
        return false;
    }
    // A refused send is on the status line already: there is nothing to read back.
    if (!m_discovery.send(*packet, destination)) return false;
    expect(node, kind, *packet);
    return true;
}

void WriteConfirmation::expect(const ArtNetNode& node, SettingsRecordKind kind,
                               const protocol::Datagram& written) {
    const QString ip = discovery::qs(node.GetIPAddress());
    const Key key{node.GetMACAddress(), kind};
    const QString destination = m_discovery.settingsDestination(node);
    if (m_pending.count(key)) emit ended(key.first, kind, WriteOutcome::Superseded, {});
    Pending& pending = m_pending[key] = Pending{
        ip, discovery::nodeName(node), recordName(node, kind), {destination}, {ip}, written,
        requestFor(node, kind), std::nullopt};
    m_discovery.nodes().setUnconfirmed(ip, true);
    const std::optional<QString> taken = addressTaken(node, kind);
    if (taken) pending.sources << *taken;
    if (taken && destination == ip) {
        // Asked at both: a node that keeps its address answers from the old one.
        pending.destinations << *taken;
        showOutcome(key, QStringLiteral("%1 sent to %2, which takes the address %3; reading them "
                                        "back…")
                             .arg(pending.record, pending.node, *taken));
    } else {
        showOutcome(key, QStringLiteral("%1 sent to %2, reading them back…")
                             .arg(pending.record, pending.node));
    }
    sendRequest(key, pending);
}

bool WriteConfirmation::waitingFor(const std::string& mac) const {
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&mac](const auto& pending) { return pending.first.first == mac; });
}

bool WriteConfirmation::awaitsAnswerFrom(const std::string& mac, const QString& host) const {
    return std::any_of(m_pending.begin(), m_pending.end(), [&](const auto& pending) {
        return pending.first.first == mac && pending.second.sources.contains(host);
    });
}

void WriteConfirmation::sendRequest(const Key& key, Pending& pending) {
    ++pending.requests;
    pending.requestId = ++m_lastRequestId;
    for (const QString& destination : pending.destinations)
        m_discovery.send(pending.request, destination);
    QTimer::singleShot(m_answerMs, this,
                       [this, key, id = pending.requestId] { timedOut(key, id); });
}

void WriteConfirmation::timedOut(const Key& key, std::uint64_t requestId) {
    const auto it = m_pending.find(key);
    // Answered, or given up for a newer write, meanwhile.
    if (it == m_pending.end() || it->second.requestId != requestId) return;
    if (it->second.requests < kRequests) {
        sendRequest(key, it->second);
        return;
    }
    const Pending& pending = it->second;
    const bool answered = pending.lastAnswer.has_value();
    const QStringList fields =
        answered ? differing(key.second, pending.written, *pending.lastAnswer) : QStringList();
    if (answered) {
        showOutcome(key, QStringLiteral("%1 sent to %2, but the node holds a different %3")
                             .arg(pending.record, pending.node, fields.join(QStringLiteral(", "))));
    } else {
        showOutcome(key, QStringLiteral("%1 sent to %2: no answer when read back")
                             .arg(pending.record, pending.node));
    }
    m_pending.erase(it);
    // The panels show what the node holds, where the user has not changed them since.
    if (answered) m_discovery.showStoredRecord(key.first, key.second);
    emit settled(false);
    emit ended(key.first, key.second, answered ? WriteOutcome::Differs : WriteOutcome::NoAnswer,
               fields);
}

QStringList WriteConfirmation::differing(SettingsRecordKind kind, const protocol::Datagram& written,
                                         const protocol::Datagram& answer) {
    // Compared as far as both go: a one-port node's record may be shorter
    // than the write, or longer.
    const std::size_t common = std::min(written.size(), answer.size());
    QStringList names;
    for (const std::string& name :
         protocol::differingFields(kind, protocol::Bytes(written).first(common),
                                   protocol::Bytes(answer).first(common)))
        names << QString::fromStdString(name);
    return names;
}

void WriteConfirmation::showOutcome(const Key& key, const QString& text) {
    m_discovery.showOutcome(text + (m_note ? m_note(key.first, key.second) : QString()));
}

Discovery::ReplyUse WriteConfirmation::offer(SettingsRecordKind kind, const std::string& mac,
                                             const QString& sourceHost,
                                             const protocol::Datagram& reply) {
    const Key key{mac, kind};
    const auto it = m_pending.find(key);
    // Not an answer to a read-back: the dispatch judges its sender.
    if (it == m_pending.end() || !it->second.sources.contains(sourceHost))
        return Discovery::ReplyUse::Show;
    Pending& pending = it->second;
    if (!differing(kind, pending.written, reply).isEmpty()) {
        // Perhaps the late answer to a request before the write: the wait goes on.
        pending.lastAnswer = reply;
        return Discovery::ReplyUse::StoreOnly;
    }
    const QString ip = pending.ipAddress;
    showOutcome(key, QStringLiteral("%1 written to %2 and confirmed").arg(pending.record, pending.node));
    m_pending.erase(it);
    // Another write to the node still waiting keeps its row unconfirmed.
    if (!waitingFor(mac)) m_discovery.nodes().setUnconfirmed(ip, false);
    emit settled(true);
    emit ended(mac, kind, WriteOutcome::Confirmed, {});
    return Discovery::ReplyUse::Show;
}

}  // namespace zeph::commands
