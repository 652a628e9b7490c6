#include "Discovery.h"

#include <algorithm>

#include "QtText.h"

namespace zeph::discovery {

using protocol::ArtNetNode;
using protocol::Datagram;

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

Discovery::Discovery(DiscoveryView& view, const InterfaceLister& lister, LinkFactory linkFactory,
                     Alerts& alerts, PanelFills& fills, QObject* parent)
    : QObject(parent),
      m_view(view),
      m_lister(lister),
      m_linkFactory(std::move(linkFactory)),
      m_fills(fills),
      m_gate([this](const QByteArray& d, const QString& host) { didReceiveData(d, host); }),
      m_holdingAlerts(alerts, m_gate) {
    m_scanTimer.setSingleShot(true);
    m_scanTimer.setInterval(kScanWindowMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &Discovery::finishedScan);
}

Discovery::~Discovery() = default;

// ---- Start-up ------------------------------------------------------------------

void Discovery::awakeFromNib() { m_view.showPanelSet(PanelSet::Dmx); }

void Discovery::applicationDidFinishLaunching() {
    m_interfaces.clear();
    m_nodes.clear();
    m_view.enableCommands(CommandGroup::AddressChange, PanelSet::Dmx, false);
    clearUserInterface();
    readInterfaces();
    QStringList items;
    for (qsizetype i = 0; i < m_interfaces.size(); ++i) {
        items << QStringLiteral("%1 / %2").arg(m_interfaces.interfaceAddressList[i],
                                               m_interfaces.interfaceSubnetList[i]);
    }
    m_view.showInterfaces(items);
    EnableDisableControls(1);
    interfaceIPSelector();
}

void Discovery::readInterfaces() { m_interfaces = usableInterfaces(m_lister.entries()); }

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
    m_view.scanStarted(kScanWindowMs);
    m_view.showPanelSet(PanelSet::Dmx);
    m_view.showFirstTab(PanelSet::Dmx);
    m_view.showFirstTab(PanelSet::Pixel);
    clearUserInterface();
    m_nodes.clear();

    send(ArtNetNode().CreateArtPoll(), broadcastDestination());

    m_scanTimer.start();
}

void Discovery::finishedScan() { m_view.scanFinished(); }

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
        SettingsRecord record;
    };
    static constexpr SettingsReply kSettingsReplies[] = {
        {&ArtNetNode::inputKorvaneSettingsNewReply, &ArtNetNode::GetSettingsNewMACAddress, true,
         &PanelFills::fillNetworkTabSettingsNew, &PanelFills::fillPortTabsNew,
         SettingsRecord::Extended},
        {&ArtNetNode::inputKorvaneSettingsReply, &ArtNetNode::GetSettingsMACAddress, true,
         &PanelFills::fillNetworkTab, &PanelFills::fillPortTabs, SettingsRecord::Legacy},
        {&ArtNetNode::inputKorvaneVoxirSettingsReply, &ArtNetNode::GetVoxirSettingsMACAddress,
         false, &PanelFills::fillVoxirNetworkTab, &PanelFills::fillVoxirTabs,
         SettingsRecord::Pixel},
    };
    ArtNetNode* selected = selectedNode();
    for (const SettingsReply& kind : kSettingsReplies) {
        if (!((*candidate).*kind.input)(bytes)) continue;
        // Only for the selected node, recognised by the MAC inside the record.
        if (!selected || selected->GetMACAddress() != ((*candidate).*kind.mac)()) return;
        (selected->*kind.input)(bytes);
        if (kind.dmx) m_view.enableCommands(CommandGroup::AddressChange, PanelSet::Dmx, true);
        m_view.showNetworkView(kind.dmx ? PanelSet::Dmx : PanelSet::Pixel, true);
        (m_fills.*kind.fillNetwork)(*selected);
        (m_fills.*kind.fillPorts)(*selected);
        if (pixelSetShown()) pixelRecordArrived(*selected, kind.record);
        return;
    }
    if (candidate->inputArtTrigger(bytes)) {
        // Only the selected node may speak to its recorder controls: anything
        // else could plant a description or script that "write" sends on.
        if (!selected || qs(selected->GetIPAddress()) != sourceHost) return;
        if (m_hooks.artTriggerReply) m_hooks.artTriggerReply(*candidate);
    }
}

void Discovery::pixelRecordArrived(ArtNetNode& node, SettingsRecord record) {
    if (record == SettingsRecord::Pixel) {
        m_pixelRecords.pixel = true;
    } else if ((record == SettingsRecord::Legacy) == (node.GetFirmwareVersionHi() < 3)) {
        m_pixelRecords.portA = true;
        // Overtaken by the pixel reply: its network fill read the network
        // mode and IGMP period before this record was in.
        if (m_pixelRecords.pixel) m_fills.fillVoxirNetworkTab(node);
    }
    // Port A's write also collects the network copy, which the pixel reply fills.
    m_view.enablePixelApply(m_pixelRecords.pixel, m_pixelRecords.portA && m_pixelRecords.pixel);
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
        m_view.showNodeReport(qs(candidate->GetNodeReport()));
    m_nodes.at(row)->inputArtPollReply(bytes);
    m_nodes.rowUpdated(row);
}

void Discovery::PollSelectedNode() {
    if (ArtNetNode* node = selectedNode()) send(node->CreateArtPoll(), qs(node->GetIPAddress()));
}

// ---- State -----------------------------------------------------------------------

int Discovery::selectedInterface() const {
    const int index = m_view.selectedInterface();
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

int Discovery::selectedRow() const { return m_view.selectedRow(); }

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

bool Discovery::pixelSetShown() const { return m_view.shownPanelSet() == PanelSet::Pixel; }

}  // namespace zeph::discovery
