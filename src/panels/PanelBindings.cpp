#include "panels/PanelBindings.h"

#include <QLineEdit>
#include <QWidget>

#include "panels/Controls.h"
#include "panels/OutletFinder.h"

namespace zeph::panels {

using protocol::ArtNetNode;

PanelBindings::PanelBindings(const discovery::Outlets& outlets,
                             FieldValidation::SelectedModel selectedModel, QObject* parent)
    : QObject(parent) {
    // The neutral background of an unedited field, as laid out.
    const QColor neutral = background(outlets.get<QLineEdit>(QStringLiteral("universe1Text")));

    m_network = std::make_unique<NetworkPanelBinding>(outlets, NetworkPanelBinding::Copy::Dmx);
    m_networkVoxir =
        std::make_unique<NetworkPanelBinding>(outlets, NetworkPanelBinding::Copy::Voxir);
    for (int p = 1; p <= 4; ++p) {
        m_ports[p - 1] = std::make_unique<DmxPortBinding>(outlets, p, neutral);
    }
    m_portA = std::make_unique<DmxPortBinding>(outlets, DmxPortBinding::kPortA, neutral);
    m_recorder =
        std::make_unique<RecorderOptionsBinding>(outlets, RecorderOptionsBinding::Copy::Dmx);
    m_recorderVoxir =
        std::make_unique<RecorderOptionsBinding>(outlets, RecorderOptionsBinding::Copy::Voxir);
    m_validation = std::make_unique<FieldValidation>(outlets, std::move(selectedModel));

    OutletFinder find(outlets);
    m_recorderView = find.get<QWidget>(QStringLiteral("recorderView"));
    m_controlsView = find.get<QWidget>(QStringLiteral("controlsView"));
    m_missing = find.missing();
}

PanelBindings::~PanelBindings() = default;

QStringList PanelBindings::missingOutlets() const {
    QStringList missing = m_missing;
    missing << m_network->missingOutlets() << m_networkVoxir->missingOutlets();
    for (const auto& port : m_ports) missing << port->missingOutlets();
    missing << m_portA->missingOutlets() << m_recorder->missingOutlets()
            << m_recorderVoxir->missingOutlets() << m_validation->missingOutlets();
    missing.removeDuplicates();
    return missing;
}

void PanelBindings::fillNetworkTab(ArtNetNode* node) { m_network->fillNetworkTab(node); }

void PanelBindings::fillNetworkTabSettingsNew(ArtNetNode* node) {
    m_network->fillNetworkTabSettingsNew(node);
}

void PanelBindings::fillVoxirNetworkTab(ArtNetNode* node) {
    m_networkVoxir->fillVoxirNetworkTab(node);
}

void PanelBindings::fillPortTabs(ArtNetNode* node) {
    if (!node) return;
    for (const auto& port : m_ports) port->fillLegacy(*node);
    m_portA->fillLegacy(*node);
    showPortViews(*node);
    // Legacy nodes have no recorder.
    setShown(m_recorderView, false);
    setShown(m_controlsView, false);
}

void PanelBindings::fillPortTabsNew(ArtNetNode* node) {
    if (!node) return;
    for (const auto& port : m_ports) port->fillSettingsNew(*node);
    m_portA->fillSettingsNew(*node);
    m_recorder->fill(*node);
    m_recorderVoxir->fill(*node);
    showPortViews(*node);
    setShown(m_recorderView, true);
    setShown(m_controlsView, true);
}

void PanelBindings::showPortViews(ArtNetNode& node) {
    // Views of absent ports stay as the selection left them (hidden).
    const int ports = node.GetNumPorts();
    for (const auto& port : m_ports) {
        if (port->port() <= ports) setShown(port->view(), true);
    }
    setShown(m_portA->view(), node.GetDeviceType() == "VoXIR4 PRO");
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
