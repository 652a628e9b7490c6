/*
 * Carries what discovery reports into the main window's widgets and hands the user's scan,
 * interface and node choices back to it. connectTo puts a sorting and filtering proxy between the
 * node list and the table, so rows have two numberings: methods here take and return rows of the
 * node list and translate them through m_proxy. The scan methods lock the node column and drive
 * the progress bar from a clock. clearUserInterface empties the panels and puts up a hint; the
 * show and enable methods then bring back what applies to a node.
 */
#include "ui/DiscoveryWindow.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include "discovery/Discovery.h"
#include "panels/ControlValues.h"
#include "panels/DmxPortPanel.h"
#include "panels/NetworkPanel.h"
#include "panels/PixelOutputPanel.h"
#include "panels/RecorderControlsPanel.h"
#include "panels/RecorderOptionsPanel.h"
#include "ui/MainWindow.h"

namespace zeph::ui {

using discovery::CommandGroup;
using discovery::PanelSet;
using panels::PanelCopy;
using panels::setChecked;
using panels::setText;

namespace {

// Pairs a panel set with its copy of the shared panels; whatever is not Pixel falls to the DMX
// copy.
PanelCopy copyOf(PanelSet set) { return set == PanelSet::Pixel ? PanelCopy::Voxir : PanelCopy::Dmx; }

}  // namespace

// The timer is connected once here, while scanStarted and stepProgress start and stop it for each
// scan.
DiscoveryWindow::DiscoveryWindow(MainWindow& window, QObject* parent)
    : QObject(parent), m_window(window) {
    connect(&m_progressTick, &QTimer::timeout, this, &DiscoveryWindow::stepProgress);
}

// Wires the window to a discovery object, which the lambdas hold by reference; it is also their
// context object, so Qt drops those connections when it is destroyed. The table must have its
// model before the column widths and the selection model are touched, since setModel creates both
// the sections and the selection model.
void DiscoveryWindow::connectTo(discovery::Discovery& discovery) {
    connect(m_window.scanButton(), &QAbstractButton::clicked, &discovery, [&discovery] { discovery.scan(); });
    // activated is sent for a choice by the user, not for setCurrentIndex, so showInterfaces and
    // chooseInterface can change the pop-up without calling back into discovery.
    connect(m_window.ipSelect(), &QComboBox::activated, &discovery,
            [&discovery] { discovery.interfaceIPSelector(); });
    QTableView* table = m_window.deviceTable();
    discovery::NodeList& nodes = discovery.nodes();
    m_nodes = &nodes;
    m_proxy.setSourceModel(&nodes);
    table->setModel(&m_proxy);
    const QList<int>& widths = m_window.nodeColumnWidths();
    for (int column = 0; column < widths.size(); ++column)
        table->horizontalHeader()->resizeSection(column, widths[column]);
    // The typed text is matched literally, so a dot in an IP address is just a dot and not a
    // pattern character.
    connect(m_window.nodeFilter(), &QLineEdit::textChanged, &m_proxy,
            &QSortFilterProxyModel::setFilterFixedString);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, &discovery,
            [&discovery] { discovery.tableViewSelectionDidChange(); });
    m_proxy.holdOrderOver(table);
    // Esc closes the open node (asking about unapplied changes, as any leaving does).
    connect(m_window.closeNodeItem(), &QAction::triggered, this, &DiscoveryWindow::clearSelection,
            Qt::UniqueConnection);
    // The filter shows and hides rows of the proxy; a poll turns nodes offline.
    connect(&nodes, &QAbstractItemModel::dataChanged, this, &DiscoveryWindow::showNodeCount,
            Qt::UniqueConnection);
    connect(&m_proxy, &QAbstractItemModel::rowsInserted, this, &DiscoveryWindow::showNodeCount,
            Qt::UniqueConnection);
    connect(&m_proxy, &QAbstractItemModel::rowsRemoved, this, &DiscoveryWindow::showNodeCount,
            Qt::UniqueConnection);
    connect(&m_proxy, &QAbstractItemModel::modelReset, this, &DiscoveryWindow::showNodeCount,
            Qt::UniqueConnection);
    connect(&m_proxy, &QAbstractItemModel::layoutChanged, this, &DiscoveryWindow::showNodeCount,
            Qt::UniqueConnection);
    // Shows the count for nodes already listed, for which no signal will come.
    showNodeCount();
}

