/*
 * Builds the running program from its parts and keeps the references between them valid from
 * construction to teardown. The constructor creates discovery first, then the commands, rig, patch
 * and RDM objects that hold references to it, and finally connects the window's buttons and menu
 * items. Discovery calls back through hooks that look up their targets at call time, so start()
 * belongs after construction. Quitting passes through mayClose(), which can refuse and leave
 * writeSettled() to close the window later. The destructor takes the objects down by hand in an
 * order that respects who refers to whom.
 */
#include "AppDelegate.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "FirmwareUploadDialog.h"
#include "MainWindow.h"
#include "MessageBoxAlerts.h"
#include "RigComparisonDock.h"
#include "WindowFileDialogs.h"
#include "WindowRigDialogs.h"
#include "commands/UnappliedChangesText.h"
#include "discovery/QtText.h"
#include "discovery/UdpEndpoint.h"
#include "firmware/TftpUpload.h"
#include "panels/DmxPortPanel.h"
#include "rdm/FixtureJson.h"
#include "panels/NetworkPanel.h"
#include "protocol/Ipv4.h"

namespace zeph::ui {

using panels::PanelCopy;

AppDelegate::Platform AppDelegate::systemPlatform() {
    // Only the interface lister and link factory are set. The alerts, dialogues and upload factory
    // stay empty because the constructor supplies defaults for them, several of which need the
    // window.
    Platform platform;
    platform.lister = std::make_unique<discovery::SystemInterfaceLister>();
    platform.linkFactory = [] {
        return std::make_unique<discovery::UdpEndpoint>(protocol::kArtNetPort);
    };
    return platform;
}

// The order of the steps matters: many objects take references to earlier ones, so moving a line
// up can dereference an empty pointer. The platform parameter has been moved from once the body
// runs, so the body reads m_platform instead.
AppDelegate::AppDelegate(std::unique_ptr<MainWindow> window, Platform platform, QObject* parent)
    : QObject(parent),
      m_window(std::move(window)),
      m_view(*m_window),
      m_platform(std::move(platform)) {
    m_window->setWindowTitle(QStringLiteral("zEPH Configuration"));
    if (!m_platform.alerts) m_platform.alerts = std::make_unique<MessageBoxAlerts>(m_window.get());
    if (!m_platform.fileDialogs)
        m_platform.fileDialogs = std::make_unique<WindowFileDialogs>(m_window.get());
    if (!m_platform.rigDialogs)
        m_platform.rigDialogs = std::make_unique<WindowRigDialogs>(m_window.get());

    // The panels the DMX nodes' settings replies fill (with the pixel copies
    // that the same records fill), unless the platform brings its own fills.
    m_panels = std::make_unique<panels::PanelBindings>(m_window->panels(), [this] {
        // The bindings exist before discovery does, and outlive it in the destructor, so this
        // callback has to cope with an empty m_discovery. An empty device type stands for no
        // selected node.
        protocol::ArtNetNode* node = m_discovery ? m_discovery->selectedNode() : nullptr;
        return node ? node->GetDeviceType() : std::string();
    });
    // Discovery and the backup are both given this same fills object. Either choice is owned by
    // this class and has to outlive them.
    discovery::PanelFills& fills = m_platform.fills ? *m_platform.fills : *m_panels;

    m_discovery = std::make_unique<discovery::Discovery>(m_view, *m_platform.lister,
                                                         m_platform.linkFactory,
                                                         *m_platform.alerts, fills);
    m_discovery->adoptStartupPoll(std::move(m_platform.startupPoll));
    m_view.connectTo(*m_discovery);
    // The interval and state are set, and the menu item ticked, before connectCommands() links the
    // item to polling, so the initial tick does not travel back as a user change.
    m_discovery->keepPolling().setIntervalMs(m_platform.keepPollingMs);
    m_discovery->keepPolling().setEnabled(m_platform.keepPolling);
    m_window->keepPollingItem()->setChecked(m_platform.keepPolling);
    m_recorder = std::make_unique<recorder::RecorderRemote>(
        *m_discovery, m_window->recorderControls(PanelCopy::Dmx),
        m_window->recorderControls(PanelCopy::Voxir));
    // The hooks capture this and read the members when called, which lets them name objects
    // created further down, such as m_rigFetch, m_confirmation and m_leaveNode. Apart from the
    // fixtures hook they do not test for an empty pointer, so none may run until the constructor
    // has finished.
    m_discovery->setHooks({
        [this] { return settingsBroadcast(); },
        [this] { m_recorder->showSelectorAction(); },
        [this] { m_recorder->showSelectorVoxirAction(); },
        [this](protocol::ArtNetNode& trigger) { m_recorder->inputArtTrigger(trigger); },
        [this](protocol::SettingsRecordKind kind, const std::string& mac, const QString& source,
               const protocol::Datagram& reply) {
            // The rig fetch sees the reply as well, but its result is ignored: only the
            // confirmation's answer is returned to discovery.
            m_rigFetch->offer(kind, mac, source, reply);
            return m_confirmation->offer(kind, mac, source, reply);
        },
        [this](const std::string& mac, const QString& source) {
            return m_confirmation->awaitsAnswerFrom(mac, source);
        },
        [this](protocol::ArtNetNode& open) { return m_leaveNode->leave(open); },
        [this] { showOpenNodeFixtures(); },
    });

    // Settings-broadcast mode, apply, snapshots and the node-report refresh.
    m_settingsBroadcast = std::make_unique<commands::SettingsBroadcast>(
        *m_discovery,
        commands::SettingsBroadcast::Flag{[this] { return settingsBroadcast(); },
                                          [this](bool on) { setSettingsBroadcastTag(on ? 1 : 0); }});
    // Must exist before the DMX, pixel, backup and many-node commands below, which all share this
    // one object. That sharing is what lets mayClose() ask a single place whether a write is still
    // unconfirmed.
    m_confirmation =
        std::make_unique<commands::WriteConfirmation>(*m_discovery, m_platform.answerMs);
    m_confirmation->setNote([this](const std::string& mac, protocol::SettingsRecordKind written) {
        return unappliedNote(mac, written);
    });
    m_dmxCommands = std::make_unique<commands::DmxNodeCommands>(*m_discovery, *m_panels,
                                                                *m_settingsBroadcast, *m_confirmation);
    m_dmxCommands->setControlsDestinationIP([this] { return m_recorder->ControlsDestinationIP(); });
    // Address change, rename, recovery and firmware-update mode.
    m_addressChange = std::make_unique<commands::AddressChangeCommands>(*m_discovery, *m_panels,
                                                                        *m_settingsBroadcast);
    m_recovery = std::make_unique<commands::RecoveryCommands>(*m_discovery, *m_panels,
                                                              *m_settingsBroadcast);
    // The firmware command's upload dialogues, beside the window.
    if (!m_platform.uploads)
        m_platform.uploads = [] { return std::make_unique<firmware::TftpUpload>(); };
    // The commands get factories for the dialogue and the upload instead of finished objects. Each
    // dialogue is created with the window as its parent, so it has to be gone before the window
    // is.
    m_firmwareUploads = std::make_unique<commands::FirmwareUploads>(
        *m_discovery, *m_recovery, *m_platform.fileDialogs,
        [this](const QString& title) {
            return std::make_unique<FirmwareUploadDialog>(title, m_window.get());
        },
        m_platform.uploads);
    m_pixelCommands = std::make_unique<commands::PixelControllerCommands>(
        *m_discovery, *m_panels, *m_settingsBroadcast, *m_confirmation);
    // The callback names m_backup, which is created a few lines below; that works because it is
    // looked up only when a node is left.
    m_leaveNode = std::make_unique<commands::LeaveNode>(
        *m_discovery, *m_panels, *m_dmxCommands, *m_pixelCommands,
        [this](protocol::ArtNetNode& open) { m_backup->discardLoad(open); });
    // Quitting asks about unapplied changes, and waits for the read-back of
    // what it applies.
    m_window->setCloseGuard([this] { return mayClose(); });
    connect(m_confirmation.get(), &commands::WriteConfirmation::settled, this,
            &AppDelegate::writeSettled);
    // File | Save and Load Node Settings.
    m_backup = std::make_unique<commands::NodeSettingsBackup>(
        *m_discovery, fills, *m_panels, *m_confirmation, *m_platform.fileDialogs);
    // The table's context menu, copy and export.
    m_tableActions = std::make_unique<NodeTableActions>(*m_window, m_view, *m_discovery,
                                                        *m_platform.fileDialogs);
    // The patch window over the fixture store; the universes that nodes
    // share come from the node list.
    m_patch = std::make_unique<rdm::PatchModel>(m_fixtures);
    // The patch model keeps a pointer to discovery's own node list, so the destructor drops the
    // model before discovery.
    m_patch->setNodes(&m_discovery->nodes());
    m_patchCommands = std::make_unique<PatchCommands>(*m_window, *m_tableActions, *m_discovery,
                                                      *m_platform.fileDialogs, *m_patch);
    // The rig: Save Rig, Compare With Rig File (its dock below the table) and Apply To Selected.
    commands::RigDialogs& rigDialogs = *m_platform.rigDialogs;
    // One fetch serves saving, comparing and applying, all through m_rigReading. It receives its
    // replies from the settings hook above.
    m_rigFetch = std::make_unique<commands::RigFetch>(*m_discovery, m_platform.answerMs);
    m_rigReading = std::make_unique<commands::RigReading>(*m_rigFetch, rigDialogs);
    m_rigSave = std::make_unique<commands::RigSave>(*m_discovery, *m_rigReading, rigDialogs);
    m_rigSave->setFixtures([this](const protocol::ArtNetNode& node) {
        return rdm::fixturesJson(fixtureStore(), QString::fromStdString(node.GetIPAddress()));
    });
    m_rigCompare = std::make_unique<commands::RigCompare>(*m_discovery, *m_rigReading, rigDialogs,
                                                          *m_backup, m_platform.answerMs);
    m_manyNodeWrite = std::make_unique<commands::ManyNodeWrite>(
        *m_discovery, *m_rigReading, rigDialogs, *m_settingsBroadcast, *m_confirmation);
    // The window is the dock's parent, yet the dock refers to m_rigCompare, so the destructor
    // deletes it explicitly ahead of that object.
    m_rigDock = new RigComparisonDock(*m_rigCompare, m_window.get());
    m_window->addDockWidget(Qt::BottomDockWidgetArea, m_rigDock);
    m_rigDock->hide();
    m_window->viewMenu()->addSeparator();
    m_window->viewMenu()->addAction(m_rigDock->toggleViewAction());
    // Comes after the patch commands, because buildRdm() hands them their actions.
    buildRdm();
    connectCommands();
}

// Sessions and discovery refer to each other: requests leave through the discovery's send, and
// incoming RDM datagrams are passed back to the sessions. The destructor has to undo that second
// link before the sessions go.
void AppDelegate::buildRdm() {
    m_rdmSessions = std::make_unique<rdm::RdmSessions>(
        [this](const protocol::Datagram& datagram, const QString& host) {
            return m_discovery->send(datagram, host);
        },
        [this] { return rdmSourceUid(); }, m_platform.rdmTiming);
    m_discovery->setRdmDatagrams(m_rdmSessions.get());
    const auto lookup = [this](const QString& ip) { return rdmNode(ip); };
    // The patch window and the Fixtures tab each have their own discovery run, but both work
    // through the same sessions and the same fixture store.
    m_patchDiscovery = std::make_unique<rdm::RdmDiscovery>(*m_rdmSessions, m_fixtures, lookup);
    m_fixturesDiscovery = std::make_unique<rdm::RdmDiscovery>(*m_rdmSessions, m_fixtures, lookup);
    m_fixtureSettings = std::make_unique<rdm::FixtureSettings>(*m_rdmSessions, m_fixtures);
    m_fixturesBinding = std::make_unique<panels::FixturesBinding>(
        m_window->fixtures(), m_fixtures, *m_fixturesDiscovery, *m_fixtureSettings,
        [this](const QString& outcome) { m_discovery->showOutcome(outcome); });
    // This signal fires only when the current tab changes. A node opened while the Fixtures tab is
    // already in front is handled in showOpenNodeFixtures().
    connect(m_window->deviceTabs(), &QTabWidget::currentChanged, this, [this](int index) {
        if (index == MainWindow::DeviceFixturesTab) m_fixturesBinding->tabShown();
    });
    // The patch window's Discover All and its opening of a fixture.
    m_patchActions = std::make_unique<RdmPatchActions>(*m_window, *m_discovery, *m_patchDiscovery,
                                                       *m_fixturesBinding);
    m_patchCommands->setActions(m_patchActions.get());
}

// An address in conflict gives nothing, since RDM is addressed by IP here and a reply could come
// from either device.
std::optional<rdm::RdmNode> AppDelegate::rdmNode(const QString& ip) const {
    const protocol::ArtNetNode* node = m_discovery->nodes().at(m_discovery->nodes().indexOf(ip));
    if (!node || m_discovery->inConflict(*node)) return std::nullopt;
    return rdm::rdmNodeOf(*node);
}

// Tries three sources in turn: the platform's setting, the MAC of the selected interface, then its
// IPv4 address. It is worked out afresh on each call, so a change of interface shows in the next
// result.
protocol::RdmUid AppDelegate::rdmSourceUid() const {
    if (m_platform.rdmSourceUid) return *m_platform.rdmSourceUid;
    const int chosen = m_discovery->selectedInterface();
    const discovery::InterfaceLists& lists = m_discovery->interfaces();
    if (chosen >= 0) {
        for (const discovery::InterfaceEntry& entry : m_platform.lister->entries()) {
            // Name and address must both match, because one adapter can carry several addresses
            // and so appear more than once.
            if (entry.name != lists.interfaceNameList[chosen] ||
                entry.address != lists.interfaceAddressList[chosen])
                continue;
            const auto uid = protocol::defaultSourceUid(entry.hardwareAddress.toStdString());
            // An entry without a usable MAC does not end the search; the loop goes on and may end
            // at the address fallback.
            if (uid) return *uid;
        }
    }
    // No MAC to make it from: the interface's own address stands for it.
    const auto own = protocol::parseIpv4(m_discovery->ownAddress().toStdString());
    // If the own address does not parse either, the device part becomes 1, so a UID is still
    // returned.
    return {protocol::kPrototypeManufacturer, own.value_or(1)};
}

void AppDelegate::showOpenNodeFixtures() {
    // Discovery's hook can reach this before buildRdm() has made the binding, or after the
    // destructor has released it.
    if (!m_fixturesBinding) return;
    const protocol::ArtNetNode* open = m_discovery->openNode();
    const bool dmx = open && !open->IsPixelController();
    // The tab gets nothing when no node is open, when the open one is a pixel controller, or when
    // rdmNode() rejects its address.
    m_fixturesBinding->showNode(dmx ? rdmNode(discovery::qs(open->GetIPAddress())) : std::nullopt);
    // With the tab already in front no tab change will follow, so the read is started from here.
    if (dmx && m_window->deviceTabs()->currentIndex() == MainWindow::DeviceFixturesTab)
        m_fixturesBinding->tabShown();
}

// Runs last in the constructor, as it dereferences the command objects directly. Slots use this or
// the command object as their context, so Qt drops the connection when that object is destroyed.
void AppDelegate::connectCommands() {
    const auto onClick = [this](QAbstractButton* button, auto action) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    // The lambdas capture this local reference by reference, which binds them to the object
    // itself; they stay valid after the function returns, for as long as m_dmxCommands keeps that
    // object.
    commands::DmxNodeCommands& dmx = *m_dmxCommands;
    onClick(m_window->apply1(), [&dmx] { dmx.apply1(); });
    // The snapshot argument is a bit mask with one bit per port: port 1 gives 1, port 3 gives 1 <<
    // 2 = 4. The port is captured by value because the loop variable changes.
    for (int port = 1; port <= MainWindow::kDmxPorts; ++port)
        onClick(m_window->port(port).snapshot, [&dmx, port] { dmx.snapshot(1 << (port - 1)); });
    // Port A has its own button but uses the same mask as port 1.
    onClick(m_window->portA().snapshot, [&dmx] { dmx.snapshot(0x01); });
    onClick(m_window->nodeReportRefresh(), [&dmx] { dmx.nodeReportRefresh(); });
    commands::PixelControllerCommands& pixel = *m_pixelCommands;
    onClick(m_window->voxirApply(), [&pixel] { pixel.voxirApply(); });
    onClick(m_window->voxirPortAApply(), [&pixel] { pixel.voxirPortAApply(); });

    commands::AddressChangeCommands& address = *m_addressChange;
    commands::FirmwareUploads& firmware = *m_firmwareUploads;
    onClick(m_window->network(PanelCopy::Dmx).updateNetwork, [&address] { address.updateNetwork(); });
    onClick(m_window->network(PanelCopy::Voxir).updateNetwork,
            [&address] { address.updateNetworkVoxir(); });
    // Name and firmware buttons run the same command from either panel copy, unlike the network
    // update above, which has a separate method for each.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        onClick(m_window->network(copy).updateName, [&address] { address.updateName(); });
        onClick(m_window->network(copy).updateFirmware, [&firmware] { firmware.updateFirmware(); });
    }

