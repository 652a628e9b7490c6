/*
 * Sends the selected DMX node its settings, a snapshot request or a poll. The settings write first
 * collects the panels' values into the node's record, then hands the packet made from that record
 * to the write confirmation. The other two go out directly through Discovery and report an outcome
 * only after a successful send.
 */
#include "commands/DmxNodeCommands.h"

#include "commands/NodeTarget.h"
#include "discovery/QtText.h"

namespace zeph::commands {

using protocol::ArtNetNode;

DmxNodeCommands::DmxNodeCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                                 SettingsBroadcast& broadcast, WriteConfirmation& confirmation,
                                 QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_panels(panels),
      m_broadcast(broadcast),
      m_confirmation(confirmation) {}

void DmxNodeCommands::apply1() {
    ArtNetNode* node = m_discovery.selectedNode();
    if (!node) return;
    // A field shown red cannot be sent as typed: nothing is collected or sent.
    if (const auto refusal = m_panels.invalidEntriesAlert(discovery::PanelSet::Dmx, *node)) {
        m_discovery.alerts().run(*refusal);
        return;
    }
    // The same flag picks the collecting call and the packet. They have to agree, or the packet
    // would be made from a record that has not taken the panel's values.
    const bool legacy = node->UsesLegacySettings();
    // The node's record takes the panel's values, also when nothing is sent.
    if (legacy) {
        m_panels.updateNodeObject(node);
    } else {
        m_panels.updateNodeObjectNew(node);
    }
    const QString destination = m_broadcast.writeDestination(*node);
    if (destination.isEmpty()) return;
    m_confirmation.write(*node, node->SettingsGeneration(),
                         legacy ? node->MakeSettingsPacket() : node->MakeSettingsNewPacket(false),
                         destination);
}

void DmxNodeCommands::snapshot(int portMask) {
    ArtNetNode* node = m_discovery.selectedNode();
    if (!node) return;
    // A snapshot goes to the one node only, unlike the settings write, whose destination the
    // broadcast mode decides.
    const QString destination = NodeTarget(m_discovery).unicastDestination(*node);
    if (destination.isEmpty()) return;
    if (!m_discovery.send(node->CreateSnapshotPacket(portMask), destination)) return;
    m_discovery.showOutcome(QStringLiteral("Snapshot of the port's DMX stored on %1")
                                .arg(discovery::nodeName(*node)));
}

void DmxNodeCommands::nodeReportRefresh() {
    ArtNetNode* node = m_discovery.selectedNode();
    if (!node) return;
    // A destination function, once set, replaces the node's address, but the outcome still names
    // the selected node.
    const QString destination = m_controlsDestination ? m_controlsDestination()
                                                      : QString::fromStdString(node->GetIPAddress());
    // The temporary node only makes the poll packet, which takes nothing from the selected node.
    if (m_discovery.send(ArtNetNode().CreateArtPoll(), destination)) {
        m_discovery.showOutcome(
            QStringLiteral("Report requested from %1").arg(discovery::nodeName(*node)));
    }
}

}  // namespace zeph::commands
