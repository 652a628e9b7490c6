#include "panels/NetworkPanelBinding.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "panels/Controls.h"
#include "panels/IntegerValue.h"
#include "panels/OutletFinder.h"

namespace zeph::panels {

using protocol::ArtNetNode;

namespace {
QString fromStd(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

bool firmwareAtLeast(const ArtNetNode& node, int major, int minor) {
    const int hi = node.GetFirmwareVersionHi();
    return hi > major || (hi == major && node.GetFirmwareVersionLo() >= minor);
}

const NetworkPanelBinding::ModeTable NetworkPanelBinding::kLegacyModes{{
    {&ArtNetNode::GetNetworkMode2Net, &ArtNetNode::SetNetworkMode2Net},
    {&ArtNetNode::GetNetworkMode10Net, &ArtNetNode::SetNetworkMode10Net},
    {&ArtNetNode::GetNetworkModeStatic, &ArtNetNode::SetNetworkModeStatic},
    {&ArtNetNode::GetNetworkModeDHCP, &ArtNetNode::SetNetworkModeDHCP},
}};

const NetworkPanelBinding::ModeTable NetworkPanelBinding::kSettingsNewModes{{
    {&ArtNetNode::GetSettingsNewNetworkMode2Net, &ArtNetNode::SetSettingsNewNetworkMode2Net},
    {&ArtNetNode::GetSettingsNewNetworkMode10Net, &ArtNetNode::SetSettingsNewNetworkMode10Net},
    {&ArtNetNode::GetSettingsNewNetworkModeStatic, &ArtNetNode::SetSettingsNewNetworkModeStatic},
    {&ArtNetNode::GetSettingsNewNetworkModeDHCP, &ArtNetNode::SetSettingsNewNetworkModeDHCP},
}};

NetworkPanelBinding::NetworkPanelBinding(const discovery::Outlets& outlets, Copy copy,
                                         QObject* parent)
    : QObject(parent), m_copy(copy) {
    OutletFinder find(outlets);
    auto field = [&](const char* base) { return find.get<QLineEdit>(name(base)); };
    auto text = [&](const char* base) { return find.get<QObject>(name(base)); };
    auto button = [&](const char* base) { return find.get<QAbstractButton>(name(base)); };
    auto widget = [&](const char* base) { return find.get<QWidget>(name(base)); };
    const bool voxir = copy == Copy::Voxir;

    m_macAddress = text("macAddress");
    m_nodeIPAddress = text("nodeIPAddress");
    m_ipAddress = field("ipAddress");
    m_subnetMask = field("subnetMask");
    m_gateway = field("gateway");
    m_modes = {button("networkMode2Net"), button("networkMode10Net"), button("networkModeStatic"),
               button("networkModeDHCP")};
    m_unsolicitedReport = button("unsolicitedReport");
    m_unsolicitedPeriod = field("unsolicitedPeriod");
    m_deviceType = text("deviceType");
    m_firmwareVersion = text("firmwareVersion");
    m_shortName = text("shortName");
    m_longName = text("longName");
    m_networkSettingsBox = widget("networkSettingsBox");
    m_networkModeBox = widget("networkModeBox");
    m_igmp2Box = widget("igmp2Box");
    m_tabView = find.get<QWidget>(voxir ? "voxirNetworkTabView" : "networkTabView");
    m_updateName = widget("updateName");
    m_updateFirmware = find.get<QWidget>(voxir ? "updateFirmwareVoxir" : "updateFirmwareButton");

    m_missing = find.missing();

    if (m_unsolicitedReport) {
        connect(m_unsolicitedReport, &QAbstractButton::clicked, this,
                &NetworkPanelBinding::unsolicitedReport);
    }
}

QString NetworkPanelBinding::name(const QString& base) const {
    return m_copy == Copy::Voxir ? base + QStringLiteral("Voxir") : base;
}

void NetworkPanelBinding::fillNetworkTab(ArtNetNode* node) {
    if (!node) return;
    // 1. Addresses.
    fillAddresses(*node, node->GetSettingsIPAddress(), node->GetSettingsSubnetMask(),
                  node->GetSettingsGateway());
    // 2. The modes the node offers.
    const std::string model = node->GetDeviceType();
    const bool proOrPixel = model.find("PRO") != std::string::npos ||
                            model.find("VoXIR") != std::string::npos;
    setEnabled(m_modes[k2Net], !proOrPixel);
    setEnabled(m_modes[k10Net], !proOrPixel);
    setEnabled(m_modes[kDhcp], proOrPixel && firmwareAtLeast(*node, 2, 12));
    // 3. Mode states.
    fillModeStates(*node, kLegacyModes);
    // 4. Identity.
    fillIdentity(*node);
    // 5. Boxes and buttons; the legacy record has no IGMP period.
    showFilled(false);
}

void NetworkPanelBinding::fillNetworkTabSettingsNew(ArtNetNode* node) {
    if (!node) return;
    // 1. Addresses.
    fillAddresses(*node, node->GetSettingsNewIPAddress(), node->GetSettingsNewSubnetMask(),
                  node->GetSettingsNewGateway());
    // 2. Modes offered, whatever the model.
    setEnabled(m_modes[k2Net], false);
    setEnabled(m_modes[k10Net], false);
    setEnabled(m_modes[kDhcp], true);
    // 3. Mode states.
    fillModeStates(*node, kSettingsNewModes);
    // 4. IGMP unsolicited report.
    fillIgmp(*node);
    // 5. Identity.
    fillIdentity(*node);
    // 6. Boxes and buttons.
    showFilled(true);
}

void NetworkPanelBinding::fillVoxirNetworkTab(ArtNetNode* node) {
    if (!node) return;
    // 1. Addresses from the pixel record.
    fillAddresses(*node, node->GetVoxirSettingsIPAddress(), node->GetVoxirSettingsSubnetMask(),
                  node->GetVoxirSettingsGateway());
    // 2. Pixel controllers offer only static and DHCP.
    setEnabled(m_modes[k2Net], false);
    setEnabled(m_modes[k10Net], false);
    // 3. By firmware version.
    const bool current = node->GetFirmwareVersionHi() >= 3;
    if (current) {
        setShown(m_igmp2Box, true);
        setEnabled(m_modes[kDhcp], true);
        setOn(m_modes[kDhcp], node->GetSettingsNewNetworkModeDHCP());
        setOn(m_modes[kStatic], node->GetSettingsNewNetworkModeStatic());
        fillIgmp(*node);
    } else if (firmwareAtLeast(*node, 2, 5)) {
        setShown(m_igmp2Box, false);
        setEnabled(m_modes[kDhcp], true);
        setOn(m_modes[kDhcp], node->GetNetworkModeDHCP());
        setOn(m_modes[kStatic], node->GetNetworkModeStatic());
    } else {
        setShown(m_igmp2Box, false);
        setEnabled(m_modes[kDhcp], false);
        setOn(m_modes[kDhcp], false);
        setOn(m_modes[kStatic], true);
    }
    // 4. The Art-Net addressing modes are off.
    setOn(m_modes[k2Net], false);
    setOn(m_modes[k10Net], false);
    // 5. Identity.
    fillIdentity(*node);
    // 6. Boxes and buttons; the IGMP box was decided in step 3.
    setShown(m_tabView, true);
    setShown(m_networkSettingsBox, true);
    setShown(m_networkModeBox, true);
    setEnabled(m_updateName, true);
    setEnabled(m_updateFirmware, true);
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
    const bool on = isOn(m_unsolicitedReport);
    setEnabled(m_unsolicitedPeriod, on);
    setControlText(m_unsolicitedPeriod, on ? QStringLiteral("90") : QStringLiteral("0"));
}

void NetworkPanelBinding::fillAddresses(ArtNetNode& node, const std::string& ip,
                                        const std::string& mask,
                                        const std::string& gateway) {
    setControlText(m_macAddress, fromStd(node.GetMACAddress()));
    setControlText(m_nodeIPAddress, fromStd(node.GetIPAddress()));
    setControlText(m_ipAddress, fromStd(ip));
    setControlText(m_subnetMask, fromStd(mask));
    setControlText(m_gateway, fromStd(gateway));
}

void NetworkPanelBinding::fillModeStates(ArtNetNode& node, const ModeTable& modes) {
    for (Mode mode : {k2Net, k10Net, kDhcp, kStatic}) {
        setOn(m_modes[mode], (node.*modes[mode].get)());
    }
}

void NetworkPanelBinding::collectModes(ArtNetNode& node, const ModeTable& modes,
                                       std::initializer_list<Mode> order) {
    for (Mode mode : order) {
        if (isOn(m_modes[mode])) (node.*modes[mode].set)();
    }
}

void NetworkPanelBinding::fillIgmp(ArtNetNode& node) {
    const bool on = node.GetSettingsNewIGMPUnsolicitedReport();
    setOn(m_unsolicitedReport, on);
    setControlText(m_unsolicitedPeriod, QString::number(node.GetSettingsNewIGMPReportPeriod()));
    setEnabled(m_unsolicitedPeriod, on);
}

void NetworkPanelBinding::collectIgmp(ArtNetNode& node) {
    if (!isOn(m_unsolicitedReport)) setControlText(m_unsolicitedPeriod, QStringLiteral("0"));
    node.SetSettingsNewIGMPReportPeriod(controlInteger(m_unsolicitedPeriod));
}

void NetworkPanelBinding::fillIdentity(ArtNetNode& node) {
    setControlText(m_deviceType, fromStd(node.GetDeviceType()));
    setControlText(m_firmwareVersion, fromStd(node.GetFirmwareVersion()));
    setControlText(m_shortName, fromStd(node.GetShortName()));
    setControlText(m_longName, fromStd(node.GetLongName()));
}

void NetworkPanelBinding::showFilled(bool igmp) {
    setShown(m_tabView, true);
    setShown(m_networkSettingsBox, true);
    setShown(m_networkModeBox, true);
    setShown(m_igmp2Box, igmp);
    setEnabled(m_updateName, true);
    setEnabled(m_updateFirmware, true);
}

}  // namespace zeph::panels
