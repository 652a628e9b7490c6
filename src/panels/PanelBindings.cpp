#include "panels/PanelBindings.h"

#include "panels/RecorderControlsPanel.h"
#include "panels/RecorderOptionsPanel.h"

namespace zeph::panels {

using protocol::ArtNetNode;

PanelBindings::PanelBindings(const WindowPanels& panels,
                             FieldValidation::SelectedModel selectedModel, QObject* parent)
    : QObject(parent), m_panels(panels) {
    using Recorder = RecorderOptionsBinding;
    m_network = std::make_unique<NetworkPanelBinding>(panels.network);
    m_networkVoxir = std::make_unique<NetworkPanelBinding>(panels.networkVoxir);
    for (int p = 0; p < 4; ++p) m_ports[p] = std::make_unique<DmxPortBinding>(*panels.ports[p]);
    m_portA = std::make_unique<DmxPortBinding>(panels.portA);
    m_recorder = std::make_unique<Recorder>(panels.recorder);
    m_recorderVoxir = std::make_unique<Recorder>(panels.recorderVoxir);
    m_validation = std::make_unique<FieldValidation>(panels, std::move(selectedModel));
}

PanelBindings::~PanelBindings() = default;

void PanelBindings::fillNetworkTab(ArtNetNode& node) { m_network->fillNetworkTab(node); }

void PanelBindings::fillNetworkTabSettingsNew(ArtNetNode& node) {
    m_network->fillNetworkTabSettingsNew(node);
}

void PanelBindings::fillVoxirNetworkTab(ArtNetNode& node) {
    m_networkVoxir->fillVoxirNetworkTab(node);
}

void PanelBindings::fillPortTabs(ArtNetNode& node) {
    for (const auto& port : m_ports) port->fillLegacy(node);
    m_portA->fillLegacy(node);
    showPortViews(node);
    // Legacy nodes have no recorder.
    m_panels.recorder.setVisible(false);
    m_panels.controls.setVisible(false);
}

void PanelBindings::fillPortTabsNew(ArtNetNode& node) {
    for (const auto& port : m_ports) port->fillSettingsNew(node);
    m_portA->fillSettingsNew(node);
    m_recorder->fill(node);
    m_recorderVoxir->fill(node);
    showPortViews(node);
    m_panels.recorder.setVisible(true);
    m_panels.controls.setVisible(true);
}

void PanelBindings::showPortViews(ArtNetNode& node) {
    // Views of absent ports stay as the selection left them (hidden).
    const int ports = node.GetNumPorts();
    for (const auto& port : m_ports) {
        if (port->recordPort() <= ports) port->panel().setVisible(true);
    }
    m_panels.portA.setVisible(node.GetDeviceType() == "VoXIR4 PRO");
}

void PanelBindings::updateNodeObject(ArtNetNode* node) {
    if (!node) return;
    m_network->collectLegacy(*node);
    for (const auto& port : m_ports) port->collectLegacy(*node);
}

void PanelBindings::updateNodeObjectNew(ArtNetNode* node) {
    if (!node) return;
    m_network->collectSettingsNew(*node);
    for (const auto& port : m_ports) port->collectSettingsNew(*node);
    m_recorder->collect(*node);
}

void PanelBindings::updateNodeVoxirObject(ArtNetNode* node) {
    if (!node) return;
    if (node->GetFirmwareVersionHi() < 3) {
        m_portA->collectLegacy(*node);
        return;
    }
    m_networkVoxir->collectVoxir(*node);
    m_portA->collectSettingsNew(*node);
    m_recorderVoxir->collect(*node);
}

}  // namespace zeph::panels
