#pragma once
// The main window "zEPH Configuration": interface pop-up, scan, node table and
// node report on the left; the two panel sets (DMX nodes, pixel controllers)
// stacked on the right. It holds the layout only: every control carries its
// outlet name as objectName and the application controller connects them.
//
// Tab indices (DeviceTab, VoxirTab) and the views each tab shows:
//   deviceTabs       0 Network        networkTabView
//                    1 DMX Ports      port1View … port4View
//                    2 Recorder       recorderView, controlsView
//   voxirDeviceTabs  0 Network        voxirNetworkTabView
//                    1 Port A         voxirPort1View
//                    2 Pixel Outputs  voxirModeTabView, out1View … out4View
//                    3 Recorder       recorderViewVoxir, controlsViewVoxir
// A tab is hidden while every view it shows is hidden and shown again as
// soon as one of them is shown: show and hide the views, not the tabs.

#include <QMainWindow>

class QStackedWidget;
class QTabWidget;

namespace zeph::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum DeviceTab { DeviceNetworkTab = 0, DevicePortsTab = 1, DeviceRecorderTab = 2 };
    enum VoxirTab { VoxirNetworkTab = 0, VoxirPortATab = 1, VoxirOutputsTab = 2, VoxirRecorderTab = 3 };

    explicit MainWindow(QWidget* parent = nullptr);

    QStackedWidget* panelSets() const { return m_panelSets; }
    QTabWidget* deviceTabs() const { return m_deviceTabs; }
    QTabWidget* voxirDeviceTabs() const { return m_voxirDeviceTabs; }

    // Plain text of Help | Firmware Update Procedure.
    static QString firmwareUpdateHelpText();

private:
    QWidget* buildNodeColumn();
    void buildPanelSets();
    void buildMenus();

    QStackedWidget* m_panelSets = nullptr;
    QTabWidget* m_deviceTabs = nullptr;
    QTabWidget* m_voxirDeviceTabs = nullptr;
};

}  // namespace zeph::ui
