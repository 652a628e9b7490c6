#include "panels/NetworkPanelBinding.h"

#include <QAbstractButton>

#include "discovery/QtText.h"
#include "panels/ControlValues.h"

namespace zeph::panels {

using discovery::qs;
using protocol::ArtNetNode;

bool firmwareAtLeast(const ArtNetNode& node, int major, int minor) {
    const int hi = node.GetFirmwareVersionHi();
    return hi > major || (hi == major && node.GetFirmwareVersionLo() >= minor);
}

const NetworkPanelBinding::ModeTable NetworkPanelBinding::kLegacyModes{{
    {"networkMode2Net", &ArtNetNode::GetNetworkMode2Net, &ArtNetNode::SetNetworkMode2Net},
    {"networkMode10Net", &ArtNetNode::GetNetworkMode10Net, &ArtNetNode::SetNetworkMode10Net},
    {"networkModeStatic", &ArtNetNode::GetNetworkModeStatic, &ArtNetNode::SetNetworkModeStatic},
    {"networkModeDHCP", &ArtNetNode::GetNetworkModeDHCP, &ArtNetNode::SetNetworkModeDHCP},
}};

const NetworkPanelBinding::ModeTable NetworkPanelBinding::kSettingsNewModes{{
    {"networkMode2Net", &ArtNetNode::GetSettingsNewNetworkMode2Net,
     &ArtNetNode::SetSettingsNewNetworkMode2Net},
    {"networkMode10Net", &ArtNetNode::GetSettingsNewNetworkMode10Net,
     &ArtNetNode::SetSettingsNewNetworkMode10Net},
    {"networkModeStatic", &ArtNetNode::GetSettingsNewNetworkModeStatic,
     &ArtNetNode::SetSettingsNewNetworkModeStatic},
    {"networkModeDHCP", &ArtNetNode::GetSettingsNewNetworkModeDHCP,
     &ArtNetNode::SetSettingsNewNetworkModeDHCP},
}};

NetworkPanelBinding::NetworkPanelBinding(discovery::Controls& controls, Copy copy,
                                         QObject* parent)
    : QObject(parent),
      m_controls(controls),
      m_copy(copy),
      m_tabView(copy == Copy::Voxir ? QStringLiteral("voxirNetworkTabView")
                                    : QStringLiteral("networkTabView")),
      m_updateFirmware(copy == Copy::Voxir ? QStringLiteral("updateFirmwareVoxir")
                                           : QStringLiteral("updateFirmwareButton")) {
    if (auto* box = m_controls.get<QAbstractButton>(name("unsolicitedReport"))) {
        connect(box, &QAbstractButton::clicked, this, &NetworkPanelBinding::unsolicitedReport);
    }
}

QString NetworkPanelBinding::name(const char* base) const {
    const QString outlet = QString::fromLatin1(base);
    return m_copy == Copy::Voxir ? discovery::voxirTwin(outlet) : outlet;
}

void NetworkPanelBinding::fillNetworkTab(ArtNetNode& node) {
    // 1. Addresses.
    fillAddresses(node, node.GetSettingsIPAddress(), node.GetSettingsSubnetMask(),
                  node.GetSettingsGateway());
    // 2. The modes the node offers.
    const std::string model = node.GetDeviceType();
    const bool proOrPixel =
        model.find("PRO") != std::string::npos || model.find("VoXIR") != std::string::npos;
    m_controls.setEnabled(mode(k2Net), !proOrPixel);
    m_controls.setEnabled(mode(k10Net), !proOrPixel);
    m_controls.setEnabled(mode(kDhcp), proOrPixel && firmwareAtLeast(node, 2, 12));
    // 3. Mode states.
    fillModeStates(node, kLegacyModes);
    // 4. Identity.
    fillIdentity(node);
    // 5. Boxes and buttons; the legacy record has no IGMP period.
    showBoxesAndButtons();
    m_controls.setShown(name("igmp2Box"), false);
}

void NetworkPanelBinding::fillNetworkTabSettingsNew(ArtNetNode& node) {
    // 1. Addresses.
    fillAddresses(node, node.GetSettingsNewIPAddress(), node.GetSettingsNewSubnetMask(),
                  node.GetSettingsNewGateway());
    // 2. Modes offered, whatever the model.
    m_controls.setEnabled(mode(k2Net), false);
    m_controls.setEnabled(mode(k10Net), false);
    m_controls.setEnabled(mode(kDhcp), true);
    // 3. Mode states.
    fillModeStates(node, kSettingsNewModes);
    // 4. IGMP unsolicited report.
    fillIgmp(node);
    // 5. Identity.
    fillIdentity(node);
    // 6. Boxes and buttons.
    showBoxesAndButtons();
    m_controls.setShown(name("igmp2Box"), true);
}

void NetworkPanelBinding::fillVoxirNetworkTab(ArtNetNode& node) {
    // 1. Addresses from the pixel record.
    fillAddresses(node, node.GetVoxirSettingsIPAddress(), node.GetVoxirSettingsSubnetMask(),
                  node.GetVoxirSettingsGateway());
    // 2. Pixel controllers offer only static and DHCP.
    m_controls.setEnabled(mode(k2Net), false);
    m_controls.setEnabled(mode(k10Net), false);
    // 3. By firmware version.
    if (node.GetFirmwareVersionHi() >= 3) {
        m_controls.setShown(name("igmp2Box"), true);
        m_controls.setEnabled(mode(kDhcp), true);
        m_controls.setChecked(mode(kDhcp), node.GetSettingsNewNetworkModeDHCP());
        m_controls.setChecked(mode(kStatic), node.GetSettingsNewNetworkModeStatic());
        fillIgmp(node);
    } else if (firmwareAtLeast(node, 2, 5)) {
        m_controls.setShown(name("igmp2Box"), false);
        m_controls.setEnabled(mode(kDhcp), true);
        m_controls.setChecked(mode(kDhcp), node.GetNetworkModeDHCP());
        m_controls.setChecked(mode(kStatic), node.GetNetworkModeStatic());
    } else {
        m_controls.setShown(name("igmp2Box"), false);
        m_controls.setEnabled(mode(kDhcp), false);
        m_controls.setChecked(mode(kDhcp), false);
        m_controls.setChecked(mode(kStatic), true);
    }
    // 4. The Art-Net addressing modes are off.
    m_controls.setChecked(mode(k2Net), false);
    m_controls.setChecked(mode(k10Net), false);
    // 5. Identity.
    fillIdentity(node);
    // 6. Boxes and buttons; the IGMP box was decided in step 3.
    showBoxesAndButtons();
}

void NetworkPanelBinding::collectLegacy(ArtNetNode& node) {
    collectModes(node, kLegacyModes, {k2Net, k10Net, kStatic, kDhcp});
}

void NetworkPanelBinding::collectSettingsNew(ArtNetNode& node) {
    collectModes(node, kSettingsNewModes, {k2Net, k10Net, kStatic, kDhcp});
    collectIgmp(node);
}

void NetworkPanelBinding::collectVoxir(ArtNetNode& node) {
    collectModes(node, kSettingsNewModes, {kStatic, kDhcp});
    collectIgmp(node);
}

void NetworkPanelBinding::unsolicitedReport() {
    const bool on = m_controls.isChecked(name("unsolicitedReport"));
    m_controls.setEnabled(name("unsolicitedPeriod"), on);
    m_controls.setText(name("unsolicitedPeriod"),
                       on ? QStringLiteral("90") : QStringLiteral("0"));
}

void NetworkPanelBinding::fillAddresses(ArtNetNode& node, const std::string& ip,
                                        const std::string& mask, const std::string& gateway) {
    m_controls.setText(name("macAddress"), qs(node.GetMACAddress()));
    m_controls.setText(name("nodeIPAddress"), qs(node.GetIPAddress()));
    m_controls.setText(name("ipAddress"), qs(ip));
    m_controls.setText(name("subnetMask"), qs(mask));
    m_controls.setText(name("gateway"), qs(gateway));
}

void NetworkPanelBinding::fillModeStates(ArtNetNode& node, const ModeTable& modes) {
    for (Mode m : {k2Net, k10Net, kDhcp, kStatic}) {
        m_controls.setChecked(mode(m), (node.*modes[m].get)());
    }
}

void NetworkPanelBinding::collectModes(ArtNetNode& node, const ModeTable& modes,
                                       std::initializer_list<Mode> order) {
    for (Mode m : order) {
        if (m_controls.isChecked(mode(m))) (node.*modes[m].set)();
    }
}

void NetworkPanelBinding::fillIgmp(ArtNetNode& node) {
    const bool on = node.GetSettingsNewIGMPUnsolicitedReport();
    m_controls.setChecked(name("unsolicitedReport"), on);
    m_controls.setText(name("unsolicitedPeriod"),
                       QString::number(node.GetSettingsNewIGMPReportPeriod()));
    m_controls.setEnabled(name("unsolicitedPeriod"), on);
}

void NetworkPanelBinding::collectIgmp(ArtNetNode& node) {
    if (!m_controls.isChecked(name("unsolicitedReport"))) {
        m_controls.setText(name("unsolicitedPeriod"), QStringLiteral("0"));
    }
    node.SetSettingsNewIGMPReportPeriod(integerOf(m_controls, name("unsolicitedPeriod")));
}

void NetworkPanelBinding::fillIdentity(ArtNetNode& node) {
    m_controls.setText(name("deviceType"), qs(node.GetDeviceType()));
    m_controls.setText(name("firmwareVersion"), qs(node.GetFirmwareVersion()));
    m_controls.setText(name("shortName"), qs(node.GetShortName()));
    m_controls.setText(name("longName"), qs(node.GetLongName()));
}

void NetworkPanelBinding::showBoxesAndButtons() {
    m_controls.setShown(m_tabView, true);
    m_controls.setShown(name("networkSettingsBox"), true);
    m_controls.setShown(name("networkModeBox"), true);
    m_controls.setEnabled(name("updateName"), true);
    m_controls.setEnabled(m_updateFirmware, true);
}

}  // namespace zeph::panels
