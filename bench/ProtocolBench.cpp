// bench_protocol: the protocol layer's cost per received datagram and per
// built packet, in ns. Standard library only.
//
//   bench_protocol [--runs R]

#include <memory>

#include "Figures.h"
#include "protocol/ArtNetNode.h"
#include "protocol/SettingsRecords.h"  // tests/protocol
#include "protocol/TestPackets.h"      // tests/protocol

using namespace zeph::bench;
using zeph::protocol::ArtNetNode;
using zeph::protocol::Bytes;
using zeph::protocol::Datagram;
namespace test = zeph::protocol::test;

namespace {

// The reply dispatch's order of input operations; the first that accepts
// the datagram ends it. Answers the position of that one (5: none).
int offer(ArtNetNode& node, Bytes datagram) {
    using Input = bool (ArtNetNode::*)(Bytes);
    static constexpr Input kOrder[] = {
        &ArtNetNode::inputArtPollReply,          &ArtNetNode::inputKorvaneSettingsNewReply,
        &ArtNetNode::inputKorvaneSettingsReply,  &ArtNetNode::inputKorvaneVoxirSettingsReply,
        &ArtNetNode::inputArtTrigger,
    };
    int position = 0;
    for (Input input : kOrder) {
        if ((node.*input)(datagram)) return position;
        ++position;
    }
    return position;
}

// A current node identified by its OEM code (zEPH4 PRO, firmware 4.2).
test::PollReplyFields currentNode() {
    test::PollReplyFields f;
    f.ip = {10, 77, 0, 11};
    f.mac = {0x02, 0x7C, 0x4D, 0x01, 0x00, 0x02};
    f.oemHi = 0x2C;
    f.oemLo = 0x68;
    f.versionHi = 4;
    f.versionLo = 2;
    f.shortName = "FOH Bridge";
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> runsGiven = runsOption(argc, argv);
    if (!runsGiven) {
        std::fprintf(stderr, "usage: bench_protocol [--runs R]\n");
        return 2;
    }
    const int runs = *runsGiven;
    header("bench_protocol: build = " + buildDescription() + ", runs = " + std::to_string(runs) +
           " (median), each run >= 40 ms");

    const Datagram pollReply = test::pollReply(currentNode());
    const Datagram trigger = test::artTrigger(4, 'C', "");
    const auto measure = [runs](const std::string& name, const std::string& unit, auto&& op) {
        const PerOp p = medianPerOp(op, runs);
        figure(name, p.ns, unit, runsText(p));
    };

    // Receive path: a fresh node per datagram, as the dispatch makes one.
    measure("receive.poll_reply_offer", "ns/datagram", [&] {
        auto node = std::make_unique<ArtNetNode>();
        keep(offer(*node, pollReply));
    });
    measure("receive.trigger_offer", "ns/datagram", [&] {
        // The last of the order: every input operation refuses it first.
        auto node = std::make_unique<ArtNetNode>();
        keep(offer(*node, trigger));
    });

    ArtNetNode listed;
    offer(listed, pollReply);
    measure("receive.GetIPAddress", "ns/op", [&] { keep(listed.GetIPAddress()); });
    measure("receive.GetShortName", "ns/op", [&] { keep(listed.GetShortName()); });
    measure("receive.GetDeviceType", "ns/op", [&] { keep(listed.GetDeviceType()); });
    measure("receive.poll_reply_listed", "ns/datagram", [&] {
        // Offer and the identity a listed row shows and selection reads.
        auto node = std::make_unique<ArtNetNode>();
        offer(*node, pollReply);
        keep(node->GetIPAddress());
        keep(node->GetShortName());
        keep(node->GetDeviceType());
    });

    // Packets built for a node holding its poll reply and extended record.
    ArtNetNode opened = test::nodeWith(currentNode());
    if (!opened.inputKorvaneSettingsNewReply(test::patternedReply(test::Record::SettingsNew)) ||
        !opened.MakeSettingsNewPacket(true)) {
        std::fprintf(stderr, "bench_protocol: the extended record was refused\n");
        return 1;
    }
    measure("build.MakeSettingsNewPacket", "ns/op", [&] { keep(opened.MakeSettingsNewPacket(true)); });
    measure("build.CreateSettingsRequest", "ns/op", [&] { keep(opened.CreateSettingsRequest()); });
    measure("build.CreateSettingsNewRequest", "ns/op",
            [&] { keep(opened.CreateSettingsNewRequest()); });
    measure("build.CreateVoXIRSettingsRequest", "ns/op",
            [&] { keep(opened.CreateVoXIRSettingsRequest()); });
    return 0;
}
