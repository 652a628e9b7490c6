#include "commands/WriteConfirmation.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "discovery/QtText.h"

namespace zeph::commands {

using discovery::Discovery;
using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

namespace {

constexpr int kRequests = 2;  // the first and one retry

protocol::Datagram requestFor(const ArtNetNode& node, SettingsRecordKind kind) {
    switch (kind) {
    case SettingsRecordKind::Legacy: return node.CreateSettingsRequest();
    case SettingsRecordKind::SettingsNew: return node.CreateSettingsNewRequest();
    case SettingsRecordKind::Voxir: break;
    }
    return node.CreateVoXIRSettingsRequest();
}

// The address a written DMX settings record in static mode gives the node,
// when it is not the one the node answers from (a restore with another
// node's network identity): the node answers the read-back from there.
std::optional<QString> addressTaken(const ArtNetNode& node, SettingsRecordKind kind) {
    std::string address;
    if (kind == SettingsRecordKind::Legacy && node.GetNetworkModeStatic())
        address = node.GetSettingsIPAddress();
    else if (kind == SettingsRecordKind::SettingsNew && node.GetSettingsNewNetworkModeStatic())
        address = node.GetSettingsNewIPAddress();
    if (address.empty() || address == node.GetIPAddress()) return std::nullopt;
    return discovery::qs(address);
}

}  // namespace

WriteConfirmation::WriteConfirmation(Discovery& discovery, panels::EditWatch& edits, int answerMs,
                                     QObject* parent)
    : QObject(parent), m_discovery(discovery), m_edits(edits), m_answerMs(answerMs) {}

void WriteConfirmation::write(const ArtNetNode& node, SettingsRecordKind kind,
                              const std::optional<protocol::Datagram>& packet,
                              const QString& destination) {
    if (!packet) {
        m_discovery.showOutcome(
            QStringLiteral("Settings not written to %1: its settings have not arrived from it")
                .arg(discovery::nodeName(node)));
        return;
    }
    // A refused send is on the status line already: there is nothing to read back.
    if (m_discovery.send(*packet, destination)) expect(node, kind, *packet);
}

void WriteConfirmation::expect(const ArtNetNode& node, SettingsRecordKind kind,
                               const protocol::Datagram& written) {
    const QString ip = discovery::qs(node.GetIPAddress());
    const Key key{node.GetMACAddress(), kind};
    const QString destination = m_discovery.settingsDestination(node);
    Pending& pending = m_pending[key] =
        Pending{ip, discovery::nodeName(node), {destination}, written, requestFor(node, kind)};
    m_discovery.nodes().setUnconfirmed(ip, true);
    m_edits.reset();
    const std::optional<QString> taken = addressTaken(node, kind);
    if (taken && destination == ip) {
        // Asked at both: a node that keeps its address answers from the old one.
        pending.destinations << *taken;
        m_discovery.showOutcome(
            QStringLiteral("Settings sent to %1, which takes the address %2; reading them back…")
                .arg(pending.node, *taken));
    } else {
        m_discovery.showOutcome(
            QStringLiteral("Settings sent to %1, reading them back…").arg(pending.node));
    }
    sendRequest(key, pending);
}

bool WriteConfirmation::waitingFor(const std::string& mac) const {
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&mac](const auto& pending) { return pending.first.first == mac; });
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
    m_discovery.showOutcome(
        QStringLiteral("Settings sent to %1: no answer when read back").arg(it->second.node));
    m_pending.erase(it);
}

Discovery::ReplyUse WriteConfirmation::offer(SettingsRecordKind kind, const std::string& mac,
                                             const protocol::Datagram& reply) {
    const auto it = m_pending.find({mac, kind});
    if (it == m_pending.end()) return Discovery::ReplyUse::Show;
    const Pending done = std::move(it->second);
    m_pending.erase(it);

    // Compared as far as both go: a one-port node's record may be shorter
    // than the write, or longer.
    const std::size_t common = std::min(done.written.size(), reply.size());
    const auto differing = protocol::differingFields(
        kind, protocol::Bytes(done.written).first(common), protocol::Bytes(reply).first(common));
    if (differing.empty()) {
        // Another write to the node still waiting keeps its row unconfirmed.
        if (!waitingFor(mac)) m_discovery.nodes().setUnconfirmed(done.ipAddress, false);
        m_discovery.showOutcome(QStringLiteral("Settings written to %1 and confirmed").arg(done.node));
    } else {
        QStringList names;
        for (const std::string& name : differing) names << QString::fromStdString(name);
        m_discovery.showOutcome(QStringLiteral("Settings sent to %1, but the node holds a different %2")
                                    .arg(done.node, names.join(QStringLiteral(", "))));
    }
    return m_edits.edited() ? Discovery::ReplyUse::StoreOnly : Discovery::ReplyUse::Show;
}

}  // namespace zeph::commands
