#include "commands/PixelControllerCommands.h"

namespace zeph::commands {

using protocol::ArtNetNode;

PixelControllerCommands::PixelControllerCommands(discovery::Discovery& discovery,
                                                 panels::PanelBindings& panels,
                                                 SettingsBroadcast& broadcast, QObject* parent)
    : QObject(parent), m_discovery(discovery), m_panels(panels), m_broadcast(broadcast) {}

void PixelControllerCommands::voxirApply() {
    write([](ArtNetNode& node) { return node.MakeVoxirSettingsPacket(); });
}

void PixelControllerCommands::voxirPortAApply() {
    write([](ArtNetNode& node) {
        return node.GetFirmwareVersionHi() < 3 ? node.MakeSettingsPacket()
                                               : node.MakeSettingsNewPacket(false);
    });
}

void PixelControllerCommands::write(const Builder& build) {
    ArtNetNode* node = m_discovery.selectedNode();
    if (!node) return;
    // A field shown red cannot be sent as typed: nothing is collected or sent.
    if (const auto refusal = m_panels.invalidEntriesAlert(discovery::PanelSet::Pixel)) {
        m_discovery.alerts().run(*refusal);
        return;
    }
    // Every record of the node takes the panels' values, also when nothing is sent.
    m_panels.updateNodeVoxirObject(node);
    const QString destination = m_broadcast.writeDestination(*node);
    if (destination.isEmpty()) return;
    if (const auto packet = build(*node)) m_discovery.send(*packet, destination);
}

}  // namespace zeph::commands
