#pragma once
// The RDM sessions on the fake link, and a node's answers built from their
// fields: what the session tests send and inject.

#include <QCoreApplication>
#include <QTest>
#include <optional>
#include <vector>

#include "discovery/Discovery.h"
#include "protocol/ArtRdm.h"
#include "protocol/ArtTod.h"
#include "protocol/RdmParameters.h"
#include "rdm/RdmSessions.h"
#include "support/FakeDatagramLink.h"

namespace zeph::testing {

inline const protocol::RdmUid kController{0x7FF0, 0x0A4D0001};
inline const QString kNodeIp = QStringLiteral("10.77.0.11");
inline constexpr int kPortAddress1 = 0x0004;  // port 1
inline constexpr int kPortAddress2 = 0x0005;  // port 2

class RdmWire {
public:
    // Short waits, so that the tests run in well under a second each.
    static rdm::PortSession::Timing fastTiming() {
        rdm::PortSession::Timing t;
        t.answerMs = 80;
        t.discoveringRetryMs = 40;
        t.discoveryMs = 2000;
        t.followUpMs = 3000;
        return t;
    }

    explicit RdmWire(rdm::PortSession::Timing timing = fastTiming())
        : sessions(
              [this](const protocol::Datagram& d, const QString& host) { return send(d, host); },
              [] { return kController; }, timing) {
        QObject::connect(&link, &discovery::DatagramLink::received,
                         [this](const QByteArray& datagram, const QString& host) {
                             sessions.rdmDatagram(discovery::toDatagram(datagram), host);
                         });
    }

    // Lets queued session steps run.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Every ArtRdm request sent, decoded, in order.
    QList<protocol::ReceivedRdm> requests() const {
        QList<protocol::ReceivedRdm> found;
        for (const FakeDatagramLink::Sent& s : link.sent()) {
            if (auto r = protocol::parseArtRdmMessage(discovery::toDatagram(s.datagram)))
                found << *r;
        }
        return found;
    }
    protocol::ReceivedRdm lastRequest() const {
        const QList<protocol::ReceivedRdm> all = requests();
        EXPECT_FALSE(all.isEmpty());
        return all.isEmpty() ? protocol::ReceivedRdm{} : all.last();
    }
    // The OpCodes of everything sent, in order.
    QList<std::uint16_t> opCodes() const {
        QList<std::uint16_t> codes;
        for (const FakeDatagramLink::Sent& s : link.sent())
            codes << std::uint16_t(std::uint8_t(s.datagram[8]) | std::uint8_t(s.datagram[9]) << 8);
        return codes;
    }

    // The response to `request` a fixture gives: its type, data and PID (the request's by default).
    static protocol::RdmMessage response(const protocol::RdmMessage& request,
                                         protocol::RdmResponseType type,
                                         std::vector<std::uint8_t> data = {},
                                         std::optional<protocol::RdmPid> pid = std::nullopt) {
        protocol::RdmMessage m;
        m.destination = request.source;
        m.source = request.destination;
        m.transactionNumber = request.transactionNumber;
        m.portIdOrResponseType = static_cast<std::uint8_t>(type);
        m.subDevice = request.subDevice;
        m.commandClass = protocol::responseClassOf(request.commandClass);
        m.pid = pid.value_or(request.pid);
        m.data = std::move(data);
        return m;
    }
    static QByteArray artRdm(int portAddress, const protocol::RdmMessage& message) {
        return discovery::toByteArray(*protocol::buildArtRdm(std::uint16_t(portAddress), message));
    }
    // The answer to the request, as the node at `from` sends it.
    void answer(const protocol::ReceivedRdm& request, protocol::RdmResponseType type,
                std::vector<std::uint8_t> data = {}, const QString& from = kNodeIp) {
        link.inject(artRdm(request.portAddress, response(request.message, type, std::move(data))),
                    from);
    }
    void ack(const protocol::ReceivedRdm& request, std::vector<std::uint8_t> data = {}) {
        answer(request, protocol::RdmResponseType::Ack, std::move(data));
    }

    // One ArtTodData block of port `port` at portAddress.
    static QByteArray todBlock(int port, int portAddress, std::uint16_t total, std::uint8_t block,
                               std::vector<protocol::RdmUid> uids,
                               protocol::TodResponse response = protocol::TodResponse::TodFull) {
        protocol::ArtTodData d;
        d.port = std::uint8_t(port);
        d.setPortAddress(std::uint16_t(portAddress));
        d.commandResponse = response;
        d.uidTotal = total;
        d.blockCount = block;
        d.uids = std::move(uids);
        return discovery::toByteArray(*d.build());
    }

    FakeDatagramLink link;
    rdm::RdmSessions sessions;

private:
    bool send(const protocol::Datagram& datagram, const QString& host) {
        bool refused = false;
        const auto watch = QObject::connect(&link, &discovery::DatagramLink::sendFailed,
                                            [&refused] { refused = true; });
        link.send(discovery::toByteArray(datagram), host, 6454);
        QObject::disconnect(watch);
        return !refused;
    }
};

// Two bytes per value, big-endian: what a fixture answers for a 16-bit field.
inline std::vector<std::uint8_t> be16s(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(std::uint8_t(v >> 8));
        bytes.push_back(std::uint8_t(v));
    }
    return bytes;
}

}  // namespace zeph::testing
