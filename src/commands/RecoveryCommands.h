#pragma once
// Recovery and maintenance: Fix My Device and Fix My Device DHCP broadcast a
// new network configuration for the selected node (a static address in the
// computer's subnet, or DHCP) and drop it from the list; the firmware-update
// command puts the node into its boot loader for an upload by TFTP.

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "commands/NodeTarget.h"
#include "commands/SettingsBroadcast.h"
#include "discovery/Discovery.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class RecoveryCommands : public QObject {
    Q_OBJECT
public:
    // The gateway both Fix My Device commands give the node.
    static constexpr const char* kRecoveryGateway = "192.168.0.254";

    // The window connects the menu items fixMyDevice and fixMyDeviceDHCP and
    // the buttons updateFirmwareButton and updateFirmwareVoxir to these.
    RecoveryCommands(discovery::Discovery& discovery, panels::PanelBindings& panels,
                     SettingsBroadcast& broadcast, QObject* parent = nullptr);

    void fixMyDevice();
    void fixMyDeviceDhcp();
    // True when the boot-loader command went to the selected node.
    bool updateFirmwareAction();

private:
    enum class Mode { Static, Dhcp };
    // Which network packet a node takes: the pixel record's, the legacy
    // record's, or none.
    enum class Packet { Pixel, Legacy, None };

    void fix(Mode mode);
    // The first precondition that fails, as the informative text of the
    // failure alert; nothing when all hold.
    std::optional<QString> failedPrecondition(Mode mode) const;
    // The listed nodes that cannot take a broadcast network update, one a
    // line ("name (address) model firmware"), the first kBlockingNodesNamed
    // of them and "…and N more".
    QString blockingNodes() const;
    static constexpr int kBlockingNodesNamed = 8;
    static Packet packetFor(const protocol::ArtNetNode& node, Mode mode);
    // MakeDefaultIP, stepped past every listed node's address, the computer's
    // own and those given since the list was last emptied (a fixed node is
    // dropped from the list and no scan is started); nothing when the subnet
    // has no usable one left. The fixed proposal for a mask longer than /24
    // that lies outside the computer's subnet is given as it is.
    std::optional<std::string> newAddress(const protocol::ArtNetNode& node) const;
    // The record changes of the packet's generation, and the packet.
    static protocol::Datagram prepare(protocol::ArtNetNode& node, Packet packet, Mode mode,
                                      const std::string& address, const std::string& mask);

    discovery::Discovery& m_discovery;
    panels::PanelBindings& m_panels;
    SettingsBroadcast& m_broadcast;
    NodeTarget m_target;
    std::vector<std::string> m_given;
};

}  // namespace zeph::commands
