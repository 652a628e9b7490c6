#pragma once
// Start-up, the UDP endpoint, scanning, the reply dispatch, the node list and
// the selection of a node with the switching of the two panel sets.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "Alerts.h"
#include "DatagramGate.h"
#include "DatagramLink.h"
#include "DiscoveryView.h"
#include "EarlyBoundReplies.h"
#include "Interfaces.h"
#include "KeepPolling.h"
#include "NodeList.h"
#include "PanelFills.h"
#include "PortSharing.h"
#include "RdmDatagrams.h"
#include "StartupPoll.h"
#include "protocol/ArtNetNode.h"
#include "protocol/FieldNames.h"

namespace zeph::discovery {

inline const QString kLimitedBroadcast = QStringLiteral("255.255.255.255");

class Discovery : public QObject {
    Q_OBJECT
public:
    using LinkFactory = std::function<std::unique_ptr<DatagramLink>()>;

    // What the dispatch does with a settings reply of the selected node.
    enum class ReplyUse { Show, StoreOnly };

    // Calls out to the subsystems that build on this one.
    struct Hooks {
        std::function<bool()> settingsBroadcast;  // settings-broadcast mode is on
        std::function<void()> showSelectorAction;
        std::function<void()> showSelectorVoxirAction;
        std::function<void(protocol::ArtNetNode&)> artTriggerReply;
        // Every settings reply, of any node and from any sender, before the
        // selected node's is stored: a write confirmation may keep it from
        // refilling the panels.
        std::function<ReplyUse(protocol::SettingsRecordKind, const std::string& mac,
                               const QString& sourceHost, const protocol::Datagram& reply)>
            settingsReply;
        // A write's read-back asks the node with that MAC at sourceHost too
        // (a write that gives it another address).
        std::function<bool(const std::string& mac, const QString& sourceHost)> awaitsAnswerFrom;
        // The open node is about to be left (another selection, a scan): true
        // to go on, false to stay with it. Asks about unapplied changes.
        std::function<bool(protocol::ArtNetNode& open)> leaveNode;
        // A node was opened (openNode() gives it) or the open one closed.
        std::function<void()> openNodeChanged;
    };

    static constexpr int kScanWindowMs = 3000;

    // The window wires the scan button, the interface pop-up and the device
    // table to scan(), interfaceIPSelector() and tableViewSelectionDidChange().
    Discovery(DiscoveryView& view, const InterfaceLister& lister, LinkFactory linkFactory,
              Alerts& alerts, PanelFills& fills, QObject* parent = nullptr);
    ~Discovery() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Receives every ArtTodData and ArtRdm datagram (nullptr: they are dropped).
    void setRdmDatagrams(RdmDatagrams* receiver) { m_rdm = receiver; }
    // Before start-up: the first endpoint is the start-up poll's, and the
    // first scan does not poll again when that poll went where it would.
    void adoptStartupPoll(StartupPoll poll) { m_startupPoll = std::move(poll); }

    // ---- Start-up. ------------------------------------------------------------
    void awakeFromNib();
    void applicationDidFinishLaunching();
    // A fresh endpoint, then a scan; nothing when the open node is not left.
    void interfaceIPSelector();

    // ---- Scan and reply dispatch. ---------------------------------------------
    // False, and nothing done, when the open node is not left.
    bool scan();
    void finishedScan();
    void didReceiveData(const QByteArray& datagram, const QString& sourceHost);
    void PollSelectedNode();
    // Keep Polling (off until switched on): a poll to broadcastDestination()
    // every interval between scans; nodes silent for NodeList::kSilentPolls
    // polls are shown offline.
    KeepPolling& keepPolling() { return m_keepPolling; }

