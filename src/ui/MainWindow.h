#pragma once
// The main window "zEPH Configuration": interface pop-up, scan, node table and
// node report on the left; the two panel sets (DMX nodes, pixel controllers)
// stacked on the right. It holds the layout only and hands out its panels and
// controls as typed members; every control also carries its outlet name as
// objectName (tests, screenshots, accessibility).
//
// Tab indices (DeviceTab, VoxirTab) and the views each tab shows:
//   deviceTabs       0 Network        networkTabView
//                    1 DMX Ports      port1View … port4View
//                    2 Fixtures       fixturesView
//                    3 Recorder       recorderView
//                    4 Show Control   controlsView
//   voxirDeviceTabs  0 Network        voxirNetworkTabView
//                    1 Port A         voxirPort1View
//                    2 Pixel Outputs  voxirModeTabView, out1View … out4View
//                    3 Recorder       recorderViewVoxir
//                    4 Show Control   controlsViewVoxir
// A tab is hidden while every view it shows is hidden and shown again as
// soon as one of them is shown: show and hide the views, not the tabs.

#include <QMainWindow>
#include <QList>
#include <array>
#include <functional>

#include "panels/PanelWidgets.h"
#include "panels/WindowPanels.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QScrollArea;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTableView;

namespace zeph::panels {
class DmxPortPanel;
class FixturesPanel;
class NetworkPanel;
class PixelOutputPanel;
class RecorderControlsPanel;
class RecorderOptionsPanel;
}  // namespace zeph::panels

namespace zeph::ui {

class PatchWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum DeviceTab {
        DeviceNetworkTab = 0,
        DevicePortsTab = 1,
        DeviceFixturesTab = 2,
        DeviceRecorderTab = 3,
        DeviceControlTab = 4
    };
    enum VoxirTab {
        VoxirNetworkTab = 0,
        VoxirPortATab = 1,
        VoxirOutputsTab = 2,
        VoxirRecorderTab = 3,
        VoxirControlTab = 4
    };

    explicit MainWindow(QWidget* parent = nullptr);

    // Asked before the window closes: false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    static constexpr int kDmxPorts = 4;

    // The hint's own text.
    static QString noSelectionText();
    // deviceTabs, voxirDeviceTabs, or the hint shown while no node is open.
    QStackedWidget* panelSets() const { return m_panelSets; }
    QLabel* noSelectionHint() const { return m_noSelectionHint; }
    QTabWidget* deviceTabs() const { return m_deviceTabs; }
    QTabWidget* voxirDeviceTabs() const { return m_voxirDeviceTabs; }
    // The panel sets beside the table while a node is open or the hint says
    // why one is not; otherwise the table takes the width.
    void showPanelSide();

    // The panels of both panel sets.
    panels::NetworkPanel& network(panels::PanelCopy copy) const;
    panels::DmxPortPanel& port(int port) const;  // 1 to 4
    panels::DmxPortPanel& portA() const { return *m_portA; }
    panels::PixelOutputPanel& pixelOutputs() const { return *m_pixelOutputs; }
    // The DMX set's Fixtures tab.
    panels::FixturesPanel& fixtures() const { return *m_fixtures; }
    panels::RecorderOptionsPanel& recorderOptions(panels::PanelCopy copy) const;
    panels::RecorderControlsPanel& recorderControls(panels::PanelCopy copy) const;
    panels::WindowPanels panels() const;

    // The node column.
    QComboBox* ipSelect() const { return m_ipSelect; }
    QPushButton* scanButton() const { return m_scan; }
    QProgressBar* scanProgress() const { return m_scanProgress; }
    QLabel* nodeCount() const { return m_nodeCount; }
    // Narrows the table's rows to those with this text in any column.
    QLineEdit* nodeFilter() const { return m_nodeFilter; }
    QTableView* deviceTable() const { return m_deviceTable; }
    // Between the node column and the panel sets.
    QSplitter* columnSplitter() const { return m_columnSplitter; }
    // The splitter's state as it is, or was last, with the panel sets shown;
    // restoring one while they are hidden applies it when they are shown.
    QByteArray openSplitState() const;
    bool restoreOpenSplitState(const QByteArray& state);
    // The starting size and split on a screen whose available area is that
    // large (the constructor's, from the window's screen).
    void fitTo(QSize available);
    // Whether a window starts maximised on a screen whose available area is that large.
    static bool isMaximisedOn(QSize available);
    // The table's column widths in pixels, in column order, for its model.
    const QList<int>& nodeColumnWidths() const { return m_nodeColumnWidths; }
    QLineEdit* nodeReport() const { return m_nodeReport; }
    QPushButton* nodeReportRefresh() const { return m_nodeReportRefresh; }

    // The panel sets' write buttons.
    QPushButton* apply1() const { return m_apply1; }
    QPushButton* voxirPortAApply() const { return m_voxirPortAApply; }
    QPushButton* voxirApply() const { return m_voxirApply; }

    // The status line: the last outcome on the left, lasting conditions on the right.
    QStatusBar* statusLine() const { return m_statusLine; }
    QLabel* statusConditions() const { return m_statusConditions; }

