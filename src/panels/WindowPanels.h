#pragma once
// The panels of the main window that the bindings, the recorder remote
// control and the commands drive, by panel set.

#include <array>

class QTabWidget;

namespace zeph::panels {

class DmxPortPanel;
class NetworkPanel;
class PixelOutputPanel;
class RecorderControlsPanel;
class RecorderOptionsPanel;

struct WindowPanels {
    NetworkPanel& network;
    NetworkPanel& networkVoxir;
    std::array<DmxPortPanel*, 4> ports;  // ports 1 to 4
    DmxPortPanel& portA;
    PixelOutputPanel& pixels;
    RecorderOptionsPanel& recorder;
    RecorderOptionsPanel& recorderVoxir;
    RecorderControlsPanel& controls;
    RecorderControlsPanel& controlsVoxir;
    QTabWidget& deviceTabs;       // the DMX set's tabs
    QTabWidget& voxirDeviceTabs;  // the pixel set's tabs
};

}  // namespace zeph::panels
