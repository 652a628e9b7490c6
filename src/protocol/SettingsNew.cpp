// Accessors of the extended settings record (per-port arrays, recorder,
// clock and option words). A port outside 1-4 reads as neutral and is not
// written, as in the legacy record.

#include "SettingsAccessors.h"

namespace zeph::protocol {

namespace {

namespace sn = settingsnew;

constexpr Field kIgmpReportPeriod = byteField(sn::kIgmpReportPeriod);
constexpr Field kRpOptions = wordField(sn::kRpOptions);
constexpr Field kRpOptions2 = wordField(sn::kRpOptions2);

}  // namespace

RecordFields<const std::uint8_t> ArtNetNode::settingsNewFields() const {
    return {m_settingsNew, m_settingsNewValid};
}
RecordFields<std::uint8_t> ArtNetNode::settingsNewFields() {
    return {m_settingsNew, m_settingsNewValid};
}

ZEPH_HEADER_ACCESSORS(SettingsNew, settingsNewFields)
ZEPH_DMX_ACCESSORS(SettingsNew, settingsNewFields, kSettingsNewLayout)

// ---- Ports beyond the legacy set -------------------------------------------------

ZEPH_INDEXED_BIT_ACCESSORS(GetSettingsNewFullFrame, SetSettingsNewFullFrame, settingsNewFields,
                           perPort, kSettingsNewLayout.mergeMode, merge::kFullFrame)

#define ZEPH_FAIL_SAFE_ACCESSORS(name, value)                                                 \
    ZEPH_INDEXED_CHOICE_ACCESSORS(GetSettingsNewFailSafe##name, SetSettingsNewFailSafe##name, \
                                  settingsNewFields, perPort, kSettingsNewLayout.mergeMode,   \
                                  merge::kFailSafe, value)
ZEPH_FAIL_SAFE_ACCESSORS(Hold, merge::kFailSafeHold)
ZEPH_FAIL_SAFE_ACCESSORS(Zero, merge::kFailSafeZero)
ZEPH_FAIL_SAFE_ACCESSORS(Full, merge::kFailSafeFull)
ZEPH_FAIL_SAFE_ACCESSORS(Snapshot, merge::kFailSafeSnapshot)
#undef ZEPH_FAIL_SAFE_ACCESSORS

ZEPH_INDEXED_ADDRESS_ACCESSORS(GetSettingsNewSingleIP, SetSettingsNewSingleIP, settingsNewFields,
                               perPort, addressField(sn::kSingleIp))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetSettingsNewChannelOffset, SetSettingsNewChannelOffset,
                              settingsNewFields, perPort, wordField(sn::kChannelOffset))

// ---- Recorder and clock ----------------------------------------------------------

bool ArtNetNode::GetSettingsNewIGMPUnsolicitedReport() const {
    return settingsNewFields().number(kIgmpReportPeriod) != 0;
}

ZEPH_ADDRESS_ACCESSORS(GetSettingsNewTftpClientIP, SetSettingsNewTftpClientIP, settingsNewFields,
                       addressField(sn::kTftpClientIp))
ZEPH_ADDRESS_ACCESSORS(GetSettingsNewNTPServerIP, SetSettingsNewNTPServerIP, settingsNewFields,
                       addressField(sn::kNtpServerIp))

