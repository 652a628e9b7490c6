#pragma once
// Commands of the DMX-node panel set that send something to the selected
// node: apply (the settings write), the per-port snapshots (also port A's)
// and the node-report refresh. Each acts on the node at the selected row and
// does nothing when no row is selected.

#include <QObject>
#include <QString>
#include <functional>

#include "commands/PanelWrite.h"
#include "commands/SettingsBroadcast.h"
#include "commands/WriteConfirmation.h"
#include "discovery/Discovery.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class DmxNodeCommands : public QObject {
    Q_OBJECT
public:
    // Destination of the node-report refresh (the recorder's control
    // destination); the selected node's address when not given.
    using ControlsDestinationIP = std::function<QString()>;

    // The window connects apply1, snapshot1 to snapshot4, voxirSnapshot1 and
    // nodeReportRefresh to these operations.
    DmxNodeCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                    SettingsBroadcast& broadcast, WriteConfirmation& confirmation,
                    QObject* parent = nullptr);

    void setControlsDestinationIP(ControlsDestinationIP destination) {
        m_controlsDestination = std::move(destination);
    }

    void apply1();
    // Apply Settings for node from the DMX panel set; true when sent.
    bool applyTo(const protocol::ArtNetNode& node);
    // Port mask: 0x01, 0x02, 0x04, 0x08 for ports 1 to 4; port A is 0x01.
    void snapshot(int portMask);
    void nodeReportRefresh();

private:
    discovery::Discovery& m_discovery;
    PanelWrite m_write;
    ControlsDestinationIP m_controlsDestination;
};

}  // namespace zeph::commands
