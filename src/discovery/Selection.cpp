// Node selection, panel switching and the clearing of the window.

#include "Discovery.h"
#include "QtText.h"

namespace zeph::discovery {

using protocol::ArtNetNode;

namespace {

const QString kFirmwareNotice =
    QStringLiteral("UPDATE FIRMWARE! Only basic Play/Record functions supported");

// Firmware 3.0 to 3.6 plays and records only.
bool basicRecorderOnly(const ArtNetNode& node) {
    return node.GetFirmwareVersionHi() == 3 && node.GetFirmwareVersionLo() <= 6;
}

}  // namespace

void Discovery::tableViewSelectionDidChange() {
    if (m_reselecting) return;
    ArtNetNode* open = openNode();
    if (open && open == selectedNode()) return;  // the open node's row, selected again
    if (!leaveOpenNode()) {
        // Stays with the open node: its row is selected again, nothing reopened.
        m_reselecting = true;
        m_view.selectRow(m_nodes.indexOf(qs(open->GetIPAddress())));
        m_reselecting = false;
        return;
    }
    openSelectedNode();
}

ArtNetNode* Discovery::openNode() const {
    if (!m_open) return nullptr;
    // By MAC first: a node that moved keeps its row.
    int row = m_nodes.indexOfMac(m_open->mac);
    if (row < 0) row = m_nodes.indexOf(m_open->ip);
    ArtNetNode* node = m_nodes.at(row);
    return node && qs(node->GetMACAddress()) == m_open->mac ? node : nullptr;
}

bool Discovery::openNodeAt(int row) {
    ArtNetNode* node = m_nodes.at(row);
    if (!node) return false;
    if (selectedRow() != row) m_view.selectRow(row);
    return selectedRow() == row && openNode() == node;
}

bool Discovery::leaveOpenNode() {
    ArtNetNode* open = openNode();
    return !open || !m_hooks.leaveNode || m_hooks.leaveNode(*open);
}

void Discovery::showStoredRecord(const std::string& mac, protocol::SettingsRecordKind record) {
    ArtNetNode* open = openNode();
    if (open && open->GetMACAddress() == mac && !inConflict(*open)) showSettings(*open, record);
}

bool Discovery::inConflict(const ArtNetNode& node) const {
    return m_nodes.isConflicted(m_nodes.indexOf(qs(node.GetIPAddress())));
}

bool Discovery::mayCommand(const ArtNetNode& node) {
    if (!inConflict(node)) return true;
    const QString macs = m_nodes.conflictingMacs(m_nodes.indexOf(qs(node.GetIPAddress())));
    m_view.showOutcome(QStringLiteral("Nothing sent to %1: two devices answer at its address; "
                                      "scan again to resolve it")
                           .arg(nodeName(node)));
    // A node in conflict is never open: the hint stands where its panels were.
    if (&node == selectedNode()) {
        m_view.showNotOpened(QStringLiteral("Two devices answer at %1: MAC %2.\nNo setting is shown "
                                            "and no command goes to the address until a scan finds "
                                            "one device there.")
                                 .arg(qs(node.GetIPAddress()), macs));
    }
    return false;
}

ArtNetNode* Discovery::commandNode() {
    ArtNetNode* node = selectedNode();
    return node && mayCommand(*node) ? node : nullptr;
}

void Discovery::openSelectedNode() {
    clearUserInterface();
    ArtNetNode* node = selectedNode();
    if (!node) return;
    if (!mayCommand(*node)) return;  // says why nothing opens
    m_open = OpenNode{qs(node->GetMACAddress()), qs(node->GetIPAddress())};

    const QString model = qs(node->GetDeviceType());
    const int major = node->GetFirmwareVersionHi();
    if (node->IsPixelController()) {
        selectPixelController(*node);
    } else if (major >= 3 &&
               (model.contains(QLatin1String("zEPH")) || model.contains(QLatin1String("kappaBUS2")))) {
        selectDmxNode(*node, true);
    } else if (model.contains(QLatin1String("zEPH"))) {
        selectDmxNode(*node, false);
    } else {
        alerts().run(Alert::refusal(QStringLiteral("Unknown Device!")));
    }

    if (!settingsBroadcast() &&
        !node->CheckSubnetRange(ownAddress().toStdString(), selectedSubnet().toStdString())) {
        alerts().run(Alert::refusal(
            QStringLiteral("Device Is Outside Network Subnet Range"),
            QStringLiteral("Change your network settings to match the device.\rFirst try enabling "
                           "Special | Settings Broadcast\rthen use Special | Fix My Device "
                           "function if necessary.")));
    }
    if (m_hooks.openNodeChanged) m_hooks.openNodeChanged();
}

void Discovery::fillIdentity(ArtNetNode& node, PanelSet set) {
    // These seven values are all QStrings matched by position, so a swapped pair would still
    // compile and show in the wrong fields. The names are set by the network and go through
    // shownText().
    m_view.showIdentity(set, {qs(node.GetOEMCode()), qs(node.GetMACAddress()),
                              qs(node.GetIPAddress()), qs(node.GetDeviceType()),
                              qs(node.GetFirmwareVersion()), shownText(node.GetShortName()),
                              shownText(node.GetLongName())});
}

void Discovery::selectPixelController(ArtNetNode& node) {
    m_view.showPanelSet(PanelSet::Pixel);
    m_view.showFirstTab(PanelSet::Pixel);
    fillIdentity(node, PanelSet::Pixel);
    m_view.showNodeReport(shownText(node.GetNodeReport()));
    m_view.enableCommands(CommandGroup::NameAndFirmware, PanelSet::Pixel, false);
    // The pixel network fill offers the address change again, for this node.
    m_view.enableCommands(CommandGroup::AddressChange, PanelSet::Pixel, false);

    if (node.UsesLegacySettings()) {
        sendSettingsRequest(node, node.CreateSettingsRequest());
    } else {
        sendSettingsRequest(node, node.CreateSettingsNewRequest());
        m_view.selectShow(PanelSet::Pixel, 1);
        if (m_hooks.showSelectorVoxirAction) m_hooks.showSelectorVoxirAction();
        if (basicRecorderOnly(node)) m_view.showShowDescription(PanelSet::Pixel, kFirmwareNotice);
    }
    sendSettingsRequest(node, node.CreateVoXIRSettingsRequest());
    showStoredSettings(node);
}

void Discovery::selectDmxNode(ArtNetNode& node, bool current) {
    m_view.showPanelSet(PanelSet::Dmx);
    m_view.showFirstTab(PanelSet::Dmx);
    m_view.showRecorderViews(current);
    fillIdentity(node, PanelSet::Dmx);
    m_view.enableCommands(CommandGroup::NameAndFirmware, PanelSet::Dmx, false);

    if (!current) {
        sendSettingsRequest(node, node.CreateSettingsRequest());
    } else {
        sendSettingsRequest(node, node.CreateSettingsNewRequest());
        m_view.selectShow(PanelSet::Dmx, 1);
        if (m_hooks.showSelectorAction) m_hooks.showSelectorAction();
        if (basicRecorderOnly(node)) m_view.showShowDescription(PanelSet::Dmx, kFirmwareNotice);
    }
    // What the node sent when it was last open is shown until its reply
    // refreshes it.
    showStoredSettings(node);
}

void Discovery::sendSettingsRequest(const ArtNetNode& node, const protocol::Datagram& request) {
    send(request, settingsDestination(node));
}

void Discovery::clearUserInterface() {
    m_open.reset();
    m_pixelRecords = {};
    m_view.clearUserInterface();
    m_fills.clearPanels();
    if (m_hooks.openNodeChanged) m_hooks.openNodeChanged();
}

void Discovery::removeSelectedNode() {
    const int row = selectedRow();
    if (!m_nodes.at(row)) return;
    // Cleared first: a selection left to the table would move to a
    // neighbouring row, which would then be requested on its own. The node
    // is gone: there is nothing left to ask about it.
    m_open.reset();
    m_view.clearSelection();
    m_nodes.removeAt(row);
    clearUserInterface();
}

void Discovery::EnableDisableControls(int flag) { m_view.showFollowOnSelectors(flag != 0); }

}  // namespace zeph::discovery
