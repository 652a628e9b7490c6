#pragma once
// The network and identity panel: one copy in each panel set. The widget is
// the view networkTabView (DMX nodes) or voxirNetworkTabView (pixel
// controllers); its controls carry the outlet names with "Voxir" appended in
// the pixel copy (macAddressVoxir), the firmware button excepted
// (updateFirmwareButton, updateFirmwareVoxir).

#include <QWidget>

#include "panels/PanelWidgets.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class QVBoxLayout;

namespace zeph::panels {

class NetworkPanel : public QWidget {
    Q_OBJECT
public:
    explicit NetworkPanel(PanelCopy copy, QWidget* parent = nullptr);

    PanelCopy copy() const { return m_copy; }

    // Puts a node-wide box of another panel under the network settings.
    void addNodeWideBox(QGroupBox* box);

    // Identity, from the node's poll reply.
    QGroupBox* macAddressBox;
    QLineEdit* macAddress;
    QGroupBox* nodeIPAddressBox;
    QLineEdit* nodeIPAddress;
    QGroupBox* nodeInformationBox;
    QLineEdit* deviceType;
    QLineEdit* firmwareVersion;
    QPushButton* updateFirmware;
    QLineEdit* oemCode;
    QLineEdit* shortName;
    QLineEdit* longName;
    QPushButton* updateName;

    // Network settings of the settings record.
    QGroupBox* networkSettingsBox;
    QLineEdit* ipAddress;
    QLineEdit* subnetMask;
    QLineEdit* gateway;
    QPushButton* updateNetwork;

    QGroupBox* networkModeBox;
    QButtonGroup* networkMode;
    QRadioButton* networkModeStatic;
    QRadioButton* networkModeDHCP;
    QRadioButton* networkMode2Net;
    QRadioButton* networkMode10Net;

    QGroupBox* igmp2Box;
    QCheckBox* unsolicitedReport;
    QLineEdit* unsolicitedPeriod;

private:
    PanelCopy m_copy;
    QVBoxLayout* m_rightColumn;
};

}  // namespace zeph::panels
