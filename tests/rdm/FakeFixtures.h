/*
 * Plays the far side of a fake datagram link so that RDM code can be tested without hardware. A
 * zero-interval timer looks for datagrams sent since its last turn, tries each first as an
 * ArtTodRequest and then as an RDM message, and injects the reply on the same link under the host
 * it was sent to. Ports are found by host and port-address, and their fixtures hold the state that
 * SETs change and later GETs report. Tests plug the ports first, set the public switches, and must
 * run the event loop for any answer to come.
 */
#pragma once
// Fixtures behind the ports of fake nodes, answering what is sent on a fake
// link: ArtTodRequest with the port's table, GETs and SETs of
// the parameters the program uses. Small on purpose: the rig (tools/nodesim)
// is the full node; this one lets unit tests decide every answer.

#include <QHash>
#include <QSet>
#include <QTimer>
#include <map>
#include <set>

#include "RdmWire.h"
#include "protocol/RdmText.h"

namespace zeph::testing {

// The personality counts from 1 and has to name an entry of personalities, because the DEVICE_INFO
// answer indexes that list with personality - 1.
struct FakeFixture {
    explicit FakeFixture(protocol::RdmUid id) : uid(id) {}
    protocol::RdmUid uid;
    std::string manufacturer = "Lumen Works";
    std::string model = "LW Par 7 RGBW";
    std::string label;
    std::string software = "1.4.2";
    int startAddress = 1;
    int personality = 1;
    // Footprint in slots and description of each personality: the entry at index 1, {4, "4ch
    // RGBW"}, is personality 2.
    std::vector<std::pair<int, std::string>> personalities{{8, "8ch RGBW"}, {4, "4ch RGBW"}};
    // SUPPORTED_PARAMETERS; nothing: NR_UNKNOWN_PID.
    std::optional<std::vector<protocol::RdmPid>> supported = std::vector<protocol::RdmPid>{
        protocol::RdmPid::ManufacturerLabel, protocol::RdmPid::DeviceModelDescription,
        protocol::RdmPid::DeviceLabel, protocol::RdmPid::DmxPersonality,
        protocol::RdmPid::DmxPersonalityDescription};
    bool identify = false;
};

class FakeFixtures : public QObject {
public:
    // The link whose sends are answered (it may be replaced, as the
    // application's endpoint is on a new interface).
    using Link = std::function<FakeDatagramLink*()>;
    explicit FakeFixtures(Link link) : m_link(std::move(link)) {
        connect(&m_pump, &QTimer::timeout, this, &FakeFixtures::pump);
        // Interval 0 fires whenever the event loop has worked off its pending events, so a test
        // that never waits gets no answers.
        m_pump.start(0);
    }

    // The node's port at portAddress holds these fixtures.
    void plug(const QString& node, int port, int portAddress, std::vector<FakeFixture> fixtures) {
        // Requests name the port-address, so that is the key; the port number is only passed on in
        // the table reply. Plugging the same node and port-address again replaces the fixtures and
        // invalidates pointers that fixture() gave out for that port.
        Port& p = m_ports[{node, portAddress}];
        p.port = port;
        p.fixtures = std::move(fixtures);
    }
    // Points at the fake's own copy of the fixture, which is where SETs land, or is null when no
    // port holds the UID. With the same UID on two ports, the first in key order is returned.
    FakeFixture* fixture(const protocol::RdmUid& uid) {
        for (auto& [key, port] : m_ports) {
            for (FakeFixture& f : port.fixtures) {
                if (f.uid == uid) return &f;
            }
        }
        return nullptr;
    }

