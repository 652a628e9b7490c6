#pragma once
// The recorder, trigger, clock and file-access options of current nodes: one
// copy in each panel set (the views recorderView and recorderViewVoxir). Each
// member is named after its widget's outlet, whose name has "Voxir" appended
// in the pixel-controller copy.

#include <QWidget>

#include "panels/PanelWidgets.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zeph::panels {

class RecorderOptionsPanel : public QWidget {
    Q_OBJECT
public:
    // Lays out the controls; the clock pop-ups get their item lists
    // (RecorderItemLists.h).
    explicit RecorderOptionsPanel(PanelCopy copy, QWidget* parent = nullptr);

    // Playback.
    QCheckBox* playbackEnable;
    QCheckBox* playbackMerge;
    QCheckBox* networkPlayback;
    QCheckBox* blackoutShowAfterStop;
    QCheckBox* holdLastScene;
    QCheckBox* lastShowRecall;
    QCheckBox* playbackMasterLevel;
    QLineEdit* playbackMasterLevelChannelValue;
    QLineEdit* playbackGroupValue;

    // Recording.
    QCheckBox* recordEnable;
    QCheckBox* recordMonitor;
    QCheckBox* recordTriggerUniverse;
    QLineEdit* recordTriggerUniverseValue;  // shown 1-based
    QLineEdit* recordTriggerChannelValue;

    // External trigger: at most one of zEPHTrigger, zEPHControl and
    // playbackTriggerUniverse is ticked by the user.
    QCheckBox* zEPHTrigger;
    QCheckBox* zEPHControl;
    QCheckBox* playbackTriggerUniverse;
    QLineEdit* playbackTriggerUniverseValue;  // shown 1-based
    QCheckBox* upDownGo;
    QCheckBox* skipScript;
    QCheckBox* showRunUntilComplete;
    QCheckBox* broadcastTriggers;

    // File access (TFTP).
    QCheckBox* tftpReadAccess;
    QCheckBox* tftpWriteAccess;
    QLineEdit* tftpClientIP;

    // Clock.
    QLineEdit* ntpServerIP;
    QLineEdit* ntpPollInterval;
    QComboBox* timeZone;
    QCheckBox* usDateFormat;

    // Daylight saving: the rule, and its begin and end.
    QCheckBox* dstEnabled;
    QButtonGroup* dstSpecifiedRecurring;
    QRadioButton* dstSpecifiedDate;
    QRadioButton* dstRecurringWeek;
    QComboBox* dstBeginMonth;
    QComboBox* dstEndMonth;
    QLabel* dstWeekLabel;
    QComboBox* dstBeginWeekNumber;
    QComboBox* dstEndWeekNumber;
    QLabel* dstDayLabel;
    QComboBox* dstBeginWeekDay;
    QComboBox* dstEndWeekDay;
    QLabel* dstMonthDayLabel;
    QComboBox* dstBeginMonthDay;
    QComboBox* dstEndMonthDay;
    QComboBox* dstBeginHour;
    QComboBox* dstEndHour;
};

}  // namespace zeph::panels
