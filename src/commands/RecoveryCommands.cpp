/*
 * Moves the selected node to a free address in this computer's subnet by a broadcast packet, or
 * tells it to wait in its boot loader. A fix checks its preconditions, chooses packet and address,
 * asks the user, and only then changes the node's records, sends, and takes the row off the list.
 * Successive fixes are linked by m_given, the addresses handed out since the list was last reset,
 * which newAddress counts as taken. The boot-loader command goes through NodeTarget instead, to
 * the node's own address.
 */
#include "commands/RecoveryCommands.h"

#include "commands/UnappliedChangesText.h"
#include "discovery/QtText.h"
#include "protocol/AddressRules.h"

namespace zeph::commands {

using discovery::Alert;
using discovery::qs;
using protocol::ArtNetNode;
using protocol::Datagram;
using protocol::NetworkMode;

namespace {

// Case-sensitive and found anywhere in the text: "zEPH4 PRO" contains "zEPH".
bool contains(const std::string& model, const char* part) {
    return model.find(part) != std::string::npos;
}

// The texts that tell the two Fix My Device commands apart.
struct FixTexts {
    QString failed;         // the failure alert's message
    QString notAllCapable;  // the first precondition's text
    QString confirmation;
};

// Both fix and failedPrecondition take their texts from here, so an alert's title and its reason
// speak of the same command.
FixTexts textsOf(bool dhcp) {
    if (dhcp) {
        return {QStringLiteral("Fix My Device DHCP failed"),
                QStringLiteral(
                    "Only works with zEPH PRO / VoXIR PRO\rwith more recent firmware versions"),
                QStringLiteral("Fix My Device DHCP - Are you sure?")};
    }
    return {QStringLiteral("Fix My Device failed"),
            QStringLiteral(
                "Only works with 1 device at a time unless\rall updated to latest firmware version"),
            QStringLiteral("Fix My Device - Are you sure?")};
}

// "%@ S/N %@": the model text and the MAC address text.
QString identity(const ArtNetNode& node) {
    // One arg call fills both places, so a "%2" inside the model text is not taken for a
    // placeholder.
    return QStringLiteral("%1 S/N %2").arg(qs(node.GetDeviceType()), qs(node.GetMACAddress()));
}

}  // namespace

RecoveryCommands::RecoveryCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                                   SettingsBroadcast& broadcast, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_panels(panels),
      m_broadcast(broadcast),
      m_target(discovery) {
    // A scan empties the list; the nodes fixed before it answer at their new addresses.
    connect(&m_discovery.nodes(), &QAbstractItemModel::modelReset, this,
            [this] { m_given.clear(); });
}

void RecoveryCommands::fixMyDevice() { fix(Mode::Static); }

void RecoveryCommands::fixMyDeviceDhcp() { fix(Mode::Dhcp); }

// A failed check ends in one alert under the command's failure title; a declined confirmation ends
// without a message.
void RecoveryCommands::fix(Mode mode) {
    const bool dhcp = mode == Mode::Dhcp;
    const FixTexts texts = textsOf(dhcp);
    discovery::Alerts& alerts = m_discovery.alerts();
    const auto fail = [&](const QString& why) { alerts.run(Alert::refusal(texts.failed, why)); };

    if (const auto failed = failedPrecondition(mode)) return fail(*failed);
    // The dereference relies on failedPrecondition, which has just answered that a row is
    // selected.
    ArtNetNode& node = *m_discovery.selectedNode();
    const Packet packet = packetFor(node, mode);
    // Only the static mode can get here, since packetFor answers Legacy for every DHCP fix.
    if (packet == Packet::None)
        return fail(QStringLiteral("Only works with zEPH, kappaBUS2\rand VoXIR devices"));
    const std::optional<std::string> address = newAddress(node);
    if (!address) return fail(QStringLiteral("No usable address left\rin the computer's subnet"));
    // The mask stays in the form selectedSubnet gives, which prepare passes on; only the text
    // shown to the user is converted to dotted decimal.
    const std::string mask = m_discovery.selectedSubnet().toStdString();

    // The new settings are shown: the user sees them nowhere else.
    QString text = QStringLiteral("%1\rNew IP:%2 Subnet:%3")
                       .arg(identity(node), qs(*address), qs(protocol::dottedDecimal(mask)));
    if (dhcp) text += QStringLiteral("\rDHCP Enabled");
    // The packet carries none of the panels' changes.
    const QString lost = changesLostWithTheRow(m_panels.tabsLeftBy(node, {}));
    // Last exit that leaves the node as it was: prepare writes into the listed node itself, not
    // into a copy.
    if (!alerts.confirm(texts.confirmation, text + lost)) return;

    // A limited broadcast can reach a node on the same wire whose present address belongs to
    // another subnet, where a packet sent to that address might not arrive.
    if (m_discovery.send(prepare(node, packet, mode, *address, mask), discovery::kLimitedBroadcast)) {
        // Until the node answers from there (Keep Polling's next poll, a scan).
        m_discovery.showOutcomeUntilListed(
            QStringLiteral("Fix My Device sent to %1 by broadcast; scan to find it at %2")
                .arg(discovery::nodeName(node), qs(*address)),
            qs(*address));
    }
    // The row is removed next, so newAddress can no longer learn this address from the list.
    // Without this entry a second fix before the next scan could be offered the same one.
    m_given.push_back(*address);
    // No scan: the node shows up at its new address on the next one.
    m_discovery.removeSelectedNode();
}

// Answers the first reason that applies, or nothing when the fix may go on. The order counts: the
// conflict test dereferences the selected node and so must follow the test for a selection.
std::optional<QString> RecoveryCommands::failedPrecondition(Mode mode) const {
    // A single listed node skips the capability test. With two or more, a broadcast reaches the
    // others too, so one node without the capability blocks the fix.
    if (m_discovery.nodes().size() > 1 && !m_broadcast.allNodesBroadcastSettingsCapable())
        return textsOf(mode == Mode::Dhcp).notAllCapable + blockingNodes();
    // Without an interface there is no subnet to move the node into.
    if (m_discovery.interfaces().size() != 1)
        return QStringLiteral(
            "Only works with 1 network interface\rRetry after disabling other interfaces");
    if (!m_discovery.selectedNode())
        return QStringLiteral("Select a device in the zEPH Nodes\rlist and try again.");
    if (m_discovery.inConflict(*m_discovery.selectedNode()))
        return QStringLiteral("Two devices answer at the address of this device\rScan again "
                              "and try once the conflict is resolved");
    return std::nullopt;
}

// Names the nodes that lack the capability, one per line, up to kBlockingNodesNamed, and counts
// the rest. If that limit were 3 and five nodes were blocking, three lines would be followed by
// "…and 2 more".
QString RecoveryCommands::blockingNodes() const {
    const discovery::NodeList& nodes = m_discovery.nodes();
    QStringList named;
    int more = 0;
    for (int row = 0; row < nodes.size(); ++row) {
        const ArtNetNode& node = *nodes.at(row);
        if (SettingsBroadcast::broadcastSettingsCapable(node)) continue;
        // The list is full, but the loop goes on so that the count of the remaining nodes is
        // complete.
        if (named.size() == kBlockingNodesNamed) {
            ++more;
            continue;
        }
        named << QStringLiteral("%1 %2 %3")
                     .arg(discovery::nodeName(node), discovery::shownText(node.GetDeviceType()),
                          qs(node.GetFirmwareVersion()));
    }
    if (more > 0) named << QStringLiteral("…and %1 more").arg(more);
    return QStringLiteral("\r\rNot updated:\r") + named.join(QLatin1Char('\r'));
}

RecoveryCommands::Packet RecoveryCommands::packetFor(const ArtNetNode& node, Mode mode) {
    // The DHCP variant sends the legacy network update to every model.
    if (mode == Mode::Dhcp) return Packet::Legacy;
    const std::string model = node.GetDeviceType();
    // Tested before "zEPH", so a model text holding both names takes the pixel packet.
    if (contains(model, "VoXIR")) return Packet::Pixel;
    if (contains(model, "zEPH") || contains(model, "kappaBUS2")) return Packet::Legacy;
    return Packet::None;
}

// The search starts from the node's default address for this subnet. Taken are the addresses given
// earlier, this computer's own and those of all listed nodes. The node being fixed is listed too,
// so its present address also counts as taken. Nothing is answered when no address is left, which
// fix reports.
std::optional<std::string> RecoveryCommands::newAddress(const ArtNetNode& node) const {
    const std::string own = m_discovery.ownAddress().toStdString();
    const std::string mask = m_discovery.selectedSubnet().toStdString();
    std::vector<std::string> taken = m_given;
    taken.push_back(own);
    const discovery::NodeList& nodes = m_discovery.nodes();
    for (int row = 0; row < nodes.size(); ++row) taken.push_back(nodes.at(row)->GetIPAddress());
    return protocol::firstFreeAddress(node.MakeDefaultIP(own, mask), own, mask, taken);
}

// Puts the new values into the node's record and hands the same values to the packet builder, so
// that record and packet agree. Pixel nodes use the Voxir record and its builder, the others the
// settings record.
Datagram RecoveryCommands::prepare(ArtNetNode& node, Packet packet, Mode mode,
                                   const std::string& address, const std::string& mask) {
    const std::string gateway = kRecoveryGateway;
    if (packet == Packet::Pixel) {
        node.SetVoxirSettingsSubnetMask(mask);
        node.SetVoxirSettingsGateway(gateway);
        node.SetVoxirSettingsIPAddress(address);
        // The packet made here is dropped; the one to send is built by the next call.
        node.MakeVoxirSettingsPacket();  // for its effect: defaults for a record never received
        return node.CreateVoxirSettingsNetwork(address, mask, gateway);
    }
    node.SetSettingsSubnetMask(mask);
    node.SetSettingsGateway(gateway);
    node.SetSettingsIPAddress(address);
    if (mode == Mode::Static) node.MakeSettingsPacket();  // as above
    // Address, mask and gateway are passed alike in both modes; this value is the argument that
    // tells them apart.
    const NetworkMode byte = mode == Mode::Dhcp ? NetworkMode::kDhcp : NetworkMode::kStatic;
    return node.CreateSettingsNetwork(address, mask, gateway, byte, true);
}

// True only when the command went out. Selection and destination are settled before any question
// is put to the user, and each earlier return leaves the node unmarked in the list.
bool RecoveryCommands::updateFirmwareAction() {
    ArtNetNode* node = m_target.selectedOrRefuse();
    if (!node) return false;
    const QString destination = m_target.unicastDestination(*node);
    if (destination.isEmpty()) return false;
    discovery::Alerts& alerts = m_discovery.alerts();
    // Either record can say DHCP: the legacy below firmware 3, the extended from 3.
    if (node->GetNetworkModeDHCP() || node->GetSettingsNewNetworkModeDHCP()) {
        // This only informs: its one button gives no choice, and the confirmation follows either
        // way.
        alerts.run({QStringLiteral("Device Is Configured For DHCP"),
                    QStringLiteral("Products purchased before 2017 might not support DHCP in the "
                                   "boot loader\rStatic IP settings might be used rather than "
                                   "DHCP assigned IP"),
                    {QStringLiteral("Close")},
                    discovery::AlertStyle::Informational});
    }
    if (!alerts.confirm(QStringLiteral("Initiate Update Firmware - Are you sure?"),
                        QStringLiteral("%1\rRequires additional tftp command from Terminal\r"
                                       "Click on zEPH Configuration Help menu\r"
                                       "To exit this mode either upload firmware or cycle power")
                            .arg(identity(*node)))) {
        return false;
    }
    // The model text picks the packet family: with "VoXIR" in it the pixel one, otherwise the
    // settings one.
    const bool pixel = contains(node->GetDeviceType(), "VoXIR");
    if (!m_discovery.send(pixel ? node->CreateVoxirSettingsBootLoaderPacket()
                                : node->CreateSettingsBootLoaderPacket(),
                          destination))
        return false;
    // Marked after a successful send only, and found in the list by its address text.
    m_discovery.nodes().setBootLoader(qs(node->GetIPAddress()));
    m_discovery.showOutcome(
        QStringLiteral("%1 told to wait in its boot loader for a firmware upload (see Help)")
            .arg(discovery::nodeName(*node)));
    return true;
}

}  // namespace zeph::commands
