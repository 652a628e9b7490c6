/*
 * Makes one PortSession per node port on demand and hands each received datagram to the sending
 * node's sessions until one takes it. The node map is the state shared by both paths.
 */
#include "rdm/RdmSessions.h"

#include "protocol/ArtRdm.h"
#include "protocol/ArtTod.h"

namespace zeph::rdm {

RdmSessions::RdmSessions(PortSession::Send send, SourceUid sourceUid, PortSession::Timing timing,
                         QObject* parent)
    : QObject(parent),
      m_send(std::move(send)),
      m_sourceUid(std::move(sourceUid)),
      m_timing(timing) {}

PortSession& RdmSessions::session(const QString& nodeIp, int port) {
    // Looking a node up here adds its four empty slots; port 1 is slot 0, and at() throws for a
    // port outside 1 to 4.
    std::unique_ptr<PortSession>& session = m_nodes[nodeIp].at(static_cast<std::size_t>(port - 1));
    if (!session) session = std::make_unique<PortSession>(nodeIp, port, m_send, m_timing);
    return *session;
}

void RdmSessions::rdmDatagram(const protocol::Datagram& datagram, const QString& sourceHost) {
    // find() rather than [], so datagrams from unknown addresses add no entries.
    const auto node = m_nodes.find(sourceHost);
    const auto offer = [&](const auto& parsed) {
        if (node == m_nodes.end()) return false;
        for (const std::unique_ptr<PortSession>& session : node->second) {
            if (session && session->offer(parsed)) return true;
        }
        return false;
    };
    bool taken = false;
    if (const auto block = protocol::ArtTodData::parse(datagram)) {
        taken = offer(*block);
    } else if (const auto answer = protocol::parseArtRdmMessage(datagram)) {
        taken = offer(*answer);
    }
    // Also counts datagrams that neither parser accepts.
    if (!taken) ++m_ignored;
}

std::size_t RdmSessions::sent() const {
    std::size_t total = 0;
    for (const auto& [ip, ports] : m_nodes) {
        for (const std::unique_ptr<PortSession>& session : ports)
            total += session ? session->sent() : 0;
    }
    return total;
}

}  // namespace zeph::rdm
