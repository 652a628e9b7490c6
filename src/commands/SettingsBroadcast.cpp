#include "commands/SettingsBroadcast.h"

namespace zeph::commands {

using protocol::ArtNetNode;

SettingsBroadcast::SettingsBroadcast(discovery::Discovery& discovery, Flag flag, QObject* parent)
    : QObject(parent), m_discovery(discovery), m_flag(std::move(flag)) {}

bool SettingsBroadcast::isOn() const { return m_flag.isOn(); }

void SettingsBroadcast::settingsBroadcastAction() {
    // Asked before the mode changes: an Apply of the open node's changes
    // goes where the mode it was opened in sends it.
    if (!m_discovery.leaveOpenNode()) {
        m_flag.set(isOn());  // the menu item's tick back as it was
        return;
    }
    m_flag.set(!isOn());
    m_discovery.scan();
}

bool SettingsBroadcast::broadcastSettingsCapable(const ArtNetNode& node) {
    const std::string model = node.GetDeviceType();
    const int major = node.GetFirmwareVersionHi();
    const int minor = node.GetFirmwareVersionLo();
    auto contains = [&](const char* text) { return model.find(text) != std::string::npos; };
    // The minor number counts only under major 2: 2.5 passes and 2.4 fails, while 3.0 passes and
    // 1.9 fails.
    if (contains("VoXIR")) return major >= 3 || (major == 2 && minor >= 5);
    if (contains("zEPH") || contains("kappaBUS2")) return major >= 3 || (major == 2 && minor >= 12);
    return false;
}

bool SettingsBroadcast::allNodesBroadcastSettingsCapable() const {
    const discovery::NodeList& nodes = m_discovery.nodes();
    int capable = 0;
    for (int row = 0; row < nodes.size(); ++row) {
        if (broadcastSettingsCapable(*nodes.at(row))) ++capable;
    }
    return capable >= nodes.size();
}

QString SettingsBroadcast::writeDestination(const ArtNetNode& node) {
    // A broadcast write reaches every device with the record's MAC: never
    // for a row whose MAC another device disputes.
    if (!m_discovery.mayCommand(node)) return {};
    if (!isOn()) return QString::fromStdString(node.GetIPAddress());
    if (allNodesBroadcastSettingsCapable() && m_discovery.interfaces().size() == 1) {
        return discovery::kLimitedBroadcast;
    }
    m_discovery.alerts().run(discovery::Alert::refusal(
        QStringLiteral("Can't Use Settings Broadcast Mode"),
        QStringLiteral("One or more nodes is not capable of accepting\r"
                       "broadcast settings messages (update firmware)\r"
                       "or there is more than 1 network interface"),
        QStringLiteral("OK")));
    m_flag.set(false);
    return {};
}

}  // namespace zeph::commands
