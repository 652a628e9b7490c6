#pragma once
// The three settings records in the tests: received replies with a byte
// pattern after the header, and nodes that hold them (valid or rejected).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TestPackets.h"
#include "protocol/ArtNetNode.h"
#include "protocol/Records.h"

namespace zeph::protocol::test {

enum class Record { Legacy, SettingsNew, Voxir };

inline std::string recordName(Record r) {
    switch (r) {
        case Record::Legacy:
            return "legacy";
        case Record::SettingsNew:
            return "extended";
        case Record::Voxir:
            return "pixel";
    }
    return "?";
}

inline std::size_t recordSize(Record r) {
    switch (r) {
        case Record::Legacy:
            return kLegacySettingsSize;
        case Record::SettingsNew:
            return kSettingsNewSize;
        case Record::Voxir:
            return kVoxirSettingsSize;
    }
    return 0;
}

inline std::uint16_t replyOpCode(Record r) {
    switch (r) {
        case Record::Legacy:
            return 0xF9F0;
        case Record::SettingsNew:
            return 0xF9F1;
        case Record::Voxir:
            return 0xFBF0;
    }
    return 0;
}

// A reply whose every byte after the OpCode differs from its neighbours
// (index × 7 + 3), so that a write to the wrong byte shows.
inline Datagram patternedReply(Record r, std::uint16_t opCode) {
    Datagram d = framedDatagram(recordSize(r), opCode);
    for (std::size_t i = frame::kOpCode + 2; i < d.size(); ++i) {
        d[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return d;
}
inline Datagram patternedReply(Record r) { return patternedReply(r, replyOpCode(r)); }

inline bool input(ArtNetNode& node, Record r, const Datagram& reply) {
    switch (r) {
        case Record::Legacy:
            return node.inputKorvaneSettingsReply(reply);
        case Record::SettingsNew:
            return node.inputKorvaneSettingsNewReply(reply);
        case Record::Voxir:
            return node.inputKorvaneVoxirSettingsReply(reply);
    }
    return false;
}

inline Datagram recordOf(const ArtNetNode& node, Record r) {
    switch (r) {
        case Record::Legacy:
            return {node.settingsRecord().begin(), node.settingsRecord().end()};
        case Record::SettingsNew:
            return {node.settingsNewRecord().begin(), node.settingsNewRecord().end()};
        case Record::Voxir:
            return {node.voxirSettingsRecord().begin(), node.voxirSettingsRecord().end()};
    }
    return {};
}

// A node with a valid poll reply that received `reply` (accepted or not).
inline ArtNetNode nodeHolding(Record r, const Datagram& reply, const PollReplyFields& poll = {}) {
    ArtNetNode node = nodeWith(poll);
    input(node, r, reply);
    return node;
}

// The same reply with the request's OpCode: the right length, but rejected,
// so its bytes stay in the record with the flag clear.
inline Datagram rejectedReply(Record r) {
    return patternedReply(r, static_cast<std::uint16_t>(replyOpCode(r) - 0x0100));
}

// Bytes placed over a record at an offset: expected packets are written as
// a list of these, one per field.
struct Span {
    std::size_t at;
    std::vector<std::uint8_t> bytes;
};
inline Datagram overlay(Datagram record, const std::vector<Span>& spans) {
    for (const Span& s : spans) {
        std::copy(s.bytes.begin(), s.bytes.end(),
                  record.begin() + static_cast<std::ptrdiff_t>(s.at));
    }
    return record;
}

inline const std::vector<std::uint8_t> kPacketIdBytes{'A', 'r', 't', '-', 'N', 'e', 't', 0x00};

}  // namespace zeph::protocol::test
