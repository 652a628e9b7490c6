/*
 * Stands between a window's panels and the settings records of the open node. The fill methods put
 * a record into the panels, passing over a panel that refills() finds with unapplied entries, and
 * the updateNode methods collect the controls back into the node. The table m_collected tells
 * which panels each record takes and which widgets are checked for it; the alert about red fields
 * and the lists of unapplied tabs both come from it. It has to be kept in step with what the
 * updateNode methods collect.
 */
#include "panels/PanelBindings.h"

#include <QLineEdit>
#include <algorithm>

#include "panels/NetworkPanel.h"
#include "panels/PixelOutputPanel.h"
#include "panels/RecorderControlsPanel.h"
#include "panels/RecorderOptionsPanel.h"
#include "protocol/RecordKinds.h"

namespace zeph::panels {

using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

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
    // selectedModel is used here first and moved from only in the next statement; the other order
    // would hand on a moved-from object.
    m_pixels = std::make_unique<PixelOutputBinding>(panels.pixels, panels.controlsVoxir,
                                                    selectedModel);
    m_validation = std::make_unique<FieldValidation>(panels, std::move(selectedModel));
    // A value the program chose replaces what was typed, so the field's red mark is taken away for
    // either copy of the panel.
    for (NetworkPanelBinding* network : {m_network.get(), m_networkVoxir.get()})
        connect(network, &NetworkPanelBinding::valueChosen, m_validation.get(),
                &FieldValidation::neutralise);
    // The names and addresses go by Update Name and Update Network Address,
    // not by a settings write.
    QList<QLineEdit*> ownCommands;
    for (NetworkPanel* network : {&panels.network, &panels.networkVoxir})
        ownCommands << network->shortName << network->longName << network->ipAddress
                    << network->subnetMask << network->gateway;
    // These are the ten panels of m_tabOrder below, in the same order. A new panel belongs in both
    // lists, or its entries are watched here but never reach the alert.
    m_changes = std::make_unique<UnappliedChanges>(
        QList<QTabWidget*>{&panels.deviceTabs, &panels.voxirDeviceTabs},
        QList<QWidget*>{&panels.network, panels.ports[0], panels.ports[1], panels.ports[2],
                        panels.ports[3], &panels.recorder, &panels.networkVoxir, &panels.portA,
                        &panels.pixels, &panels.recorderVoxir},
        ownCommands);

    const QList<const QWidget*> ports{panels.ports[0], panels.ports[1], panels.ports[2],
                                      panels.ports[3]};
    // Gives the order of the lines in the alert and the panels that clearPanels neutralises.
    m_tabOrder = QList<const QWidget*>{&panels.network} + ports +
                 QList<const QWidget*>{&panels.recorder, &panels.networkVoxir, &panels.portA,
                                       &panels.pixels, &panels.recorderVoxir};
    using discovery::PanelSet;
    using Record = protocol::SettingsRecordKind;
    // A set's address fields also refuse each settings write of the set while
    // one shows red, though only Update Network Address sends them: an Apply
    // beside such a field would read as if it had taken it.
    const auto addresses = [](const NetworkPanel& network) {
        return QList<const QWidget*>{network.ipAddress, network.subnetMask, network.gateway};
    };
    const QList<const QWidget*> dmxNetwork{&panels.network};
    const QList<const QWidget*> recorder{&panels.recorder};
    const QList<const QWidget*> pixelNetwork{&panels.networkVoxir, &panels.portA,
                                             &panels.recorderVoxir};
    // Each row holds the set, the record, the panels whose entries the record takes, and the
    // widgets that must not be red when it is written. The last two differ in the Legacy rows:
    // there the three address fields are checked instead of the whole network panel, so a red
    // report period does not stop the write but a red gateway does.
    m_collected = {
        // The legacy network step takes the mode: no checked field of the panel.
        {PanelSet::Dmx, Record::Legacy, dmxNetwork + ports, ports + addresses(panels.network)},
        {PanelSet::Dmx, Record::SettingsNew, dmxNetwork + ports + recorder,
         dmxNetwork + ports + recorder},
        // No network step for this generation.
        {PanelSet::Pixel, Record::Legacy, {&panels.portA},
         QList<const QWidget*>{&panels.portA} + addresses(panels.networkVoxir)},
        {PanelSet::Pixel, Record::SettingsNew, pixelNetwork, pixelNetwork},
        {PanelSet::Pixel, Record::Voxir, {&panels.pixels}, {&panels.pixels}},
    };
}

PanelBindings::~PanelBindings() = default;

// Keeps one node per record kind, known by its MAC and IP address; the next node's fill replaces
// it. The fill methods call this even when refills() held some panels back, so it tells whose
// record arrived, not that each control shows it.
void PanelBindings::filled(const ArtNetNode& node, SettingsRecordKind record) {
    m_filled[record] = NodeKey{node.GetMACAddress(), node.GetIPAddress()};
}

