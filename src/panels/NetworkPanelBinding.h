#pragma once
// Network and identity panel: one instance for the DMX-node copy (suffix "")
// and one for the pixel-controller copy (suffix "Voxir"). Fills the panel
// from a node's settings records, runs the unsolicited-report check box and
// collects the network mode and IGMP period back into the records.

#include <QObject>
#include <QString>
#include <array>

#include "discovery/Outlets.h"
#include "protocol/ArtNetNode.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace zeph::panels {

class NetworkPanelBinding : public QObject {
    Q_OBJECT
public:
    enum class Copy { Dmx, Voxir };

    NetworkPanelBinding(const discovery::Outlets& outlets, Copy copy, QObject* parent = nullptr);

    // DMX copy: from the legacy or the extended record.
    void fillNetworkTab(protocol::ArtNetNode* node);
    void fillNetworkTabSettingsNew(protocol::ArtNetNode* node);
    // Pixel copy: from the pixel record and the legacy or extended record.
    void fillVoxirNetworkTab(protocol::ArtNetNode* node);

    // Collect rules: network mode (and IGMP period for the extended record).
    void collectLegacy(protocol::ArtNetNode& node);
    void collectSettingsNew(protocol::ArtNetNode& node);
    // Pixel copy, firmware 3.0 and later: static and DHCP only, then IGMP.
    void collectVoxir(protocol::ArtNetNode& node);

    // Action of the unsolicited-report check box.
    void unsolicitedReport();

    const QStringList& missingOutlets() const { return m_missing; }

private:
    enum Mode { k2Net, k10Net, kStatic, kDhcp, kModeCount };
    struct ModeAccessors {
        bool (protocol::ArtNetNode::*get)() const;
        void (protocol::ArtNetNode::*set)();
    };
    using ModeTable = std::array<ModeAccessors, kModeCount>;
    static const ModeTable kLegacyModes;
    static const ModeTable kSettingsNewModes;

    QString name(const QString& base) const;
    void fillAddresses(protocol::ArtNetNode& node, const std::string& ip, const std::string& mask,
                       const std::string& gateway);
    void fillModeStates(protocol::ArtNetNode& node, const ModeTable& modes);
    void collectModes(protocol::ArtNetNode& node, const ModeTable& modes,
                      std::initializer_list<Mode> order);
    void fillIgmp(protocol::ArtNetNode& node);
    void collectIgmp(protocol::ArtNetNode& node);
    void fillIdentity(protocol::ArtNetNode& node);
    void showFilled(bool igmp);

    Copy m_copy;
    QStringList m_missing;
    QObject* m_macAddress;
    QObject* m_nodeIPAddress;
    QLineEdit* m_ipAddress;
    QLineEdit* m_subnetMask;
    QLineEdit* m_gateway;
    std::array<QAbstractButton*, kModeCount> m_modes;
    QAbstractButton* m_unsolicitedReport;
    QLineEdit* m_unsolicitedPeriod;
    QObject* m_deviceType;
    QObject* m_firmwareVersion;
    QObject* m_shortName;
    QObject* m_longName;
    QWidget* m_networkSettingsBox;
    QWidget* m_networkModeBox;
    QWidget* m_igmp2Box;
    QWidget* m_tabView;
    QWidget* m_updateName;
    QWidget* m_updateFirmware;
};

// Firmware major.minor at or above the given version.
bool firmwareAtLeast(const protocol::ArtNetNode& node, int major, int minor);

}  // namespace zeph::panels
