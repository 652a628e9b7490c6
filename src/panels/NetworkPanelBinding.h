#pragma once
// Network and identity panel: one instance for the DMX-node copy and one for
// the pixel-controller copy (outlets with "Voxir" appended). Fills the panel
// from a node's settings records, runs the unsolicited-report check box and
// collects the network mode and IGMP period back into the records.

#include <QObject>
#include <QString>
#include <array>
#include <initializer_list>
#include <string>

#include "discovery/Controls.h"
#include "protocol/ArtNetNode.h"

namespace zeph::panels {

class NetworkPanelBinding : public QObject {
    Q_OBJECT
public:
    enum class Copy { Dmx, Voxir };

    NetworkPanelBinding(discovery::Controls& controls, Copy copy, QObject* parent = nullptr);

    // DMX copy: from the legacy or the extended record.
    void fillNetworkTab(protocol::ArtNetNode& node);
    void fillNetworkTabSettingsNew(protocol::ArtNetNode& node);
    // Pixel copy: from the pixel record and the legacy or extended record.
    void fillVoxirNetworkTab(protocol::ArtNetNode& node);

    // Collect rules: network mode, and the IGMP period for the extended record.
    void collectLegacy(protocol::ArtNetNode& node);
    void collectSettingsNew(protocol::ArtNetNode& node);
    // Pixel copy, firmware 3.0 and later: static and DHCP only, then IGMP.
    void collectVoxir(protocol::ArtNetNode& node);

    // Action of the unsolicited-report check box (unsolicitedReport: and
    // unsolicitedReportActionVoxir:).
    void unsolicitedReport();

private:
    enum Mode { k2Net, k10Net, kStatic, kDhcp, kModeCount };
    struct ModeAccessors {
        const char* outlet;
        bool (protocol::ArtNetNode::*get)() const;
        void (protocol::ArtNetNode::*set)();
    };
    using ModeTable = std::array<ModeAccessors, kModeCount>;
    static const ModeTable kLegacyModes;
    static const ModeTable kSettingsNewModes;

    QString name(const char* base) const;
    QString mode(Mode m) const { return name(kLegacyModes[m].outlet); }
    void fillAddresses(protocol::ArtNetNode& node, const std::string& ip, const std::string& mask,
                       const std::string& gateway);
    void fillModeStates(protocol::ArtNetNode& node, const ModeTable& modes);
    void collectModes(protocol::ArtNetNode& node, const ModeTable& modes,
                      std::initializer_list<Mode> order);
    void fillIgmp(protocol::ArtNetNode& node);
    void collectIgmp(protocol::ArtNetNode& node);
    void fillIdentity(protocol::ArtNetNode& node);
    void showBoxesAndButtons();

    discovery::Controls& m_controls;
    Copy m_copy;
    QString m_tabView;
    QString m_updateFirmware;
};

// Firmware major.minor at or above the given version.
bool firmwareAtLeast(const protocol::ArtNetNode& node, int major, int minor);

}  // namespace zeph::panels
