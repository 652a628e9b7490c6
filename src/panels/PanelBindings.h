#pragma once
// The panels of a DMX node and the pixel controller's copies that are filled
// from the same records: the two network panels, ports 1 to 4, port A, the
// two recorder option panels and the field validation. Offers the fills the
// reply dispatch calls and the collect steps of a settings write.

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>

#include "discovery/Outlets.h"
#include "panels/DmxPortBinding.h"
#include "panels/FieldValidation.h"
#include "panels/NetworkPanelBinding.h"
#include "panels/RecorderOptionsBinding.h"
#include "protocol/ArtNetNode.h"

class QWidget;

namespace zeph::panels {

class PanelBindings : public QObject {
    Q_OBJECT
public:
    PanelBindings(const discovery::Outlets& outlets, FieldValidation::SelectedModel selectedModel,
                  QObject* parent = nullptr);
    ~PanelBindings() override;

    // Fills, called after a settings reply for the selected node was stored.
    // A null node does nothing.
    void fillNetworkTab(protocol::ArtNetNode* node);
    void fillNetworkTabSettingsNew(protocol::ArtNetNode* node);
    void fillVoxirNetworkTab(protocol::ArtNetNode* node);
    void fillPortTabs(protocol::ArtNetNode* node);
    void fillPortTabsNew(protocol::ArtNetNode* node);

    // Collect steps of the DMX-node panel set, before a write.
    void updateNodeObject(protocol::ArtNetNode* node);
    void updateNodeObjectNew(protocol::ArtNetNode* node);

    // The parts the pixel-controller panel set collects on its own.
    NetworkPanelBinding& networkVoxir() { return *m_networkVoxir; }
    DmxPortBinding& portA() { return *m_portA; }
    RecorderOptionsBinding& recorderVoxir() { return *m_recorderVoxir; }
    DmxPortBinding& port(int port) { return *m_ports.at(port - 1); }
    FieldValidation& validation() { return *m_validation; }

    // Outlets that a binding looked for and the window does not have.
    QStringList missingOutlets() const;

private:
    void showPortViews(protocol::ArtNetNode& node);

    std::unique_ptr<NetworkPanelBinding> m_network;
    std::unique_ptr<NetworkPanelBinding> m_networkVoxir;
    std::array<std::unique_ptr<DmxPortBinding>, 4> m_ports;
    std::unique_ptr<DmxPortBinding> m_portA;
    std::unique_ptr<RecorderOptionsBinding> m_recorder;
    std::unique_ptr<RecorderOptionsBinding> m_recorderVoxir;
    std::unique_ptr<FieldValidation> m_validation;
    QWidget* m_recorderView;
    QWidget* m_controlsView;
    QStringList m_missing;
};

}  // namespace zeph::panels
