#include "panels/RecorderOptionsPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeph::panels {

namespace {

// A check box with the value field it enables on the same row of a grid,
// the field preceded by its caption.
void checkWithField(QGridLayout* grid, int row, QCheckBox* check, const QString& caption,
                    QLineEdit* field) {
    grid->addWidget(check, row, 0);
    auto* label = new QLabel(caption, check->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 1, Qt::AlignRight);
    grid->addWidget(field, row, 2);
}

}  // namespace

RecorderOptionsPanel::RecorderOptionsPanel(PanelCopy copy, QWidget* parent) : QWidget(parent) {
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(n("recorderView"));

    auto* playbackBox = new QGroupBox(tr("Playback"), this);
    auto* playback = new QGridLayout(playbackBox);
    playback->addWidget(makeCheck(playbackBox, n("playbackEnable"), tr("Playback enabled")), 0, 0, 1, 3);
    playback->addWidget(makeCheck(playbackBox, n("playbackMerge"), tr("Merge playback with live input")), 1, 0, 1, 3);
    playback->addWidget(makeCheck(playbackBox, n("networkPlayback"), tr("Play back to the network (multicast)")), 2, 0, 1, 3);
    playback->addWidget(makeCheck(playbackBox, n("blackoutShowAfterStop"), tr("Blackout after a show stops")), 3, 0, 1, 3);
    playback->addWidget(makeCheck(playbackBox, n("holdLastScene"), tr("Hold last scene")), 4, 0, 1, 3);
    playback->addWidget(makeCheck(playbackBox, n("lastShowRecall"), tr("Recall last show at power-up")), 5, 0, 1, 3);
    checkWithField(playback, 6, makeCheck(playbackBox, n("playbackMasterLevel"), tr("Master level from DMX")),
                   tr("Channel:"), makeField(playbackBox, n("playbackMasterLevelChannelValue"), 4));
    auto* groupLabel = new QLabel(tr("Playback group:"), playbackBox);
    auto* group = makeField(playbackBox, n("playbackGroupValue"), 4);
    groupLabel->setBuddy(group);
    playback->addWidget(groupLabel, 7, 0, 1, 2, Qt::AlignRight);
    playback->addWidget(group, 7, 2);
    playback->setColumnStretch(0, 1);

    auto* recordBox = new QGroupBox(tr("Recording"), this);
    auto* record = new QGridLayout(recordBox);
    record->addWidget(makeCheck(recordBox, n("recordEnable"), tr("Recording enabled")), 0, 0, 1, 3);
    record->addWidget(makeCheck(recordBox, n("recordMonitor"), tr("Monitor while recording")), 1, 0, 1, 3);
    checkWithField(record, 2, makeCheck(recordBox, n("recordTriggerUniverse"), tr("Record trigger")),
                   tr("Universe:"), makeField(recordBox, n("recordTriggerUniverseValue"), 6));
    auto* channelLabel = new QLabel(tr("Channel:"), recordBox);
    auto* channel = makeField(recordBox, n("recordTriggerChannelValue"), 4);
    channelLabel->setBuddy(channel);
    record->addWidget(channelLabel, 3, 1, Qt::AlignRight);
    record->addWidget(channel, 3, 2);
    record->setColumnStretch(0, 1);

    // At most one of the three trigger sources is ticked by the user (behaviour elsewhere).
    auto* triggerBox = new QGroupBox(tr("External Trigger"), this);
    auto* trigger = new QGridLayout(triggerBox);
    trigger->addWidget(makeCheck(triggerBox, n("zEPHTrigger"), tr("External trigger input")), 0, 0, 1, 3);
    trigger->addWidget(makeCheck(triggerBox, n("zEPHControl"), tr("Control by external trigger")), 1, 0, 1, 3);
    checkWithField(trigger, 2, makeCheck(triggerBox, n("playbackTriggerUniverse"), tr("Trigger from DMX")),
                   tr("Universe:"), makeField(triggerBox, n("playbackTriggerUniverseValue"), 6));
    trigger->addWidget(makeCheck(triggerBox, n("upDownGo"), tr("Trigger up / down")), 3, 0, 1, 3);
    trigger->addWidget(makeCheck(triggerBox, n("skipScript"), tr("Trigger skips the script")), 4, 0, 1, 3);
    trigger->addWidget(makeCheck(triggerBox, n("showRunUntilComplete"), tr("Triggered show runs to completion")), 5, 0, 1, 3);
    trigger->addWidget(makeCheck(triggerBox, n("broadcastTriggers"), tr("Broadcast triggers")), 6, 0, 1, 3);
    trigger->setColumnStretch(0, 1);

    auto* tftpBox = new QGroupBox(tr("File Access (TFTP)"), this);
    auto* tftp = makeForm();
    tftpBox->setLayout(tftp);
    auto* access = new QHBoxLayout;
    access->addWidget(makeCheck(tftpBox, n("tftpReadAccess"), tr("Read")));
    access->addWidget(makeCheck(tftpBox, n("tftpWriteAccess"), tr("Write")));
    access->addStretch();
    tftp->addRow(tr("Access:"), access);
    tftp->addRow(tr("Client IP:"), makeAddressField(tftpBox, n("tftpClientIP")));

    auto* clockBox = new QGroupBox(tr("Clock"), this);
    auto* clock = makeForm();
    clockBox->setLayout(clock);
    clock->addRow(tr("NTP server:"), makeAddressField(clockBox, n("ntpServerIP")));
    clock->addRow(tr("NTP poll interval:"), makeField(clockBox, n("ntpPollInterval"), 4));
    clock->addRow(tr("Time zone:"), makeCombo(clockBox, n("timeZone")));
    clock->addRow(makeCheck(clockBox, n("usDateFormat"), tr("US date format")));

    // Daylight saving: begin and end as columns, the rule's fields as rows.
    auto* dstBox = new QGroupBox(tr("Daylight Saving"), this);
    auto* dst = new QGridLayout(dstBox);
    dst->addWidget(makeCheck(dstBox, n("dstEnabled"), tr("Daylight saving enabled")), 0, 0, 1, 3);
    auto* rule = makeGroup(dstBox, n("dstSpecifiedRecurring"));
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(makeRadio(dstBox, n("dstSpecifiedDate"), tr("Fixed date"), rule));
    ruleRow->addWidget(makeRadio(dstBox, n("dstRecurringWeek"), tr("Week and weekday"), rule));
    ruleRow->addStretch();
    dst->addLayout(ruleRow, 1, 0, 1, 3);
    dst->addWidget(new QLabel(tr("Begin"), dstBox), 2, 1);
    dst->addWidget(new QLabel(tr("End"), dstBox), 2, 2);
    const struct {
        const char* label;      // outlet of the row's label, or nullptr
        const char* caption;
        const char* begin;
        const char* end;
    } rows[] = {
        {nullptr, "Month:", "dstBeginMonth", "dstEndMonth"},
        {"dstWeekLabel", "Week:", "dstBeginWeekNumber", "dstEndWeekNumber"},
        {"dstDayLabel", "Weekday:", "dstBeginWeekDay", "dstEndWeekDay"},
        {"dstMonthDayLabel", "Day:", "dstBeginMonthDay", "dstEndMonthDay"},
        {nullptr, "Hour:", "dstBeginHour", "dstEndHour"},
    };
    int row = 3;
    for (const auto& r : rows) {
        auto* begin = makeCombo(dstBox, n(r.begin));
        auto* end = makeCombo(dstBox, n(r.end));
        const QString caption = tr(r.caption);
        QLabel* label = r.label ? makeLabel(dstBox, n(r.label), caption) : new QLabel(caption, dstBox);
        label->setBuddy(begin);
        dst->addWidget(label, row, 0, Qt::AlignRight);
        dst->addWidget(begin, row, 1);
        dst->addWidget(end, row, 2);
        ++row;
    }
    dst->setColumnStretch(1, 1);
    dst->setColumnStretch(2, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(playbackBox);
    left->addWidget(recordBox);
    left->addWidget(tftpBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(triggerBox);
    right->addWidget(clockBox);
    right->addWidget(dstBox);
    right->addStretch();
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

}  // namespace zeph::panels
