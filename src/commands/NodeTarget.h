#pragma once
// The node a command acts on, and where a packet that carries no MAC address
// may go. A node obeys such a packet (ArtAddress, boot-loader command,
// snapshot) whatever its own address, so it goes only to the address the
// node's poll reply claims, and only when that is a unicast host inside the
// selected interface's subnet: a reply claiming a broadcast address would
// otherwise rename, or stop, every node that hears it.

#include <QString>

#include "discovery/Discovery.h"
#include "protocol/ArtNetNode.h"

namespace zeph::commands {

class NodeTarget {
public:
    explicit NodeTarget(discovery::Discovery& discovery) : m_discovery(discovery) {}

    // The selected node; nullptr after the "No Device Selected" alert, or
    // while two devices answer at its address (the status line says so).
    protocol::ArtNetNode* selectedOrRefuse();
    // The node's address; empty text after the out-of-subnet alert.
    QString unicastDestination(const protocol::ArtNetNode& node);

private:
    discovery::Discovery& m_discovery;
};

}  // namespace zeph::commands
