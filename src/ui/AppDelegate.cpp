/*
 * Builds the running application around one window and connects its parts. The constructor creates
 * discovery, the recorder remote and the command objects in dependency order, since each takes
 * references to earlier ones, and finally connects buttons and menu items to them. Replies flow
 * from discovery through hooks to the recorder and the write confirmation; user actions flow from
 * the window to the command objects. The settings-broadcast tag is held here and read by the
 * others through callbacks. Network activity is left to start(), which belongs after construction,
 * and the destructor takes the parts down in an order of its own.
 */
#include "AppDelegate.h"

#include <QAction>
#include <QPushButton>

#include "MainWindow.h"
#include "MessageBoxAlerts.h"
#include "WindowFileDialogs.h"
#include "discovery/UdpEndpoint.h"
#include "panels/DmxPortPanel.h"
#include "panels/NetworkPanel.h"

namespace zeph::ui {

using panels::PanelCopy;

// Leaves alerts, file dialogues and fills null: the defaults for them need the window, so the
// constructor supplies them.
AppDelegate::Platform AppDelegate::systemPlatform() {
    Platform platform;
    platform.lister = std::make_unique<discovery::SystemInterfaceLister>();
    // Each call makes a new endpoint, so discovery can ask for another link without sharing an old
    // one.
    platform.linkFactory = [] {
        return std::make_unique<discovery::UdpEndpoint>(protocol::kArtNetPort);
    };
    return platform;
}

// The window must not be null, as m_view binds to it in the initializer list. That also requires
// m_window to stay declared before m_view, because members are initialised in declaration order.
AppDelegate::AppDelegate(std::unique_ptr<MainWindow> window, Platform platform, QObject* parent)
    : QObject(parent),
      m_window(std::move(window)),
      m_view(*m_window),
      m_platform(std::move(platform)) {
    m_window->setWindowTitle(QStringLiteral("zEPH Configuration"));
    if (!m_platform.alerts) m_platform.alerts = std::make_unique<MessageBoxAlerts>(m_window.get());
    if (!m_platform.fileDialogs)
        m_platform.fileDialogs = std::make_unique<WindowFileDialogs>(m_window.get());

    // The panels the DMX nodes' settings replies fill (with the pixel copies
    // that the same records fill), unless the platform brings its own fills.
    m_panels = std::make_unique<panels::PanelBindings>(m_window->panels(), [this] {
        // The callback is handed over before m_discovery exists, hence the null test; with no
        // discovery or no selected node the device type is an empty string.
        protocol::ArtNetNode* node = m_discovery ? m_discovery->selectedNode() : nullptr;
        return node ? node->GetDeviceType() : std::string();
    });
    // A replacement changes only what discovery and the settings backup fill; the command objects
    // below still work on m_panels.
    discovery::PanelFills& fills = m_platform.fills ? *m_platform.fills : *m_panels;

    m_discovery = std::make_unique<discovery::Discovery>(m_view, *m_platform.lister,
                                                         m_platform.linkFactory,
                                                         *m_platform.alerts, fills);
    // Moves the poll out of m_platform, which no longer holds it afterwards.
    m_discovery->adoptStartupPoll(std::move(m_platform.startupPoll));
    m_view.connectTo(*m_discovery);
    m_discovery->keepPolling().setIntervalMs(m_platform.keepPollingMs);
    m_discovery->keepPolling().setEnabled(m_platform.keepPolling);
    // Set before connectCommands connects the item's toggled signal, so this initial tick does not
    // call setEnabled a second time.
    m_window->keepPollingItem()->setChecked(m_platform.keepPolling);
    m_recorder = std::make_unique<recorder::RecorderRemote>(
        *m_discovery, m_window->recorderControls(PanelCopy::Dmx),
        m_window->recorderControls(PanelCopy::Voxir));
    // The hooks look up m_recorder and m_confirmation when they run, not now. m_confirmation is
    // created further down, so no reply may be dispatched until the constructor has finished.
    m_discovery->setHooks({
        [this] { return settingsBroadcast(); },
        [this] { m_recorder->showSelectorAction(); },
        [this] { m_recorder->showSelectorVoxirAction(); },
        [this](protocol::ArtNetNode& trigger) { m_recorder->inputArtTrigger(trigger); },
        [this](protocol::SettingsRecordKind kind, const std::string& mac,
               const protocol::Datagram& reply) { return m_confirmation->offer(kind, mac, reply); },
    });

    // Settings-broadcast mode, apply, snapshots and the node-report refresh.
    m_settingsBroadcast = std::make_unique<commands::SettingsBroadcast>(
        *m_discovery,
        commands::SettingsBroadcast::Flag{[this] { return settingsBroadcast(); },
                                          [this](bool on) { setSettingsBroadcastTag(on ? 1 : 0); }});
    // One watch spans the tabs of both device kinds, and must exist before the write confirmation
    // that takes it.
    m_edits = std::make_unique<panels::EditWatch>(
        QList<QWidget*>{m_window->deviceTabs(), m_window->voxirDeviceTabs()});
    m_confirmation = std::make_unique<commands::WriteConfirmation>(
        *m_discovery, *m_edits, m_platform.answerMs);
    m_dmxCommands = std::make_unique<commands::DmxNodeCommands>(*m_discovery, *m_panels,
                                                                *m_settingsBroadcast, *m_confirmation);
    // Asked through a callback, so the address reflects the selection and broadcast setting at the
    // moment of sending.
    m_dmxCommands->setControlsDestinationIP([this] { return m_recorder->ControlsDestinationIP(); });
    // Address change, rename, recovery and firmware-update mode.
    m_addressChange = std::make_unique<commands::AddressChangeCommands>(*m_discovery, *m_panels,
                                                                        *m_settingsBroadcast);
    m_recovery = std::make_unique<commands::RecoveryCommands>(*m_discovery, *m_settingsBroadcast);
    m_pixelCommands = std::make_unique<commands::PixelControllerCommands>(
        *m_discovery, *m_panels, *m_settingsBroadcast, *m_confirmation);
    // File | Save and Load Node Settings.
    m_backup = std::make_unique<commands::NodeSettingsBackup>(
        *m_discovery, fills, *m_panels, *m_confirmation, *m_platform.fileDialogs);
    // Comes last because it dereferences the command objects and binds their addresses into the
    // connections.
    connectCommands();
}

void AppDelegate::connectCommands() {
    const auto onClick = [this](QAbstractButton* button, auto action) {
        // With this object as context, Qt drops the connection when it is destroyed.
        connect(button, &QAbstractButton::clicked, this, action);
    };
    // The lambdas capture these local references by reference, which binds them to the objects
    // owned by the members, so they stay valid after this function returns.
    commands::DmxNodeCommands& dmx = *m_dmxCommands;
    onClick(m_window->apply1(), [&dmx] { dmx.apply1(); });
    // Each port has its own bit: port 1 sends mask 1, port 3 sends mask 4. The port number is
    // captured by value because the loop variable changes.
    for (int port = 1; port <= MainWindow::kDmxPorts; ++port)
        onClick(m_window->port(port).snapshot, [&dmx, port] { dmx.snapshot(1 << (port - 1)); });
    // Port A uses the same bit as port 1 above.
    onClick(m_window->portA().snapshot, [&dmx] { dmx.snapshot(0x01); });
    onClick(m_window->nodeReportRefresh(), [&dmx] { dmx.nodeReportRefresh(); });
    commands::PixelControllerCommands& pixel = *m_pixelCommands;
    onClick(m_window->voxirApply(), [&pixel] { pixel.voxirApply(); });
    onClick(m_window->voxirPortAApply(), [&pixel] { pixel.voxirPortAApply(); });

    commands::AddressChangeCommands& address = *m_addressChange;
    commands::RecoveryCommands& recovery = *m_recovery;
    onClick(m_window->network(PanelCopy::Dmx).updateNetwork, [&address] { address.updateNetwork(); });
    onClick(m_window->network(PanelCopy::Voxir).updateNetwork,
            [&address] { address.updateNetworkVoxir(); });
    // Name and firmware buttons run the same operation from either copy, unlike updateNetwork,
    // which has one method per copy.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        onClick(m_window->network(copy).updateName, [&address] { address.updateName(); });
        onClick(m_window->network(copy).updateFirmware,
                [&recovery] { recovery.updateFirmwareAction(); });
    }