// False when the kind was never filled. A node that comes back with another IP address counts as a
// different node until that record is filled again.
bool PanelBindings::filledFor(SettingsRecordKind record, const ArtNetNode& node) const {
    const auto it = m_filled.find(record);
    return it != m_filled.end() &&
           it->second == NodeKey{node.GetMACAddress(), node.GetIPAddress()};
}

// Answers whether the caller may overwrite the panel and, if so, already takes away its red marks.
// Call it only directly before a fill: the marks are gone afterwards, whether or not new values
// follow.
bool PanelBindings::refills(const QWidget& panel) {
    if (m_changes->in({&panel}) || m_changes->holdsEntries(&panel)) return false;
    neutralise({&panel});
    return true;
}

void PanelBindings::fillNetworkTab(ArtNetNode& node) {
    if (refills(m_panels.network)) m_network->fillNetworkTab(node);
}

void PanelBindings::fillNetworkTabSettingsNew(ArtNetNode& node) {
    if (refills(m_panels.network)) m_network->fillNetworkTabSettingsNew(node);
}

void PanelBindings::fillVoxirNetworkTab(ArtNetNode& node) {
    if (refills(m_panels.networkVoxir)) m_networkVoxir->fillVoxirNetworkTab(node);
}

void PanelBindings::fillPortTabs(ArtNetNode& node) {
    // Each port is judged by itself: with entries pending on port 2, the other three are still
    // filled.
    for (const auto& port : m_ports) {
        if (refills(port->panel())) port->fillLegacy(node);
    }
    if (refills(m_panels.portA)) m_portA->fillLegacy(node);
    filled(node, SettingsRecordKind::Legacy);
    showPortViews(node);
    // Legacy nodes have no recorder.
    m_panels.recorder.setVisible(false);
    m_panels.controls.setVisible(false);
}

void PanelBindings::fillPortTabsNew(ArtNetNode& node) {
    for (const auto& port : m_ports) {
        if (refills(port->panel())) port->fillSettingsNew(node);
    }
    if (refills(m_panels.portA)) m_portA->fillSettingsNew(node);
    if (refills(m_panels.recorder)) m_recorder->fill(node);
    if (refills(m_panels.recorderVoxir)) m_recorderVoxir->fill(node);
    // Has to come before showPixelRecorderOptions, which asks filledFor about this very record;
    // the other way round, the options could stay hidden although both records are there.
    filled(node, SettingsRecordKind::SettingsNew);
    showPortViews(node);
    m_panels.recorder.setVisible(true);
    m_panels.controls.setVisible(true);
    showPixelRecorderOptions(node);
}

void PanelBindings::fillVoxirTabs(ArtNetNode& node) {
    if (refills(m_panels.pixels)) m_pixels->fill(node);
    filled(node, SettingsRecordKind::Voxir);
    showPixelRecorderOptions(node);
}

// Called from fillPortTabsNew and fillVoxirTabs, so the two records may arrive in either order:
// for a new node the first call finds one record and hides the options, the second finds both and
// shows them if the firmware has a recorder. For other nodes the visibility is left alone.
void PanelBindings::showPixelRecorderOptions(const ArtNetNode& node) {
    // The pixel record tells whether the firmware has a recorder, the
    // settings record holds its options: shown once both are this node's.
    if (!node.IsPixelController()) return;
    m_panels.recorderVoxir.setVisible(
        PixelOutputBinding::hasRecorder(node) && filledFor(SettingsRecordKind::Voxir, node) &&
        filledFor(SettingsRecordKind::SettingsNew, node));
}

void PanelBindings::showPortViews(ArtNetNode& node) {
    // Views of absent ports stay as the selection left them (hidden).
    const int ports = node.GetNumPorts();
    for (const auto& port : m_ports) {
        // With two ports, the panels whose recordPort() is 1 or 2 are shown; this loop never hides
        // one.
        if (port->recordPort() <= ports) port->panel().setVisible(true);
    }
    // Unlike the ports, this panel is set both ways on each call, by an exact match of the type
    // text.
    m_panels.portA.setVisible(node.GetDeviceType() == "VoXIR4 PRO");
}

void PanelBindings::clearPanels() {
    m_changes->clearAll();
    neutralise(m_tabOrder);
    // From here filledFor is false for each record, so even the same node opened again shows its
    // recorder options only after both records are filled anew.
    m_filled.clear();
}

// A pair without a row, such as a DMX node with the Voxir record, gives an empty list.
QList<const QWidget*> PanelBindings::writtenPanels(const ArtNetNode& node,
                                                  SettingsRecordKind record) const {
    using discovery::PanelSet;
    const PanelSet set = node.IsPixelController() ? PanelSet::Pixel : PanelSet::Dmx;
    QList<const QWidget*> panels;
    for (const CollectedPanels& collected : m_collected) {
        if (collected.set == set && collected.record == record) panels += collected.taken;
    }
    return panels;
}

