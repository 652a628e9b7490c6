/*
 * Builds one copy of the recorder and clock options form: six titled group boxes in two columns,
 * with the widgets handed out through the panel's public pointer members. The constructor works
 * through the boxes in one pass, using small local helpers that create a widget, store its pointer
 * and place it in a grid row. Object names go through twinName, so that the two copies in the
 * window can be told apart. The constructor itself loads no node values and connects no signals.
 */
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
#include <initializer_list>

#include "panels/RecorderItemLists.h"

namespace zeph::panels {

namespace {

// A pop-up with its items; each item's tag is the byte the node stores.
QComboBox* makePopUp(QWidget* parent, const QString& name, const std::vector<PopUpItem>& items) {
    auto* popUp = makeCombo(parent, name);
    // The tag goes in as the item's user data, so a stored value can be found with findData
    // whatever the item's position or wording in the list.
    for (const PopUpItem& item : items) popUp->addItem(item.title, item.tag);
    return popUp;
}

}  // namespace

// The controls have their group box as parent and the boxes have the panel, so Qt deletes them
// with the panel and the member pointers end with it. The class gives those pointers no initial
// value: a control added to the header must be created here before anything reads it.
RecorderOptionsPanel::RecorderOptionsPanel(PanelCopy copy, QWidget* parent) : QWidget(parent) {
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(n("recorderView"));

    // Check boxes across the three columns of a grid, one per row from `row` on;
    // returns the next free row.
    struct Check {
        // A reference to the panel's pointer member, so that checkRows sets the member itself; a
        // plain pointer would take the new widget and leave the member unset.
        QCheckBox*& member;
        const char* name;
        QString text;
    };
    // The parent comes from grid->parentWidget(), which is null until the grid is installed on a
    // widget, so a grid is constructed with its group box before it is passed in.
    const auto checkRows = [&n](QGridLayout* grid, int row, std::initializer_list<Check> checks) {
        for (const Check& check : checks) {
            check.member = makeCheck(grid->parentWidget(), n(check.name), check.text);
            grid->addWidget(check.member, row++, 0, 1, 3);
        }
        return row;
    };
    // A value field of `chars` digits in column 2 of grid row `row`, its caption
    // right-aligned before it; the row starts with `check` (the option the value
    // belongs to) when there is one. Create the check box first, so that Tab
    // reaches it before the field.
    const auto valueRow = [&n](QGridLayout* grid, int row, QCheckBox* check, const QString& caption,
                               const char* name, int chars) {
        auto* field = makeField(grid->parentWidget(), n(name), chars);
        if (check) grid->addWidget(check, row, 0);
        auto* label = new QLabel(caption, grid->parentWidget());
        label->setBuddy(field);
        // With a check box in column 0 the caption keeps to column 1; without one it starts in
        // column 0 and spans two. The field lands in column 2 either way, so the fields line up
        // below each other.
        grid->addWidget(label, row, check ? 1 : 0, 1, check ? 1 : 2, Qt::AlignRight);
        grid->addWidget(field, row, 2);
        return field;
    };

    auto* playbackBox = new QGroupBox(tr("Playback"), this);
    auto* playback = new QGridLayout(playbackBox);
    // Six check boxes take rows 0 to 5, so row comes back as 6: the master level goes there and
    // the playback group on row 7. A check box added to the list moves both down.
    int row = checkRows(playback, 0,
                        {{playbackEnable, "playbackEnable", tr("Playback enabled")},
                         {playbackMerge, "playbackMerge", tr("Merge playback with live input")},
                         {networkPlayback, "networkPlayback", tr("Play back to the network (multicast)")},
                         {blackoutShowAfterStop, "blackoutShowAfterStop", tr("Blackout after a show stops")},
                         {holdLastScene, "holdLastScene", tr("Hold last scene")},
                         {lastShowRecall, "lastShowRecall", tr("Recall last show at power-up")}});
    playbackMasterLevel = makeCheck(playbackBox, n("playbackMasterLevel"), tr("Master level from DMX"));
    playbackMasterLevelChannelValue =
        valueRow(playback, row++, playbackMasterLevel, tr("Channel:"), "playbackMasterLevelChannelValue", 4);
    playbackGroupValue = valueRow(playback, row, nullptr, tr("Playback group:"), "playbackGroupValue", 4);
    playback->setColumnStretch(0, 1);

    auto* recordBox = new QGroupBox(tr("Recording"), this);
    auto* record = new QGridLayout(recordBox);
    // The count starts again for this grid: two check boxes, then the trigger universe on row 2
    // and its channel on row 3.
    row = checkRows(record, 0,
                    {{recordEnable, "recordEnable", tr("Recording enabled")},
                     {recordMonitor, "recordMonitor", tr("Monitor while recording")}});
    recordTriggerUniverse = makeCheck(recordBox, n("recordTriggerUniverse"), tr("Record trigger"));
    recordTriggerUniverseValue =
        valueRow(record, row++, recordTriggerUniverse, tr("Universe:"), "recordTriggerUniverseValue", 6);
    recordTriggerChannelValue =
        valueRow(record, row, nullptr, tr("Channel:"), "recordTriggerChannelValue", 4);
    record->setColumnStretch(0, 1);

    // At most one of the three trigger sources is ticked by the user (behaviour elsewhere).
    auto* triggerBox = new QGroupBox(tr("External Trigger"), this);
    auto* trigger = new QGridLayout(triggerBox);
    row = checkRows(trigger, 0,
                    {{zEPHTrigger, "zEPHTrigger", tr("External trigger input")},
                     {zEPHControl, "zEPHControl", tr("Control by external trigger")}});
    playbackTriggerUniverse = makeCheck(triggerBox, n("playbackTriggerUniverse"), tr("Trigger from DMX"));
    playbackTriggerUniverseValue =
        valueRow(trigger, row++, playbackTriggerUniverse, tr("Universe:"), "playbackTriggerUniverseValue", 6);
    // Continues at row 3. The returned row is dropped because nothing follows in this grid.
    checkRows(trigger, row,
              {{upDownGo, "upDownGo", tr("Trigger up / down")},
               {skipScript, "skipScript", tr("Trigger skips the script")},
               {showRunUntilComplete, "showRunUntilComplete", tr("Triggered show runs to completion")},
               {broadcastTriggers, "broadcastTriggers", tr("Broadcast triggers")}});
    trigger->setColumnStretch(0, 1);

    auto* tftpBox = new QGroupBox(tr("File Access (TFTP)"), this);
    auto* tftp = makeForm();
    tftpBox->setLayout(tftp);
    tftpReadAccess = makeCheck(tftpBox, n("tftpReadAccess"), tr("Read"));
    tftpWriteAccess = makeCheck(tftpBox, n("tftpWriteAccess"), tr("Write"));
    auto* access = new QHBoxLayout;
    access->addWidget(tftpReadAccess);
    access->addWidget(tftpWriteAccess);
    access->addStretch();
    // A form row has one field cell, so both check boxes share it through a nested layout, which
    // addRow takes over.
    tftp->addRow(tr("Access:"), access);
    tftpClientIP = makeAddressField(tftpBox, n("tftpClientIP"));
    tftp->addRow(tr("Client IP:"), tftpClientIP);

    auto* clockBox = new QGroupBox(tr("Clock"), this);
    auto* clock = makeForm();
    clockBox->setLayout(clock);
    ntpServerIP = makeAddressField(clockBox, n("ntpServerIP"));
    clock->addRow(tr("NTP server:"), ntpServerIP);
    ntpPollInterval = makeField(clockBox, n("ntpPollInterval"), 4);
    clock->addRow(tr("NTP poll interval:"), ntpPollInterval);
    timeZone = makePopUp(clockBox, n("timeZone"), timeZoneItems());
    clock->addRow(tr("Time zone:"), timeZone);
    usDateFormat = makeCheck(clockBox, n("usDateFormat"), tr("US date format"));
    clock->addRow(usDateFormat);

    // Daylight saving: begin and end as columns, the rule's fields as rows.
    auto* dstBox = new QGroupBox(tr("Daylight Saving"), this);
    auto* dst = new QGridLayout(dstBox);
    dstEnabled = makeCheck(dstBox, n("dstEnabled"), tr("Daylight saving enabled"));
    dst->addWidget(dstEnabled, 0, 0, 1, 3);
    dstSpecifiedRecurring = makeGroup(dstBox, n("dstSpecifiedRecurring"));
    dstSpecifiedDate = makeRadio(dstBox, n("dstSpecifiedDate"), tr("Fixed date"),
                                 dstSpecifiedRecurring);
    dstRecurringWeek = makeRadio(dstBox, n("dstRecurringWeek"), tr("Week and weekday"),
                                 dstSpecifiedRecurring);
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(dstSpecifiedDate);
    ruleRow->addWidget(dstRecurringWeek);
    ruleRow->addStretch();
    dst->addLayout(ruleRow, 1, 0, 1, 3);
    dst->addWidget(new QLabel(tr("Begin"), dstBox), 2, 1);
    dst->addWidget(new QLabel(tr("End"), dstBox), 2, 2);
    // One entry per rule field. begin and end refer to the panel's pointer members, so the loop
    // can fill those members although the array is const. label is a pointer because the month and
    // hour rows have no label member, and a reference could not be null.
    const struct {
        QLabel** label;  // the row's label when it has an outlet, or nullptr
        const char* labelName;
        const char* caption;
        QComboBox*& begin;
        const char* beginName;
        QComboBox*& end;
        const char* endName;
        std::vector<PopUpItem> (*items)();
    } rows[] = {
        {nullptr, nullptr, "Month:", dstBeginMonth, "dstBeginMonth", dstEndMonth, "dstEndMonth", monthItems},
        {&dstWeekLabel, "dstWeekLabel", "Week:", dstBeginWeekNumber, "dstBeginWeekNumber", dstEndWeekNumber,
         "dstEndWeekNumber", weekNumberItems},
        {&dstDayLabel, "dstDayLabel", "Weekday:", dstBeginWeekDay, "dstBeginWeekDay", dstEndWeekDay,
         "dstEndWeekDay", weekDayItems},
        {&dstMonthDayLabel, "dstMonthDayLabel", "Day:", dstBeginMonthDay, "dstBeginMonthDay", dstEndMonthDay,
         "dstEndMonthDay", monthDayItems},
        {nullptr, nullptr, "Hour:", dstBeginHour, "dstBeginHour", dstEndHour, "dstEndHour", hourItems},
    };
    // Rows 0 to 2 hold the enable box, the radios and the column headings; the five rule fields
    // take rows 3 to 7.
    row = 3;
    for (const auto& r : rows) {
        const std::vector<PopUpItem> items = r.items();
        r.begin = makePopUp(dstBox, n(r.beginName), items);
        r.end = makePopUp(dstBox, n(r.endName), items);
        const QString caption = tr(r.caption);
        // Week, weekday and day get a named label that is also kept in a member, where other code
        // can reach it; month and hour get an unnamed one.
        QLabel* label = r.label ? makeLabel(dstBox, n(r.labelName), caption) : new QLabel(caption, dstBox);
        if (r.label) *r.label = label;
        label->setBuddy(r.begin);
        dst->addWidget(label, row, 0, Qt::AlignRight);
        dst->addWidget(r.begin, row, 1);
        dst->addWidget(r.end, row, 2);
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
    // The stretch takes the leftover height, so the boxes stay together at the top when the other
    // column is taller.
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
