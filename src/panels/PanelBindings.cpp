#include "panels/PanelBindings.h"

#include <QLineEdit>

#include "panels/ControlValues.h"

namespace zeph::panels {

using protocol::ArtNetNode;

PanelBindings::PanelBindings(discovery::Controls& controls, const WindowPanels& panels,
                             FieldValidation::SelectedModel selectedModel, QObject* parent)
    : QObject(parent), m_controls(controls) {
    const QColor neutral = background(controls.get<QLineEdit>(QStringLiteral("universe1Text")));
    using Network = NetworkPanelBinding;
    using Recorder = RecorderOptionsBinding;
    m_network = std::make_unique<Network>(controls, Network::Copy::Dmx);
    m_networkVoxir = std::make_unique<Network>(controls, Network::Copy::Voxir);
    for (int p = 1; p <= 4; ++p) m_ports[p - 1] = std::make_unique<DmxPortBinding>(controls, p, neutral);
    m_portA = std::make_unique<DmxPortBinding>(controls, DmxPortBinding::kPortA, neutral);
    m_recorder = std::make_unique<Recorder>(panels.recorder);
    m_recorderVoxir = std::make_unique<Recorder>(panels.recorderVoxir);
    m_validation = std::make_unique<FieldValidation>(controls, std::move(selectedModel));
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
    m_controls.setShown(QStringLiteral("recorderView"), false);
    m_controls.setShown(QStringLiteral("controlsView"), false);
}

void PanelBindings::fillPortTabsNew(ArtNetNode& node) {
    for (const auto& port : m_ports) port->fillSettingsNew(node);
    m_portA->fillSettingsNew(node);
    m_recorder->fill(node);
    m_recorderVoxir->fill(node);
    showPortViews(node);
    m_controls.setShown(QStringLiteral("recorderView"), true);
    m_controls.setShown(QStringLiteral("controlsView"), true);
}

void PanelBindings::showPortViews(ArtNetNode& node) {
    // Views of absent ports stay as the selection left them (hidden).
    const int ports = node.GetNumPorts();
    for (const auto& port : m_ports) {
        if (port->port() <= ports) m_controls.setShown(port->outlet("port", "View"), true);
    }
    m_controls.setShown(m_portA->outlet("port", "View"), node.GetDeviceType() == "VoXIR4 PRO");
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

}  // namespace zeph::panels
