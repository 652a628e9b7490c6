#pragma once
// Network and identity panel: one instance for the DMX-node copy and one for
// the pixel-controller copy. Fills the panel
// from a node's settings records, runs the unsolicited-report check box and
// collects the network mode and IGMP period back into the records.

#include <QObject>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <string>

#include "panels/NetworkPanel.h"
#include "protocol/ArtNetNode.h"

namespace zeph::panels {

class NetworkPanelBinding : public QObject {
    Q_OBJECT
public:
    explicit NetworkPanelBinding(NetworkPanel& panel, QObject* parent = nullptr);

    NetworkPanel& panel() const { return m_panel; }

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

signals:
    // The program put a value of its own into field: no typed text to judge.
    void valueChosen(const QWidget* field);

private:
    enum Mode { k2Net, k10Net, kStatic, kDhcp, kModeCount };
    struct ModeAccessors {
        QRadioButton* NetworkPanel::*button;
        bool (protocol::ArtNetNode::*get)() const;
        void (protocol::ArtNetNode::*set)();
    };
    using ModeTable = std::array<ModeAccessors, kModeCount>;
    static const ModeTable kLegacyModes;
    static const ModeTable kSettingsNewModes;

    QRadioButton* mode(Mode m) const { return m_panel.*kLegacyModes[m].button; }
    void fillAddresses(protocol::ArtNetNode& node, const std::string& ip, const std::string& mask,
                       const std::string& gateway);
    void fillModeStates(protocol::ArtNetNode& node, const ModeTable& modes);
    void collectModes(protocol::ArtNetNode& node, const ModeTable& modes,
                      std::initializer_list<Mode> order);
    void fillIgmp(protocol::ArtNetNode& node);
    void collectIgmp(protocol::ArtNetNode& node);
    void fillIdentity(protocol::ArtNetNode& node);
    void showBoxesAndButtons();

    NetworkPanel& m_panel;
};

// Firmware major.minor at or above the given version.
bool firmwareAtLeast(const protocol::ArtNetNode& node, int major, int minor);

}  // namespace zeph::panels
