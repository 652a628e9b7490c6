#include "Discovery.h"

#include <algorithm>
#include <utility>

#include "QtText.h"
#include "protocol/Framing.h"
#include "protocol/RecordKinds.h"

namespace zeph::discovery {

using protocol::ArtNetNode;
using protocol::Datagram;

Datagram toDatagram(const QByteArray& bytes) {
    Datagram d(static_cast<std::size_t>(bytes.size()));
    // Where char is signed, a byte of 0xFF reads as -1; the cast turns it into 255.
    std::transform(bytes.begin(), bytes.end(), d.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return d;
}

namespace {

// "1 node", "2 nodes": the count, then the words for one or for more.
QString counted(std::size_t n, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

}  // namespace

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
    // Keep Polling's first poll is timed from the scan's: a window that ends
    // late would make the gap between them longer than the nodes allow.
    m_scanTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_scanTimer, &QTimer::timeout, this, &Discovery::finishedScan);
    connect(&m_gate, &DatagramGate::droppedChanged, this, &Discovery::showDropped);
    // Without an interface no subnet is known to be left.
    m_nodes.setSubnetTest([this](const ArtNetNode& node) {
        const QString own = ownAddress();
        return own.isEmpty() ||
               node.CheckSubnetRange(own.toStdString(), selectedSubnet().toStdString());
    });
}

Discovery::~Discovery() = default;

// ---- Start-up ------------------------------------------------------------------

void Discovery::awakeFromNib() { m_view.showPanelSet(PanelSet::Dmx); }

void Discovery::applicationDidFinishLaunching() {
    m_interfaces.clear();
    m_interfacesShown = false;
    m_nodes.clear();
    m_earlyBound.clear();
    m_view.enableCommands(CommandGroup::AddressChange, PanelSet::Dmx, false);
    clearUserInterface();
    readInterfaces();
    EnableDisableControls(1);
    interfaceIPSelector();
}

void Discovery::readInterfaces() {
    InterfaceLists now = usableInterfaces(m_lister.entries());
    if (m_interfacesShown && now == m_interfaces) return;
    // The chosen interface stays chosen where it is still listed.
    const int chosen = selectedInterface();
    const std::optional<std::pair<QString, QString>> kept =
        chosen < 0 ? std::nullopt
                   : std::optional(std::pair(m_interfaces.interfaceNameList[chosen],
                                             m_interfaces.interfaceAddressList[chosen]));
    m_interfaces = std::move(now);
    m_interfacesShown = true;
    QStringList items;
    int index = m_interfaces.size() > 0 ? 0 : -1;
    for (qsizetype i = 0; i < m_interfaces.size(); ++i) {
        items << QStringLiteral("%1 / %2 (%3)")
                     .arg(m_interfaces.interfaceAddressList[i], m_interfaces.interfaceSubnetList[i],
                          m_interfaces.interfaceNameList[i]);
        if (kept && kept->first == m_interfaces.interfaceNameList[i] &&
            kept->second == m_interfaces.interfaceAddressList[i])
            index = static_cast<int>(i);
    }
    m_view.showInterfaces(items);
    m_view.chooseInterface(index);
    m_usedInterface = index;
    m_view.showCondition(Condition::NoInterface,
                         m_interfaces.size() > 0
                             ? QString()
                             : QStringLiteral("No network interface with a link: connect the "
                                              "lighting network, then Scan again"));
}

void Discovery::interfaceIPSelector() {
    if (!leaveOpenNode()) {
        m_view.chooseInterface(m_usedInterface);
        return;
    }
    m_usedInterface = m_view.selectedInterface();
    openEndpoint();
    scan();
}

void Discovery::openEndpoint() {
    m_link.reset();
    m_link = m_startupPoll.link ? std::move(m_startupPoll.link) : m_linkFactory();
    m_endpointFresh = true;
    if (!m_link) return;
    connect(m_link.get(), &DatagramLink::received, &m_gate, &DatagramGate::offer);
    // A batch of datagrams lists its new nodes in one insertion.
    connect(m_link.get(), &DatagramLink::batchStarted, &m_nodes, &NodeList::beginBatch);
    connect(m_link.get(), &DatagramLink::batchFinished, &m_nodes, &NodeList::endBatch);
    // Each count starts afresh with the endpoint and follows its totals.
    const auto following = [this](LinkCount& count) {
        count = {};
        return [this, &count](std::size_t total) {
            count.total = total;
            showDropped();
        };
    };
    connect(m_link.get(), &DatagramLink::overflowed, this, following(m_linkOverflowed));
    connect(m_link.get(), &DatagramLink::oversized, this, following(m_linkOversized));
    showReceiveBuffer();
    connect(m_link.get(), &DatagramLink::sendFailed, this,
            [this](const QString& host, const QString& reason) {
                m_sendFailed = true;
                const ArtNetNode* node = m_nodes.at(m_nodes.indexOf(host));
                m_view.showOutcome(QStringLiteral("Could not send to %1: %2")
                                       .arg(node ? nodeName(*node) : host, reason));
                m_staleOutcome = StaleOutcome::SendFailed;
            });
    const QString error = m_link->bindError();
    m_view.showCondition(
        Condition::PortNotBound,
        error.isEmpty() ? QString()
                        : QStringLiteral("UDP port 6454 is held by another program: no node "
                                         "can answer (%1)")
                              .arg(error));
    if (error.isEmpty() || m_bindRefusalShown) return;
    m_bindRefusalShown = true;
    alerts().run(Alert::refusal(
        QStringLiteral("UDP Port 6454 Is In Use"),
        QStringLiteral("Another program holds UDP port 6454 without sharing it, so no node's "
                       "reply can reach this program.\rClose that program or let it share the "
                       "port, then Scan again."),
        QStringLiteral("OK")));
}

bool Discovery::portBound() const { return m_link && m_link->bindError().isEmpty(); }

// ---- Scan ------------------------------------------------------------------------

bool Discovery::scan() {
    if (!leaveOpenNode()) return false;
    // An interface may have come up or gone down since the last scan.
    readInterfaces();
    // Each scan tries the port again while another program holds it.
    if (m_link && !portBound() && !m_endpointFresh) openEndpoint();
    m_endpointFresh = false;
    // The start-up poll stands for the first scan's when it went to the same place.
    const bool polledAtStartup = std::exchange(m_startupPoll.sent, false) &&
                                 m_startupPoll.destination == broadcastDestination();
    m_keepPolling.scanStarted(polledAtStartup ? m_startupPoll.sentAt.elapsed() : 0);
    m_view.scanStarted(kScanWindowMs);
    m_view.showPanelSet(PanelSet::Dmx);
    m_view.showFirstTab(PanelSet::Dmx);
    m_view.showFirstTab(PanelSet::Pixel);
    clearUserInterface();
    m_nodes.clear();
    m_earlyBound.clear();
    m_nodesDropped = 0;
    m_linkOverflowed.atScan = m_linkOverflowed.total;
    m_linkOversized.atScan = m_linkOversized.total;
    m_gate.resetDropped();
    showDropped();
    m_takenReplies.clear();
    showPortSharing();

    if (!polledAtStartup) send(ArtNetNode().CreateArtPoll(), broadcastDestination());

    m_scanTimer.start();
    showConflicts();
    return true;
}

void Discovery::finishedScan() {
    m_view.scanFinished();
    m_keepPolling.scanEnded();
    const int n = m_nodes.size();
    showOutcome(n == 0   ? QStringLiteral("Scan: no node answered")
                : n == 1 ? QStringLiteral("Scan: 1 node answered")
                         : QStringLiteral("Scan: %1 nodes answered").arg(n));
    // Until a node answers later (Keep Polling, a node's own reply).
    if (n == 0) m_staleOutcome = StaleOutcome::NoNodeAnswered;
}

// ---- Reply dispatch --------------------------------------------------------------

void Discovery::didReceiveData(const QByteArray& data, const QString& sourceHost) {
    const QString own = ownAddress();
    if (!own.isEmpty() && sourceHost == own) return;
    m_takenReplies.heard(sourceHost);

    const Datagram bytes = toDatagram(data);
    // The RDM answers go to the RDM layer, which reads them itself.
    for (const protocol::OpCode rdm : {protocol::OpCode::TodData, protocol::OpCode::Rdm}) {
        if (!protocol::isPacket(bytes, rdm, 0)) continue;
        if (m_rdm) m_rdm->rdmDatagram(bytes, sourceHost);
        return;
    }
    auto candidate = std::make_unique<ArtNetNode>();

    if (candidate->inputArtPollReply(bytes)) {
        inputPollReply(std::move(candidate), bytes);
        return;
    }

    ArtNetNode* selected = selectedNode();
    for (const protocol::RecordKind& kind : protocol::recordKinds()) {
        if (!((*candidate).*kind.input)(bytes)) continue;
        const std::string mac = ((*candidate).*kind.mac)();
        const ReplyUse use = m_hooks.settingsReply
                                 ? m_hooks.settingsReply(kind.kind, mac, sourceHost, bytes)
                                 : ReplyUse::Show;
        // Only for the open node, recognised by the MAC inside the record,
        // from where that node answers, and while its address is its own.
        if (!selected || selected != openNode() || selected->GetMACAddress() != mac) return;
        if (!settingsSourceAccepted(*selected, kind.kind, sourceHost) || inConflict(*selected))
            return;
        (selected->*kind.input)(bytes);
        if (use == ReplyUse::StoreOnly) return;
        showSettings(*selected, kind.kind);
        return;
    }
    if (candidate->inputArtTrigger(bytes)) {
        // Only the selected node may speak to its recorder controls: anything
        // else could plant a description or script that "write" sends on.
        if (!selected || qs(selected->GetIPAddress()) != sourceHost) return;
        if (m_hooks.artTriggerReply) m_hooks.artTriggerReply(*candidate);
    }
}

void Discovery::showSettings(ArtNetNode& node, protocol::SettingsRecordKind record) {
    // A DMX settings record enables the update buttons and shows the DMX network tab.
    const bool dmx = record != protocol::SettingsRecordKind::Voxir;
    if (dmx) m_view.enableCommands(CommandGroup::AddressChange, PanelSet::Dmx, true);
    m_view.showNetworkView(dmx ? PanelSet::Dmx : PanelSet::Pixel, true);
    m_fills.fillRecord(node, record);
    if (pixelSetShown()) {
        pixelRecordArrived(node, record);
    } else if (record == node.SettingsGeneration()) {
        m_view.enableDmxApply(true);
    }
    emit recordShown(qs(node.GetMACAddress()), record);
}

void Discovery::showStoredSettings(ArtNetNode& node) {
    // In the dispatch's order: a pixel controller's port A record before its pixel record.
    const auto used = protocol::recordsUsedBy(node);
    for (const protocol::RecordKind& kind : protocol::recordKinds()) {
        if (std::find(used.begin(), used.end(), kind.kind) != used.end() && (node.*kind.valid)())
            showSettings(node, kind.kind);
    }
}

bool Discovery::settingsSourceAccepted(const ArtNetNode& node, protocol::SettingsRecordKind kind,
                                       const QString& sourceHost) const {
    if (sourceHost == qs(node.GetIPAddress())) return true;
    if (m_hooks.awaitsAnswerFrom && m_hooks.awaitsAnswerFrom(node.GetMACAddress(), sourceHost))
        return true;
    // A node outside the subnet, read by broadcast, may answer from the
    // address its record gives it rather than the one its poll reply claims.
    if (!settingsBroadcast()) return false;
    const std::string stated = node.SettingsIPAddress(kind);
    return !stated.empty() && sourceHost == qs(stated);
}

// The two records may arrive in either order, so each sets its own flag and the buttons follow
// from both: the pixel record alone enables voxirApply, port A's alone enables neither, and both
// together enable both.
void Discovery::pixelRecordArrived(ArtNetNode& node, protocol::SettingsRecordKind record) {
    using protocol::SettingsRecordKind;
    if (record == SettingsRecordKind::Voxir) {
        m_pixelRecords.pixel = true;
    } else if ((record == SettingsRecordKind::Legacy) == node.UsesLegacySettings()) {
        // Reached by a Legacy record from a node with legacy settings, or a SettingsNew record
        // from one without. The crossed pairs set no flag.
        m_pixelRecords.portA = true;
        // Overtaken by the pixel reply: its network fill read the network
        // mode and IGMP period before this record was in.
        if (m_pixelRecords.pixel) m_fills.fillVoxirNetworkTab(node);
    }
    // Port A's write also collects the network copy, which the pixel reply fills.
    m_view.enablePixelApply(m_pixelRecords.pixel, m_pixelRecords.portA && m_pixelRecords.pixel);
}

void Discovery::inputPollReply(std::unique_ptr<ArtNetNode> candidate, const Datagram& bytes) {
    // Only a node's root device (bind index 0 or 1) is listed; its bound
    // devices answer from its address with the next groups of ports.
    const bool bound = candidate->GetBindIndex() >= NodeList::kFirstBoundIndex;

    const QString ip = qs(candidate->GetIPAddress());
    const QString mac = qs(candidate->GetMACAddress());
    int row = m_nodes.indexOf(ip);
    if (row >= 0) {
        if (conflicts(row, mac)) return;
        if (bound) {
            m_nodes.setBoundPorts(row, candidate->GetBindIndex(), candidate->GetPortAddresses());
            return;
        }
    } else if (bound) {
        // The root's reply lists the node (or moves its row here) and takes these ports.
        if (!m_earlyBound.hold(ip, candidate->GetBindIndex(), {mac, candidate->GetPortAddresses()}))
            showDropped();
        return;
    } else {
        // A listed MAC at a new address: that node moved (an address change,
        // Fix My Device, DHCP), its row follows it.
        row = m_nodes.indexOfMac(NodeList::macKey(*candidate));
        if (row < 0) {
            const bool awaited = qs(candidate->GetIPAddress()) == m_awaitedAddress;
            if (!m_nodes.append(std::move(candidate))) {
                ++m_nodesDropped;
                showDropped();
            }
            outcomeEnded(StaleOutcome::NoNodeAnswered);
            if (awaited) outcomeEnded(StaleOutcome::NodeAwaited);
            if (m_nodes.indexOf(ip) >= 0) {
                applyEarlyBoundReplies(ip);
                emit pollReplied(ip);
            }
            return;
        }
    }
    if (row == selectedRow()) m_view.showNodeReport(shownText(candidate->GetNodeReport()));
    m_nodes.at(row)->inputArtPollReply(bytes);
    m_nodes.replied(row);
    applyEarlyBoundReplies(ip);
    emit pollReplied(ip);  // the address the node now has
}

bool Discovery::conflicts(int row, const QString& mac) {
    // A row keeps the MAC it was listed with: another device at its address
    // is a conflict, not a new identity for the row.
    const QString listedMac = NodeList::macKey(*m_nodes.at(row));
    if (listedMac.isEmpty() || mac == listedMac) return false;
    addressConflict(row, mac);
    return true;
}

void Discovery::applyEarlyBoundReplies(const QString& ip) {
    const int row = m_nodes.indexOf(ip);
    if (row < 0) return;
    for (auto& [bindIndex, reply] : m_earlyBound.take(ip)) {
        if (!conflicts(row, reply.mac))
            m_nodes.setBoundPorts(row, bindIndex, std::move(reply.portAddresses));
    }
}

void Discovery::addressConflict(int row, const QString& otherMac) {
    if (!m_nodes.setConflict(row, otherMac)) return;
    showConflicts();
    if (row != selectedRow()) return;
    clearUserInterface();
    mayCommand(*m_nodes.at(row));  // says why the panels closed
}

void Discovery::showConflicts() {
    const QStringList addresses = m_nodes.conflictedAddresses();
    QString text;
    if (addresses.size() == 1) {
        text = QStringLiteral("Two devices answer at %1 (MAC %2): its commands are off until a scan")
                   .arg(addresses.first(), m_nodes.conflictingMacs(m_nodes.indexOf(addresses.first())));
    } else if (!addresses.isEmpty()) {
        text = QStringLiteral("Two devices answer at each of %1: their commands are off until a scan")
                   .arg(addresses.join(QStringLiteral(", ")));
    }
    m_view.showCondition(Condition::AddressConflict, text);
}

// Compares bytes and shows KiB: 4194304 asked and 425984 granted reads as 416 KiB of 4096 KiB. A
// grant of 0 means the link has no such buffer and shows nothing.
void Discovery::showReceiveBuffer() {
    const int asked = m_link ? m_link->receiveBufferAsked() : 0;
    const int granted = m_link ? m_link->receiveBufferGranted() : 0;
    m_view.showCondition(
        Condition::ReceiveBuffer,
        granted <= 0 || granted >= asked
            ? QString()
            : QStringLiteral("The system grants a receive buffer of %1 KiB of the %2 KiB asked "
                             "for: raise net.core.rmem_max for bursts of replies (see README)")
                  .arg(granted / 1024)
                  .arg(asked / 1024));
}

void Discovery::showDropped() {
    QStringList parts;
    if (m_nodesDropped > 0) {
        parts << QStringLiteral("%1 beyond the %2 listed")
                     .arg(counted(m_nodesDropped, QStringLiteral("node"), QStringLiteral("nodes")))
                     .arg(NodeList::kMaxNodes);
    }
    if (const std::size_t n = m_earlyBound.dropped(); n > 0) {
        parts << counted(n, QStringLiteral("bound-device reply that came before its node's"),
                         QStringLiteral("bound-device replies that came before their node's")) +
                     QStringLiteral(" (more than %1 addresses waiting)")
                         .arg(EarlyBoundReplies::kMaxAddresses);
    }
    if (const std::size_t n = m_linkOverflowed.sinceScan(); n > 0) {
        parts << counted(n, QStringLiteral("datagram that arrived faster than it could be handled"),
                         QStringLiteral("datagrams that arrived faster than they could be handled"));
    }
    if (const std::size_t n = m_linkOversized.sinceScan(); n > 0) {
        parts << counted(n, QStringLiteral("datagram too long to read"),
                         QStringLiteral("datagrams too long to read"));
    }
    if (const std::size_t n = m_gate.dropped(); n > 0) {
        parts << counted(n, QStringLiteral("datagram that arrived while an alert was open"),
                         QStringLiteral("datagrams that arrived while an alert was open"));
    }
    m_view.showCondition(Condition::Dropped, parts.isEmpty() ? QString()
                                                             : QStringLiteral("Dropped: ") +
                                                                   parts.join(QStringLiteral(", ")));
}

void Discovery::pollAgain() {
    m_nodes.pollSent();
    m_takenReplies.pollSent();
    showPortSharing();
    send(ArtNetNode().CreateArtPoll(), broadcastDestination());
}

void Discovery::showPortSharing() {
    // Only a bound endpoint shares the port; one that is not is on the status line already.
    const QList<PortSharing::Holder> holders =
        portBound() ? m_portSharing.otherHolders(protocol::kArtNetPort) : QList<PortSharing::Holder>{};
    m_view.showCondition(Condition::PortShared,
                         PortSharing::statusText(holders, protocol::kArtNetPort,
                                                 m_takenReplies.describe()));
}

// Goes to the node's own address, so other nodes are not asked; the answer comes back through
// inputPollReply.
void Discovery::PollSelectedNode() {
    if (ArtNetNode* node = selectedNode()) send(node->CreateArtPoll(), qs(node->GetIPAddress()));
}

// ---- State -----------------------------------------------------------------------

int Discovery::selectedInterface() const {
    // The view's index is checked against the lists, as the callers below use the result to index
    // them and test only for a negative value.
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

// Gives the interface's own broadcast address even when it is the only one listed, where
// broadcastDestination() gives the limited one.
QString Discovery::selectedBroadcast() const {
    const int i = selectedInterface();
    return i < 0 ? kLimitedBroadcast : m_interfaces.interfaceBroadcastList[i];
}

int Discovery::selectedRow() const { return m_view.selectedRow(); }

ArtNetNode* Discovery::selectedNode() const { return m_nodes.at(selectedRow()); }

// Without a hook the mode counts as off, and settings go to the node's own address.
bool Discovery::settingsBroadcast() const {
    return m_hooks.settingsBroadcast && m_hooks.settingsBroadcast();
}

QString Discovery::settingsDestination(const ArtNetNode& node) const {
    return settingsBroadcast() ? broadcastDestination() : qs(node.GetIPAddress());
}

QString Discovery::broadcastDestination() const {
    return pollDestination(m_interfaces, selectedInterface());
}

bool Discovery::send(const Datagram& datagram, const QString& host) {
    if (!m_link || datagram.empty() || host.isEmpty()) return false;
    m_sendFailed = false;
    m_link->send(toByteArray(datagram), host, protocol::kArtNetPort);
    if (!m_sendFailed) outcomeEnded(StaleOutcome::SendFailed);
    return !m_sendFailed;
}

void Discovery::showOutcome(const QString& text) {
    m_staleOutcome = StaleOutcome::None;
    m_view.showOutcome(text);
}

void Discovery::showOutcomeUntilListed(const QString& text, const QString& ip) {
    showOutcome(text);
    m_staleOutcome = StaleOutcome::NodeAwaited;
    m_awaitedAddress = ip;
}

void Discovery::outcomeEnded(StaleOutcome outcome) {
    if (m_staleOutcome != outcome) return;
    m_staleOutcome = StaleOutcome::None;
    m_view.showOutcome({});
}

bool Discovery::pixelSetShown() const { return m_view.shownPanelSet() == PanelSet::Pixel; }

}  // namespace zeph::discovery