    connect(m_window->saveNodeSettingsItem(), &QAction::triggered, m_backup.get(),
            &commands::NodeSettingsBackup::saveNodeSettings);
    connect(m_window->loadNodeSettingsItem(), &QAction::triggered, m_backup.get(),
            &commands::NodeSettingsBackup::loadNodeSettings);
    connect(m_window->saveRigItem(), &QAction::triggered, m_rigSave.get(),
            &commands::RigSave::saveRig);
    connect(m_window->compareWithRigFileItem(), &QAction::triggered, m_rigCompare.get(),
            &commands::RigCompare::compareWithRigFile);
    // The selection is read at the moment of the click, so the write covers the rows selected
    // then.
    connect(m_window->applyToSelectedItem(), &QAction::triggered, this,
            [this] { m_manyNodeWrite->applyToSelected(m_view.selectedRows()); });
    // Uses triggered, which setChecked() does not emit. setSettingsBroadcastTag() can therefore
    // tick the item without starting the action again.
    connect(m_window->settingsBroadcastItem(), &QAction::triggered, m_settingsBroadcast.get(),
            &commands::SettingsBroadcast::settingsBroadcastAction);
    // Uses toggled, so a change of the tick made from code reaches the polling as well as a click
    // does.
    connect(m_window->keepPollingItem(), &QAction::toggled, &m_discovery->keepPolling(),
            &discovery::KeepPolling::setEnabled);
    connect(m_window->fixMyDeviceItem(), &QAction::triggered, m_recovery.get(),
            &commands::RecoveryCommands::fixMyDevice);
    connect(m_window->fixMyDeviceDHCPItem(), &QAction::triggered, m_recovery.get(),
            &commands::RecoveryCommands::fixMyDeviceDhcp);
    connect(m_window->firmwareUpdateHelpItem(), &QAction::triggered, this,
            &AppDelegate::firmwareUpdateHelp);
    connect(m_window->keyboardShortcutsItem(), &QAction::triggered, this,
            &AppDelegate::keyboardShortcutsHelp);
    connect(m_window->aboutItem(), &QAction::triggered, this, &AppDelegate::about);
}

