#include "panels/RecorderOptionsBinding.h"

#include <QAbstractButton>
#include <QComboBox>

#include "panels/ControlValues.h"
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

RecorderOptionsBinding::RecorderOptionsBinding(discovery::Controls& controls, Copy copy,
                                               QObject* parent)
    : QObject(parent), m_controls(controls), m_copy(copy) {
    for (const PopUp& popUp : kPopUps) {
        auto* combo = m_controls.get<QComboBox>(name(popUp.outlet));
        if (!combo) continue;
        combo->clear();
        for (const PopUpItem& item : itemsFor(QString::fromLatin1(popUp.outlet))) {
            combo->addItem(item.title, item.tag);
        }
    }
    auto onClick = [this](const char* outlet, void (RecorderOptionsBinding::*action)()) {
        if (auto* button = m_controls.get<QAbstractButton>(name(outlet))) {
            connect(button, &QAbstractButton::clicked, this, action);
        }
    };
    onClick("zEPHTrigger", &RecorderOptionsBinding::zEPHTriggerAction);
    onClick("zEPHControl", &RecorderOptionsBinding::zEPHControlAction);
    onClick("playbackTriggerUniverse", &RecorderOptionsBinding::playbackTriggerUniverseAction);
    onClick("dstSpecifiedDate", &RecorderOptionsBinding::dstSpecifiedRecurring);
    onClick("dstRecurringWeek", &RecorderOptionsBinding::dstSpecifiedRecurring);
}

QString RecorderOptionsBinding::name(const char* base) const {
    const QString outlet = QString::fromLatin1(base);
    return m_copy == Copy::Voxir ? discovery::voxirTwin(outlet) : outlet;
}

void RecorderOptionsBinding::fill(ArtNetNode& node) {
    for (const CheckBox& box : kCheckBoxes) m_controls.setChecked(name(box.outlet), (node.*box.get)());
    const bool specified = node.GetSettingsNewRPOptions2DSTSpecifiedMonthDay();
    m_controls.setChecked(name("dstSpecifiedDate"), specified);
    m_controls.setChecked(name("dstRecurringWeek"), !specified);
    for (const AddressField& field : kAddressFields) {
        m_controls.setText(name(field.outlet), QString::fromStdString((node.*field.get)()));
    }
    for (const NumberField& field : kNumberFields) {
        m_controls.setText(name(field.outlet), QString::number((node.*field.get)() + field.shownOffset));
    }
    for (const PopUp& popUp : kPopUps) {
        selectTag(m_controls.get<QComboBox>(name(popUp.outlet)), (node.*popUp.get)());
    }
    dstSpecifiedRecurring();
}

void RecorderOptionsBinding::collect(ArtNetNode& node) {
    for (const CheckBox& box : kCheckBoxes) (node.*box.set)(m_controls.isChecked(name(box.outlet)));
    node.SetSettingsNewRPOptions2DSTSpecifiedMonthDay(m_controls.isChecked(name("dstSpecifiedDate")));
    for (const AddressField& field : kAddressFields) {
        // Text that is no IPv4 address leaves the stored address unchanged.
        (node.*field.set)(m_controls.text(name(field.outlet)).toStdString());
    }
    for (const NumberField& field : kNumberFields) {
        const int v = integerOf(m_controls, name(field.outlet));
        const bool inRange = !field.ranged || (v >= field.min && v <= field.max);
        (node.*field.set)(inRange ? v - field.shownOffset : field.fallback);
    }
    for (const PopUp& popUp : kPopUps) {
        (node.*popUp.set)(selectedTag(m_controls.get<QComboBox>(name(popUp.outlet))));
    }
}

void RecorderOptionsBinding::exclusiveTrigger(const char* clicked) {
    if (!m_controls.isChecked(name(clicked))) return;
    for (const char* box : {"zEPHTrigger", "zEPHControl", "playbackTriggerUniverse"}) {
        if (qstrcmp(box, clicked) != 0) m_controls.setChecked(name(box), false);
    }
}

void RecorderOptionsBinding::zEPHTriggerAction() { exclusiveTrigger("zEPHTrigger"); }
void RecorderOptionsBinding::zEPHControlAction() { exclusiveTrigger("zEPHControl"); }
void RecorderOptionsBinding::playbackTriggerUniverseAction() {
    exclusiveTrigger("playbackTriggerUniverse");
}

void RecorderOptionsBinding::dstSpecifiedRecurring() {
    const bool specified = m_controls.isChecked(name("dstSpecifiedDate"));
    for (const char* week : {"dstBeginWeekNumber", "dstBeginWeekDay", "dstEndWeekNumber",
                             "dstEndWeekDay", "dstWeekLabel", "dstDayLabel"}) {
        m_controls.setShown(name(week), !specified);
    }
    for (const char* monthDay : {"dstBeginMonthDay", "dstEndMonthDay", "dstMonthDayLabel"}) {
        m_controls.setShown(name(monthDay), specified);
    }
}

}  // namespace zeph::panels
