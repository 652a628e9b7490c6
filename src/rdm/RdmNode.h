#pragma once
// A node as the RDM layer sees it: its address, its name and the ports that
// carry RDM, each with its Art-Net port-address.

#include <QList>
#include <QString>

namespace zeph::protocol {
class ArtNetNode;
}

namespace zeph::rdm {

struct RdmPort {
    int port = 0;         // 1 to 4
    int portAddress = 0;  // 15 bits
    bool operator==(const RdmPort&) const = default;
};

struct RdmNode {
    QString ip;
    QString name;  // the short name of its poll reply, shown as plain text
    QList<RdmPort> ports;
    bool operator==(const RdmNode&) const = default;
};

// The maker's DMX nodes (zEPH, kappaBUS2) are RDM gateways on their DMX
// output ports, as the poll reply marks them; pixel controllers and other
// makers' nodes have no RDM port here.
bool isRdmGateway(const protocol::ArtNetNode& node);
RdmNode rdmNodeOf(const protocol::ArtNetNode& node);

}  // namespace zeph::rdm
