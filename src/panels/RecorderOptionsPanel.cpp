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

// A value field in column 2 of a grid row, its caption right-aligned before it;
// the row starts with `check` (the option the value belongs to) when there is one.
// The check box is created before the field, so that Tab reaches it first.
void valueRow(QGridLayout* grid, int row, QCheckBox* check, const QString& caption, QLineEdit* field) {
    if (check) grid->addWidget(check, row, 0);
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, check ? 1 : 0, 1, check ? 1 : 2, Qt::AlignRight);
    grid->addWidget(field, row, 2);
}

// Check boxes across the three columns of a grid, one per row from `row` on;
// returns the next free row.
int checkRows(QGridLayout* grid, int row, QWidget* box, const QList<NamedItem>& checks) {
    for (const NamedItem& check : checks) grid->addWidget(makeCheck(box, check.name, check.text), row++, 0, 1, 3);
    return row;
}

}  // namespace

RecorderOptionsPanel::RecorderOptionsPanel(PanelCopy copy, QWidget* parent) : QWidget(parent) {
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(n("recorderView"));

    auto* playbackBox = new QGroupBox(tr("Playback"), this);
    auto* playback = new QGridLayout(playbackBox);
    int row = checkRows(playback, 0, playbackBox,
                        {{n("playbackEnable"), tr("Playback enabled")},
                         {n("playbackMerge"), tr("Merge playback with live input")},
                         {n("networkPlayback"), tr("Play back to the network (multicast)")},
                         {n("blackoutShowAfterStop"), tr("Blackout after a show stops")},
                         {n("holdLastScene"), tr("Hold last scene")},
                         {n("lastShowRecall"), tr("Recall last show at power-up")}});
    auto* masterLevel = makeCheck(playbackBox, n("playbackMasterLevel"), tr("Master level from DMX"));
    valueRow(playback, row++, masterLevel, tr("Channel:"), makeField(playbackBox, n("playbackMasterLevelChannelValue"), 4));
    valueRow(playback, row, nullptr, tr("Playback group:"), makeField(playbackBox, n("playbackGroupValue"), 4));
    playback->setColumnStretch(0, 1);

    auto* recordBox = new QGroupBox(tr("Recording"), this);
    auto* record = new QGridLayout(recordBox);
    row = checkRows(record, 0, recordBox,
                    {{n("recordEnable"), tr("Recording enabled")},
                     {n("recordMonitor"), tr("Monitor while recording")}});
    auto* recordTrigger = makeCheck(recordBox, n("recordTriggerUniverse"), tr("Record trigger"));
    valueRow(record, row++, recordTrigger, tr("Universe:"), makeField(recordBox, n("recordTriggerUniverseValue"), 6));
    valueRow(record, row, nullptr, tr("Channel:"), makeField(recordBox, n("recordTriggerChannelValue"), 4));
    record->setColumnStretch(0, 1);

    // At most one of the three trigger sources is ticked by the user (behaviour elsewhere).
    auto* triggerBox = new QGroupBox(tr("External Trigger"), this);
    auto* trigger = new QGridLayout(triggerBox);
    row = checkRows(trigger, 0, triggerBox,
                    {{n("zEPHTrigger"), tr("External trigger input")},
                     {n("zEPHControl"), tr("Control by external trigger")}});
    auto* triggerUniverse = makeCheck(triggerBox, n("playbackTriggerUniverse"), tr("Trigger from DMX"));
    valueRow(trigger, row++, triggerUniverse, tr("Universe:"), makeField(triggerBox, n("playbackTriggerUniverseValue"), 6));
    checkRows(trigger, row, triggerBox,
              {{n("upDownGo"), tr("Trigger up / down")},
               {n("skipScript"), tr("Trigger skips the script")},
               {n("showRunUntilComplete"), tr("Triggered show runs to completion")},
               {n("broadcastTriggers"), tr("Broadcast triggers")}});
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
    row = 3;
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
