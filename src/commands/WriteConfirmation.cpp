#include "commands/WriteConfirmation.h"

#include <QStringList>
#include <algorithm>
#include <span>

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

}  // namespace

WriteConfirmation::WriteConfirmation(Discovery& discovery, panels::EditWatch& edits, int answerMs,
                                     QObject* parent)
    : QObject(parent), m_discovery(discovery), m_edits(edits) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(answerMs);
    connect(&m_timer, &QTimer::timeout, this, &WriteConfirmation::timedOut);
}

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
    m_pending = Pending{kind,
                        node.GetMACAddress(),
                        ip,
                        discovery::nodeName(node),
                        m_discovery.settingsDestination(node),
                        written,
                        requestFor(node, kind)};
    m_discovery.nodes().setUnconfirmed(ip, true);
    m_edits.reset();
    m_discovery.showOutcome(
        QStringLiteral("Settings sent to %1, reading them back…").arg(m_pending->node));
    sendRequest();
}

void WriteConfirmation::sendRequest() {
    ++m_pending->requests;
    m_discovery.send(m_pending->request, m_pending->destination);
    m_timer.start();
}

void WriteConfirmation::timedOut() {
    if (!m_pending) return;
    if (m_pending->requests < kRequests) {
        sendRequest();
        return;
    }
    m_discovery.showOutcome(
        QStringLiteral("Settings sent to %1: no answer when read back").arg(m_pending->node));
    m_pending.reset();
}

Discovery::ReplyUse WriteConfirmation::offer(SettingsRecordKind kind, const std::string& mac,
                                             const protocol::Datagram& reply) {
    if (!m_pending || m_pending->kind != kind || m_pending->mac != mac) return Discovery::ReplyUse::Show;
    m_timer.stop();
    const Pending done = std::move(*m_pending);
    m_pending.reset();

    // A record shorter than the write (a one-port node's) is compared as far as it goes.
    const std::span<const std::uint8_t> written(
        done.written.data(), std::min(done.written.size(), reply.size()));
    const auto differing = protocol::differingFields(kind, written, reply);
    if (differing.empty()) {
        m_discovery.nodes().setUnconfirmed(done.ipAddress, false);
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
