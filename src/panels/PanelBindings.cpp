/*
 * Moves settings between a node object and the window's panels, in both directions. A fill first
 * puts its panels back on the neutral background through the shared FieldValidation, then lets the
 * bindings write the node's values into the controls; the update methods read the controls back
 * into the node. Those updates do not check what was typed: invalidEntriesAlert does that
 * separately, so it has to be asked before a write. The constructor builds m_collected and
 * m_tabOrder, which tell it which panels a write takes and in which order to report them.
 */
#include "panels/PanelBindings.h"

#include <algorithm>

#include "panels/PixelOutputPanel.h"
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
    // selectedModel is copied here because the validation below moves from it. In the reverse
    // order this binding could receive an empty function, and its coupling of the outputs would
    // then see an empty model name and change no other output.
    m_pixels = std::make_unique<PixelOutputBinding>(panels.pixels, panels.recorderVoxir,
                                                    panels.controlsVoxir, selectedModel);
    m_validation = std::make_unique<FieldValidation>(panels, std::move(selectedModel));
    for (NetworkPanelBinding* network : {m_network.get(), m_networkVoxir.get()})
        connect(network, &NetworkPanelBinding::valueChosen, m_validation.get(),
                &FieldValidation::neutralise);

    const QList<const QWidget*> ports{panels.ports[0], panels.ports[1], panels.ports[2],
                                      panels.ports[3]};
    m_portTabs = ports + QList<const QWidget*>{&panels.portA, &panels.recorder, &panels.recorderVoxir};
    // Serves both as the full list for clearPanels and as the filter and order of the alert. A
    // panel named in m_collected but absent here would never have its entries reported.
    m_tabOrder = QList<const QWidget*>{&panels.network} + ports +
                 QList<const QWidget*>{&panels.recorder, &panels.networkVoxir, &panels.portA,
                                       &panels.pixels, &panels.recorderVoxir};
    using discovery::PanelSet;
    using Record = protocol::SettingsRecordKind;
    // Must mirror the update methods: when one of them starts or stops reading a panel, its row
    // changes too, or a write is refused for a field it does not take, or goes ahead with a red
    // one.
    m_collected = {
        // The legacy network step takes the mode only, no checked field.
        {PanelSet::Dmx, Record::Legacy, ports},
        {PanelSet::Dmx, Record::SettingsNew,
         QList<const QWidget*>{&panels.network} + ports + QList<const QWidget*>{&panels.recorder}},
        {PanelSet::Pixel, Record::Legacy, {&panels.portA}},
        {PanelSet::Pixel, Record::SettingsNew,
         {&panels.networkVoxir, &panels.portA, &panels.recorderVoxir}},
        {PanelSet::Pixel, Record::Voxir, {&panels.pixels}},
    };
}

PanelBindings::~PanelBindings() = default;

void PanelBindings::fillNetworkTab(ArtNetNode& node) {
    neutralise({&m_panels.network});
    m_network->fillNetworkTab(node);
}

void PanelBindings::fillNetworkTabSettingsNew(ArtNetNode& node) {
    neutralise({&m_panels.network});
    m_network->fillNetworkTabSettingsNew(node);
}

void PanelBindings::fillVoxirNetworkTab(ArtNetNode& node) {
    neutralise({&m_panels.networkVoxir});
    m_networkVoxir->fillVoxirNetworkTab(node);
}

void PanelBindings::fillPortTabs(ArtNetNode& node) {
    // Covers the recorder panels as well, although a legacy reply does not fill them, so no red
    // field survives from an earlier selection.
    neutralise(m_portTabs);
    for (const auto& port : m_ports) port->fillLegacy(node);
    m_portA->fillLegacy(node);
    showPortViews(node);
    // Legacy nodes have no recorder.
    m_panels.recorder.setVisible(false);
    // Only the DMX set's recorder and controls are switched here; PixelOutputBinding::showFor
    // decides on the pixel set's copies by firmware version.
    m_panels.controls.setVisible(false);
}

