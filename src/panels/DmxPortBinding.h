#pragma once
// One DMX port's behaviour: ports 1 to 4 of the DMX-node panel set and port A
// (the pixel controller's own DMX port, record port 1). Fills the port's panel
// from the legacy or the extended record, keeps labels, value texts, slider
// limits and visibility consistent while the user edits, and collects the
// panel back into the record.

#include <QObject>

#include "panels/DmxPortPanel.h"
#include "protocol/ArtNetNode.h"
#include "protocol/DmxPortFields.h"

namespace zeph::panels {

class DmxPortBinding : public QObject {
    Q_OBJECT
public:
    explicit DmxPortBinding(DmxPortPanel& panel, QObject* parent = nullptr);

    DmxPortPanel& panel() const { return m_panel; }
    // The port's number in the records: 1 to 4; 1 for port A.
    int recordPort() const { return m_panel.port(); }

    void fillLegacy(protocol::ArtNetNode& node);
    void fillSettingsNew(protocol::ArtNetNode& node);
    void collectLegacy(protocol::ArtNetNode& node);
    void collectSettingsNew(protocol::ArtNetNode& node);

    // Actions.
    void portMode();
    void updateRateAction();
    void rdmDiscoveryPeriodAction();
    void rdmPacketSpacingAction();
    // sender: the threshold slider or its value field.
    void artnetBroadcastThresholdChange(QObject* sender);
    void rdmDiscoveryPeriodPlus();
    void rdmDiscoveryPeriodMinus();
    void dmxInFullFrameAction();
    void dmxOutFullFrameAction();

private:
    // Steps 1 to 7, which both records share.
    void fillCommon(protocol::DmxPortFields fields);
    void collectUniverse(protocol::DmxPortFields fields);
    bool hasThreshold() const { return m_panel.artnetBroadcastThreshold != nullptr; }
    bool sacnInput() const;
    int discoveryMaximum() const;
    void stepDiscovery(int step);

    DmxPortPanel& m_panel;
};

}  // namespace zeph::panels