void AppDelegate::firmwareUpdateHelp() { showHelp(MainWindow::firmwareUpdateHelpText()); }

void AppDelegate::keyboardShortcutsHelp() { showHelp(m_window->keyboardShortcutsText()); }

void AppDelegate::about() { showHelp(MainWindow::aboutText()); }

// Splits at the first line break and trims the rest: "Title\n\nBody" gives the title "Title" and
// the text "Body", without the blank line between.
void AppDelegate::showHelp(const QString& text) {
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    m_discovery->alerts().run({text.left(firstBreak), text.mid(firstBreak).trimmed(),
                               {QStringLiteral("OK")}, discovery::AlertStyle::Informational});
}

// Explicit resets replace the reverse order of declaration, which would destroy m_panels before
// the discovery that may hold it as its fills. When adding a member, place its reset before those
// of the objects it refers to.
AppDelegate::~AppDelegate() {
    // The subsystems refer to the window's controls: let them go first.
    m_window->setCloseGuard({});
    // Goes before the patch model it refers to and the actions object it was given by pointer.
    m_patchCommands.reset();
    m_patch.reset();
    m_patchActions.reset();
    m_fixturesBinding.reset();
    m_fixtureSettings.reset();
    m_fixturesDiscovery.reset();
    m_patchDiscovery.reset();
    // Discovery outlives the sessions, so its pointer to them is cleared first.
    m_discovery->setRdmDatagrams(nullptr);
    m_rdmSessions.reset();
    m_tableActions.reset();
    // Deleting a child widget also removes it from its parent, so the window will not delete it a
    // second time.
    delete m_rigDock;
    m_manyNodeWrite.reset();
    m_rigCompare.reset();
    m_rigSave.reset();
    m_rigReading.reset();
    m_rigFetch.reset();
    m_backup.reset();
    m_leaveNode.reset();
    m_firmwareUploads.reset();  // its dialogues are the window's children
    m_recovery.reset();
    m_addressChange.reset();
    m_pixelCommands.reset();
    m_dmxCommands.reset();
    m_confirmation.reset();
    m_settingsBroadcast.reset();
    m_recorder.reset();
    // Released only after the commands that hold references to it, and before the panels it may
    // still refer to.
    m_discovery.reset();
    m_panels.reset();
}

