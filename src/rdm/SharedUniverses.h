#pragma once
// The universes that more than one node outputs to: DMX output ports of two
// or more listed nodes on one port-address, as the nodes' poll replies tell
// (the ports each marks as an output). Several outputs of one node on one
// universe are a node's own business and not shared.

#include <QList>
#include <QMap>
#include <QString>

namespace zeph::discovery {
class NodeList;
}  // namespace zeph::discovery

namespace zeph::rdm {

struct NodeOutput {
    QString nodeIp;
    QString nodeName;  // shown form of the short name
    int port = 0;      // 1-4
    int portAddress = 0;
    bool transmitting = false;  // the node says it is sending DMX there
    bool operator==(const NodeOutput&) const = default;
};

// The output ports of every node the list holds, in list order.
QList<NodeOutput> nodeOutputs(const discovery::NodeList& nodes);

// By port-address, the outputs of each universe that two or more nodes
// output to.
using SharedUniverses = QMap<int, QList<NodeOutput>>;
SharedUniverses sharedUniverses(const QList<NodeOutput>& outputs);

// "Universe 5 is output by 2 nodes: Stage L (10.77.0.10) port 1, sending DMX; ..."
QString sharedUniverseText(int portAddress, const QList<NodeOutput>& outputs);

}  // namespace zeph::rdm