    // ---- Selection. -----------------------------------------------------------
    // Opens the selected node, once the open one may be left; otherwise the
    // selection goes back to the open node.
    void tableViewSelectionDidChange();
    // The node whose panels the window shows (or waits to fill), if any.
    protocol::ArtNetNode* openNode() const;
    // Selects the node list's row in the table and opens its node, once the
    // open one may be left; true when that node is open after.
    bool openNodeAt(int row);
    // True when there is no open node or the leaveNode hook lets it go.
    bool leaveOpenNode();
    // Shows the open node's stored record of that kind again, when the open
    // node has that MAC (a read-back that ended without a confirmation).
    void showStoredRecord(const std::string& mac, protocol::SettingsRecordKind record);
    void clearUserInterface();
    void EnableDisableControls(int flag);
    // Drops the selected node from the list (after an address change or a Fix
    // My Device): the selection is cleared before the row goes, then the
    // window. Nothing for no selection.
    void removeSelectedNode();

    // ---- State read by the other subsystems. ----------------------------------
    NodeList& nodes() { return m_nodes; }
    const InterfaceLists& interfaces() const { return m_interfaces; }
    int selectedInterface() const;
    // The selected interface's entries; empty when none is listed.
    QString ownAddress() const;
    QString selectedSubnet() const;
    QString selectedBroadcast() const;
    // Where a broadcast to every node goes: the limited broadcast address with
    // one listed interface (or none), else the selected interface's own.
    QString broadcastDestination() const;
    int selectedRow() const;
    protocol::ArtNetNode* selectedNode() const;
    bool settingsBroadcast() const;
    // Two devices answer at the node's address: no command may go to it.
    bool inConflict(const protocol::ArtNetNode& node) const;
    // A command may go to the node: false, with the reason on the status
    // line, while its address is in conflict.
    bool mayCommand(const protocol::ArtNetNode& node);
    // The selected node, if a command may act on it.
    protocol::ArtNetNode* commandNode();
    // Where a settings request or write for the node goes.
    QString settingsDestination(const protocol::ArtNetNode& node) const;
    // A settings reply from sourceHost may speak for node: from its address,
    // from where a write's read-back asks, or in settings-broadcast mode from
    // the address its record of that kind gives it.
    bool settingsSourceAccepted(const protocol::ArtNetNode& node, protocol::SettingsRecordKind kind,
                                const QString& sourceHost) const;
    bool pixelSetShown() const;

    // One datagram to host, port 6454; nothing for an empty datagram or host.
    // True when it went out; a send the system refused is on the status line.
    bool send(const protocol::Datagram& datagram, const QString& host);
    // Alerts during which received datagrams wait (see DatagramGate).
    Alerts& alerts() { return m_holdingAlerts; }
    DatagramLink* link() const { return m_link.get(); }
    // The endpoint holds UDP 6454.
    bool portBound() const;
    // The status line, for the subsystems that build on this one.
    void showOutcome(const QString& text);
    // An outcome that holds until a node answers a poll from ip: cleared then.
    void showOutcomeUntilListed(const QString& text, const QString& ip);
    void showCondition(Condition condition, const QString& text) {
        m_view.showCondition(condition, text);
    }
    DatagramGate& gate() { return m_gate; }
    const QTimer& scanTimer() const { return m_scanTimer; }

signals:
    // A node's own poll reply from ip was taken into the list (a listed
    // node's or a new one's).
    void pollReplied(const QString& ip);
    // A record of the open node was shown in its panels (stored, or as it arrived).
    void recordShown(const QString& mac, protocol::SettingsRecordKind kind);

private:
    // The system's usable interfaces into the pop-up, when they differ from
    // those it lists: the chosen one stays chosen while it is listed.
    void readInterfaces();
    // The outcome on the status line while it stays true.
    enum class StaleOutcome { None, NoNodeAnswered, SendFailed, NodeAwaited };
    // Clears the status line's outcome when it is that one.
    void outcomeEnded(StaleOutcome outcome);
    // What was dropped at a bound since the last scan, on the status line.
    void showDropped();
    // A receive buffer smaller than asked, on the status line.
    void showReceiveBuffer();
    void pollAgain();
    // Other programs on UDP 6454 and the replies they take, on the status line.
    void showPortSharing();
    // A fresh endpoint; a port it cannot bind is reported (the alert once).
    void openEndpoint();
    void inputPollReply(std::unique_ptr<protocol::ArtNetNode> candidate,
                        const protocol::Datagram& bytes);
    // A poll reply with another MAC at a listed address.
    void addressConflict(int row, const QString& otherMac);
    // Another device at the row's address (marked a conflict when so).
    bool conflicts(int row, const QString& mac);
    // The row now at that address takes the bound devices' replies held for it.
    void applyEarlyBoundReplies(const QString& ip);
    void showConflicts();
    // Stores nothing: shows a stored record in the panels and enables what
    // it enables.
    void showSettings(protocol::ArtNetNode& node, protocol::SettingsRecordKind record);
    void openSelectedNode();
    // Shows the stored records of the node being opened at once.
    void showStoredSettings(protocol::ArtNetNode& node);
    void selectPixelController(protocol::ArtNetNode& node);
    void selectDmxNode(protocol::ArtNetNode& node, bool current);
    void sendSettingsRequest(const protocol::ArtNetNode& node, const protocol::Datagram& request);
    void fillIdentity(protocol::ArtNetNode& node, PanelSet set);
    // A record of the selected pixel controller has arrived: enables the
    // apply buttons whose records are in.
    void pixelRecordArrived(protocol::ArtNetNode& node, protocol::SettingsRecordKind record);

