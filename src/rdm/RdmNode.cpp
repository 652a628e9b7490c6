/*
 * Builds the RDM layer's record of a node from its poll reply, copying output ports only when the
 * device type marks a gateway.
 */
#include "rdm/RdmNode.h"

#include "discovery/QtText.h"
#include "protocol/ArtNetNode.h"

namespace zeph::rdm {

bool isRdmGateway(const protocol::ArtNetNode& node) {
    if (node.IsPixelController()) return false;
    const std::string model = node.GetDeviceType();
    return model.find("zEPH") != std::string::npos || model.find("kappaBUS2") != std::string::npos;
}

RdmNode rdmNodeOf(const protocol::ArtNetNode& node) {
    RdmNode rdm{discovery::qs(node.GetIPAddress()), discovery::shownText(node.GetShortName()), {}};
    // Not a gateway: address and name stay filled, the port list empty.
    if (!isRdmGateway(node)) return rdm;
    for (const protocol::ArtNetNode::OutputPort& output : node.GetOutputPorts())
        rdm.ports.append({output.port, output.portAddress});
    return rdm;
}

}  // namespace zeph::rdm
