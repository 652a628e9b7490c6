#pragma once
// One DMX port's controls: ports 1 to 4 of a DMX node (port1View … port4View)
// and port A of a pixel controller (voxirPort1View). Each control's outlet
// name carries the port's digit (universe3Text); port A's carry "voxir" in
// front and the digit 1 (voxirUniverse1Text).

#include <QColor>
#include <QWidget>

#include "panels/PortAddressDisplay.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace zeph::panels {

class DmxPortPanel : public QWidget {
    Q_OBJECT
public:
    // Nominal slider ranges. Record fields may hold more: a fill widens the
    // range for such a value (a slider clamps what lies outside its range).
    static constexpr int kUpdateRateMin = 0, kUpdateRateMax = 44;           // Hz
    static constexpr int kDiscoveryMin = 0;
    static constexpr int kDiscoveryMaxPeriod = 600;                         // s
    static constexpr int kDiscoveryMaxPriority = 200;                       // sACN priority
    static constexpr int kPacketSpacingMin = 0, kPacketSpacingMax = 20;     // 1/20 s
    static constexpr int kThresholdMin = 0, kThresholdMax = 255;            // one byte

    // Port 1 to 4 of a DMX node.
    explicit DmxPortPanel(int port, QWidget* parent = nullptr);
    // Port A of a pixel controller, its groups laid out in `columns` columns.
    static DmxPortPanel* portA(int columns, QWidget* parent = nullptr);

    // 1 to 4; 1 for port A.
    int port() const { return m_port; }
    bool isPortA() const { return m_portA; }
    // The background of an unedited text field, as laid out.
    QColor neutralBackground() const { return m_neutralBackground; }

    QPushButton* snapshot;

    // Mode and universe.
    QButtonGroup* portMode;
    QRadioButton* portModeArtnetIn;
    QRadioButton* portModeSACNIn;
    QRadioButton* portModeOut;
    QLineEdit* universeText;
    PortAddressDisplay portAddress;  // net, subNet, uni

    // Merge.
    QButtonGroup* mergeMode;
    QRadioButton* mergeModeHtp;
    QRadioButton* mergeModeLtp;
    QCheckBox* mergeModeTimeoutAll;

    // DMX.
    QSlider* updateRate;
    QLineEdit* updateRateValue;
    QLineEdit* channelOffset;
    QCheckBox* dmxInFullFrame;
    QCheckBox* dmxOutFullFrame;
    QLabel* unicastIPLabel;
    QLineEdit* unicastIP;

    // RDM discovery of an output, or the sACN priority of an sACN input.
    QGroupBox* dmxOutRdmSettings;
    QLineEdit* rdmDiscoveryPeriodLabel;  // frameless, reads as a label
    QLineEdit* rdmDiscoveryPeriodValue;
    QPushButton* rdmDiscoveryPeriodMinus;
    QSlider* rdmDiscoveryPeriod;
    QPushButton* rdmDiscoveryPeriodPlus;
    QLineEdit* rdmPacketSpacingLabel;    // frameless, reads as a label
    QSlider* rdmPacketSpacing;
    QLineEdit* rdmPacketSpacingValue;

    // Fail-safe.
    QButtonGroup* failsafeMode;
    QRadioButton* holdLast;
    QRadioButton* outputsZero;
    QRadioButton* outputsFull;
    QRadioButton* snapshotScene;
    QCheckBox* recallSnapshot;

    // Node-wide, with port 1 and port A only (nullptr on ports 2 to 4). Port
    // A's value field is read-only. A DMX node's port 1 leaves placing the
    // box to the window.
    QGroupBox* thresholdBox = nullptr;
    QSlider* artnetBroadcastThreshold = nullptr;
    QLineEdit* artnetBroadcastThresholdValue = nullptr;

    // Shows or hides the threshold box with the port, also where the window
    // placed it outside the panel.
    void setVisible(bool visible) override;

private:
    DmxPortPanel(int port, bool portA, int columns, QWidget* parent);
    // The outlet name from its pattern, "%1" standing for the digit.
    QString name(const char* pattern) const;

    int m_port;
    bool m_portA;
    QColor m_neutralBackground;
};

}  // namespace zeph::panels
