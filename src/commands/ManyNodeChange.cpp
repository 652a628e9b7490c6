/*
 * Puts one set of optional settings into many nodes of one kind. offerFor() decides whether a
 * selection can share a change, or says why not; applyChange() then writes the fields that are set
 * into one node's data and leaves the others alone. changedRecord() names the settings record
 * concerned, and universesOf() says how many consecutive universes a node takes.
 */
#include "commands/ManyNodeChange.h"

#include <algorithm>

#include "discovery/QtText.h"
#include "panels/PixelOutputBinding.h"

namespace zeph::commands {

using protocol::ArtNetNode;
using protocol::DmxRecord;
using protocol::SettingsRecordKind;

namespace {

constexpr int kOutputs = 4;  // the outputs a pixel controller shows, entries 0 to 3
// Bounds the port count a node reports, and with it the port loop in changeDmx().
constexpr int kMaxPorts = 4;
using panels::PixelOutputBinding;

// Ports count from 1 here, while pixel outputs count from 0. A node with no ports still gets the
// network settings below the loop.
void changeDmx(ArtNetNode& node, const ManyNodeChange& c, int firstUniverse) {
    const bool legacy = node.UsesLegacySettings();
    const DmxRecord record = legacy ? DmxRecord::Legacy : DmxRecord::SettingsNew;
    const int ports = universesOf(node);
    for (int port = 1; port <= ports; ++port) {
        protocol::DmxPortFields fields = node.dmxPort(record, port);
        // The outer test asks whether a merge mode was given, the inner one which: true is LTP,
        // false is HTP.
        if (c.mergeLtp) *c.mergeLtp ? fields.setMergeLtp() : fields.setMergeHtp();
        if (c.updateRate) fields.setUpdateRate(*c.updateRate);
        // On an sACN input the discovery field is the priority of the data it sends.
        if (!fields.portModeSACNIn()) {
            if (c.discoveryPeriod) fields.setRdmDiscoveryPeriod(*c.discoveryPeriod);
            if (c.packetSpacing) fields.setRdmPacketSpacing(*c.packetSpacing);
        }
        // With firstUniverse 10, port 1 stores 10 + 1 - 2 = 9 and port 4 stores 12, which are
        // universes 10 to 13 counted from 1.
        if (c.firstUniverse) fields.setUniverse(firstUniverse + port - 2);  // stored from 0
        // Legacy records get no fail-safe. This skips the rest of the pass, so a setting meant for
        // legacy nodes too belongs above it.
        if (legacy || !c.failSafe) continue;
        switch (*c.failSafe) {
        case FailSafe::Hold: node.SetSettingsNewFailSafeHold(port); break;
        case FailSafe::Zero: node.SetSettingsNewFailSafeZero(port); break;
        case FailSafe::Full: node.SetSettingsNewFailSafeFull(port); break;
        case FailSafe::Snapshot: node.SetSettingsNewFailSafeSnapshot(port); break;
        }
    }
    if (c.dhcp) {
        if (legacy) {
            *c.dhcp ? node.SetNetworkModeDHCP() : node.SetNetworkModeStatic();
        } else {
            *c.dhcp ? node.SetSettingsNewNetworkModeDHCP() : node.SetSettingsNewNetworkModeStatic();
        }
    }
    // A legacy node is passed over silently; the rest of the change still applies to it.
    if (c.unsolicitedPeriod && !legacy) node.SetSettingsNewIGMPReportPeriod(*c.unsolicitedPeriod);
}

void changePixel(ArtNetNode& node, const ManyNodeChange& c, int firstUniverse) {
    if (c.outputRate) node.SetVoxirUpdateRate(*c.outputRate);
    for (int entry = 0; entry < kOutputs; ++entry) {
        if (c.pixelType) {
            // As the pixel panel writes it.
            const bool replaced = node.GetDeviceType() == "VoXIR" &&
                                  *c.pixelType == PixelOutputBinding::kVoxirReplacedType;
            // The swap is decided node by node: in one selection a VoXIR gets the replacement type
            // while another device gets the type as chosen.
            node.SetVoxirPixelType(entry, replaced ? PixelOutputBinding::kVoxirReplacementType
                                                   : *c.pixelType);
        }
        if (c.colourOrder) node.SetVoxirColorOrder(entry, *c.colourOrder);
        if (c.pixelCount) node.SetVoxirPixelCount(entry, *c.pixelCount);
        if (c.nullPixels) node.SetVoxirNullPixels(entry, *c.nullPixels);
        // One less is taken off than for DMX ports because entries start at 0: firstUniverse 10
        // stores 9, 10, 11 and 12.
        if (c.firstUniverse) node.SetVoxirStartUniverse(entry, firstUniverse + entry - 1);
    }
}

}  // namespace

// Asks whether each value is present, not what it is: HTP (false) or 0 null pixels is still a
// change. A new field must be added here, or a change of that field alone would count as empty.
bool ManyNodeChange::isEmpty() const {
    return !mergeLtp && !updateRate && !failSafe && !discoveryPeriod && !packetSpacing && !dhcp &&
           !unsolicitedPeriod && !pixelType && !colourOrder && !pixelCount && !nullPixels &&
           !outputRate && !firstUniverse;
}

std::variant<ChangeOffer, QString> offerFor(const QList<const ArtNetNode*>& nodes) {
    if (nodes.isEmpty()) return QStringLiteral("No node is selected.");
    ChangeOffer offer;
    offer.nodes = static_cast<int>(nodes.size());
    int pixel = 0;
    for (const ArtNetNode* node : nodes) {
        if (node->GetDeviceType() == "Unknown") {
            return QStringLiteral("%1 is not a node this program configures.")
                .arg(discovery::nodeName(*node));
        }
        if (node->IsPixelController()) ++pixel;
        // One node with legacy settings turns the extended fields off for the whole selection.
        if (node->UsesLegacySettings()) offer.extended = false;
    }
    // True only for a mixture: 2 pixel controllers among 5 nodes leave 3 DMX nodes, and both
    // counts go into the refusal.
    if (pixel > 0 && pixel < offer.nodes) {
        const int dmx = offer.nodes - pixel;
        return QStringLiteral("The selection holds %1 %2 and %3 %4: one change goes to nodes "
                              "of one kind.")
            .arg(dmx)
            .arg(dmx == 1 ? QStringLiteral("DMX node") : QStringLiteral("DMX nodes"))
            .arg(pixel)
            .arg(pixel == 1 ? QStringLiteral("pixel controller")
                            : QStringLiteral("pixel controllers"));
    }
    // With mixtures refused above, a single pixel controller means that all of them are.
    offer.family = pixel > 0 ? NodeFamily::Pixel : NodeFamily::Dmx;
    return offer;
}

SettingsRecordKind changedRecord(const ArtNetNode& node) {
    return node.IsPixelController() ? SettingsRecordKind::Voxir : node.SettingsGeneration();
}

int universesOf(const ArtNetNode& node) {
    // A reported 8 becomes 4 and a negative count 0. This matches what changeDmx() numbers, so a
    // node with 4 ports starting at universe 10 ends at 13 and the next free one is 14.
    return node.IsPixelController() ? kOutputs : std::clamp(node.GetNumPorts(), 0, kMaxPorts);
}

// The numbering comes from the firstUniverse argument; the field of that name in the change only
// says whether to number at all. That lets a caller give each node its own start.
void applyChange(ArtNetNode& node, const ManyNodeChange& change, int firstUniverse) {
    if (node.IsPixelController()) {
        changePixel(node, change, firstUniverse);
    } else {
        changeDmx(node, change, firstUniverse);
    }
}

}  // namespace zeph::commands
