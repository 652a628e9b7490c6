#pragma once
// One settings write from a panel set. Nothing is sent while a field the
// write takes is shown red, while the panels do not show this node's records
// (another node's, or none yet), or while two devices answer at its address.
// Otherwise the panels are collected into a copy of the node's records, so
// that the stored records stay what the node sent; the copy's record goes to
// the node by RecordWrite, and the panels it took lose their unapplied-change
// marks.

#include <functional>
#include <optional>

#include "commands/RecordWrite.h"
#include "commands/SettingsBroadcast.h"
#include "commands/WriteConfirmation.h"
#include "discovery/Discovery.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class PanelWrite {
public:
    PanelWrite(discovery::Discovery& discovery, panels::PanelBindings& panels,
               SettingsBroadcast& broadcast, WriteConfirmation& confirmation)
        : m_discovery(discovery), m_panels(panels), m_confirmation(confirmation),
          m_record(broadcast, confirmation) {}

    using Collect = std::function<void(panels::PanelBindings&, protocol::ArtNetNode&)>;

    // Writes record `record` of node from the panels of `set`: `collect`
    // copies the panels into the records. True when it went out.
    bool write(const protocol::ArtNetNode& node, discovery::PanelSet set,
               protocol::SettingsRecordKind record, const Collect& collect);

private:
    discovery::Discovery& m_discovery;
    panels::PanelBindings& m_panels;
    WriteConfirmation& m_confirmation;
    RecordWrite m_record;
};

}  // namespace zeph::commands