// Polling and scanning begin here, when the objects the hooks lead to have been built.
void AppDelegate::start() {
    m_discovery->awakeFromNib();
    m_discovery->applicationDidFinishLaunching();
}

// The text is appended to an outcome message, hence the leading separator. It is empty when the
// written node is not the open one, matched by MAC, or when no tab holds changes.
QString AppDelegate::unappliedNote(const std::string& mac, protocol::SettingsRecordKind written) const {
    const protocol::ArtNetNode* open = m_discovery->openNode();
    if (!open || open->GetMACAddress() != mac) return {};
    const QStringList tabs = m_panels->unappliedTabs(*open, written);
    if (tabs.isEmpty()) return {};
    return QStringLiteral("; ") + commands::stillHoldChanges(tabs);
}

// Returning false keeps the window open. The order counts: leaving the open node may itself apply
// changes, so the check for unconfirmed writes has to follow it.
bool AppDelegate::mayClose() {
    if (!m_firmwareUploads->mayQuit()) return false;
    if (!m_discovery->leaveOpenNode()) return false;
    if (!m_confirmation->waiting()) return true;
    // The outcome of a write would be lost with the window: it closes once
    // every read-back has confirmed its write, and stays open otherwise.
    m_closeWhenSettled = true;
    // The close is only postponed: writeSettled() calls close() later, and that runs this whole
    // guard again.
    m_discovery->showOutcome(QStringLiteral("Quitting once the node confirms the settings written…"));
    return false;
}