void DiscoveryWindow::showNodeCount() {
    if (!m_nodes) return;
    const discovery::NodeList& nodes = *m_nodes;
    // The total comes from the node list and the shown number from the filtered proxy. With 12
    // nodes, 5 passing the filter and 2 offline, the text is "5 of 12 shown · 2 offline"; the
    // offline number covers hidden rows too.
    const int n = nodes.rowCount();
    const int shown = m_proxy.rowCount();
    // The order of the tests matters: an empty list is handled first, and a single node hidden by
    // the filter reads "0 of 1 shown", not "1 node".
    QString text = n == 0       ? QStringLiteral("No nodes")
                   : shown != n ? QStringLiteral("%1 of %2 shown").arg(shown).arg(n)
                   : n == 1     ? QStringLiteral("1 node")
                                : QStringLiteral("%1 nodes").arg(n);
    if (const int offline = nodes.offlineCount(); offline > 0 && n > 0)
        text += QStringLiteral(" · %1 offline").arg(offline);
    setText(m_window.nodeCount(), text);
}

// ---- Status line -----------------------------------------------------------------

void DiscoveryWindow::showOutcome(const QString& text) { m_window.statusLine()->showMessage(text); }

void DiscoveryWindow::showCondition(discovery::Condition condition, const QString& text) {
    // Each condition owns one line: new text replaces its old one and empty text withdraws it,
    // leaving the other conditions in place.
    if (text.isEmpty()) {
        m_conditions.erase(condition);
    } else {
        m_conditions[condition] = text;
    }
    QStringList shown;
    for (const auto& [kind, line] : m_conditions) shown << line;
    QLabel* label = m_window.statusConditions();
    setText(label, shown.join(QStringLiteral("  ·  ")));
    // Hidden when no condition is left, so that an empty label takes no room in the status line.
    label->setVisible(!shown.isEmpty());
}

// ---- Node column -----------------------------------------------------------------

void DiscoveryWindow::showInterfaces(const QStringList& items) {
    // Replaces the whole list and goes back to the first entry. With no items the pop-up has no
    // current entry, and selectedInterface gives -1.
    QComboBox* popUp = m_window.ipSelect();
    popUp->clear();
    popUp->addItems(items);
    popUp->setCurrentIndex(0);
}

int DiscoveryWindow::selectedInterface() const { return m_window.ipSelect()->currentIndex(); }

void DiscoveryWindow::chooseInterface(int index) { m_window.ipSelect()->setCurrentIndex(index); }

void DiscoveryWindow::selectRow(int nodeListRow) { selectNode(nodeListRow); }

// Gives the row in the node list, or -1 when nothing is selected or the table has no model yet.
int DiscoveryWindow::selectedRow() const {
    const QItemSelectionModel* selection = m_window.deviceTable()->selectionModel();
    if (!selection) return -1;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty()) return -1;
    const QModelIndex current = selection->currentIndex();
    // With several rows selected, the current one counts, provided it is itself selected; a row
    // can be current after being deselected. Otherwise the first of the selected rows is used.
    if (rows.size() > 1 && current.isValid() && selection->isRowSelected(current.row()))
        return m_proxy.mapToSource(current).row();
    return m_proxy.mapToSource(rows.first()).row();
}

