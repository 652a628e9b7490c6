/*
 * Sends the selected node its panel settings, a snapshot request or a poll. Settings go through
 * PanelWrite, which gets a callback that collects the panels into the right record; the other two
 * commands build their packet here and report an outcome only after a successful send.
 */
#include "commands/DmxNodeCommands.h"

#include "commands/NodeTarget.h"
#include "discovery/QtText.h"

namespace zeph::commands {

using protocol::ArtNetNode;

DmxNodeCommands::DmxNodeCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                                 SettingsBroadcast& broadcast, WriteConfirmation& confirmation,
                                 QObject* parent)
    : QObject(parent), m_discovery(discovery), m_write(discovery, panels, broadcast, confirmation) {}

void DmxNodeCommands::apply1() {
    if (const ArtNetNode* node = m_discovery.selectedNode()) applyTo(*node);
}

bool DmxNodeCommands::applyTo(const ArtNetNode& node) {
    const bool legacy = node.UsesLegacySettings();
    // The generation passed and the callback's choice come from the same node, so the record
    // collected matches the one written.
    return m_write.write(
        node, discovery::PanelSet::Dmx, node.SettingsGeneration(),
        [legacy](panels::PanelBindings& panels, ArtNetNode& record) {
            if (legacy) {
                panels.updateNodeObject(&record);
            } else {
                panels.updateNodeObjectNew(&record);
            }
        });
}

void DmxNodeCommands::snapshot(int portMask) {
    ArtNetNode* node = m_discovery.commandNode();
    if (!node) return;
    const QString destination = NodeTarget(m_discovery).unicastDestination(*node);
    if (destination.isEmpty()) return;
    // A failed send returns here, so the stored message is not shown for a request that never
    // left.
    if (!m_discovery.send(node->CreateSnapshotPacket(portMask), destination)) return;
    m_discovery.showOutcome(QStringLiteral("Snapshot of the port's DMX stored on %1")
                                .arg(discovery::nodeName(*node)));
}

void DmxNodeCommands::nodeReportRefresh() {
    ArtNetNode* node = m_discovery.commandNode();
    if (!node) return;
    // Without a callback the node's own address is used; a callback's answer is taken as it is.
    const QString destination = m_controlsDestination ? m_controlsDestination()
                                                      : QString::fromStdString(node->GetIPAddress());
    // The poll comes from a fresh ArtNetNode, so nothing held for the selected node goes into it.
    if (m_discovery.send(ArtNetNode().CreateArtPoll(), destination)) {
        m_discovery.showOutcome(
            QStringLiteral("Report requested from %1").arg(discovery::nodeName(*node)));
    }
}

}  // namespace zeph::commands