// Does nothing unless a quit is pending. With two writes outstanding, the first confirmation finds
// the second still waiting and returns, and the second one closes the window. A single failure
// cancels the quit, so later confirmations no longer close it.
void AppDelegate::writeSettled(bool confirmed) {
    if (!m_closeWhenSettled) return;
    if (!confirmed) {
        m_closeWhenSettled = false;  // the outcome stays on the status line
        return;
    }
    if (m_confirmation->waiting()) return;
    // Cleared before close(), because the guard runs inside that call and may set the flag again
    // for a new write; clearing it afterwards would lose that request.
    m_closeWhenSettled = false;
    m_window->close();
}

void AppDelegate::showSettingsFileProblem(const QString& text) {
    m_view.showCondition(discovery::Condition::SettingsFile, text);
}

// Keeps four things in step: the stored tag that settingsBroadcast() reads, the menu item's data,
// its tick and the status line. Change the mode through here, not through the item alone. A tag of
// 0 passes an empty text, which removes the notice.
void AppDelegate::setSettingsBroadcastTag(int tag) {
    m_settingsBroadcastTag = tag;
    QAction* broadcast = m_window->settingsBroadcastItem();
    broadcast->setData(tag);
    broadcast->setChecked(tag != 0);
    m_view.showCondition(discovery::Condition::SettingsBroadcast,
                         tag != 0 ? QStringLiteral("Settings Broadcast is on: settings go to every "
                                                   "node by broadcast")
                                  : QString());
}

}  // namespace zeph::ui