QList<int> DiscoveryWindow::selectedRows() const {
    const QItemSelectionModel* selection = m_window.deviceTable()->selectionModel();
    if (!selection) return {};
    QModelIndexList shown = selection->selectedRows();
    // Sorted by the row on screen before translation, so the result follows the table's order and
    // not the node list's. If shown rows 3 and 1 are list rows 2 and 9, the result is 9, 2.
    std::sort(shown.begin(), shown.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<int> rows;
    for (const QModelIndex& index : shown) rows << m_proxy.mapToSource(index).row();
    return rows;
}

// Selects a node by its row in the node list and tells whether the table could show it. selectRow
// sends selectionChanged, which connectTo has tied to discovery, so this opens the node just as a
// click does.
bool DiscoveryWindow::selectNode(int nodeListRow) {
    if (!m_nodes) return false;
    m_nodes->publish();  // a node listed in a burst may not be in the table yet
    const QModelIndex shown = m_proxy.mapFromSource(m_proxy.sourceModel()->index(nodeListRow, 0));
    // The index is invalid when the filter hides the node or the row does not exist. The selection
    // is then cleared, so that the table does not go on marking another node.
    if (!shown.isValid()) {
        clearSelection();
        return false;
    }
    m_window.deviceTable()->selectRow(shown.row());
    return true;
}

void DiscoveryWindow::clearSelection() {
    // There is no selection model until connectTo has given the table its model.
    if (QItemSelectionModel* selection = m_window.deviceTable()->selectionModel()) selection->clear();
}

// Locks the button and the table for the length of a scan; scanFinished has to follow to unlock
// them.
void DiscoveryWindow::scanStarted(int windowMs) {
    m_window.scanButton()->setEnabled(false);
    m_window.deviceTable()->setEnabled(false);
    // One tick a step of the bar's range, which the layout sets.
    QProgressBar* bar = m_window.scanProgress();
    // At least 1, because stepProgress divides by it.
    m_scanWindowMs = std::max(windowMs, 1);
    m_scanClock.start();
    bar->setValue(bar->minimum());
    // A 3000 ms window and a bar from 0 to 100 give a tick every 30 ms. The inner limit guards
    // against a bar without a range, the outer one against an interval of 0, which would fire
    // without pause.
    m_progressTick.start(std::max(1, m_scanWindowMs / std::max(1, bar->maximum() - bar->minimum())));
}

// The position comes from the clock and not from counting ticks, so late or lost ticks do not slow
// the bar.
void DiscoveryWindow::stepProgress() {
    QProgressBar* bar = m_window.scanProgress();
    const qint64 elapsed = std::min<qint64>(m_scanClock.elapsed(), m_scanWindowMs);
    const int span = bar->maximum() - bar->minimum();
    // 1500 ms of a 3000 ms window with a span of 100 gives 50. The product is formed in 64 bits
    // and divided last, so it neither overflows nor loses the fraction early.
    bar->setValue(bar->minimum() + static_cast<int>(elapsed * span / m_scanWindowMs));
    // The bar then stays full until scanFinished sets it back.
    if (elapsed >= m_scanWindowMs) m_progressTick.stop();
}

void DiscoveryWindow::scanFinished() {
    m_window.scanButton()->setEnabled(true);
    m_window.deviceTable()->setEnabled(true);
    // The scan may end before its window is over, so the timer can still be running; stopped
    // first, it cannot move the bar again after the reset.
    m_progressTick.stop();
    m_window.scanProgress()->setValue(m_window.scanProgress()->minimum());
}

void DiscoveryWindow::showNodeReport(const QString& report) { setText(m_window.nodeReport(), report); }

// ---- Panel sets ------------------------------------------------------------------

void DiscoveryWindow::showPanelSet(PanelSet set) {
    m_window.panelSets()->setCurrentWidget(set == PanelSet::Pixel ? m_window.voxirDeviceTabs()
                                                                  : m_window.deviceTabs());
    // Apply Settings waits for the node's record (enableDmxApply).
    if (set != PanelSet::Dmx) m_window.apply1()->setEnabled(false);
}

PanelSet DiscoveryWindow::shownPanelSet() const {
    // The hint page counts as Dmx here, as does any page other than the pixel tabs.
    return m_window.panelSets()->currentWidget() == m_window.voxirDeviceTabs() ? PanelSet::Pixel
                                                                               : PanelSet::Dmx;
}

void DiscoveryWindow::showFirstTab(PanelSet set) {
    (set == PanelSet::Pixel ? m_window.voxirDeviceTabs() : m_window.deviceTabs())->setCurrentIndex(0);
}

void DiscoveryWindow::showIdentity(PanelSet set, const discovery::NodeIdentity& identity) {
    // The OEM code goes into both copies of the network panel; everything after it goes only into
    // the copy of the given set.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir})
        setText(m_window.network(copy).oemCode, identity.oemCode);
    panels::NetworkPanel& network = m_window.network(copyOf(set));
    setText(network.macAddress, identity.macAddress);
    setText(network.nodeIPAddress, identity.ipAddress);
    setText(network.deviceType, identity.deviceType);
    setText(network.firmwareVersion, identity.firmwareVersion);
    setText(network.shortName, identity.shortName);
    setText(network.longName, identity.longName);
    // clearUserInterface hid these three boxes. The network settings, network mode and IGMP boxes
    // are not shown again here.
    for (QGroupBox* box : {network.macAddressBox, network.nodeIPAddressBox, network.nodeInformationBox})
        box->setVisible(true);
}

void DiscoveryWindow::showNetworkView(PanelSet set, bool shown) {
    m_window.network(copyOf(set)).setVisible(shown);
}

void DiscoveryWindow::showRecorderViews(bool shown) {
    // The options come with the node's settings record: its fill shows them.
    m_window.recorderOptions(PanelCopy::Dmx).setVisible(false);
    // Only the controls follow the argument; the options are hidden in either case.
    m_window.recorderControls(PanelCopy::Dmx).setVisible(shown);
}

void DiscoveryWindow::enableCommands(CommandGroup group, PanelSet set, bool enabled) {
    panels::NetworkPanel& network = m_window.network(copyOf(set));
    // Updating the name belongs to both groups, so the latest call decides it. The second button
    // is the group's own, and the other group's button keeps its state.
    panels::setOffered(network.updateName, enabled);
    panels::setOffered(group == CommandGroup::AddressChange ? network.updateNetwork
                                                            : network.updateFirmware,
                       enabled);
}

void DiscoveryWindow::enableDmxApply(bool enabled) { m_window.apply1()->setEnabled(enabled); }

void DiscoveryWindow::enablePixelApply(bool voxirApply, bool voxirPortAApply) {
    m_window.voxirApply()->setEnabled(voxirApply);
    m_window.voxirPortAApply()->setEnabled(voxirPortAApply);
}

void DiscoveryWindow::selectShow(PanelSet set, int index) {
    m_window.recorderControls(copyOf(set)).showSelector->setCurrentIndex(index);
}

void DiscoveryWindow::showShowDescription(PanelSet set, const QString& text) {
    setText(m_window.recorderControls(copyOf(set)).showDescription, text);
}

// The master script and the next show selector take turns: exactly one of the two, with its label,
// is made visible in both panel copies.
void DiscoveryWindow::showFollowOnSelectors(bool followOn) {
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        panels::RecorderControlsPanel& controls = m_window.recorderControls(copy);
        controls.masterScript->setVisible(!followOn);
        controls.masterScriptLabel->setVisible(!followOn);
        controls.nextShowSelector->setVisible(followOn);
        controls.nextShowFollowLabel->setVisible(followOn);
    }
}

