#include "panels/RecorderOptionsBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "panels/Controls.h"
#include "panels/OutletFinder.h"
#include "panels/RecorderItemLists.h"

namespace zeph::panels {

using protocol::ArtNetNode;

namespace {
constexpr int kUniverseMin = 1, kUniverseMax = 63999;
constexpr int kChannelMin = 1, kChannelMax = 512;
}  // namespace

const std::vector<RecorderOptionsBinding::CheckBox> RecorderOptionsBinding::kCheckBoxes{
    {"playbackEnable", &ArtNetNode::GetSettingsNewRPOptionsPlaybackEnable,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackEnable},
    {"recordEnable", &ArtNetNode::GetSettingsNewRPOptionsRecordEnable,
     &ArtNetNode::SetSettingsNewRPOptionsRecordEnable},
    {"playbackMerge", &ArtNetNode::GetSettingsNewRPOptionsPlaybackMerge,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackMerge},
    {"recordMonitor", &ArtNetNode::GetSettingsNewRPOptionsRecordMonitor,
     &ArtNetNode::SetSettingsNewRPOptionsRecordMonitor},
    {"networkPlayback", &ArtNetNode::GetSettingsNewRPOptionsMulticastOutput,
     &ArtNetNode::SetSettingsNewRPOptionsMulticastOutput},
    {"blackoutShowAfterStop", &ArtNetNode::GetSettingsNewRPOptionsBlackoutShowAfterStop,
     &ArtNetNode::SetSettingsNewRPOptionsBlackoutShowAfterStop},
    {"holdLastScene", &ArtNetNode::GetSettingsNewRPOptionsHoldLastScene,
     &ArtNetNode::SetSettingsNewRPOptionsHoldLastScene},
    {"lastShowRecall", &ArtNetNode::GetSettingsNewRPOptionsRecallLastShow,
     &ArtNetNode::SetSettingsNewRPOptionsRecallLastShow},
    {"tftpReadAccess", &ArtNetNode::GetSettingsNewRPOptionsTFTPRead,
     &ArtNetNode::SetSettingsNewRPOptionsTFTPRead},
    {"tftpWriteAccess", &ArtNetNode::GetSettingsNewRPOptionsTFTPWrite,
     &ArtNetNode::SetSettingsNewRPOptionsTFTPWrite},
    {"usDateFormat", &ArtNetNode::GetSettingsNewRPOptions2USDate,
     &ArtNetNode::SetSettingsNewRPOptions2USDate},
    {"dstEnabled", &ArtNetNode::GetSettingsNewRPOptions2DSTEnable,
     &ArtNetNode::SetSettingsNewRPOptions2DSTEnable},
    {"zEPHTrigger", &ArtNetNode::GetSettingsNewRPOptionsExternalTrigger,
     &ArtNetNode::SetSettingsNewRPOptionsExternalTrigger},
    {"upDownGo", &ArtNetNode::GetSettingsNewRPOptionsExternalTriggerUpDown,
     &ArtNetNode::SetSettingsNewRPOptionsExternalTriggerUpDown},
    {"zEPHControl", &ArtNetNode::GetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable,
     &ArtNetNode::SetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable},
    {"skipScript", &ArtNetNode::GetSettingsNewRPOptions2ExternalTriggerSkipScript,
     &ArtNetNode::SetSettingsNewRPOptions2ExternalTriggerSkipScript},
    {"playbackTriggerUniverse", &ArtNetNode::GetSettingsNewRPOptionsPlaybackTriggerUniverse,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackTriggerUniverse},
    {"playbackMasterLevel", &ArtNetNode::GetSettingsNewRPOptionsPlaybackUniverseMasterLevel,
     &ArtNetNode::SetSettingsNewRPOptionsPlaybackUniverseMasterLevel},
    {"showRunUntilComplete", &ArtNetNode::GetSettingsNewRPOptions2ExternalTriggerShowComplete,
     &ArtNetNode::SetSettingsNewRPOptions2ExternalTriggerShowComplete},
    {"broadcastTriggers", &ArtNetNode::GetSettingsNewRPOptionsExternalTriggerBroadcast,
     &ArtNetNode::SetSettingsNewRPOptionsExternalTriggerBroadcast},
    {"recordTriggerUniverse", &ArtNetNode::GetSettingsNewRPOptionsRecordTrigger,
     &ArtNetNode::SetSettingsNewRPOptionsRecordTrigger},
};

const std::vector<RecorderOptionsBinding::NumberField> RecorderOptionsBinding::kNumberFields{
    {"ntpPollInterval", &ArtNetNode::GetSettingsNewNTPPollInterval,
     &ArtNetNode::SetSettingsNewNTPPollInterval, 0, false, 0, 0, 0},
    {"playbackTriggerUniverseValue", &ArtNetNode::GetSettingsNewPlaybackTriggerUniverse,
     &ArtNetNode::SetSettingsNewPlaybackTriggerUniverse, 1, true, kUniverseMin, kUniverseMax, 0},
    {"playbackGroupValue", &ArtNetNode::GetSettingsNewPlaybackGroup,
     &ArtNetNode::SetSettingsNewPlaybackGroup, 0, true, 0, 24, 0},
    {"playbackMasterLevelChannelValue", &ArtNetNode::GetSettingsNewMasterLevelChannel,
     &ArtNetNode::SetSettingsNewMasterLevelChannel, 0, true, kChannelMin, kChannelMax, 1},
    {"recordTriggerUniverseValue", &ArtNetNode::GetSettingsNewTriggerUniverse,
     &ArtNetNode::SetSettingsNewTriggerUniverse, 1, true, kUniverseMin, kUniverseMax, 0},
    {"recordTriggerChannelValue", &ArtNetNode::GetSettingsNewTriggerChannel,
     &ArtNetNode::SetSettingsNewTriggerChannel, 0, true, kChannelMin, kChannelMax, 1},
};

const std::vector<RecorderOptionsBinding::AddressField> RecorderOptionsBinding::kAddressFields{
    {"tftpClientIP", &ArtNetNode::GetSettingsNewTftpClientIP,
     &ArtNetNode::SetSettingsNewTftpClientIP},
    {"ntpServerIP", &ArtNetNode::GetSettingsNewNTPServerIP,
     &ArtNetNode::SetSettingsNewNTPServerIP},
};

const std::vector<RecorderOptionsBinding::PopUp> RecorderOptionsBinding::kPopUps{
    {"timeZone", &ArtNetNode::GetSettingsNewTimeZoneOffset,
     &ArtNetNode::SetSettingsNewTimeZoneOffset},
    {"dstBeginMonth", &ArtNetNode::GetSettingsNewDSTBeginMonth,
     &ArtNetNode::SetSettingsNewDSTBeginMonth},
    {"dstBeginWeekNumber", &ArtNetNode::GetSettingsNewDSTBeginWeek,
     &ArtNetNode::SetSettingsNewDSTBeginWeek},
    {"dstBeginWeekDay", &ArtNetNode::GetSettingsNewDSTBeginWeekDay,
     &ArtNetNode::SetSettingsNewDSTBeginWeekDay},
    {"dstBeginMonthDay", &ArtNetNode::GetSettingsNewDSTBeginDay,
     &ArtNetNode::SetSettingsNewDSTBeginDay},
    {"dstBeginHour", &ArtNetNode::GetSettingsNewDSTBeginHour,
     &ArtNetNode::SetSettingsNewDSTBeginHour},
    {"dstEndMonth", &ArtNetNode::GetSettingsNewDSTEndMonth, &ArtNetNode::SetSettingsNewDSTEndMonth},
    {"dstEndWeekNumber", &ArtNetNode::GetSettingsNewDSTEndWeek,
     &ArtNetNode::SetSettingsNewDSTEndWeek},
    {"dstEndWeekDay", &ArtNetNode::GetSettingsNewDSTEndWeekDay,
     &ArtNetNode::SetSettingsNewDSTEndWeekDay},
    {"dstEndMonthDay", &ArtNetNode::GetSettingsNewDSTEndDay, &ArtNetNode::SetSettingsNewDSTEndDay},
    {"dstEndHour", &ArtNetNode::GetSettingsNewDSTEndHour, &ArtNetNode::SetSettingsNewDSTEndHour},
};

namespace {
// The item list of each pop-up, by the pop-up's role in its name.
std::vector<PopUpItem> itemsFor(const QString& outlet) {
    if (outlet.startsWith(QLatin1String("timeZone"))) return timeZoneItems();
    if (outlet.contains(QLatin1String("WeekNumber"))) return weekNumberItems();
    if (outlet.contains(QLatin1String("WeekDay"))) return weekDayItems();
    if (outlet.contains(QLatin1String("MonthDay"))) return monthDayItems();
    if (outlet.contains(QLatin1String("Month"))) return monthItems();
    return hourItems();
}
}  // namespace

RecorderOptionsBinding::RecorderOptionsBinding(const discovery::Outlets& outlets, Copy copy,
                                               QObject* parent)
    : QObject(parent), m_copy(copy) {
    OutletFinder find(outlets);
    for (const CheckBox& box : kCheckBoxes) {
        m_checkBoxes.push_back(find.get<QAbstractButton>(name(box.outlet)));
    }
    for (const NumberField& field : kNumberFields) {
        m_numberFields.push_back(find.get<QLineEdit>(name(field.outlet)));
    }
    for (const AddressField& field : kAddressFields) {
        m_addressFields.push_back(find.get<QLineEdit>(name(field.outlet)));
    }
    for (const PopUp& popUp : kPopUps) {
        auto* combo = find.get<QComboBox>(name(popUp.outlet));
        m_popUps.push_back(combo);
        if (!combo) continue;
        combo->clear();
        for (const PopUpItem& item : itemsFor(QString::fromLatin1(popUp.outlet))) {
            combo->addItem(item.title, item.tag);
        }
    }

    m_zEPHTrigger = find.get<QAbstractButton>(name("zEPHTrigger"));
    m_zEPHControl = find.get<QAbstractButton>(name("zEPHControl"));
    m_playbackTriggerUniverse = find.get<QAbstractButton>(name("playbackTriggerUniverse"));
    m_dstSpecifiedDate = find.get<QAbstractButton>(name("dstSpecifiedDate"));
    m_dstRecurringWeek = find.get<QAbstractButton>(name("dstRecurringWeek"));
    for (const char* week : {"dstBeginWeekNumber", "dstBeginWeekDay", "dstEndWeekNumber",
                             "dstEndWeekDay", "dstWeekLabel", "dstDayLabel"}) {
        m_weekControls.push_back(find.get<QWidget>(name(week)));
    }
    for (const char* monthDay : {"dstBeginMonthDay", "dstEndMonthDay", "dstMonthDayLabel"}) {
        m_monthDayControls.push_back(find.get<QWidget>(name(monthDay)));
    }

    m_missing = find.missing();

    auto onClick = [this](QAbstractButton* button, void (RecorderOptionsBinding::*action)()) {
        if (button) connect(button, &QAbstractButton::clicked, this, action);
    };
    onClick(m_zEPHTrigger, &RecorderOptionsBinding::zEPHTriggerAction);
    onClick(m_zEPHControl, &RecorderOptionsBinding::zEPHControlAction);
    onClick(m_playbackTriggerUniverse, &RecorderOptionsBinding::playbackTriggerUniverseAction);
    onClick(m_dstSpecifiedDate, &RecorderOptionsBinding::dstSpecifiedRecurring);
    onClick(m_dstRecurringWeek, &RecorderOptionsBinding::dstSpecifiedRecurring);
}

QString RecorderOptionsBinding::name(const char* base) const {
    const QString outlet = QString::fromLatin1(base);
    return m_copy == Copy::Voxir ? outlet + QStringLiteral("Voxir") : outlet;
}

void RecorderOptionsBinding::fill(ArtNetNode& node) {
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) {
        setOn(m_checkBoxes[i], (node.*kCheckBoxes[i].get)());
    }
    const bool specified = node.GetSettingsNewRPOptions2DSTSpecifiedMonthDay();
    setOn(m_dstSpecifiedDate, specified);
    setOn(m_dstRecurringWeek, !specified);
    for (std::size_t i = 0; i < kAddressFields.size(); ++i) {
        setControlText(m_addressFields[i],
                       QString::fromStdString((node.*kAddressFields[i].get)()));
    }
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        const NumberField& field = kNumberFields[i];
        setControlText(m_numberFields[i], QString::number((node.*field.get)() + field.shownOffset));
    }
    for (std::size_t i = 0; i < kPopUps.size(); ++i) {
        selectTag(m_popUps[i], (node.*kPopUps[i].get)());
    }
    dstSpecifiedRecurring();
}

