#pragma once
// Network address change and rename: updateNetwork (DMX nodes),
// updateNetworkVoxir (pixel controllers) and updateName (both). The address
// change checks the typed address, mask and gateway, asks for confirmation,
// stores them in the node's records, sends the network packet of the node's
// firmware generation and drops the node from the list; the next scan finds
// it at its new address. The rename sends an ArtAddress with the two names.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "commands/NodeTarget.h"
#include "commands/NetworkEntry.h"
#include "commands/SettingsBroadcast.h"
#include "discovery/Discovery.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class AddressChangeCommands : public QObject {
    Q_OBJECT
public:
    // The window connects updateNetwork of each network panel to
    // updateNetwork() and updateNetworkVoxir(), and both updateName buttons to
    // updateName().
    AddressChangeCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                          SettingsBroadcast& broadcast, QObject* parent = nullptr);

    void updateNetwork();
    void updateNetworkVoxir();
    void updateName();

private:
    // One address change, by panel set and firmware generation.
    struct Change {
        const panels::NetworkPanel& panel;
        QString confirmation;  // the confirmation's message
        // The stored address and mask the confirmation shows as current.
        std::string currentAddress;
        std::string currentMask;
        // The records the packet is built from, and that the panel was filled from, arrived.
        bool recordsPresent;
        // The records whose panels' pending edits go with the packet: a field
        // shown red there refuses the change. None for a packet built from
        // the address entry alone.
        panels::PanelBindings::Records carried;
        // Puts the new settings (and the pending edits that go with them) into the records.
        std::function<void(protocol::ArtNetNode&, const NetworkEntry&)> store;
        // toNode: sent to the node's own address rather than by broadcast.
        std::function<std::optional<protocol::Datagram>(protocol::ArtNetNode&, const NetworkEntry&,
                                                        bool toNode)>
            build;
    };

    void change(protocol::ArtNetNode& node, const Change& change);
    QString confirmationText(const Change& change, const NetworkEntry& entry) const;
    void refuseWithoutRecords();

    discovery::Discovery& m_discovery;
    panels::PanelBindings& m_panels;
    SettingsBroadcast& m_broadcast;
    NodeTarget m_target;
};

}  // namespace zeph::commands