    // Answers nothing while paused (what came meanwhile is answered on resuming).
    void pause(bool paused) { m_paused = paused; }
    // Datagrams to these hosts are consumed without a reply and leave no entry in asked.
    QSet<QString> silentNodes;
    // These fixtures still appear in their port's table; only RDM messages to them go unanswered,
    // and those are not recorded in asked.
    std::set<protocol::RdmUid> silentFixtures;
    // Every SET answered with this NACK; or ACKed but not taken.
    std::optional<protocol::RdmNackReason> nackSets;
    // Looked at after nackSets, which wins when both are set.
    bool ignoreSets = false;
    // The PIDs asked of each fixture, in order.
    std::map<protocol::RdmUid, std::vector<protocol::RdmPid>> asked;

private:
    struct Port {
        int port = 1;
        std::vector<FakeFixture> fixtures;
    };

    void pump() {
        // The link is fetched anew on every turn because it can be replaced or be missing between
        // two turns.
        FakeDatagramLink* link = m_link();
        if (m_paused || !link) return;
        // A different link has a sent list of its own, so the count of the previous one says
        // nothing about it.
        if (link != m_answering) m_answered = 0;
        m_answering = link;
        if (link->sent().size() < m_answered) m_answered = 0;  // cleared
        // The loop runs over its own list, so anything sent in reaction to an injected answer
        // cannot disturb it and is picked up on the next turn.
        const QList<FakeDatagramLink::Sent> sent = link->sent();
        for (; m_answered < sent.size(); ++m_answered) answer(*link, sent[m_answered]);
    }

    void answer(FakeDatagramLink& link, const FakeDatagramLink::Sent& s) {
        if (silentNodes.contains(s.host)) return;
        const protocol::Datagram d = discovery::toDatagram(s.datagram);
        if (const auto request = protocol::ArtTodRequest::parse(d)) {
            for (std::uint16_t pa : request->portAddresses()) {
                const auto port = m_ports.find({s.host, pa});
                // One request can name several port-addresses: each plugged one gets its own
                // reply, the others none. A port plugged with no fixtures replies with an empty
                // table.
                if (port == m_ports.end()) continue;
                std::vector<protocol::RdmUid> uids;
                for (const FakeFixture& f : port->second.fixtures) uids.push_back(f.uid);
                // The table lists UIDs in ascending order, whatever order they were plugged in.
                std::sort(uids.begin(), uids.end());
                link.inject(
                    RdmWire::todBlock(port->second.port, pa, std::uint16_t(uids.size()), 0, uids),
                    s.host);
            }
            return;
        }
        const auto rdm = protocol::parseArtRdmMessage(d);
        if (!rdm) return;
        const auto port = m_ports.find({s.host, rdm->portAddress});
        if (port == m_ports.end()) return;
        FakeFixture* f = nullptr;
        for (FakeFixture& candidate : port->second.fixtures) {
            // Only an exact UID matches, so a message to a broadcast address finds no fixture and
            // gets no reply.
            if (candidate.uid == rdm->message.destination) f = &candidate;
        }
        if (!f || silentFixtures.contains(f->uid)) return;
        // Recorded before the answer is decided, so refused requests are listed too. GET and SET
        // of one parameter leave the same entry.
        asked[f->uid].push_back(rdm->message.pid);
        const auto reply = respond(*f, rdm->message);
        if (reply) {
            link.inject(
                RdmWire::artRdm(rdm->portAddress,
                                RdmWire::response(rdm->message, reply->first, reply->second)),
                s.host);
        }
    }

    using Reply = std::optional<std::pair<protocol::RdmResponseType, std::vector<std::uint8_t>>>;
    static std::vector<std::uint8_t> text(const std::string& t) { return {t.begin(), t.end()}; }

