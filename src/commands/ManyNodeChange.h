#pragma once
// Apply To Selected…: the settings one change sets on many nodes at once,
// each on every port (DMX nodes) or output 1 to 4 (pixel controllers), and
// how a node's own record takes it: only the fields given change, every
// other byte of the record stays as the node sent it. No widgets here.

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "protocol/ArtNetNode.h"

namespace zeph::commands {

enum class NodeFamily { Dmx, Pixel };
enum class FailSafe { Hold, Zero, Full, Snapshot };

struct ManyNodeChange {
    // DMX nodes, every port of the node.
    std::optional<bool> mergeLtp;           // LTP, else HTP
    std::optional<int> updateRate;          // Hz
    std::optional<FailSafe> failSafe;       // extended record only
    std::optional<int> discoveryPeriod;     // s; not on an sACN input (there it is the priority)
    std::optional<int> packetSpacing;       // twentieths of a second; not on an sACN input
    std::optional<bool> dhcp;               // network mode: DHCP, else static
    std::optional<int> unsolicitedPeriod;   // IGMP report period in s, 0 for none; extended only
    // Pixel controllers, outputs 1 to 4.
    std::optional<int> pixelType;           // the stored code
    std::optional<int> colourOrder;         // the stored code
    std::optional<int> pixelCount;
    std::optional<int> nullPixels;
    std::optional<int> outputRate;          // Hz
    // Both: "starting universe N, one per port, in the table's order" (one-based).
    std::optional<int> firstUniverse;

    bool isEmpty() const;
};

// What the selected nodes have in common.
struct ChangeOffer {
    NodeFamily family = NodeFamily::Dmx;
    bool extended = true;  // DMX: every node keeps the extended record (fail-safe, IGMP)
    int nodes = 0;
};

// The offer for these nodes, or why Apply To Selected does not take them
// (none, other makers', a DMX node beside a pixel controller).
std::variant<ChangeOffer, QString> offerFor(const QList<const protocol::ArtNetNode*>& nodes);

// The record a change goes into: a DMX node's settings record of its
// generation, a pixel controller's pixel record.
protocol::SettingsRecordKind changedRecord(const protocol::ArtNetNode& node);
// The universes a node numbers in "one per port": its ports (at most four),
// or a pixel controller's four outputs.
int universesOf(const protocol::ArtNetNode& node);
// Sets the change's fields in the node's record (changedRecord); the node's
// ports or outputs take firstUniverse, firstUniverse + 1, … when the change
// numbers universes.
void applyChange(protocol::ArtNetNode& node, const ManyNodeChange& change, int firstUniverse);

}  // namespace zeph::commands