// Number fields named Get/SetSettingsNew<name>.
#define ZEPH_NEW_NUMBER(name, field) \
    ZEPH_NUMBER_ACCESSORS(GetSettingsNew##name, SetSettingsNew##name, settingsNewFields, field)
ZEPH_NEW_NUMBER(TriggerUniverse, wordField(sn::kTriggerUniverse))
ZEPH_NEW_NUMBER(TriggerChannel, wordField(sn::kTriggerChannel))
ZEPH_NEW_NUMBER(PlaybackTriggerUniverse, wordField(sn::kPlaybackTriggerUniverse))
ZEPH_NEW_NUMBER(IGMPReportPeriod, kIgmpReportPeriod)
ZEPH_NEW_NUMBER(MasterLevelChannel, wordField(sn::kMasterLevelChannel))
ZEPH_NEW_NUMBER(PlaybackGroup, byteField(sn::kPlaybackGroup))
ZEPH_NEW_NUMBER(NTPPollInterval, byteField(sn::kNtpPollInterval))
ZEPH_NEW_NUMBER(TimeZoneOffset, byteField(sn::kTimeZoneOffset))
ZEPH_NEW_NUMBER(DSTBeginMonth, byteField(sn::kDstBeginMonth))
ZEPH_NEW_NUMBER(DSTBeginDay, byteField(sn::kDstBeginDay))
ZEPH_NEW_NUMBER(DSTBeginWeekDay, byteField(sn::kDstBeginWeekDay))
ZEPH_NEW_NUMBER(DSTBeginWeek, byteField(sn::kDstBeginWeek))
ZEPH_NEW_NUMBER(DSTBeginHour, byteField(sn::kDstBeginHour))
ZEPH_NEW_NUMBER(DSTEndMonth, byteField(sn::kDstEndMonth))
ZEPH_NEW_NUMBER(DSTEndDay, byteField(sn::kDstEndDay))
ZEPH_NEW_NUMBER(DSTEndWeekDay, byteField(sn::kDstEndWeekDay))
ZEPH_NEW_NUMBER(DSTEndWeek, byteField(sn::kDstEndWeek))
ZEPH_NEW_NUMBER(DSTEndHour, byteField(sn::kDstEndHour))
#undef ZEPH_NEW_NUMBER

// ---- Option words (bits by the value of the big-endian word) ---------------------

int ArtNetNode::GetSettingsNewRPOptionsValue() const {
    return settingsNewFields().number(kRpOptions);
}
int ArtNetNode::GetSettingsNewRPOptions2Value() const {
    return settingsNewFields().number(kRpOptions2);
}

// Bits named Get/SetSettingsNew<name>.
#define ZEPH_NEW_BIT(name, word, bit) \
    ZEPH_BIT_ACCESSORS(GetSettingsNew##name, SetSettingsNew##name, settingsNewFields, word, bit)
ZEPH_NEW_BIT(RPOptionsPlaybackEnable, kRpOptions, 0x0001)
ZEPH_NEW_BIT(RPOptionsRecordEnable, kRpOptions, 0x0002)
ZEPH_NEW_BIT(RPOptionsTFTPRead, kRpOptions, 0x0004)
ZEPH_NEW_BIT(RPOptionsTFTPWrite, kRpOptions, 0x0008)
ZEPH_NEW_BIT(RPOptionsRecordTrigger, kRpOptions, 0x0010)
ZEPH_NEW_BIT(RPOptionsExternalTrigger, kRpOptions, 0x0020)
ZEPH_NEW_BIT(RPOptionsExternalTriggerBroadcast, kRpOptions, 0x0040)
ZEPH_NEW_BIT(RPOptionsPlaybackMerge, kRpOptions, 0x0080)
ZEPH_NEW_BIT(RPOptionsRecordMonitor, kRpOptions, 0x0100)
ZEPH_NEW_BIT(RPOptionsPlaybackTriggerUniverse, kRpOptions, 0x0200)
ZEPH_NEW_BIT(RPOptionsHoldLastScene, kRpOptions, 0x0400)
ZEPH_NEW_BIT(RPOptionsExternalTriggerUpDown, kRpOptions, 0x0800)
ZEPH_NEW_BIT(RPOptionsRecallLastShow, kRpOptions, 0x1000)
ZEPH_NEW_BIT(RPOptionsPlaybackUniverseMasterLevel, kRpOptions, 0x2000)
ZEPH_NEW_BIT(RPOptionsMulticastOutput, kRpOptions, 0x4000)
ZEPH_NEW_BIT(RPOptionsBlackoutShowAfterStop, kRpOptions, 0x8000)
// rpOptions2 bits 0x0040 to 0x8000 are not the application's: they stay as received.
ZEPH_NEW_BIT(RPOptions2ZEPHControlExternalTriggerEnable, kRpOptions2, 0x0001)
ZEPH_NEW_BIT(RPOptions2ExternalTriggerShowComplete, kRpOptions2, 0x0002)
ZEPH_NEW_BIT(RPOptions2ExternalTriggerSkipScript, kRpOptions2, 0x0004)
ZEPH_NEW_BIT(RPOptions2USDate, kRpOptions2, 0x0008)
ZEPH_NEW_BIT(RPOptions2DSTEnable, kRpOptions2, 0x0010)
ZEPH_NEW_BIT(RPOptions2DSTSpecifiedMonthDay, kRpOptions2, 0x0020)
#undef ZEPH_NEW_BIT

}  // namespace zeph::protocol
