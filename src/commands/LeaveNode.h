#pragma once
// Leaving a node whose panels hold unapplied changes (another selection, a
// scan, quitting): the user chooses Cancel (stay), Discard (drop them) or
// Apply (write each record that holds changes, as its Apply button does).
// Typed addresses and names go only with their own commands: the question
// names them, and without record changes it offers no Apply.

#include <functional>

#include "commands/DmxNodeCommands.h"
#include "commands/PixelControllerCommands.h"
#include "discovery/Discovery.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class LeaveNode {
public:
    // discarding: runs before the node's changes are discarded.
    LeaveNode(discovery::Discovery& discovery, panels::PanelBindings& panels,
              DmxNodeCommands& dmx, PixelControllerCommands& pixel,
              std::function<void(protocol::ArtNetNode&)> discarding)
        : m_discovery(discovery),
          m_panels(panels),
          m_dmx(dmx),
          m_pixel(pixel),
          m_discarding(std::move(discarding)) {}

    // Discovery::Hooks::leaveNode: true to go on, false to stay with `open`
    // (Cancel, or an Apply that sent nothing).
    bool leave(protocol::ArtNetNode& open);

private:
    bool apply(const protocol::ArtNetNode& open);

    discovery::Discovery& m_discovery;
    panels::PanelBindings& m_panels;
    DmxNodeCommands& m_dmx;
    PixelControllerCommands& m_pixel;
    std::function<void(protocol::ArtNetNode&)> m_discarding;
};

}  // namespace zeph::commands
