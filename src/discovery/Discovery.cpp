#include "Discovery.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "QtText.h"

namespace zeph::discovery {

using protocol::ArtNetNode;
using protocol::Datagram;

namespace {

constexpr int kHighestShow = 255;

}  // namespace

Datagram toDatagram(const QByteArray& bytes) {
    Datagram d(static_cast<std::size_t>(bytes.size()));
    std::transform(bytes.begin(), bytes.end(), d.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return d;
}

QByteArray toByteArray(const Datagram& datagram) {
    QByteArray bytes(static_cast<qsizetype>(datagram.size()), '\0');
    std::transform(datagram.begin(), datagram.end(), bytes.begin(),
                   [](std::uint8_t b) { return static_cast<char>(b); });
    return bytes;
}

Discovery::Discovery(Controls& controls, const InterfaceLister& lister, LinkFactory linkFactory,
                     Alerts& alerts, PanelFills& fills, QObject* parent)
    : QObject(parent),
      m_controls(controls),
      m_lister(lister),
      m_linkFactory(std::move(linkFactory)),
      m_fills(fills),
      m_gate([this](const QByteArray& d, const QString& host) { didReceiveData(d, host); }),
      m_holdingAlerts(alerts, m_gate) {
    m_scanTimer.setSingleShot(true);
    m_scanTimer.setInterval(kScanWindowMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &Discovery::finishedScan);

    if (auto* button = m_controls.get<QAbstractButton>(QStringLiteral("scan")))
        connect(button, &QAbstractButton::clicked, this, [this] { scan(); });
    if (auto* popup = m_controls.get<QComboBox>(QStringLiteral("ipSelect")))
        connect(popup, &QComboBox::activated, this, [this] { interfaceIPSelector(); });
    if (auto* table = m_controls.get<QTableView>(QStringLiteral("deviceTable"))) {
        table->setModel(&m_nodes);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->horizontalHeader()->setStretchLastSection(true);
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { tableViewSelectionDidChange(); });
    }
    if (auto* bar = m_controls.get<QProgressBar>(QStringLiteral("scanProgress"))) {
        bar->setRange(0, kScanWindowMs);
        bar->setValue(0);
        bar->setTextVisible(false);
        m_progress = new QPropertyAnimation(bar, "value", this);
        m_progress->setStartValue(0);
        m_progress->setEndValue(kScanWindowMs);
        m_progress->setDuration(kScanWindowMs);
    }
    connect(&m_nodes, &QAbstractItemModel::rowsInserted, this, &Discovery::updateNodeCount);
    connect(&m_nodes, &QAbstractItemModel::rowsRemoved, this, &Discovery::updateNodeCount);
    connect(&m_nodes, &QAbstractItemModel::modelReset, this, &Discovery::updateNodeCount);
    updateNodeCount();
}

Discovery::~Discovery() = default;

// ---- Start-up ------------------------------------------------------------------

void Discovery::awakeFromNib() { showPanelSet(false); }

void Discovery::applicationDidFinishLaunching() {
    m_interfaces.clear();
    m_nodes.clear();
    if (auto* field = m_controls.get<QLineEdit>(QStringLiteral("universe1Text")))
        m_defaultBackground = field->palette().color(QPalette::Base);
    m_controls.setEnabled(QStringLiteral("updateNetwork"), false);
    m_controls.setEnabled(QStringLiteral("updateName"), false);
    clearUserInterface();
    readInterfaces();
    if (auto* popup = m_controls.get<QComboBox>(QStringLiteral("ipSelect"))) {
        for (qsizetype i = 0; i < m_interfaces.size(); ++i) {
            popup->addItem(QStringLiteral("%1 / %2").arg(m_interfaces.interfaceAddressList[i],
                                                         m_interfaces.interfaceSubnetList[i]));
        }
    }
    fillShowMenus();
    EnableDisableControls(1);
    m_controls.setCurrentIndex(QStringLiteral("ipSelect"), 0);
    interfaceIPSelector();
}

void Discovery::readInterfaces() { m_interfaces = usableInterfaces(m_lister.entries()); }

void Discovery::fillShowMenus() {
    // Item 0 comes from the layout; an item's index is its show number.
    static const QStringList menus{QStringLiteral("showSelector"),
                                   QStringLiteral("showSelectorVoxir"),
                                   QStringLiteral("nextShowSelector"),
                                   QStringLiteral("nextShowSelectorVoxir")};
    QStringList titles;
    for (int n = 1; n < kHighestShow; ++n) titles.append(QStringLiteral("Show %1").arg(n));
    titles.append(QStringLiteral("Show 255 (Blackout)"));
    for (const QString& name : menus)
        if (auto* popup = m_controls.get<QComboBox>(name)) popup->addItems(titles);
}

void Discovery::interfaceIPSelector() {
    m_link.reset();
    m_link = m_linkFactory();
    if (m_link) {
        connect(m_link.get(), &DatagramLink::received, &m_gate, &DatagramGate::offer);
    }
    scan();
}

// ---- Scan ------------------------------------------------------------------------

void Discovery::scan() {
    m_controls.setEnabled(QStringLiteral("scan"), false);
    showPanelSet(false);
    for (const char* name : {"deviceTabs", "voxirDeviceTabs"})
        if (auto* tabs = m_controls.get<QTabWidget>(QString::fromLatin1(name)))
            tabs->setCurrentIndex(0);
    m_controls.setEnabled(QStringLiteral("deviceTable"), false);
    clearUserInterface();
    m_nodes.clear();

    send(ArtNetNode().CreateArtPoll(), broadcastDestination());

    m_scanTimer.start();
    if (m_progress) {
        m_progress->stop();
        m_progress->start();
    }
}

void Discovery::finishedScan() {
    m_controls.setEnabled(QStringLiteral("scan"), true);
    m_controls.setEnabled(QStringLiteral("deviceTable"), true);
    if (m_progress) {
        m_progress->stop();
        if (auto* bar = m_controls.get<QProgressBar>(QStringLiteral("scanProgress")))
            bar->setValue(0);
    }
}

void Discovery::updateNodeCount() {
    const int n = m_nodes.size();
    m_controls.setText(QStringLiteral("nodeCount"),
                       n == 0 ? QStringLiteral("No nodes")
                       : n == 1 ? QStringLiteral("1 node")
                                : QStringLiteral("%1 nodes").arg(n));
}

// ---- Reply dispatch --------------------------------------------------------------

void Discovery::didReceiveData(const QByteArray& data, const QString& sourceHost) {
    const QString own = ownAddress();
    if (!own.isEmpty() && sourceHost == own) return;

    const Datagram bytes = toDatagram(data);
    auto candidate = std::make_unique<ArtNetNode>();

    if (candidate->inputArtPollReply(bytes)) {
        inputPollReply(std::move(candidate), bytes);
        return;
    }

    // The settings replies, in the order they are offered.
    struct SettingsReply {
        bool (ArtNetNode::*input)(protocol::Bytes);
        std::string (ArtNetNode::*mac)() const;
        bool dmx;  // enables the update buttons and shows the DMX network tab
        void (PanelFills::*fillNetwork)(ArtNetNode&);
        void (PanelFills::*fillPorts)(ArtNetNode&);
    };
    static constexpr SettingsReply kSettingsReplies[] = {
        {&ArtNetNode::inputKorvaneSettingsNewReply, &ArtNetNode::GetSettingsNewMACAddress, true,
         &PanelFills::fillNetworkTabSettingsNew, &PanelFills::fillPortTabsNew},
        {&ArtNetNode::inputKorvaneSettingsReply, &ArtNetNode::GetSettingsMACAddress, true,
         &PanelFills::fillNetworkTab, &PanelFills::fillPortTabs},
        {&ArtNetNode::inputKorvaneVoxirSettingsReply, &ArtNetNode::GetVoxirSettingsMACAddress,
         false, &PanelFills::fillVoxirNetworkTab, &PanelFills::fillVoxirTabs},
    };
    ArtNetNode* selected = selectedNode();
    for (const SettingsReply& kind : kSettingsReplies) {
        if (!((*candidate).*kind.input)(bytes)) continue;
        // Only for the selected node, recognised by the MAC inside the record.
        if (!selected || selected->GetMACAddress() != ((*candidate).*kind.mac)()) return;
        (selected->*kind.input)(bytes);
        if (kind.dmx) {
            m_controls.setEnabled(QStringLiteral("updateNetwork"), true);
            m_controls.setEnabled(QStringLiteral("updateName"), true);
        }
        m_controls.setShown(kind.dmx ? QStringLiteral("networkTabView")
                                     : QStringLiteral("voxirNetworkTabView"),
                            true);
        (m_fills.*kind.fillNetwork)(*selected);
        (m_fills.*kind.fillPorts)(*selected);
        return;
    }
    if (candidate->inputArtTrigger(bytes)) {
        // Only the selected node may speak to its recorder controls: anything
        // else could plant a description or script that "write" sends on.
        if (!selected || qs(selected->GetIPAddress()) != sourceHost) return;
        if (m_hooks.artTriggerReply) m_hooks.artTriggerReply(*candidate);
    }
}

void Discovery::inputPollReply(std::unique_ptr<ArtNetNode> candidate, const Datagram& bytes) {
    // Only a node's root device is listed.
    const int bindIndex = candidate->GetBindIndex();
    if (bindIndex != 0 && bindIndex != 1) return;

    const QString ip = qs(candidate->GetIPAddress());
    const int row = m_nodes.indexOf(ip);
    if (row < 0) {
        m_nodes.append(std::move(candidate));
        return;
    }
    if (ArtNetNode* selected = selectedNode(); selected && qs(selected->GetIPAddress()) == ip)
        m_controls.setText(QStringLiteral("nodeReport"), qs(candidate->GetNodeReport()));
    m_nodes.at(row)->inputArtPollReply(bytes);
    m_nodes.rowUpdated(row);
}

void Discovery::PollSelectedNode() {
    if (ArtNetNode* node = selectedNode()) send(node->CreateArtPoll(), qs(node->GetIPAddress()));
}

// ---- State -----------------------------------------------------------------------

int Discovery::selectedInterface() const {
    const int index = m_controls.currentIndex(QStringLiteral("ipSelect"));
    return index >= 0 && index < m_interfaces.size() ? index : -1;
}

QString Discovery::ownAddress() const {
    const int i = selectedInterface();
    return i < 0 ? QString() : m_interfaces.interfaceAddressList[i];
}

QString Discovery::selectedSubnet() const {
    const int i = selectedInterface();
    return i < 0 ? QString() : m_interfaces.interfaceSubnetList[i];
}

QString Discovery::selectedBroadcast() const {
    const int i = selectedInterface();
    return i < 0 ? kLimitedBroadcast : m_interfaces.interfaceBroadcastList[i];
}

int Discovery::selectedRow() const {
    auto* table = m_controls.get<QTableView>(QStringLiteral("deviceTable"));
    if (!table || !table->selectionModel()) return -1;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

ArtNetNode* Discovery::selectedNode() const { return m_nodes.at(selectedRow()); }

bool Discovery::settingsBroadcast() const {
    return m_hooks.settingsBroadcast && m_hooks.settingsBroadcast();
}

QString Discovery::settingsDestination(const ArtNetNode& node) const {
    return settingsBroadcast() ? broadcastDestination() : qs(node.GetIPAddress());
}

QString Discovery::broadcastDestination() const {
    return m_interfaces.size() > 1 ? selectedBroadcast() : kLimitedBroadcast;
}

void Discovery::send(const Datagram& datagram, const QString& host) {
    if (!m_link || datagram.empty() || host.isEmpty()) return;
    m_link->send(toByteArray(datagram), host, protocol::kArtNetPort);
}

void Discovery::showPanelSet(bool pixel) {
    auto* stack = m_controls.get<QStackedWidget>(QStringLiteral("panelSets"));
    QWidget* set = m_controls.widget(pixel ? QStringLiteral("voxirDeviceTabs")
                                           : QStringLiteral("deviceTabs"));
    if (stack && set) stack->setCurrentWidget(set);
}

bool Discovery::pixelSetShown() const {
    auto* stack = m_controls.get<QStackedWidget>(QStringLiteral("panelSets"));
    return stack && stack->currentWidget() == m_controls.widget(QStringLiteral("voxirDeviceTabs"));
}

}  // namespace zeph::discovery
