#pragma once
// The composition root: owns the running system's state (endpoint, interface
// lists, node list, settings-broadcast flag, the window) and wires the
// subsystems and the window's actions together.

#include <QObject>
#include <QWidget>
#include <memory>

#include "commands/AddressChangeCommands.h"
#include "commands/DmxNodeCommands.h"
#include "commands/FirmwareUploads.h"
#include "commands/LeaveNode.h"
#include "commands/ManyNodeWrite.h"
#include "commands/NodeSettingsBackup.h"
#include "commands/RigCompare.h"
#include "commands/RigDialogs.h"
#include "commands/RigFetch.h"
#include "commands/RigReading.h"
#include "commands/RigSave.h"
#include "commands/RecoveryCommands.h"
#include "commands/PixelControllerCommands.h"
#include "commands/SettingsBroadcast.h"
#include "commands/WriteConfirmation.h"
#include "discovery/Alerts.h"
#include "discovery/Discovery.h"
#include "discovery/Interfaces.h"
#include "discovery/PanelFills.h"
#include "panels/FixturesBinding.h"
#include "panels/PanelBindings.h"
#include "protocol/RdmUid.h"
#include "rdm/FixtureSettings.h"
#include "rdm/FixtureStore.h"
#include "rdm/PatchModel.h"
#include "rdm/RdmDiscovery.h"
#include "rdm/RdmSessions.h"
#include "recorder/RecorderRemote.h"
#include "ui/DiscoveryWindow.h"
#include "ui/NodeTableActions.h"
#include "ui/PatchCommands.h"
#include "ui/RdmPatchActions.h"

namespace zeph::ui {

class MainWindow;
class RigComparisonDock;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    // What the system uses of the computer; tests replace parts of it.
    struct Platform {
        std::unique_ptr<discovery::InterfaceLister> lister;
        discovery::Discovery::LinkFactory linkFactory;
        std::unique_ptr<discovery::Alerts> alerts;  // nullptr: message boxes on the window
        std::unique_ptr<discovery::PanelFills> fills;  // nullptr: the panel bindings
        // nullptr: Qt's file dialogues on the window.
        std::unique_ptr<commands::SettingsFileDialogs> fileDialogs;
        // Empty: firmware uploads by TFTP (firmware::TftpUpload).
        firmware::UploadFactory uploads;
        // nullptr: the rig dialogues on the window (ui::WindowRigDialogs).
        std::unique_ptr<commands::RigDialogs> rigDialogs;
        // How long a write's read-back waits for each answer.
        int answerMs = commands::WriteConfirmation::kAnswerMs;
        // Special | Keep Polling at start (main passes the stored setting)
        // and the interval of its polls.
        bool keepPolling = true;
        int keepPollingMs = discovery::KeepPolling::kIntervalMs;
        // The poll main sends before it builds the window (sendStartupPoll
        // with this lister and link factory); empty: the first scan polls.
        discovery::StartupPoll startupPoll;
        // The RDM source UID (the setting); nothing: made from the selected
        // interface's MAC. The waits of every RDM request.
        std::optional<protocol::RdmUid> rdmSourceUid;
        rdm::PortSession::Timing rdmTiming;
    };
    // The operating system's interfaces, UDP port 6454 and message boxes.
    static Platform systemPlatform();

    AppDelegate(std::unique_ptr<MainWindow> window, Platform platform, QObject* parent = nullptr);
    ~AppDelegate() override;

    // awakeFromNib, then applicationDidFinishLaunching (first endpoint and scan).
    void start();

    MainWindow& window() { return *m_window; }
    // The window as discovery sees it; selectNode() opens a node by its list row.
    DiscoveryWindow& discoveryWindow() { return m_view; }
    discovery::Discovery& discovery() { return *m_discovery; }
    recorder::RecorderRemote& recorder() { return *m_recorder; }
    panels::PanelBindings& panels() { return *m_panels; }
    commands::SettingsBroadcast& settingsBroadcastMode() { return *m_settingsBroadcast; }
    commands::DmxNodeCommands& dmxNodeCommands() { return *m_dmxCommands; }
    commands::WriteConfirmation& writeConfirmation() { return *m_confirmation; }
    commands::AddressChangeCommands& addressChange() { return *m_addressChange; }
    commands::RecoveryCommands& recovery() { return *m_recovery; }
    commands::FirmwareUploads& firmwareUploads() { return *m_firmwareUploads; }
    commands::PixelControllerCommands& pixelControllerCommands() { return *m_pixelCommands; }
    commands::NodeSettingsBackup& nodeSettingsBackup() { return *m_backup; }
    NodeTableActions& tableActions() { return *m_tableActions; }
    // Every fixture discovered behind the nodes' ports, and the patch over them.
    rdm::FixtureStore& fixtureStore() { return m_fixtures; }
    rdm::PatchModel& patchModel() { return *m_patch; }
    // The patch window's export and open-fixture; its setActions() takes the
    // RDM side's Discover All and Fixtures tab.
    PatchCommands& patchCommands() { return *m_patchCommands; }
    commands::RigSave& rigSave() { return *m_rigSave; }
    commands::RigCompare& rigCompare() { return *m_rigCompare; }
    commands::ManyNodeWrite& manyNodeWrite() { return *m_manyNodeWrite; }
    // Beside the node table once a comparison has arrived.
    RigComparisonDock& rigComparisonDock() { return *m_rigDock; }

