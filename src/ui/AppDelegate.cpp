#include "AppDelegate.h"

#include <QAction>

#include "MainWindow.h"
#include "MessageBoxAlerts.h"
#include "discovery/UdpEndpoint.h"

namespace zeph::ui {

AppDelegate::Platform AppDelegate::systemPlatform() {
    return {std::make_unique<discovery::SystemInterfaceLister>(),
            [] { return std::make_unique<discovery::UdpEndpoint>(protocol::kArtNetPort); },
            nullptr, nullptr};
}

const QSet<QString>& AppDelegate::pendingOutlets() {
    // Network address change, rename and firmware-update mode: laid out, not yet offered.
    static const QSet<QString> names{
        QStringLiteral("updateNetwork"),        QStringLiteral("updateName"),
        QStringLiteral("updateNetworkVoxir"),   QStringLiteral("updateNameVoxir"),
        QStringLiteral("updateFirmwareButton"), QStringLiteral("updateFirmwareVoxir")};
    return names;
}

AppDelegate::AppDelegate(std::unique_ptr<MainWindow> window, Platform platform, QObject* parent)
    : QObject(parent),
      m_window(std::move(window)),
      m_controls(m_window.get()),
      m_platform(std::move(platform)) {
    m_window->setWindowTitle(QStringLiteral("zEPH Configuration"));
    m_controls.setPending(pendingOutlets());
    if (!m_platform.alerts) m_platform.alerts = std::make_unique<MessageBoxAlerts>(m_window.get());

    // The panels the DMX nodes' settings replies fill (with the pixel copies
    // that the same records fill), unless the platform brings its own fills.
    m_panels = std::make_unique<panels::PanelBindings>(m_controls, m_window->panels(), [this] {
        protocol::ArtNetNode* node = m_discovery ? m_discovery->selectedNode() : nullptr;
        return node ? node->GetDeviceType() : std::string();
    });
    discovery::PanelFills& fills = m_platform.fills ? *m_platform.fills : *m_panels;

    m_discovery = std::make_unique<discovery::Discovery>(m_controls, *m_platform.lister,
                                                         m_platform.linkFactory,
                                                         *m_platform.alerts, fills);
    m_recorder = std::make_unique<recorder::RecorderRemote>(
        *m_discovery, m_window->recorderControls(panels::PanelCopy::Dmx),
        m_window->recorderControls(panels::PanelCopy::Voxir));
    m_discovery->setHooks({
        [this] { return settingsBroadcast(); },
        [this] { m_recorder->showSelectorAction(); },
        [this] { m_recorder->showSelectorVoxirAction(); },
        [this](protocol::ArtNetNode& trigger) { m_recorder->inputArtTrigger(trigger); },
    });

    // Settings-broadcast mode, apply, snapshots and the node-report refresh.
    m_settingsBroadcast = std::make_unique<commands::SettingsBroadcast>(
        m_controls, *m_discovery,
        commands::SettingsBroadcast::Flag{[this] { return settingsBroadcast(); },
                                          [this](bool on) { setSettingsBroadcastTag(on ? 1 : 0); }});
    m_dmxCommands = std::make_unique<commands::DmxNodeCommands>(m_controls, *m_discovery, *m_panels,
                                                                *m_settingsBroadcast);
    m_dmxCommands->setControlsDestinationIP([this] { return m_recorder->ControlsDestinationIP(); });

    if (QAction* help = action("firmwareUpdateHelp"))
        connect(help, &QAction::triggered, this, &AppDelegate::firmwareUpdateHelp);
}

void AppDelegate::firmwareUpdateHelp() {
    const QString text = MainWindow::firmwareUpdateHelpText();
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    m_discovery->alerts().run({text.left(firstBreak), text.mid(firstBreak).trimmed(),
                               {QStringLiteral("OK")}, discovery::AlertStyle::Informational});
}

AppDelegate::~AppDelegate() {
    // The subsystems refer to the window's controls: let them go first.
    m_dmxCommands.reset();
    m_settingsBroadcast.reset();
    m_recorder.reset();
    m_discovery.reset();
    m_panels.reset();
}

QAction* AppDelegate::action(const char* name) const {
    return m_window->findChild<QAction*>(QString::fromLatin1(name));
}

void AppDelegate::start() {
    m_discovery->awakeFromNib();
    m_discovery->applicationDidFinishLaunching();
}

void AppDelegate::setSettingsBroadcastTag(int tag) {
    m_settingsBroadcastTag = tag;
    if (QAction* broadcast = action("settingsBroadcast")) {
        broadcast->setData(tag);
        broadcast->setChecked(tag != 0);
    }
}

}  // namespace zeph::ui