    DiscoveryView& m_view;
    const InterfaceLister& m_lister;
    LinkFactory m_linkFactory;
    PanelFills& m_fills;
    Hooks m_hooks;
    RdmDatagrams* m_rdm = nullptr;

    // The records of the selected pixel controller that arrived since the
    // window was cleared: port A's settings record of the firmware's
    // generation, and the pixel record.
    struct PixelRecords {
        bool portA = false;
        bool pixel = false;
    };
    PixelRecords m_pixelRecords;

    // The open node, by its MAC and address as they were when it was opened.
    struct OpenNode {
        QString mac;
        QString ip;
    };
    std::optional<OpenNode> m_open;
    bool m_reselecting = false;  // the selection goes back to the open node
    int m_usedInterface = -1;    // the pop-up's item the endpoint was opened for

    InterfaceLists m_interfaces;
    bool m_interfacesShown = false;  // the pop-up lists m_interfaces
    NodeList m_nodes;
    PortSharing m_portSharing;  // read at each scan and poll
    TakenReplies m_takenReplies{m_nodes};
    EarlyBoundReplies m_earlyBound;  // bound devices' replies ahead of their node's
    std::unique_ptr<DatagramLink> m_link;
    DatagramGate m_gate;
    HoldingAlerts m_holdingAlerts;
    QTimer m_scanTimer;
    KeepPolling m_keepPolling{[this] { pollAgain(); }};
    StartupPoll m_startupPoll;
    bool m_bindRefusalShown = false;
    // A total the endpoint counts from its opening, shown from the last scan.
    struct LinkCount {
        std::size_t total = 0;
        std::size_t atScan = 0;
        std::size_t sinceScan() const { return total - atScan; }
    };
    LinkCount m_linkOverflowed;  // handed on too late
    LinkCount m_linkOversized;   // longer than the endpoint reads
    std::size_t m_nodesDropped = 0;  // new nodes beyond NodeList::kMaxNodes, since the scan
    bool m_endpointFresh = false;  // opened since the last scan
    bool m_sendFailed = false;  // by the last send
    StaleOutcome m_staleOutcome = StaleOutcome::None;  // the outcome shown, if one that can end
    QString m_awaitedAddress;  // of StaleOutcome::NodeAwaited
};

// QByteArray <-> protocol datagram.
protocol::Datagram toDatagram(const QByteArray& bytes);
QByteArray toByteArray(const protocol::Datagram& datagram);

}  // namespace zeph::discovery
