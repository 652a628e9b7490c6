#pragma once
// The writes of the pixel-controller panel set: voxirApply sends the pixel
// settings record, voxirPortAApply the settings record of the firmware's
// generation (port A, network mode, IGMP period and recorder options). Both
// collect the whole panel set first (PanelWrite). Each acts on the node at
// the selected row and does nothing when no row is selected.

#include <QObject>

#include "commands/PanelWrite.h"
#include "commands/SettingsBroadcast.h"
#include "commands/WriteConfirmation.h"
#include "discovery/Discovery.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class PixelControllerCommands : public QObject {
    Q_OBJECT
public:
    // The window connects voxirApply and voxirPortAApply to these operations.
    PixelControllerCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                            SettingsBroadcast& broadcast, WriteConfirmation& confirmation,
                            QObject* parent = nullptr);

    void voxirApply();
    void voxirPortAApply();

    // The write of that record for node from the pixel panel set; true when sent.
    bool applyTo(const protocol::ArtNetNode& node, protocol::SettingsRecordKind record);

private:
    discovery::Discovery& m_discovery;
    PanelWrite m_write;
};

}  // namespace zeph::commands
