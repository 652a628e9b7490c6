/*
 * Changes a node's network address or its names from the panel fields. updateNetwork and
 * updateNetworkVoxir each describe their case as a Change, whose store and build callbacks hold
 * what differs by firmware generation, and change() runs both through one sequence: check,
 * confirm, store, send, drop the row. The order of the two callbacks matters, because some packets
 * are built from the record that store has just filled. updateName takes a path of its own,
 * straight from the fields to a packet, and leaves the node in the list.
 */
#include "commands/AddressChangeCommands.h"

#include <QLineEdit>
#include <QRadioButton>

#include "commands/UnappliedChangesText.h"
#include "discovery/QtText.h"
#include "protocol/AddressRules.h"

namespace zeph::commands {

using discovery::Alert;
using discovery::qs;
using protocol::ArtNetNode;
using protocol::Datagram;
using protocol::NetworkMode;
using protocol::SettingsRecordKind;
using Records = panels::PanelBindings::Records;

namespace {

// A name left as the panel shows it goes back as the node holds it: the panel
// shows control characters neutralised.
std::string nameToSend(const QString& field, const std::string& held) {
    // An edited field goes out as UTF-8, the encoding toStdString gives, with whatever neutralised
    // characters are still in it; only an exact match with the shown form brings back the held
    // bytes.
    return field == discovery::shownText(held) ? held : field.toStdString();
}

// The record that carries the node's network settings by generation.
bool networkRecordPresent(const ArtNetNode& node) {
    // Only the flag of the generation in use counts: a valid legacy record does not make a node
    // with the extended record ready, nor the reverse.
    return node.UsesLegacySettings() ? node.settingsValid() : node.settingsNewValid();
}

// Stores the addresses without the network mode, which each caller has to set itself before a
// legacy packet is built.
void storeLegacyAddresses(ArtNetNode& node, const NetworkEntry& entry) {
    node.SetSettingsIPAddress(entry.address);
    node.SetSettingsSubnetMask(entry.mask);
    node.SetSettingsGateway(entry.gateway);
}

// Static is the fallback: with neither button checked the result is kStatic.
int extendedMode(const panels::NetworkPanel& panel) {
    return panel.networkModeDHCP->isChecked() ? NetworkMode::kDhcp : NetworkMode::kStatic;
}

}  // namespace

// The discovery, panels and broadcast objects are held by reference and must outlive this one.
AddressChangeCommands::AddressChangeCommands(discovery::Discovery& discovery,
                                             panels::PanelBindings& panels,
                                             SettingsBroadcast& broadcast, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_panels(panels),
      m_broadcast(broadcast),
      m_target(discovery) {}

void AddressChangeCommands::updateNetwork() {
    ArtNetNode* node = m_target.selectedOrRefuse();
    if (!node) return;
    const panels::NetworkPanel& panel = m_panels.network().panel();
    const bool legacy = node->UsesLegacySettings();
    // The callbacks refer to the panel and live in a temporary Change; that holds because change()
    // runs them before it returns. A legacy packet is built from the entry and the mode alone, so
    // it carries no record, while the extended packet takes the pending edits along.
    change(*node, {
        .panel = panel,
        .confirmation = QStringLiteral("Update zEPH Node Network Address - Are you sure?"),
        .currentAddress = legacy ? node->GetSettingsIPAddress() : node->GetSettingsNewIPAddress(),
        .currentMask = legacy ? node->GetSettingsSubnetMask() : node->GetSettingsNewSubnetMask(),
        .recordsPresent = networkRecordPresent(*node),
        .carried = legacy ? Records{} : Records{SettingsRecordKind::SettingsNew},
        .store =
            [this, &panel, legacy](ArtNetNode& n, const NetworkEntry& entry) {
                if (legacy) {
                    storeLegacyAddresses(n, entry);
                    // build reads this mode back through GetNetworkModeValue, so it has to be in
                    // the record before the packet is made.
                    m_panels.network().collectLegacy(n);  // the network mode
                    return;
                }
                n.UpdateSettingsNewNetwork(entry.address, entry.mask, entry.gateway,
                                           extendedMode(panel));
                m_panels.updateNodeObjectNew(&n);
            },
        .build = [legacy](ArtNetNode& n, const NetworkEntry& entry,
                          bool toNode) -> std::optional<Datagram> {
            // The extended packet uses neither entry nor toNode: its addresses are those store put
            // into the record, so building it first would send the old ones.
            if (!legacy) return n.MakeSettingsNewPacket(true);
            return n.CreateSettingsNetwork(entry.address, entry.mask, entry.gateway,
                                           n.GetNetworkModeValue(), toNode);
        },
    });
}

void AddressChangeCommands::updateNetworkVoxir() {
    ArtNetNode* node = m_target.selectedOrRefuse();
    if (!node) return;
    const panels::NetworkPanel& panel = m_panels.networkVoxir().panel();
    const bool legacy = node->UsesLegacySettings();
    // Controllers that offer DHCP take the DMX nodes' network packets; older
    // ones the pixel record's.
    const bool dmxPacket = panel.networkModeDHCP->isEnabled();
    // There are three cases. With DHCP disabled the pixel packet goes out, whatever the
    // generation; with DHCP enabled a legacy node gets CreateSettingsNetwork and a newer one its
    // SettingsNew record. Only the last carries pending edits, and both DHCP cases need the
    // generation's own record as well as the pixel record.
    change(*node, {
        .panel = panel,
        .confirmation = QStringLiteral("Update VoXIR Node Network Address - Are you sure?"),
        .currentAddress =
            legacy ? node->GetVoxirSettingsIPAddress() : node->GetSettingsNewIPAddress(),
        .currentMask =
            legacy ? node->GetVoxirSettingsSubnetMask() : node->GetSettingsNewSubnetMask(),
        // The panel's fields come from the pixel record: without it they are
        // not this node's.
        .recordsPresent =
            node->voxirSettingsValid() && (!dmxPacket || networkRecordPresent(*node)),
        // The pixel record the collect also fills is not sent.
        .carried = dmxPacket && !legacy ? Records{SettingsRecordKind::SettingsNew} : Records{},
        .store =
            [this, &panel, legacy, dmxPacket](ArtNetNode& n, const NetworkEntry& entry) {
                // The pixel and legacy records both take the new addresses whichever packet
                // follows; the extended record is touched only when it is the one sent.
                n.SetVoxirSettingsIPAddress(entry.address);
                n.SetVoxirSettingsSubnetMask(entry.mask);
                n.SetVoxirSettingsGateway(entry.gateway);
                storeLegacyAddresses(n, entry);
                // With neither button checked the mode already held stays, and a legacy packet
                // then repeats it.
                if (panel.networkModeStatic->isChecked()) n.SetNetworkModeStatic();
                if (panel.networkModeDHCP->isChecked()) n.SetNetworkModeDHCP();
                if (dmxPacket && !legacy) {
                    n.UpdateSettingsNewNetwork(entry.address, entry.mask, entry.gateway,
                                               extendedMode(panel));
                    m_panels.updateNodeVoxirObject(&n);
                }
            },
        .build = [legacy, dmxPacket](ArtNetNode& n, const NetworkEntry& entry,
                                     bool toNode) -> std::optional<Datagram> {
            // Tested before the generation, since a controller without DHCP takes the pixel packet
            // even when it is not legacy.
            if (!dmxPacket)
                return n.CreateVoxirSettingsNetwork(entry.address, entry.mask, entry.gateway);
            if (!legacy) return n.MakeSettingsNewPacket(true);
            return n.CreateSettingsNetwork(entry.address, entry.mask, entry.gateway,
                                           n.GetNetworkModeValue(), toNode);
        },
    });
}

// The refusals for a bad entry, missing records or red fields, and a declined confirmation, all
// return before store, so the node's records and its row stay as they were.
void AddressChangeCommands::change(ArtNetNode& node, const Change& c) {
    discovery::Alerts& alerts = m_discovery.alerts();
    const NetworkEntry entry = NetworkEntry::of(c.panel);
    if (!entry.validate(alerts)) return;
    if (!c.recordsPresent) {
        refuseWithoutRecords();
        return;
    }
    // The pending port and recorder edits go with an extended-record write: a
    // field shown red cannot be sent as typed.
    const auto set = c.panel.copy() == panels::PanelCopy::Voxir ? discovery::PanelSet::Pixel
                                                                : discovery::PanelSet::Dmx;
    if (const auto refusal = m_panels.invalidEntriesAlert(set, c.carried)) {
        alerts.run(*refusal);
        return;
    }
    // What this packet does not carry goes with the node's row.
    const QString lost = changesLostWithTheRow(m_panels.tabsLeftBy(
        node, c.carried, {c.panel.ipAddress, c.panel.subnetMask, c.panel.gateway}));
    // The edits that would be lost are part of the same question, so one answer covers the address
    // change and the loss.
    if (!alerts.confirm(c.confirmation, confirmationText(c, entry) + lost)) return;

    c.store(node, entry);
    const QString destination = m_broadcast.writeDestination(node);
    if (!destination.isEmpty()) {
        // toNode is false for the limited broadcast address and true for any other destination;
        // only CreateSettingsNetwork makes use of it.
        const auto packet = c.build(node, entry, destination != discovery::kLimitedBroadcast);
        // This return keeps the row in the list, whereas a send that fails still goes on to remove
        // it.
        if (!packet) {
            refuseWithoutRecords();
            return;
        }
        if (m_discovery.send(*packet, destination)) {
            // The message names the node, so it is made before the row is removed.
            m_discovery.showOutcome(
                QStringLiteral("Network settings sent to %1; scan to find it at %2")
                    .arg(discovery::nodeName(node), qs(protocol::dottedDecimal(entry.address))));
        }
    }
    // Also after a refused broadcast: the user scans again, with the mode off.
    m_discovery.removeSelectedNode();
}

// Shows the addresses as the node will get them: "192.168.001.010" is
// 192.168.1.8 by the inet_aton rules, "10.1" is 10.0.0.1.
QString AddressChangeCommands::confirmationText(const Change& c, const NetworkEntry& entry) const {
    // The current values are shown as stored, the new ones as parsed. The four-argument arg()
    // fills all places in one pass, so a percent sign in a stored value is not taken for a
    // placeholder.
    QString text = QStringLiteral("Current IP:%1 Subnet:%2\rNew IP:%3 Subnet:%4")
                       .arg(qs(c.currentAddress), qs(c.currentMask),
                            qs(protocol::dottedDecimal(entry.address)),
                            qs(protocol::dottedDecimal(entry.mask)));
    // The typed addresses are stored under DHCP too, so the text keeps them and only adds the
    // mode.
    if (c.panel.networkModeDHCP->isChecked()) text += QStringLiteral("\rDHCP Enabled");
    return text;
}

// Serves both the early check and a build that yields no packet; in either case no datagram has
// left yet, as the message says.
void AddressChangeCommands::refuseWithoutRecords() {
    m_discovery.alerts().run(Alert::refusal(
        QStringLiteral("Network Address Not Changed"),
        QStringLiteral("The device's settings have not arrived: nothing was sent.\r"
                       "Select the device again, wait for its settings and retry.")));
}

void AddressChangeCommands::updateName() {
    ArtNetNode* node = m_target.selectedOrRefuse();
    if (!node) return;
    const QString destination = m_target.unicastDestination(*node);
    if (destination.isEmpty()) return;
    // The match is case-sensitive and may be anywhere in the type text; a type without it takes
    // its names from the DMX panel.
    const bool pixel = node->GetDeviceType().find("VoXIR") != std::string::npos;
    const panels::NetworkPanel& names =
        pixel ? m_panels.networkVoxir().panel() : m_panels.network().panel();
    // One packet carries both names, so a name that was not edited is sent again as held. If the
    // send fails, the return leaves both entries pending for another try.
    if (!m_discovery.send(node->CreateArtAddressPacket(
                              nameToSend(names.shortName->text(), node->GetShortName()),
                              nameToSend(names.longName->text(), node->GetLongName())),
                          destination))
        return;
    m_panels.changes().clearEntries({names.shortName, names.longName});
    m_discovery.showOutcome(QStringLiteral("Names sent to %1; its next poll reply shows them")
                                .arg(discovery::nodeName(*node)));
}

}  // namespace zeph::commands
