/*
 * Picks the node a command is meant for and checks that a packet may go straight to its address.
 * The user is told of each refusal from in here, so a caller only tests for null or empty text and
 * returns.
 */
#include "commands/NodeTarget.h"

#include "discovery/QtText.h"
#include "protocol/AddressRules.h"

namespace zeph::commands {

using discovery::Alert;
using protocol::ArtNetNode;

protocol::ArtNetNode* NodeTarget::selectedOrRefuse() {
    ArtNetNode* node = m_discovery.selectedNode();
    if (!node) {
        m_discovery.alerts().run(Alert::refusal(
            QStringLiteral("No Device Selected"),
            QStringLiteral("Select a device in the zEPH Nodes\rlist and try again.")));
        return nullptr;
    }
    return m_discovery.mayCommand(*node) ? node : nullptr;
}

QString NodeTarget::unicastDestination(const ArtNetNode& node) {
    const std::string mask = m_discovery.selectedSubnet().toStdString();
    const std::string address = node.GetIPAddress();
    if (node.CheckSubnetRange(m_discovery.ownAddress().toStdString(), mask) &&
        protocol::isUsableHostAddress(address, mask)) {
        return discovery::qs(address);
    }
    m_discovery.alerts().run(
        Alert::refusal(QStringLiteral("Device Is Outside Network Subnet Range"),
                       QStringLiteral("Change your network settings to match the device.")));
    return {};
}

}  // namespace zeph::commands