void PanelBindings::fillPortTabsNew(ArtNetNode& node) {
    neutralise(m_portTabs);
    for (const auto& port : m_ports) port->fillSettingsNew(node);
    m_portA->fillSettingsNew(node);
    m_recorder->fill(node);
    m_recorderVoxir->fill(node);
    showPortViews(node);
    m_panels.recorder.setVisible(true);
    m_panels.controls.setVisible(true);
}

void PanelBindings::fillVoxirTabs(ArtNetNode& node) {
    // The pixel fill relies on this reset, since it sets texts without restoring backgrounds
    // itself.
    neutralise({&m_panels.pixels});
    m_pixels->fill(node);
}

void PanelBindings::showPortViews(ArtNetNode& node) {
    // Views of absent ports stay as the selection left them (hidden).
    const int ports = node.GetNumPorts();
    for (const auto& port : m_ports) {
        // Ports are only ever shown here, not hidden. With 2 ports, the panels whose recordPort()
        // is 1 or 2 appear and the others keep their state.
        if (port->recordPort() <= ports) port->panel().setVisible(true);
    }
    // Unlike the ports above, port A is switched both ways, by an exact match of the device type.
    m_panels.portA.setVisible(node.GetDeviceType() == "VoXIR4 PRO");
}

void PanelBindings::clearPanels() {
    neutralise(m_tabOrder);
}

void PanelBindings::neutralise(const QList<const QWidget*>& panels) {
    for (const QWidget* panel : panels) m_validation->neutralise(panel);
}

std::optional<discovery::Alert> PanelBindings::invalidEntriesAlert(discovery::PanelSet set,
                                                                   const ArtNetNode& node) const {
    using Record = protocol::SettingsRecordKind;
    const Record generation = node.SettingsGeneration();
    if (set == discovery::PanelSet::Dmx) return invalidEntriesAlert(set, {generation});
    // For a pixel node of the Legacy generation this asks for Legacy and Voxir, hence port A and
    // the pixel panel; with SettingsNew the Voxir network and recorder panels join them.
    return invalidEntriesAlert(set, {generation, Record::Voxir});
}

std::optional<discovery::Alert> PanelBindings::invalidEntriesAlert(discovery::PanelSet set,
                                                                   const Records& records) const {
    QList<const QWidget*> taken;
    for (const CollectedPanels& collected : m_collected) {
        if (collected.set == set && std::find(records.begin(), records.end(), collected.record) !=
                                        records.end())
            taken += collected.panels;
    }
    QList<const QWidget*> panels;  // in the order of their tabs
    // Walking m_tabOrder rather than the collected list gives the tab order and takes a panel
    // once, even if several matching rows name it.
    for (const QWidget* panel : m_tabOrder) {
        if (taken.contains(panel)) panels << panel;
    }
    const QList<FieldValidation::InvalidEntry> entries = m_validation->invalidEntries(panels);
    if (entries.isEmpty()) return std::nullopt;
    QStringList lines;
    for (const FieldValidation::InvalidEntry& entry : entries) {
        lines << QStringLiteral("%1: \"%2\" (allowed: %3 to %4)")
                     .arg(entry.caption, entry.text)
                     .arg(entry.min)
                     .arg(entry.max);
    }
    return discovery::Alert::refusal(
        QStringLiteral("Settings Not Written"),
        QStringLiteral("These fields are shown in red and cannot be sent as typed:\r%1\r"
                       "Nothing was sent. Correct them and try again.")
            .arg(lines.join(QStringLiteral("\r"))),
        QStringLiteral("OK"));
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

// Reads the panels whether or not they are visible, so port A is collected even where
// showPortViews hid it. The pixel step can also change its panel: on a "VoXIR" a chosen pixel type
// 69 becomes 67 on screen before it is stored.
void PanelBindings::updateNodeVoxirObject(ArtNetNode* node) {
    if (!node) return;
    if (node->UsesLegacySettings()) {
        // No network-mode step for this generation.
        m_portA->collectLegacy(*node);
    } else {
        m_networkVoxir->collectVoxir(*node);
        m_portA->collectSettingsNew(*node);
        m_recorderVoxir->collect(*node);
    }
    // Whatever the firmware hides, the pixel record takes every control.
    m_pixels->collect(*node);
}

}  // namespace zeph::panels
