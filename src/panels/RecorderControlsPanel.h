#pragma once
// The show recorder's remote control: one copy in each panel set (the views
// controlsView and controlsViewVoxir). Each member is named after its widget's
// outlet, whose name has "Voxir" appended in the pixel-controller copy.

#include <QWidget>

#include "panels/PanelWidgets.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zeph::panels {

class RecorderControlsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHighestShow = 255;  // Blackout

    explicit RecorderControlsPanel(PanelCopy copy, QWidget* parent = nullptr);

    // The show the commands address, and its data.
    QComboBox* showSelector;
    QComboBox* nextShowSelector;
    QLabel* nextShowFollowLabel;
    QPlainTextEdit* masterScript;
    QLabel* masterScriptLabel;
    QLineEdit* showDescription;
    QLineEdit* captureFileSize;  // read-only
    QPushButton* updateShow;
    QPushButton* deleteShow;

    // Transport, and where it is sent.
    QPushButton* play;
    QPushButton* stop;
    QPushButton* record;
    QCheckBox* recordButtonEnable;
    QButtonGroup* controlsScopeGroup;
    QRadioButton* controlSelectedNode;
    QRadioButton* controlBroadcast;

    // Node status: read-only values and the buttons that read them.
    QLineEdit* freeSpaceValue;
    QLineEdit* volumeValue;
    QLineEdit* clockValue;
    QPushButton* freeSpace;   // reads free space and volume
    QPushButton* checkClock;
    QPushButton* ntpUpdate;
};

}  // namespace zeph::panels