// ---- Clearing --------------------------------------------------------------------

void DiscoveryWindow::showNotOpened(const QString& why) {
    // Call this after clearUserInterface, which makes the hint the current page but also puts its
    // standard text back; the other way round the reason would be lost.
    setText(m_window.noSelectionHint(), why);
    m_window.showPanelSide();
}

void DiscoveryWindow::clearUserInterface() {
    // 1.-3. The DMX set's network panel and the node report.
    panels::NetworkPanel& network = m_window.network(PanelCopy::Dmx);
    // Only the DMX copy's address texts are emptied. In both copies the boxes are hidden further
    // down.
    for (QLineEdit* field : {network.macAddress, network.nodeIPAddress, network.ipAddress,
                             network.subnetMask, network.gateway})
        setText(field, QString());
    for (QRadioButton* mode : {network.networkMode2Net, network.networkMode10Net,
                               network.networkModeDHCP, network.networkModeStatic})
        setChecked(mode, false);
    setText(network.deviceType, QStringLiteral("No device"));
    for (QLineEdit* field : {network.firmwareVersion, network.shortName, network.longName,
                             m_window.nodeReport(), network.oemCode})
        setText(field, QString());

    // 4. The recorder controls of both sets.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        panels::RecorderControlsPanel& controls = m_window.recorderControls(copy);
        setChecked(m_window.recorderOptions(copy).recordEnable, false);
        // Unlike the other values here this one goes back to on, so control of the selected node
        // is the starting state for the next node.
        setChecked(controls.controlSelectedNode, true);
        setText(controls.showDescription, QString());
        setText(controls.masterScript, QString());
        for (QLineEdit* field : {controls.freeSpaceValue, controls.volumeValue, controls.clockValue})
            setText(field, QString());
    }

    // 5.-6. Views and boxes that the fills show again.
    for (int port = 1; port <= MainWindow::kDmxPorts; ++port) m_window.port(port).setVisible(false);
    // The panel itself is shown while its boxes are hidden. This undoes an earlier
    // showNetworkView(false), and what fits the next node can then be shown box by box.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        panels::NetworkPanel& panel = m_window.network(copy);
        panel.setVisible(true);
        for (QGroupBox* box : {panel.macAddressBox, panel.nodeIPAddressBox, panel.networkSettingsBox,
                               panel.networkModeBox, panel.nodeInformationBox, panel.igmp2Box})
            box->setVisible(false);
        // Firmware update is withdrawn until enableCommands offers it again.
        panels::setOffered(panel.updateFirmware, false);
    }
    panels::PixelOutputPanel& pixels = m_window.pixelOutputs();
    pixels.modeView->setVisible(false);
    m_window.portA().setVisible(false);
    // Every output is hidden, so that none from the last pixel controller remains when the next
    // one is filled in.
    for (panels::PixelOutputView* output : pixels.outputs) output->setVisible(false);
    // Recorder options are the last node's until this node's record fills them.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir})
        m_window.recorderOptions(copy).setVisible(false);
    // Nothing of the next node has arrived yet to be written back.
    enablePixelApply(false, false);

    // The hint instead of empty tabs until a node's panel set is shown.
    setText(m_window.noSelectionHint(), MainWindow::noSelectionText());
    // From here until showPanelSet is called neither tab set is in view.
    m_window.panelSets()->setCurrentWidget(m_window.noSelectionHint());
    m_window.showPanelSide();
    // Also off for the DMX set; showPanelSet does not turn it on, only enableDmxApply does.
    m_window.apply1()->setEnabled(false);
}

}  // namespace zeph::ui
