#pragma once
// The panel fills the reply dispatch calls once a settings record of the
// selected node is stored, and their clearing. This default does nothing.

#include "protocol/ArtNetNode.h"

namespace zeph::discovery {

class PanelFills {
public:
    virtual ~PanelFills() = default;
    virtual void fillNetworkTab(protocol::ArtNetNode&) {}
    virtual void fillNetworkTabSettingsNew(protocol::ArtNetNode&) {}
    virtual void fillVoxirNetworkTab(protocol::ArtNetNode&) {}
    virtual void fillPortTabs(protocol::ArtNetNode&) {}
    virtual void fillPortTabsNew(protocol::ArtNetNode&) {}
    virtual void fillVoxirTabs(protocol::ArtNetNode&) {}
    // The two fills of a stored record of that kind: its network tab, then its ports.
    void fillRecord(protocol::ArtNetNode& node, protocol::SettingsRecordKind kind) {
        switch (kind) {
        case protocol::SettingsRecordKind::Legacy:
            fillNetworkTab(node);
            fillPortTabs(node);
            return;
        case protocol::SettingsRecordKind::SettingsNew:
            fillNetworkTabSettingsNew(node);
            fillPortTabsNew(node);
            return;
        case protocol::SettingsRecordKind::Voxir:
            fillVoxirNetworkTab(node);
            fillVoxirTabs(node);
            return;
        }
    }
    // The window was cleared of the selected node: what it left typed in the
    // panels is not the next node's.
    virtual void clearPanels() {}
};

}  // namespace zeph::discovery