    // Menu items.
    QAction* saveNodeSettingsItem() const { return m_saveNodeSettings; }
    QAction* loadNodeSettingsItem() const { return m_loadNodeSettings; }
    // File | Save Rig… and Compare With Rig File…; Special | Apply To Selected….
    QAction* saveRigItem() const { return m_saveRig; }
    QAction* compareWithRigFileItem() const { return m_compareWithRigFile; }
    QAction* applyToSelectedItem() const { return m_applyToSelected; }
    // The View menu, where the docks add their toggles.
    QMenu* viewMenu() const { return m_viewMenu; }
    QAction* settingsBroadcastItem() const { return m_settingsBroadcast; }
    // Checkable: polls on between scans, so the table stays live.
    QAction* keepPollingItem() const { return m_keepPolling; }
    QAction* fixMyDeviceItem() const { return m_fixMyDevice; }
    QAction* fixMyDeviceDHCPItem() const { return m_fixMyDeviceDHCP; }
    QAction* firmwareUpdateHelpItem() const { return m_firmwareUpdateHelp; }
    QAction* keyboardShortcutsItem() const { return m_keyboardShortcuts; }
    QAction* aboutItem() const { return m_about; }
    // View | Scan (F5) and Refresh Node Report (the report's refresh button);
    // File | Export Node List….
    QAction* scanItem() const { return m_scanItem; }
    QAction* refreshItem() const { return m_refreshItem; }
    QAction* exportNodeListItem() const { return m_exportNodeList; }
    // View | Patch… (Ctrl+P) shows the patch window; File | Export Patch…
    // (in its File menu too) writes its rows.
    QAction* patchItem() const { return m_patchItem; }
    QAction* exportPatchItem() const { return m_exportPatch; }
    // Every fixture of every node, a window of its own that the main window owns.
    PatchWindow& patchWindow() const { return *m_patchWindow; }
    // Esc: closes the open node (clears the table's selection).
    QAction* closeNodeItem() const { return m_closeNode; }

    // Plain text of Help | Firmware Update Procedure.
    static QString firmwareUpdateHelpText();
    // Plain text of Help | About: the program's name, version and Qt's version.
    static QString aboutText();
    // Plain text of Help | Keyboard Shortcuts: the keys of the window's actions.
    QString keyboardShortcutsText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildNodeColumn();
    // The node column's width that shows the table's first `columns` columns.
    int nodeColumnWidth(int columns) const;
    // The panel sets' width that shows the DMX Ports and Pixel Outputs pages
    // without scrolling.
    int fittedPanelsWidth() const;
    void buildPanelSets();
    void buildMenus();
    void buildStatusLine();

    QStackedWidget* m_panelSets = nullptr;
    QTabWidget* m_deviceTabs = nullptr;
    QTabWidget* m_voxirDeviceTabs = nullptr;
    QLabel* m_noSelectionHint = nullptr;

    std::array<panels::NetworkPanel*, 2> m_network{};  // by PanelCopy
    std::array<panels::DmxPortPanel*, kDmxPorts> m_ports{};
    panels::DmxPortPanel* m_portA = nullptr;
    panels::PixelOutputPanel* m_pixelOutputs = nullptr;
    panels::FixturesPanel* m_fixtures = nullptr;
    std::array<panels::RecorderOptionsPanel*, 2> m_recorderOptions{};
    std::array<panels::RecorderControlsPanel*, 2> m_recorderControls{};

    QComboBox* m_ipSelect = nullptr;
    QPushButton* m_scan = nullptr;
    QProgressBar* m_scanProgress = nullptr;
    QLabel* m_nodeCount = nullptr;
    QLineEdit* m_nodeFilter = nullptr;
    QTableView* m_deviceTable = nullptr;
    QSplitter* m_columnSplitter = nullptr;
    QByteArray m_openSplit;  // while the panel sets are hidden
    QList<int> m_nodeColumnWidths;
    QList<QScrollArea*> m_fittedPages;
    QLineEdit* m_nodeReport = nullptr;
    QPushButton* m_nodeReportRefresh = nullptr;
    QPushButton* m_apply1 = nullptr;
    QPushButton* m_voxirPortAApply = nullptr;
    QPushButton* m_voxirApply = nullptr;
    QStatusBar* m_statusLine = nullptr;
    QLabel* m_statusConditions = nullptr;
    QAction* m_saveNodeSettings = nullptr;
    QAction* m_loadNodeSettings = nullptr;
    QAction* m_saveRig = nullptr;
    QAction* m_compareWithRigFile = nullptr;
    QAction* m_applyToSelected = nullptr;
    QMenu* m_viewMenu = nullptr;
    QAction* m_settingsBroadcast = nullptr;
    QAction* m_keepPolling = nullptr;
    QAction* m_fixMyDevice = nullptr;
    QAction* m_fixMyDeviceDHCP = nullptr;
    QAction* m_firmwareUpdateHelp = nullptr;
    QAction* m_keyboardShortcuts = nullptr;
    QAction* m_about = nullptr;
    QAction* m_scanItem = nullptr;
    QAction* m_refreshItem = nullptr;
    QAction* m_exportNodeList = nullptr;
    QAction* m_patchItem = nullptr;
    QAction* m_exportPatch = nullptr;
    PatchWindow* m_patchWindow = nullptr;
    QAction* m_closeNode = nullptr;
    std::function<bool()> m_closeGuard;
};

}  // namespace zeph::ui
