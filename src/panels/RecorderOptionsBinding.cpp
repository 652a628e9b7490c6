/*
 * Moves the recorder options between a node's record and the panel, and keeps dependent controls
 * in step. Four tables pair each control with its getter and setter; fill() walks them from record
 * to panel and collect() walks the same tables back, so an option added to a table is covered both
 * ways. The choice between a fixed daylight-saving date and a recurring week lies outside the
 * tables, because two radio buttons share one flag. Clicks run the actions, which change only the
 * panel; the record changes when collect() is called.
 */
#include "panels/RecorderOptionsBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "panels/ControlValues.h"

namespace zeph::panels {

using protocol::ArtNetNode;

namespace {
// These limits apply to the numbers as the user sees them, before the shown offset is taken off.
constexpr int kUniverseMin = 1, kUniverseMax = 63999;
constexpr int kChannelMin = 1, kChannelMax = 512;
}  // namespace

// The getter and setter of an entry must belong to the same option, or filling and collecting the
// panel would copy one option into another.
const std::vector<RecorderOptionsBinding::CheckBox> RecorderOptionsBinding::kCheckBoxes{
    {&Panel::playbackEnable, &ArtNetNode::GetSettingsNewRPOptionsPlaybackEnable,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackEnable},
    {&Panel::recordEnable, &ArtNetNode::GetSettingsNewRPOptionsRecordEnable,
     &ArtNetNode::SetSettingsNewRPOptionsRecordEnable},
    {&Panel::playbackMerge, &ArtNetNode::GetSettingsNewRPOptionsPlaybackMerge,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackMerge},
    {&Panel::recordMonitor, &ArtNetNode::GetSettingsNewRPOptionsRecordMonitor,
     &ArtNetNode::SetSettingsNewRPOptionsRecordMonitor},
    {&Panel::networkPlayback, &ArtNetNode::GetSettingsNewRPOptionsMulticastOutput,
     &ArtNetNode::SetSettingsNewRPOptionsMulticastOutput},
    {&Panel::blackoutShowAfterStop, &ArtNetNode::GetSettingsNewRPOptionsBlackoutShowAfterStop,
     &ArtNetNode::SetSettingsNewRPOptionsBlackoutShowAfterStop},
    {&Panel::holdLastScene, &ArtNetNode::GetSettingsNewRPOptionsHoldLastScene,
     &ArtNetNode::SetSettingsNewRPOptionsHoldLastScene},
    {&Panel::lastShowRecall, &ArtNetNode::GetSettingsNewRPOptionsRecallLastShow,
     &ArtNetNode::SetSettingsNewRPOptionsRecallLastShow},
    {&Panel::tftpReadAccess, &ArtNetNode::GetSettingsNewRPOptionsTFTPRead,
     &ArtNetNode::SetSettingsNewRPOptionsTFTPRead},
    {&Panel::tftpWriteAccess, &ArtNetNode::GetSettingsNewRPOptionsTFTPWrite,
     &ArtNetNode::SetSettingsNewRPOptionsTFTPWrite},
    {&Panel::usDateFormat, &ArtNetNode::GetSettingsNewRPOptions2USDate,
     &ArtNetNode::SetSettingsNewRPOptions2USDate},
    {&Panel::dstEnabled, &ArtNetNode::GetSettingsNewRPOptions2DSTEnable,
     &ArtNetNode::SetSettingsNewRPOptions2DSTEnable},
    {&Panel::zEPHTrigger, &ArtNetNode::GetSettingsNewRPOptionsExternalTrigger,
     &ArtNetNode::SetSettingsNewRPOptionsExternalTrigger},
    {&Panel::upDownGo, &ArtNetNode::GetSettingsNewRPOptionsExternalTriggerUpDown,
     &ArtNetNode::SetSettingsNewRPOptionsExternalTriggerUpDown},
    {&Panel::zEPHControl, &ArtNetNode::GetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable,
     &ArtNetNode::SetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable},
    {&Panel::skipScript, &ArtNetNode::GetSettingsNewRPOptions2ExternalTriggerSkipScript,
     &ArtNetNode::SetSettingsNewRPOptions2ExternalTriggerSkipScript},
    {&Panel::playbackTriggerUniverse, &ArtNetNode::GetSettingsNewRPOptionsPlaybackTriggerUniverse,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackTriggerUniverse},
    {&Panel::playbackMasterLevel, &ArtNetNode::GetSettingsNewRPOptionsPlaybackUniverseMasterLevel,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackUniverseMasterLevel},
    {&Panel::showRunUntilComplete, &ArtNetNode::GetSettingsNewRPOptions2ExternalTriggerShowComplete,
     &ArtNetNode::SetSettingsNewRPOptions2ExternalTriggerShowComplete},
    {&Panel::broadcastTriggers, &ArtNetNode::GetSettingsNewRPOptionsExternalTriggerBroadcast,
     &ArtNetNode::SetSettingsNewRPOptionsExternalTriggerBroadcast},
    {&Panel::recordTriggerUniverse, &ArtNetNode::GetSettingsNewRPOptionsRecordTrigger,
     &ArtNetNode::SetSettingsNewRPOptionsRecordTrigger},
};

// After the accessors come the shown offset, whether the range is checked, its minimum and
// maximum, and the value stored when the entry is out of range. Universes are shown one higher
// than stored: typing 1 stores 0, and 64000 stores the fallback 0, which then shows as 1. Channels
// have no offset, so 513 stores 1. The poll interval is not checked against a range.
const std::vector<RecorderOptionsBinding::NumberField> RecorderOptionsBinding::kNumberFields{
    {&Panel::ntpPollInterval, &ArtNetNode::GetSettingsNewNTPPollInterval,
     &ArtNetNode::SetSettingsNewNTPPollInterval, 0, false, 0, 0, 0},
    {&Panel::playbackTriggerUniverseValue, &ArtNetNode::GetSettingsNewPlaybackTriggerUniverse,
     &ArtNetNode::SetSettingsNewPlaybackTriggerUniverse, 1, true, kUniverseMin, kUniverseMax, 0},
    {&Panel::playbackGroupValue, &ArtNetNode::GetSettingsNewPlaybackGroup,
     &ArtNetNode::SetSettingsNewPlaybackGroup, 0, true, 0, 24, 0},
    {&Panel::playbackMasterLevelChannelValue, &ArtNetNode::GetSettingsNewMasterLevelChannel,
     &ArtNetNode::SetSettingsNewMasterLevelChannel, 0, true, kChannelMin, kChannelMax, 1},
    {&Panel::recordTriggerUniverseValue, &ArtNetNode::GetSettingsNewTriggerUniverse,
     &ArtNetNode::SetSettingsNewTriggerUniverse, 1, true, kUniverseMin, kUniverseMax, 0},
    {&Panel::recordTriggerChannelValue, &ArtNetNode::GetSettingsNewTriggerChannel,
     &ArtNetNode::SetSettingsNewTriggerChannel, 0, true, kChannelMin, kChannelMax, 1},
};

const std::vector<RecorderOptionsBinding::AddressField> RecorderOptionsBinding::kAddressFields{
    {&Panel::tftpClientIP, &ArtNetNode::GetSettingsNewTftpClientIP,
     &ArtNetNode::SetSettingsNewTftpClientIP},
    {&Panel::ntpServerIP, &ArtNetNode::GetSettingsNewNTPServerIP,
     &ArtNetNode::SetSettingsNewNTPServerIP},
};

// These go by item tag and not by position. The entries for week, weekday and day of the month are
// all here, so both forms of the daylight-saving rule are filled and collected whichever one is
// visible.
const std::vector<RecorderOptionsBinding::PopUp> RecorderOptionsBinding::kPopUps{
    {&Panel::timeZone, &ArtNetNode::GetSettingsNewTimeZoneOffset,
     &ArtNetNode::SetSettingsNewTimeZoneOffset},
    {&Panel::dstBeginMonth, &ArtNetNode::GetSettingsNewDSTBeginMonth,
     &ArtNetNode::SetSettingsNewDSTBeginMonth},
    {&Panel::dstBeginWeekNumber, &ArtNetNode::GetSettingsNewDSTBeginWeek,
     &ArtNetNode::SetSettingsNewDSTBeginWeek},
    {&Panel::dstBeginWeekDay, &ArtNetNode::GetSettingsNewDSTBeginWeekDay,
     &ArtNetNode::SetSettingsNewDSTBeginWeekDay},
    {&Panel::dstBeginMonthDay, &ArtNetNode::GetSettingsNewDSTBeginDay,
     &ArtNetNode::SetSettingsNewDSTBeginDay},
    {&Panel::dstBeginHour, &ArtNetNode::GetSettingsNewDSTBeginHour,
     &ArtNetNode::SetSettingsNewDSTBeginHour},
    {&Panel::dstEndMonth, &ArtNetNode::GetSettingsNewDSTEndMonth, &ArtNetNode::SetSettingsNewDSTEndMonth},
    {&Panel::dstEndWeekNumber, &ArtNetNode::GetSettingsNewDSTEndWeek,
     &ArtNetNode::SetSettingsNewDSTEndWeek},
    {&Panel::dstEndWeekDay, &ArtNetNode::GetSettingsNewDSTEndWeekDay,
     &ArtNetNode::SetSettingsNewDSTEndWeekDay},
    {&Panel::dstEndMonthDay, &ArtNetNode::GetSettingsNewDSTEndDay, &ArtNetNode::SetSettingsNewDSTEndDay},
    {&Panel::dstEndHour, &ArtNetNode::GetSettingsNewDSTEndHour, &ArtNetNode::SetSettingsNewDSTEndHour},
};

// Keeps a reference to the panel, which must already have its controls and must outlive this
// object.
RecorderOptionsBinding::RecorderOptionsBinding(RecorderOptionsPanel& panel, QObject* parent)
    : QObject(parent), m_panel(panel) {
    // The common base class lets check boxes and radio buttons share one table. Both radio buttons
    // lead to the same action, since it reads the resulting state and not which button was
    // pressed.
    const std::pair<QAbstractButton*, void (RecorderOptionsBinding::*)()> actions[] = {
        {panel.zEPHTrigger, &RecorderOptionsBinding::zEPHTriggerAction},
        {panel.zEPHControl, &RecorderOptionsBinding::zEPHControlAction},
        {panel.playbackTriggerUniverse, &RecorderOptionsBinding::playbackTriggerUniverseAction},
        {panel.dstSpecifiedDate, &RecorderOptionsBinding::dstSpecifiedRecurring},
        {panel.dstRecurringWeek, &RecorderOptionsBinding::dstSpecifiedRecurring},
    };
    // Qt emits clicked for the user's action but not for setChecked(), so filling the panel does
    // not run these actions and clearing a box in one does not start another.
    for (const auto& [button, action] : actions) connect(button, &QAbstractButton::clicked, this, action);
}

// Shows the trigger boxes just as the record has them; they are made exclusive only by a click.
void RecorderOptionsBinding::fill(ArtNetNode& node) {
    for (const CheckBox& box : kCheckBoxes) setChecked(m_panel.*box.box, (node.*box.get)());
    const bool specified = node.GetSettingsNewRPOptions2DSTSpecifiedMonthDay();
    setChecked(m_panel.dstSpecifiedDate, specified);
    // Both buttons are set because Qt does not clear the checked button of an exclusive group on
    // its own. The call that passes true moves the choice.
    setChecked(m_panel.dstRecurringWeek, !specified);
    for (const AddressField& field : kAddressFields) {
        setText(m_panel.*field.field, QString::fromStdString((node.*field.get)()));
    }
    for (const NumberField& field : kNumberFields) {
        // The offset is added here and taken off again in collect(), so a stored universe of 0
        // shows as 1 and returns as 0.
        setText(m_panel.*field.field, QString::number((node.*field.get)() + field.shownOffset));
    }
    for (const PopUp& popUp : kPopUps) selectTag(m_panel.*popUp.popUp, (node.*popUp.get)());
    // Has to follow the radio buttons, whose state it reads. Setting them from code emits no
    // click, so it is called directly.
    dstSpecifiedRecurring();
}

// Writes every control into the record, including those that are hidden at the time.
void RecorderOptionsBinding::collect(ArtNetNode& node) {
    for (const CheckBox& box : kCheckBoxes) (node.*box.set)((m_panel.*box.box)->isChecked());
    // One button is enough, since the recurring choice is stored as this flag being false.
    node.SetSettingsNewRPOptions2DSTSpecifiedMonthDay(m_panel.dstSpecifiedDate->isChecked());
    for (const AddressField& field : kAddressFields) {
        // Text that is no IPv4 address leaves the stored address unchanged.
        (node.*field.set)((m_panel.*field.field)->text().toStdString());
    }
    for (const NumberField& field : kNumberFields) {
        // The range check uses the number as typed, before the offset comes off: universe 63999
        // passes and is stored as 63998. The fallback is already a stored value, so no offset is
        // taken from it.
        const int v = integerOf(m_panel.*field.field);
        const bool inRange = !field.ranged || (v >= field.min && v <= field.max);
        (node.*field.set)(inRange ? v - field.shownOffset : field.fallback);
    }
    for (const PopUp& popUp : kPopUps) (node.*popUp.set)(selectedTag(m_panel.*popUp.popUp));
}

// Lets at most one of the three trigger sources stay on after a click. Checking zEPHControl while
// zEPHTrigger is on clears zEPHTrigger. They are not a radio group because having none on is also
// allowed.
void RecorderOptionsBinding::exclusiveTrigger(QCheckBox* clicked) {
    // The box has already changed when clicked arrives, so an unchecked state means the user just
    // switched it off and the others can stay as they are.
    if (!clicked->isChecked()) return;
    for (QCheckBox* box : {m_panel.zEPHTrigger, m_panel.zEPHControl, m_panel.playbackTriggerUniverse}) {
        if (box != clicked) setChecked(box, false);
    }
}

// The three wrappers take no arguments so that they fit the constructor's action table; each names
// its own box as the one to keep.
void RecorderOptionsBinding::zEPHTriggerAction() { exclusiveTrigger(m_panel.zEPHTrigger); }
void RecorderOptionsBinding::zEPHControlAction() { exclusiveTrigger(m_panel.zEPHControl); }
void RecorderOptionsBinding::playbackTriggerUniverseAction() {
    exclusiveTrigger(m_panel.playbackTriggerUniverse);
}

// Shows the controls of the chosen daylight-saving form and hides the other's. Month and hour are
// in neither list because both forms use them. Hidden controls keep their values, so switching
// back brings the earlier choice into view again.
void RecorderOptionsBinding::dstSpecifiedRecurring() {
    const bool specified = m_panel.dstSpecifiedDate->isChecked();
    // The captions are listed with their controls, so that no heading is left above an empty
    // column.
    QWidget* const week[] = {m_panel.dstBeginWeekNumber, m_panel.dstBeginWeekDay, m_panel.dstEndWeekNumber,
                             m_panel.dstEndWeekDay, m_panel.dstWeekLabel, m_panel.dstDayLabel};
    for (QWidget* widget : week) widget->setVisible(!specified);
    QWidget* const monthDay[] = {m_panel.dstBeginMonthDay, m_panel.dstEndMonthDay, m_panel.dstMonthDayLabel};
    for (QWidget* widget : monthDay) widget->setVisible(specified);
}

}  // namespace zeph::panels