void RecorderOptionsBinding::collect(ArtNetNode& node) {
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) {
        if (m_checkBoxes[i]) (node.*kCheckBoxes[i].set)(isOn(m_checkBoxes[i]));
    }
    node.SetSettingsNewRPOptions2DSTSpecifiedMonthDay(isOn(m_dstSpecifiedDate));
    for (std::size_t i = 0; i < kAddressFields.size(); ++i) {
        // Text that is no IPv4 address leaves the stored address unchanged.
        if (!m_addressFields[i]) continue;
        (node.*kAddressFields[i].set)(controlText(m_addressFields[i]).toStdString());
    }
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        if (!m_numberFields[i]) continue;
        const NumberField& field = kNumberFields[i];
        const int v = controlInteger(m_numberFields[i]);
        const bool inRange = !field.ranged || (v >= field.min && v <= field.max);
        (node.*field.set)(inRange ? v - field.shownOffset : field.fallback);
    }
    for (std::size_t i = 0; i < kPopUps.size(); ++i) {
        if (m_popUps[i]) (node.*kPopUps[i].set)(selectedTag(m_popUps[i]));
    }
}

void RecorderOptionsBinding::exclusiveTrigger(QAbstractButton* clicked) {
    if (!isOn(clicked)) return;
    for (QAbstractButton* box : {m_zEPHTrigger, m_zEPHControl, m_playbackTriggerUniverse}) {
        if (box != clicked) setOn(box, false);
    }
}

void RecorderOptionsBinding::zEPHTriggerAction() { exclusiveTrigger(m_zEPHTrigger); }
void RecorderOptionsBinding::zEPHControlAction() { exclusiveTrigger(m_zEPHControl); }
void RecorderOptionsBinding::playbackTriggerUniverseAction() {
    exclusiveTrigger(m_playbackTriggerUniverse);
}

void RecorderOptionsBinding::dstSpecifiedRecurring() {
    const bool specified = isOn(m_dstSpecifiedDate);
    for (QWidget* week : m_weekControls) setShown(week, !specified);
    for (QWidget* monthDay : m_monthDayControls) setShown(monthDay, specified);
}

}  // namespace zeph::panels
