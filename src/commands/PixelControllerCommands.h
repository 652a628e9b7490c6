#pragma once
// The writes of the pixel-controller panel set: voxirApply sends the pixel
// settings record, voxirPortAApply the settings record of the firmware's
// generation (port A, network mode, IGMP period and recorder options). Both
// collect the whole panel set first. Each acts on the node at the selected
// row and does nothing when no row is selected.

#include <QObject>
#include <functional>
#include <optional>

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

private:
    using Kind = std::function<protocol::SettingsRecordKind(protocol::ArtNetNode&)>;
    using Builder = std::function<std::optional<protocol::Datagram>(protocol::ArtNetNode&)>;
    // Refuses while a field of the set is shown red; else collects, sends
    // what build makes of the node's records and reads the record back.
    void write(const Kind& kind, const Builder& build);

    discovery::Discovery& m_discovery;
    panels::PanelBindings& m_panels;
    SettingsBroadcast& m_broadcast;
    WriteConfirmation& m_confirmation;
};

}  // namespace zeph::commands
