// Node selection, panel switching and the clearing of the window.

#include <QTabWidget>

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

void showFirstTab(Controls& controls, const QString& name) {
    if (auto* tabs = controls.get<QTabWidget>(name)) tabs->setCurrentIndex(0);
}

}  // namespace

void Discovery::tableViewSelectionDidChange() {
    clearUserInterface();
    ArtNetNode* node = selectedNode();
    if (!node) return;

    const QString model = qs(node->GetDeviceType());
    const int major = node->GetFirmwareVersionHi();
    if (model == QLatin1String("VoXIR") || model == QLatin1String("VoXIR4 PRO")) {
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
}

void Discovery::fillIdentity(ArtNetNode& node, const QString& suffix) {
    const QString oem = qs(node.GetOEMCode());
    m_controls.setText(QStringLiteral("oemCode"), oem);
    m_controls.setText(QStringLiteral("oemCodeVoxir"), oem);
    m_controls.setText(QStringLiteral("macAddress") + suffix, qs(node.GetMACAddress()));
    m_controls.setText(QStringLiteral("nodeIPAddress") + suffix, qs(node.GetIPAddress()));
    m_controls.setText(QStringLiteral("deviceType") + suffix, qs(node.GetDeviceType()));
    m_controls.setText(QStringLiteral("firmwareVersion") + suffix, qs(node.GetFirmwareVersion()));
    m_controls.setText(QStringLiteral("shortName") + suffix, qs(node.GetShortName()));
    m_controls.setText(QStringLiteral("longName") + suffix, qs(node.GetLongName()));
    for (const char* box : {"macAddressBox", "nodeIPAddressBox", "nodeInformationBox"})
        m_controls.setShown(QString::fromLatin1(box) + suffix, true);
}

void Discovery::selectPixelController(ArtNetNode& node) {
    showPanelSet(true);
    showFirstTab(m_controls, QStringLiteral("voxirDeviceTabs"));
    fillIdentity(node, QStringLiteral("Voxir"));
    m_controls.setText(QStringLiteral("nodeReport"), qs(node.GetNodeReport()));
    m_controls.setEnabled(QStringLiteral("updateNameVoxir"), false);
    m_controls.setEnabled(QStringLiteral("updateFirmwareVoxir"), false);

    if (node.GetFirmwareVersionHi() < 3) {
        sendSettingsRequest(node, node.CreateSettingsRequest());
    } else {
        sendSettingsRequest(node, node.CreateSettingsNewRequest());
        m_controls.setCurrentIndex(QStringLiteral("showSelectorVoxir"), 1);
        if (m_hooks.showSelectorVoxirAction) m_hooks.showSelectorVoxirAction();
        if (basicRecorderOnly(node))
            m_controls.setText(QStringLiteral("showDescriptionVoxir"), kFirmwareNotice);
    }
    sendSettingsRequest(node, node.CreateVoXIRSettingsRequest());
}

void Discovery::selectDmxNode(ArtNetNode& node, bool current) {
    showPanelSet(false);
    showFirstTab(m_controls, QStringLiteral("deviceTabs"));
    m_controls.setShown(QStringLiteral("recorderView"), current);
    m_controls.setShown(QStringLiteral("controlsView"), current);
    fillIdentity(node, QString());
    m_controls.setEnabled(QStringLiteral("updateName"), false);
    m_controls.setEnabled(QStringLiteral("updateFirmwareButton"), false);

    if (!current) {
        sendSettingsRequest(node, node.CreateSettingsRequest());
        return;
    }
    sendSettingsRequest(node, node.CreateSettingsNewRequest());
    m_controls.setCurrentIndex(QStringLiteral("showSelector"), 1);
    if (m_hooks.showSelectorAction) m_hooks.showSelectorAction();
    if (basicRecorderOnly(node))
        m_controls.setText(QStringLiteral("showDescription"), kFirmwareNotice);
}

void Discovery::sendSettingsRequest(const ArtNetNode& node, const protocol::Datagram& request) {
    send(request, settingsDestination(node));
}

void Discovery::clearUserInterface() {
    Controls& c = m_controls;
    for (const char* field : {"macAddress", "nodeIPAddress", "ipAddress", "subnetMask", "gateway"})
        c.setText(QString::fromLatin1(field), QString());
    for (const char* radio :
         {"networkMode2Net", "networkMode10Net", "networkModeDHCP", "networkModeStatic"})
        c.setChecked(QString::fromLatin1(radio), false);
    c.setText(QStringLiteral("deviceType"), QStringLiteral("No device"));
    for (const char* field : {"firmwareVersion", "shortName", "longName", "nodeReport", "oemCode"})
        c.setText(QString::fromLatin1(field), QString());

    for (const QString& suffix : {QString(), QStringLiteral("Voxir")}) {
        c.setChecked(QStringLiteral("recordEnable") + suffix, false);
        c.setChecked(QStringLiteral("controlSelectedNode") + suffix, true);
        for (const char* field :
             {"showDescription", "masterScript", "freeSpaceValue", "volumeValue", "clockValue"})
            c.setText(QString::fromLatin1(field) + suffix, QString());
    }

    const auto hide = [&c](std::initializer_list<const char*> names, const QString& suffix) {
        for (const char* name : names) c.setShown(QString::fromLatin1(name) + suffix, false);
    };
    static constexpr std::initializer_list<const char*> kBoxes = {
        "macAddressBox", "nodeIPAddressBox", "networkSettingsBox",
        "networkModeBox", "nodeInformationBox", "igmp2Box"};

    hide({"port1View", "port2View", "port3View", "port4View"}, {});
    c.setShown(QStringLiteral("networkTabView"), true);
    hide(kBoxes, {});
    c.setEnabled(QStringLiteral("updateFirmwareButton"), false);

    c.setShown(QStringLiteral("voxirNetworkTabView"), true);
    hide(kBoxes, QStringLiteral("Voxir"));
    c.setEnabled(QStringLiteral("updateFirmwareVoxir"), false);
    hide({"voxirModeTabView", "voxirPort1View", "out1View", "out2View", "out3View", "out4View"},
         {});
}

void Discovery::EnableDisableControls(int flag) {
    const bool followOn = flag != 0;
    for (const QString& suffix : {QString(), QStringLiteral("Voxir")}) {
        m_controls.setShown(QStringLiteral("masterScript") + suffix, !followOn);
        m_controls.setShown(QStringLiteral("masterScriptLabel") + suffix, !followOn);
        m_controls.setShown(QStringLiteral("nextShowSelector") + suffix, followOn);
        m_controls.setShown(QStringLiteral("nextShowFollowLabel") + suffix, followOn);
    }
}

}  // namespace zeph::discovery