    // For a SET the switches nackSets and ignoreSets decide before the parameter is looked at; any
    // other command class is treated as a GET.
    Reply respond(FakeFixture& f, const protocol::RdmMessage& m) {
        using protocol::RdmPid;
        using protocol::RdmResponseType;
        const auto ack = [](std::vector<std::uint8_t> data) {
            return Reply{{RdmResponseType::Ack, std::move(data)}};
        };
        const auto nack = [](protocol::RdmNackReason r) {
            return Reply{{RdmResponseType::NackReason, be16s({int(r)})}};
        };
        if (m.commandClass == protocol::RdmCommandClass::SetCommand) {
            if (nackSets) return nack(*nackSets);
            if (ignoreSets) return ack({});
            switch (m.pid) {
            // High byte first: data {0x00, 0x14} gives address 20.
            case RdmPid::DmxStartAddress: f.startAddress = m.data[0] << 8 | m.data[1]; break;
            case RdmPid::DeviceLabel: f.label.assign(m.data.begin(), m.data.end()); break;
            case RdmPid::DmxPersonality: f.personality = m.data[0]; break;
            case RdmPid::IdentifyDevice: f.identify = m.data[0] != 0; break;
            default: return nack(protocol::RdmNackReason::UnsupportedCommandClass);
            }
            return ack({});
        }
        switch (m.pid) {
        case RdmPid::SupportedParameters: {
            if (!f.supported) return nack(protocol::RdmNackReason::UnknownPid);
            std::vector<std::uint8_t> d;
            for (RdmPid p : *f.supported)
                d.insert(d.end(), {std::uint8_t(int(p) >> 8), std::uint8_t(int(p))});
            return ack(d);
        }
        case RdmPid::DeviceInfo: {
            // The footprint follows the current personality, so after a SET to personality 2 the
            // default fixture reports 4 slots instead of 8.
            const int footprint = f.personalities[f.personality - 1].first;
            // Six words, two personality bytes, two more words and a last byte make the 19 bytes
            // of a DEVICE_INFO answer.
            std::vector<std::uint8_t> d = be16s({0x0100, 7, 0x0101, 0, 1, footprint});
            d.push_back(std::uint8_t(f.personality));
            d.push_back(std::uint8_t(f.personalities.size()));
            const std::vector<std::uint8_t> rest = be16s({f.startAddress, 0});
            d.insert(d.end(), rest.begin(), rest.end());
            d.push_back(0);
            return ack(d);
        }
        case RdmPid::ManufacturerLabel: return ack(text(f.manufacturer));
        case RdmPid::DeviceModelDescription: return ack(text(f.model));
        case RdmPid::DeviceLabel: return ack(text(f.label));
        case RdmPid::SoftwareVersionLabel: return ack(text(f.software));
        case RdmPid::DmxStartAddress: return ack(be16s({f.startAddress}));
        case RdmPid::IdentifyDevice: return ack({std::uint8_t(f.identify)});
        case RdmPid::DmxPersonalityDescription: {
            const int n = m.data.at(0);
            // With two personalities, 0 and 3 are both refused.
            if (n < 1 || n > int(f.personalities.size()))
                return nack(protocol::RdmNackReason::DataOutOfRange);
            // The reply is number, footprint word, then the name without terminator: personality 2
            // gives 2, 0, 4 and "4ch RGBW", 11 bytes.
            std::vector<std::uint8_t> d{std::uint8_t(n)};
            const std::vector<std::uint8_t> footprint = be16s({f.personalities[n - 1].first});
            d.insert(d.end(), footprint.begin(), footprint.end());
            const std::vector<std::uint8_t> name = text(f.personalities[n - 1].second);
            d.insert(d.end(), name.begin(), name.end());
            return ack(d);
        }
        // The supported list is not consulted here: taking a PID out of it changes what
        // SUPPORTED_PARAMETERS tells, not what is answered.
        default: return nack(protocol::RdmNackReason::UnknownPid);
        }
    }

    Link m_link;
    // Kept only to notice that the link was replaced; it is compared, never dereferenced.
    FakeDatagramLink* m_answering = nullptr;
    QTimer m_pump;
    bool m_paused = false;
    // How many entries of the current link's sent list have been handled, which is also the index
    // of the next one.
    qsizetype m_answered = 0;
    std::map<std::pair<QString, int>, Port> m_ports;
};

}  // namespace zeph::testing
