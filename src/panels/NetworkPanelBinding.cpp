/*
 * Moves network settings between an ArtNetNode and the controls of one NetworkPanel. The fill
 * methods write addresses, mode buttons, IGMP values and identity into the panel and decide which
 * modes can be picked; the collect methods read the mode and the IGMP period back into the node.
 * Two tables of member pointers tie each mode button to its getter and setter, so the same loops
 * serve the legacy and the extended record. For the DMX copy the caller picks the record by
 * picking the method, while the pixel fill chooses it from the node itself.
 */
#include "panels/NetworkPanelBinding.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "discovery/QtText.h"
#include "panels/ControlValues.h"

namespace zeph::panels {

using discovery::qs;
using protocol::ArtNetNode;

// Compares the two parts as numbers, not as a decimal fraction: against 2.12, version 2.9 fails
// because 9 is below 12, while 3.0 passes on the major part alone.
bool firmwareAtLeast(const ArtNetNode& node, int major, int minor) {
    const int hi = node.GetFirmwareVersionHi();
    return hi > major || (hi == major && node.GetFirmwareVersionLo() >= minor);
}

// Indexed by Mode, so the rows must stay in enum order: k2Net, k10Net, kStatic, kDhcp. A swapped
// row would pair a mode with another mode's button and record entry. mode() takes its button from
// this table whichever record is in use.
const NetworkPanelBinding::ModeTable NetworkPanelBinding::kLegacyModes{{
    {&NetworkPanel::networkMode2Net, &ArtNetNode::GetNetworkMode2Net, &ArtNetNode::SetNetworkMode2Net},
    {&NetworkPanel::networkMode10Net, &ArtNetNode::GetNetworkMode10Net, &ArtNetNode::SetNetworkMode10Net},
    {&NetworkPanel::networkModeStatic, &ArtNetNode::GetNetworkModeStatic, &ArtNetNode::SetNetworkModeStatic},
    {&NetworkPanel::networkModeDHCP, &ArtNetNode::GetNetworkModeDHCP, &ArtNetNode::SetNetworkModeDHCP},
}};

// Same row order and same buttons as kLegacyModes; only the accessors differ. The buttons must
// match, since mode() looks them up in the legacy table even when these accessors are used.
const NetworkPanelBinding::ModeTable NetworkPanelBinding::kSettingsNewModes{{
    {&NetworkPanel::networkMode2Net, &ArtNetNode::GetSettingsNewNetworkMode2Net,
     &ArtNetNode::SetSettingsNewNetworkMode2Net},
    {&NetworkPanel::networkMode10Net, &ArtNetNode::GetSettingsNewNetworkMode10Net,
     &ArtNetNode::SetSettingsNewNetworkMode10Net},
    {&NetworkPanel::networkModeStatic, &ArtNetNode::GetSettingsNewNetworkModeStatic,
     &ArtNetNode::SetSettingsNewNetworkModeStatic},
    {&NetworkPanel::networkModeDHCP, &ArtNetNode::GetSettingsNewNetworkModeDHCP,
     &ArtNetNode::SetSettingsNewNetworkModeDHCP},
}};

// Keeps a reference to the panel without owning it, so the panel must outlive any call made on
// this object.
NetworkPanelBinding::NetworkPanelBinding(NetworkPanel& panel, QObject* parent)
    : QObject(parent), m_panel(panel) {
    // Listens to clicked, not toggled: clicked comes from user action and not from a check state
    // set by code. With toggled, fillIgmp would trigger the slot and could replace the period just
    // read from the node.
    connect(m_panel.unsolicitedReport, &QAbstractButton::clicked, this,
            &NetworkPanelBinding::unsolicitedReport);
}

void NetworkPanelBinding::fillNetworkTab(ArtNetNode& node) {
    // 1. Addresses.
    fillAddresses(node, node.GetSettingsIPAddress(), node.GetSettingsSubnetMask(),
                  node.GetSettingsGateway());
    // 2. The modes the node offers.
    const std::string model = node.GetDeviceType();
    // A case-sensitive substring search, so the marker may stand anywhere in the model name.
    const bool proOrPixel =
        model.find("PRO") != std::string::npos || model.find("VoXIR") != std::string::npos;
    mode(k2Net)->setEnabled(!proOrPixel);
    mode(k10Net)->setEnabled(!proOrPixel);
    // DHCP needs both the model and the firmware. A PRO model at 2.11 gets it disabled and at 2.12
    // enabled; a model with neither marker never gets it here, but keeps the two Art-Net modes.
    mode(kDhcp)->setEnabled(proOrPixel && firmwareAtLeast(node, 2, 12));
    // 3. Mode states.
    fillModeStates(node, kLegacyModes);
    // 4. Identity.
    fillIdentity(node);
    // 5. Boxes and buttons; the legacy record has no IGMP period.
    showBoxesAndButtons();
    m_panel.igmp2Box->setVisible(false);
}

// Unlike the legacy fill, this one looks at neither model nor firmware, and it shows the IGMP box
// because the extended record holds the report flag and period.
void NetworkPanelBinding::fillNetworkTabSettingsNew(ArtNetNode& node) {
    // 1. Addresses.
    fillAddresses(node, node.GetSettingsNewIPAddress(), node.GetSettingsNewSubnetMask(),
                  node.GetSettingsNewGateway());
    // 2. Modes offered, whatever the model.
    mode(k2Net)->setEnabled(false);
    mode(k10Net)->setEnabled(false);
    mode(kDhcp)->setEnabled(true);
    // 3. Mode states.
    fillModeStates(node, kSettingsNewModes);
    // 4. IGMP unsolicited report.
    fillIgmp(node);
    // 5. Identity.
    fillIdentity(node);
    // 6. Boxes and buttons.
    showBoxesAndButtons();
    m_panel.igmp2Box->setVisible(true);
}

// Addresses come from the pixel record in each case, but the mode comes from the extended record,
// the legacy record or a fixed choice, depending on the firmware.
void NetworkPanelBinding::fillVoxirNetworkTab(ArtNetNode& node) {
    // 1. Addresses from the pixel record.
    fillAddresses(node, node.GetVoxirSettingsIPAddress(), node.GetVoxirSettingsSubnetMask(),
                  node.GetVoxirSettingsGateway());
    // 2. Pixel controllers offer only static and DHCP.
    mode(k2Net)->setEnabled(false);
    mode(k10Net)->setEnabled(false);
    // 3. By firmware version.
    if (!node.UsesLegacySettings()) {
        // Each branch sets the IGMP box and the DHCP button explicitly, because the panel is
        // reused and would otherwise keep the state left by the node shown before.
        m_panel.igmp2Box->setVisible(true);
        mode(kDhcp)->setEnabled(true);
        setChecked(mode(kDhcp), node.GetSettingsNewNetworkModeDHCP());
        setChecked(mode(kStatic), node.GetSettingsNewNetworkModeStatic());
        fillIgmp(node);
    } else if (firmwareAtLeast(node, 2, 5)) {
        m_panel.igmp2Box->setVisible(false);
        mode(kDhcp)->setEnabled(true);
        setChecked(mode(kDhcp), node.GetNetworkModeDHCP());
        setChecked(mode(kStatic), node.GetNetworkModeStatic());
    } else {
        m_panel.igmp2Box->setVisible(false);
        mode(kDhcp)->setEnabled(false);
        // Legacy firmware below 2.5, such as 2.4: the record's mode is not consulted, and the
        // panel shows static with DHCP disabled.
        setChecked(mode(kDhcp), false);
        setChecked(mode(kStatic), true);
    }
    // 4. The Art-Net addressing modes are off.
    setChecked(mode(k2Net), false);
    setChecked(mode(k10Net), false);
    // 5. Identity.
    fillIdentity(node);
    // 6. Boxes and buttons; the IGMP box was decided in step 3. The address
    // change is offered here too: its fields were just filled for this node.
    showBoxesAndButtons();
    setOffered(m_panel.updateNetwork, true);
}

void NetworkPanelBinding::collectLegacy(ArtNetNode& node) {
    collectModes(node, kLegacyModes, {k2Net, k10Net, kStatic, kDhcp});
}

void NetworkPanelBinding::collectSettingsNew(ArtNetNode& node) {
    collectModes(node, kSettingsNewModes, {k2Net, k10Net, kStatic, kDhcp});
    collectIgmp(node);
}

// Leaving k2Net and k10Net out of the list means those modes are never written for a pixel
// controller, whatever their buttons show.
void NetworkPanelBinding::collectVoxir(ArtNetNode& node) {
    collectModes(node, kSettingsNewModes, {kStatic, kDhcp});
    collectIgmp(node);
}

void NetworkPanelBinding::unsolicitedReport() {
    const bool on = m_panel.unsolicitedReport->isChecked();
    m_panel.unsolicitedPeriod->setEnabled(on);
    // Overwrites the period without remembering it: with 30 in the field, switching off gives 0
    // and switching on again gives 90, not 30.
    setText(m_panel.unsolicitedPeriod, on ? QStringLiteral("90") : QStringLiteral("0"));
    // Sent once the new text is in place. Text set by code does not raise textEdited, which is
    // what FieldValidation listens to, so the change has to be announced separately.
    emit valueChosen(m_panel.unsolicitedPeriod);
}

// The MAC and current IP address are read from the node directly; the other three are passed in
// because each caller takes them from a different settings record.
void NetworkPanelBinding::fillAddresses(ArtNetNode& node, const std::string& ip,
                                        const std::string& mask, const std::string& gateway) {
    setText(m_panel.macAddress, qs(node.GetMACAddress()));
    setText(m_panel.nodeIPAddress, qs(node.GetIPAddress()));
    setText(m_panel.ipAddress, qs(ip));
    setText(m_panel.subnetMask, qs(mask));
    setText(m_panel.gateway, qs(gateway));
}

void NetworkPanelBinding::fillModeStates(ArtNetNode& node, const ModeTable& modes) {
    for (Mode m : {k2Net, k10Net, kDhcp, kStatic}) {
        // Calls the getter stored in the table row on this node, so the table passed in decides
        // which record is read.
        setChecked(mode(m), (node.*modes[m].get)());
    }
}

void NetworkPanelBinding::collectModes(ArtNetNode& node, const ModeTable& modes,
                                       std::initializer_list<Mode> order) {
    for (Mode m : order) {
        // The setters take no argument and select their mode, so only checked buttons lead to a
        // call. With none checked, the record keeps its mode.
        if (mode(m)->isChecked()) (node.*modes[m].set)();
    }
}

void NetworkPanelBinding::fillIgmp(ArtNetNode& node) {
    const bool on = node.GetSettingsNewIGMPUnsolicitedReport();
    setChecked(m_panel.unsolicitedReport, on);
    setText(m_panel.unsolicitedPeriod, QString::number(node.GetSettingsNewIGMPReportPeriod()));
    // The period stays visible but locked while reporting is off. Here the text is the node's own
    // value, not the 90 or 0 that a click puts in.
    m_panel.unsolicitedPeriod->setEnabled(on);
}

void NetworkPanelBinding::collectIgmp(ArtNetNode& node) {
    if (!m_panel.unsolicitedReport->isChecked()) {
        // Reporting switched off is stored as period 0. Writing it to the field first keeps the
        // panel and the record in agreement, even if the field still held another number.
        setText(m_panel.unsolicitedPeriod, QStringLiteral("0"));
    }
    node.SetSettingsNewIGMPReportPeriod(integerOf(m_panel.unsolicitedPeriod));
}

void NetworkPanelBinding::fillIdentity(ArtNetNode& node) {
    setText(m_panel.deviceType, qs(node.GetDeviceType()));
    setText(m_panel.firmwareVersion, qs(node.GetFirmwareVersion()));
    setText(m_panel.shortName, discovery::shownText(node.GetShortName()));
    setText(m_panel.longName, discovery::shownText(node.GetLongName()));
}

// Holds only what the three fill methods share. The IGMP box is left out because its visibility
// depends on the record, so each caller must set it.
void NetworkPanelBinding::showBoxesAndButtons() {
    m_panel.setVisible(true);
    m_panel.networkSettingsBox->setVisible(true);
    m_panel.networkModeBox->setVisible(true);
    setOffered(m_panel.updateName, true);
    setOffered(m_panel.updateFirmware, true);
}

}  // namespace zeph::panels
