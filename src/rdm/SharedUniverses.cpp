/*
 * Flattens the node list into one record per output port, groups the records by port-address and
 * keeps the groups that span several node addresses. The last function words one such group for
 * display.
 */
#include "rdm/SharedUniverses.h"

#include <QSet>
#include <QStringList>

#include "discovery/NodeList.h"
#include "discovery/QtText.h"

namespace zeph::rdm {

QList<NodeOutput> nodeOutputs(const discovery::NodeList& nodes) {
    QList<NodeOutput> outputs;
    for (int row = 0; row < nodes.size(); ++row) {
        const protocol::ArtNetNode& node = *nodes.at(row);
        const std::vector<protocol::ArtNetNode::OutputPort> ports = node.GetOutputPorts();
        if (ports.empty()) continue;
        const QString ip = discovery::qs(node.GetIPAddress());
        const QString name = discovery::shownText(node.GetShortName());
        for (const auto& port : ports)
            outputs.append({ip, name, port.port, port.portAddress, port.transmitting});
    }
    return outputs;
}

SharedUniverses sharedUniverses(const QList<NodeOutput>& outputs) {
    // The map's keys put universes in ascending order, while each group keeps the order of the
    // outputs passed in.
    QMap<int, QList<NodeOutput>> byUniverse;
    for (const NodeOutput& output : outputs) byUniverse[output.portAddress].append(output);
    SharedUniverses shared;
    for (auto it = byUniverse.cbegin(); it != byUniverse.cend(); ++it) {
        QSet<QString> nodes;
        for (const NodeOutput& output : *it) nodes.insert(output.nodeIp);
        // Counts distinct addresses, not outputs: ports 1 and 2 of one node on a universe give one
        // address and are left out. A kept group holds all its outputs, including several of one
        // node.
        if (nodes.size() > 1) shared.insert(it.key(), *it);
    }
    return shared;
}

QString sharedUniverseText(int portAddress, const QList<NodeOutput>& outputs) {
    QSet<QString> nodes;
    QStringList lines;
    for (const NodeOutput& output : outputs) {
        nodes.insert(output.nodeIp);
        QString line =
            QStringLiteral("%1 (%2) port %3").arg(output.nodeName, output.nodeIp).arg(output.port);
        if (output.transmitting) line += QStringLiteral(", sending DMX");
        lines << line;
    }
    // The joined lines go in last, because a later arg() would replace place markers inside them.
    return QStringLiteral("Universe %1 is output by %2 nodes:\n%3")
        .arg(discovery::NodeList::universeNumber(portAddress))
        .arg(nodes.size())
        .arg(lines.join(QLatin1Char('\n')));
}

}  // namespace zeph::rdm
