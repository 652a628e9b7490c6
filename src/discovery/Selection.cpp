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

// Runs on each change of selection. The window is cleared before the node is looked up, so it also
// ends up empty when nothing is selected.
void Discovery::tableViewSelectionDidChange() {
    clearUserInterface();
    ArtNetNode* node = selectedNode();
    if (!node) return;

    const QString model = qs(node->GetDeviceType());
    const int major = node->GetFirmwareVersionHi();
    // The order decides: a pixel controller is taken first whatever its model text. After that,
    // version 3 or later with either name gets the current DMX panels, and an older zEPH gets the
    // reduced ones. A kappaBUS2 of version 2 matches neither and is reported as unknown.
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

    // Only a warning: the panels are already shown and the settings requests sent by now. It is
    // left out while settings are broadcast.
    if (!settingsBroadcast() &&
        !node->CheckSubnetRange(ownAddress().toStdString(), selectedSubnet().toStdString())) {
        alerts().run(Alert::refusal(
            QStringLiteral("Device Is Outside Network Subnet Range"),
            QStringLiteral("Change your network settings to match the device.\rFirst try enabling "
                           "Special | Settings Broadcast\rthen use Special | Fix My Device "
                           "function if necessary.")));
    }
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

    // Asks for one of the two settings records, then for the VoXIR settings in both cases, so a
    // pixel controller gets two requests per selection.
    if (node.UsesLegacySettings()) {
        sendSettingsRequest(node, node.CreateSettingsRequest());
    } else {
        sendSettingsRequest(node, node.CreateSettingsNewRequest());
        m_view.selectShow(PanelSet::Pixel, 1);
        if (m_hooks.showSelectorVoxirAction) m_hooks.showSelectorVoxirAction();
        if (basicRecorderOnly(node)) m_view.showShowDescription(PanelSet::Pixel, kFirmwareNotice);
    }
    sendSettingsRequest(node, node.CreateVoXIRSettingsRequest());
}

// Without current, only the older settings request goes out, and no show is selected.
void Discovery::selectDmxNode(ArtNetNode& node, bool current) {
    m_view.showPanelSet(PanelSet::Dmx);
    m_view.showFirstTab(PanelSet::Dmx);
    m_view.showRecorderViews(current);
    fillIdentity(node, PanelSet::Dmx);
    m_view.enableCommands(CommandGroup::NameAndFirmware, PanelSet::Dmx, false);

    if (!current) {
        sendSettingsRequest(node, node.CreateSettingsRequest());
        return;
    }
    sendSettingsRequest(node, node.CreateSettingsNewRequest());
    m_view.selectShow(PanelSet::Dmx, 1);
    if (m_hooks.showSelectorAction) m_hooks.showSelectorAction();
    if (basicRecorderOnly(node)) m_view.showShowDescription(PanelSet::Dmx, kFirmwareNotice);
}

void Discovery::sendSettingsRequest(const ArtNetNode& node, const protocol::Datagram& request) {
    send(request, settingsDestination(node));
}

void Discovery::clearUserInterface() {
    // Records gathered for the previous node must not be counted towards the next one.
    m_pixelRecords = {};
    m_view.clearUserInterface();
    m_fills.clearPanels();
}

void Discovery::removeSelectedNode() {
    // Read before the selection is cleared, as the row is needed for the removal afterwards.
    // Without a valid row at() gives nullptr and nothing happens.
    const int row = selectedRow();
    if (!m_nodes.at(row)) return;
    // Cleared first: a selection left to the table would move to a
    // neighbouring row, which would then be requested on its own.
    m_view.clearSelection();
    m_nodes.removeAt(row);
    clearUserInterface();
}

void Discovery::EnableDisableControls(int flag) { m_view.showFollowOnSelectors(flag != 0); }

}  // namespace zeph::discovery
