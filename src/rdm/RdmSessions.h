#pragma once
// Every node port's RDM session, and the routing of received ArtTodData and
// ArtRdm datagrams to them: a datagram is offered only to the sessions of
// the node at its source address, and what none of them takes (late,
// repeated, foreign or malformed) is dropped and counted. The reply dispatch
// of discovery hands the datagrams over (discovery::RdmDatagrams).

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

#include "discovery/RdmDatagrams.h"
#include "protocol/RdmUid.h"
#include "rdm/PortSession.h"

namespace zeph::rdm {

class RdmSessions : public QObject, public discovery::RdmDatagrams {
    Q_OBJECT
public:
    using SourceUid = std::function<protocol::RdmUid()>;

    // sourceUid: this program's UID, read for each new request (a setting).
    RdmSessions(PortSession::Send send, SourceUid sourceUid, PortSession::Timing timing = {},
                QObject* parent = nullptr);

    // The session of port 1 to 4 of the node at nodeIp, made on first use.
    PortSession& session(const QString& nodeIp, int port);
    protocol::RdmUid sourceUid() const { return m_sourceUid(); }
    const PortSession::Timing& timing() const { return m_timing; }

    void rdmDatagram(const protocol::Datagram& datagram, const QString& sourceHost) override;

    // Datagrams all sessions have sent; received ones that none took.
    std::size_t sent() const;
    std::size_t ignored() const { return m_ignored; }

private:
    using Ports = std::array<std::unique_ptr<PortSession>, 4>;
    PortSession::Send m_send;
    SourceUid m_sourceUid;
    PortSession::Timing m_timing;
    std::unordered_map<QString, Ports> m_nodes;  // by node address
    std::size_t m_ignored = 0;
};

}  // namespace zeph::rdm