    // RDM: the port sessions all RDM goes through; the discovery the patch
    // view runs (Discover All) and the Fixtures tab's.
    rdm::RdmSessions& rdmSessions() { return *m_rdmSessions; }
    rdm::RdmDiscovery& rdmDiscovery() { return *m_patchDiscovery; }
    rdm::RdmDiscovery& fixturesDiscovery() { return *m_fixturesDiscovery; }
    rdm::FixtureSettings& fixtureSettings() { return *m_fixtureSettings; }
    panels::FixturesBinding& fixtures() { return *m_fixturesBinding; }
    // The listed node at that address as RDM sees it; nothing when it is not
    // listed or two devices answer there.
    std::optional<rdm::RdmNode> rdmNode(const QString& ip) const;
    // The source UID of every RDM request: the setting, else 7FF0 and the
    // selected interface's MAC (its IPv4 address without one).
    protocol::RdmUid rdmSourceUid() const;

    // Settings-broadcast mode: on while the menu item's tag is non-zero.
    bool settingsBroadcast() const { return m_settingsBroadcastTag != 0; }
    void setSettingsBroadcastTag(int tag);

    // Kept on the status line; empty text: none.
    void showSettingsFileProblem(const QString& text);

    // Help | Firmware Update Procedure, Keyboard Shortcuts and About.
    void firmwareUpdateHelp();
    void keyboardShortcutsHelp();
    void about();

private:
    // Connects the window's command buttons and menu items to their operations.
    void connectCommands();
    // The RDM layer: sessions on the endpoint, discoveries, the Fixtures tab.
    void buildRdm();
    // The Fixtures tab follows the open node and is read when it shows.
    void showOpenNodeFixtures();
    // A help text in an alert: its first line the title, the rest below.
    void showHelp(const QString& text);
    // What a write's outcome adds about the open node's other unapplied changes.
    QString unappliedNote(const std::string& mac, protocol::SettingsRecordKind written) const;
    // The window's close guard.
    bool mayClose();
    void writeSettled(bool confirmed);

    std::unique_ptr<MainWindow> m_window;
    DiscoveryWindow m_view;
    Platform m_platform;
    std::unique_ptr<discovery::Discovery> m_discovery;
    std::unique_ptr<recorder::RecorderRemote> m_recorder;
    // DMX-node panels, their writes and the settings-broadcast mode.
    std::unique_ptr<panels::PanelBindings> m_panels;
    std::unique_ptr<commands::SettingsBroadcast> m_settingsBroadcast;
    std::unique_ptr<commands::WriteConfirmation> m_confirmation;
    std::unique_ptr<commands::DmxNodeCommands> m_dmxCommands;
    std::unique_ptr<commands::AddressChangeCommands> m_addressChange;
    std::unique_ptr<commands::RecoveryCommands> m_recovery;
    std::unique_ptr<commands::FirmwareUploads> m_firmwareUploads;
    std::unique_ptr<commands::PixelControllerCommands> m_pixelCommands;
    std::unique_ptr<commands::NodeSettingsBackup> m_backup;
    std::unique_ptr<commands::LeaveNode> m_leaveNode;
    std::unique_ptr<NodeTableActions> m_tableActions;
    rdm::FixtureStore m_fixtures;
    std::unique_ptr<rdm::PatchModel> m_patch;
    std::unique_ptr<PatchCommands> m_patchCommands;
    // The rig file, its comparison and Apply To Selected, sharing one fetch.
    std::unique_ptr<commands::RigFetch> m_rigFetch;
    std::unique_ptr<commands::RigReading> m_rigReading;
    std::unique_ptr<commands::RigSave> m_rigSave;
    std::unique_ptr<commands::RigCompare> m_rigCompare;
    std::unique_ptr<commands::ManyNodeWrite> m_manyNodeWrite;
    RigComparisonDock* m_rigDock = nullptr;  // owned by the window
    std::unique_ptr<rdm::RdmSessions> m_rdmSessions;
    std::unique_ptr<rdm::RdmDiscovery> m_patchDiscovery;
    std::unique_ptr<rdm::RdmDiscovery> m_fixturesDiscovery;
    std::unique_ptr<rdm::FixtureSettings> m_fixtureSettings;
    std::unique_ptr<panels::FixturesBinding> m_fixturesBinding;
    std::unique_ptr<RdmPatchActions> m_patchActions;
    int m_settingsBroadcastTag = 0;
    bool m_closeWhenSettled = false;  // a quit waits for the read-backs
};

}  // namespace zeph::ui
