#pragma once
// The address, subnet mask and gateway typed into a network panel, and the
// checks an address change makes of them before anything else.

#include <string>

#include "discovery/Alerts.h"
#include "panels/NetworkPanel.h"

namespace zeph::commands {

struct NetworkEntry {
    std::string address;
    std::string mask;
    std::string gateway;

    static NetworkEntry of(const panels::NetworkPanel& panel);

    // Checks mask, address and gateway in that order, each failure with its
    // own alert; true when all three pass. A mask must be contiguous with 1
    // to 30 one bits, and the address one a node can answer from in that
    // subnet: anything else would leave the node unreachable. The panels'
    // fields turn red by the same rules (protocol::isSettable…).
    bool validate(discovery::Alerts& alerts) const;
};

}  // namespace zeph::commands