// Joins the panels of the records the node uses but that are not in sent. If a pixel controller
// uses SettingsNew and Voxir and only Voxir was sent, the result is networkVoxir, portA and
// recorderVoxir.
QList<const QWidget*> PanelBindings::panelsNotWrittenBy(
    const ArtNetNode& node, const std::vector<SettingsRecordKind>& sent) const {
    QList<const QWidget*> panels;
    for (SettingsRecordKind record : protocol::recordsUsedBy(node)) {
        if (std::find(sent.begin(), sent.end(), record) == sent.end())
            panels += writtenPanels(node, record);
    }
    return panels;
}

QStringList PanelBindings::unappliedTabs(const ArtNetNode& node,
                                         std::optional<SettingsRecordKind> except) const {
    // Without except, the list of sent records is empty and the panels of each record in use are
    // asked about.
    return m_changes->tabsOf(
        panelsNotWrittenBy(node, except ? Records{*except} : Records{}));
}

QStringList PanelBindings::tabsLeftBy(const ArtNetNode& node,
                                      const std::vector<SettingsRecordKind>& sent,
                                      const QList<QLineEdit*>& sentEntries) const {
    return m_changes->tabsWithEntries(panelsNotWrittenBy(node, sent), sentEntries);
}

void PanelBindings::neutralise(const QList<const QWidget*>& panels) {
    for (const QWidget* panel : panels) m_validation->neutralise(panel);
}

std::optional<discovery::Alert> PanelBindings::invalidEntriesAlert(discovery::PanelSet set,
                                                                   const ArtNetNode& node) const {
    using Record = protocol::SettingsRecordKind;
    // A DMX write concerns the record of the node's generation alone; a pixel write adds the pixel
    // record, just as updateNodeVoxirObject collects m_pixels for both generations.
    const Record generation = node.SettingsGeneration();
    if (set == discovery::PanelSet::Dmx) return invalidEntriesAlert(set, {generation});
    return invalidEntriesAlert(set, {generation, Record::Voxir});
}

// Gathers the checked widgets of the matching rows, sorts them by tab and puts every invalid entry
// among them into one refusal. No value returned means that none was found and the write may go
// on.
std::optional<discovery::Alert> PanelBindings::invalidEntriesAlert(discovery::PanelSet set,
                                                                   const Records& records) const {
    QList<const QWidget*> taken;
    for (const CollectedPanels& collected : m_collected) {
        if (collected.set == set && std::find(records.begin(), records.end(), collected.record) !=
                                        records.end())
            taken += collected.checked;
    }
    QList<const QWidget*> panels;  // in the order of their tabs, a field after its panel
    // taken mixes whole panels with single fields. For the pixel set's Legacy row it holds portA
    // and then three address fields; networkVoxir is not in it but is their ancestor and comes
    // earlier in m_tabOrder, so the addresses end up before portA. A widget is not its own
    // ancestor, so no panel is added twice.
    for (const QWidget* panel : m_tabOrder) {
        if (taken.contains(panel)) panels << panel;
        for (const QWidget* field : taken) {
            if (panel->isAncestorOf(field)) panels << field;
        }
    }
    const QList<FieldValidation::InvalidEntry> entries = m_validation->invalidEntries(panels);
    if (entries.isEmpty()) return std::nullopt;
    QStringList lines;
    for (const FieldValidation::InvalidEntry& entry : entries) {
        // One arg call with three texts fills all places in a single pass, so a typed %3 is shown
        // as it stands and not replaced in turn.
        lines << QStringLiteral("%1: \"%2\" (allowed: %3)")
                     .arg(entry.caption, entry.text, entry.allowed);
    }
    return discovery::Alert::refusal(
        QStringLiteral("Settings Not Written"),
        QStringLiteral("These fields are shown in red and cannot be sent as typed:\r%1\r"
                       "Nothing was sent. Correct them and try again.")
            .arg(lines.join(QStringLiteral("\r"))),
        QStringLiteral("OK"));
}

// Collects all four port panels, however many ports the node has. Red fields are not looked at
// here: invalidEntriesAlert is a separate call, to be made before collecting.
void PanelBindings::updateNodeObject(ArtNetNode* node) {
    if (!node) return;
    m_network->collectLegacy(*node);
    for (const auto& port : m_ports) port->collectLegacy(*node);
}

// Takes the panels of the DMX set's SettingsNew row. A step added here needs its panel in that
// row, or its red fields would not hold back a write.
void PanelBindings::updateNodeObjectNew(ArtNetNode* node) {
    if (!node) return;
    m_network->collectSettingsNew(*node);
    for (const auto& port : m_ports) port->collectSettingsNew(*node);
    m_recorder->collect(*node);
}

void PanelBindings::updateNodeVoxirObject(ArtNetNode* node) {
    if (!node) return;
    // Matches the pixel set's two generation rows: Legacy takes portA alone, the later one also
    // the network and recorder panels.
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
