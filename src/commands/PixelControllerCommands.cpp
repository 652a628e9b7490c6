/*
 * Turns the two Apply operations of the pixel panels into one PanelWrite call that differs only in
 * the record kind. Whether the packet went out is known to callers of applyTo; the two operations
 * drop that result.
 */
#include "commands/PixelControllerCommands.h"

namespace zeph::commands {

using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

PixelControllerCommands::PixelControllerCommands(discovery::Discovery& discovery,
                                                 panels::PanelBindings& panels,
                                                 SettingsBroadcast& broadcast,
                                                 WriteConfirmation& confirmation, QObject* parent)
    : QObject(parent), m_discovery(discovery), m_write(discovery, panels, broadcast, confirmation) {}

void PixelControllerCommands::voxirApply() {
    if (const ArtNetNode* node = m_discovery.selectedNode()) applyTo(*node, SettingsRecordKind::Voxir);
}

void PixelControllerCommands::voxirPortAApply() {
    // The kind is asked of the node at each call, because the packet has to match its firmware.
    if (const ArtNetNode* node = m_discovery.selectedNode()) applyTo(*node, node->SettingsGeneration());
}

bool PixelControllerCommands::applyTo(const ArtNetNode& node, SettingsRecordKind record) {
    return m_write.write(node, discovery::PanelSet::Pixel, record,
                         // Every record takes the panels' values, whichever is sent.
                         [](panels::PanelBindings& panels, ArtNetNode& records) {
                             // This is PanelWrite's copy of the node, so the listed node keeps its
                             // records.
                             panels.updateNodeVoxirObject(&records);
                         });
}

}  // namespace zeph::commands