    connect(m_window->saveNodeSettingsItem(), &QAction::triggered, m_backup.get(),
            &commands::NodeSettingsBackup::saveNodeSettings);
    connect(m_window->loadNodeSettingsItem(), &QAction::triggered, m_backup.get(),
            &commands::NodeSettingsBackup::loadNodeSettings);
    // Uses triggered, which setChecked does not emit, so setSettingsBroadcastTag can update the
    // tick without starting the action again.
    connect(m_window->settingsBroadcastItem(), &QAction::triggered, m_settingsBroadcast.get(),
            &commands::SettingsBroadcast::settingsBroadcastAction);
    // Uses toggled, so a change of the tick made by code reaches the polling as well as a user's
    // click.
    connect(m_window->keepPollingItem(), &QAction::toggled, &m_discovery->keepPolling(),
            &discovery::KeepPolling::setEnabled);
    connect(m_window->fixMyDeviceItem(), &QAction::triggered, &recovery,
            &commands::RecoveryCommands::fixMyDevice);
    connect(m_window->fixMyDeviceDHCPItem(), &QAction::triggered, &recovery,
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

void AppDelegate::showHelp(const QString& text) {
    // "Title\n\nBody" gives the title "Title" and the text "Body"; trimming removes the blank line
    // between them.
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    m_discovery->alerts().run({text.left(firstBreak), text.mid(firstBreak).trimmed(),
                               {QStringLiteral("OK")}, discovery::AlertStyle::Informational});
}

AppDelegate::~AppDelegate() {
    // The subsystems refer to the window's controls: let them go first.
    m_backup.reset();
    // Users go before what they use: the commands before the confirmation, that before the edit
    // watch, and discovery before the panels it fills. Plain reverse declaration order would
    // destroy m_panels while m_discovery still existed. The platform, the view and then the window
    // follow after this body.
    m_recovery.reset();
    m_addressChange.reset();
    m_pixelCommands.reset();
    m_dmxCommands.reset();
    m_confirmation.reset();
    m_edits.reset();
    m_settingsBroadcast.reset();
    m_recorder.reset();
    m_discovery.reset();
    m_panels.reset();
}

// Kept apart from the constructor so that the hooks find their targets in place once discovery
// begins to work.
void AppDelegate::start() {
    m_discovery->awakeFromNib();
    m_discovery->applicationDidFinishLaunching();
}

void AppDelegate::showSettingsFileProblem(const QString& text) {
    m_view.showCondition(discovery::Condition::SettingsFile, text);
}

// Keeps the flag, the menu item's data and tick, and the status line in step, so changes to the
// mode should come through here. The flag is stored first, so code reached from the later calls
// already reads the new mode. Tag 1 ticks the item and shows the notice; tag 0 unticks it and
// passes an empty text.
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
