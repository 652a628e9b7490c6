/*
 * Writes the selected node's pixel record, or the settings record of its firmware generation, from
 * the pixel panels. Each public command only supplies two functions, one that names the record
 * kind and one that builds the packet. The shared write runs the steps in order: check the
 * entries, collect the panels into the node, find the destination, and hand the packet to the
 * confirmation.
 */
#include "commands/PixelControllerCommands.h"

namespace zeph::commands {

using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

PixelControllerCommands::PixelControllerCommands(discovery::Discovery& discovery,
                                                 panels::PanelBindings& panels,
                                                 SettingsBroadcast& broadcast,
                                                 WriteConfirmation& confirmation, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_panels(panels),
      m_broadcast(broadcast),
      m_confirmation(confirmation) {}

void PixelControllerCommands::voxirApply() {
    write([](ArtNetNode&) { return SettingsRecordKind::Voxir; },
          [](ArtNetNode& node) { return node.MakeVoxirSettingsPacket(); });
}

void PixelControllerCommands::voxirPortAApply() {
    write(
        [](ArtNetNode& node) { return node.SettingsGeneration(); },
        [](ArtNetNode& node) {
            // The packet must be of the kind answered above, since write passes both on together.
            return node.UsesLegacySettings() ? node.MakeSettingsPacket()
                                             : node.MakeSettingsNewPacket(false);
        });
}

void PixelControllerCommands::write(const Kind& kind, const Builder& build) {
    ArtNetNode* node = m_discovery.selectedNode();
    if (!node) return;
    // A field shown red cannot be sent as typed: nothing is collected or sent.
    if (const auto refusal = m_panels.invalidEntriesAlert(discovery::PanelSet::Pixel, *node)) {
        m_discovery.alerts().run(*refusal);
        return;
    }
    // Every record of the node takes the panels' values, also when nothing is sent.
    m_panels.updateNodeVoxirObject(node);
    const QString destination = m_broadcast.writeDestination(*node);
    if (destination.isEmpty()) return;
    // The packet is built only now, from a node that already holds the panels' values; built
    // earlier, it would carry the old ones.
    m_confirmation.write(*node, kind(*node), build(*node), destination);
}

}  // namespace zeph::commands
