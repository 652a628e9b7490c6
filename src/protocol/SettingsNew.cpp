// Accessors of the extended settings record (per-port arrays, recorder,
// clock and option words). A port outside 1-4 reads as neutral and is not
// written, as in the legacy record.

#include "ArtNetNode.h"
#include "SettingsFields.h"

namespace zeph::protocol {

namespace {

namespace sn = settingsnew;

// Tells dmxPort which record to work on. The port accessors that share their fields with the
// legacy record pass it with each call; the others go through settingsNewFields.
constexpr DmxRecord kExtended = DmxRecord::SettingsNew;
constexpr Field kNetworkMode = kSettingsNewLayout.networkMode;
constexpr int kNodeWide = 1;  // any port's view reads the node-wide threshold

// Per-port arrays beyond the fields the legacy record shares.
constexpr Field kMergeMode = kSettingsNewLayout.mergeMode;
// Field of port 1. perPort steps by the width of 4, so port 3 lies 8 bytes further.
constexpr Field kSingleIp = addressField(sn::kSingleIp);
// Field of port 1. Words step by 2 bytes, so port 4 lies 6 bytes further.
constexpr Field kChannelOffset = wordField(sn::kChannelOffset);

// From here on the fields are node-wide: they are used as they stand and must not be passed
// through perPort, which would step into the bytes that follow.
constexpr Field kTftpClientIp = addressField(sn::kTftpClientIp);
constexpr Field kTriggerUniverse = wordField(sn::kTriggerUniverse);
constexpr Field kTriggerChannel = wordField(sn::kTriggerChannel);
constexpr Field kPlaybackTriggerUniverse = wordField(sn::kPlaybackTriggerUniverse);
// The width chosen here is also the range of the accessors: a byte field holds 0 to 255 and a word
// field 0 to 65535. Setters cut larger values to the low bits without a report.
constexpr Field kIgmpReportPeriod = byteField(sn::kIgmpReportPeriod);
constexpr Field kMasterLevelChannel = wordField(sn::kMasterLevelChannel);
constexpr Field kPlaybackGroup = byteField(sn::kPlaybackGroup);
constexpr Field kNtpServerIp = addressField(sn::kNtpServerIp);
constexpr Field kNtpPollInterval = byteField(sn::kNtpPollInterval);
constexpr Field kTimeZoneOffset = byteField(sn::kTimeZoneOffset);
constexpr Field kDstBeginMonth = byteField(sn::kDstBeginMonth);
constexpr Field kDstBeginDay = byteField(sn::kDstBeginDay);
constexpr Field kDstBeginWeekDay = byteField(sn::kDstBeginWeekDay);
constexpr Field kDstBeginWeek = byteField(sn::kDstBeginWeek);
constexpr Field kDstBeginHour = byteField(sn::kDstBeginHour);
constexpr Field kDstEndMonth = byteField(sn::kDstEndMonth);
constexpr Field kDstEndDay = byteField(sn::kDstEndDay);
constexpr Field kDstEndWeekDay = byteField(sn::kDstEndWeekDay);
constexpr Field kDstEndWeek = byteField(sn::kDstEndWeek);
constexpr Field kDstEndHour = byteField(sn::kDstEndHour);

// Option words, big-endian: bits by the value of the word.
constexpr Field kRpOptions = wordField(sn::kRpOptions);
constexpr Field kRpOptions2 = wordField(sn::kRpOptions2);
namespace rp {
// These sixteen flags cover the whole word, 0x0001 to 0x8000. As the high byte is stored first,
// 0x0100 is the lowest bit of the byte at the field's offset, and 0x0001 is the lowest bit of the
// byte after it.
inline constexpr unsigned kPlaybackEnable = 0x0001;
inline constexpr unsigned kRecordEnable = 0x0002;
inline constexpr unsigned kTftpRead = 0x0004;
inline constexpr unsigned kTftpWrite = 0x0008;
inline constexpr unsigned kRecordTrigger = 0x0010;
inline constexpr unsigned kExternalTrigger = 0x0020;
inline constexpr unsigned kExternalTriggerBroadcast = 0x0040;
inline constexpr unsigned kPlaybackMerge = 0x0080;
inline constexpr unsigned kRecordMonitor = 0x0100;
// Shares its name with the word field above but is a bit mask. Outside this namespace the plain
// name means the field, so the rp:: prefix decides which of the two is used.
inline constexpr unsigned kPlaybackTriggerUniverse = 0x0200;
inline constexpr unsigned kHoldLastScene = 0x0400;
inline constexpr unsigned kExternalTriggerUpDown = 0x0800;
inline constexpr unsigned kRecallLastShow = 0x1000;
inline constexpr unsigned kPlaybackUniverseMasterLevel = 0x2000;
inline constexpr unsigned kMulticastOutput = 0x4000;
inline constexpr unsigned kBlackoutShowAfterStop = 0x8000;
}  // namespace rp
// rpOptions2 bits 0x0040 to 0x8000 are not the application's: they stay as received.
namespace rp2 {
// The flags occupy 0x003F. Each is set or cleared by a masked write, which is what keeps the
// higher bits: turning on 0x0008 in 0x0140 gives 0x0148.
inline constexpr unsigned kExternalTriggerEnable = 0x0001;
inline constexpr unsigned kExternalTriggerShowComplete = 0x0002;
inline constexpr unsigned kExternalTriggerSkipScript = 0x0004;
inline constexpr unsigned kUsDate = 0x0008;
inline constexpr unsigned kDstEnable = 0x0010;
inline constexpr unsigned kDstSpecifiedMonthDay = 0x0020;
}  // namespace rp2

}  // namespace

// Chosen by the const getters. The view refers to the node's own bytes and must not outlive the
// node. Validity is read once, when the view is made, so a view should be fetched for each access
// and not kept across a change of the flag.
RecordFields<const std::uint8_t> ArtNetNode::settingsNewFields() const {
    return {m_settingsNew, m_settingsNewValid};
}
// Chosen by the setters, which write straight into m_settingsNew. The setters in this file change
// the record in memory and do nothing more; sending it is a separate step.
RecordFields<std::uint8_t> ArtNetNode::settingsNewFields() {
    return {m_settingsNew, m_settingsNewValid};
}

// ---- Header ------------------------------------------------------------------------

std::string ArtNetNode::GetSettingsNewMACAddress() const { return settingsNewFields().mac(); }
std::string ArtNetNode::GetSettingsNewIPAddress() const {
    // Empty while the record is not valid.
    return settingsNewFields().address(kIpAddressField);
}
void ArtNetNode::SetSettingsNewIPAddress(std::string_view text) {
    // Text that does not parse keeps the old address, and the caller is not told. Reading the
    // address back shows whether the change was taken.
    settingsNewFields().setAddress(kIpAddressField, text);
}
std::string ArtNetNode::GetSettingsNewSubnetMask() const {
    return settingsNewFields().address(kSubnetMaskField);
}
void ArtNetNode::SetSettingsNewSubnetMask(std::string_view text) {
    // The text is parsed only as an address. Nothing checks that it forms a contiguous mask or
    // fits the IP address and gateway, which are set independently.
    settingsNewFields().setAddress(kSubnetMaskField, text);
}
std::string ArtNetNode::GetSettingsNewGateway() const {
    return settingsNewFields().address(kGatewayField);
}
void ArtNetNode::SetSettingsNewGateway(std::string_view text) {
    settingsNewFields().setAddress(kGatewayField, text);
}

// ---- Network mode --------------------------------------------------------------------

bool ArtNetNode::GetSettingsNewNetworkModeStatic() const {
    // Compares the whole byte, so a stored value other than the four named modes makes all four
    // getters answer false. They also answer false while the record is not valid, even for a mode
    // whose number is 0.
    return settingsNewFields().equals(kNetworkMode, kStatic);
}
void ArtNetNode::SetSettingsNewNetworkModeStatic() {
    // Replaces the whole byte, so the former mode needs no clearing first.
    settingsNewFields().setNumber(kNetworkMode, kStatic);
}
bool ArtNetNode::GetSettingsNewNetworkMode2Net() const {
    return settingsNewFields().equals(kNetworkMode, kNet2);
}
void ArtNetNode::SetSettingsNewNetworkMode2Net() {
    settingsNewFields().setNumber(kNetworkMode, kNet2);
}
bool ArtNetNode::GetSettingsNewNetworkMode10Net() const {
    return settingsNewFields().equals(kNetworkMode, kNet10);
}
void ArtNetNode::SetSettingsNewNetworkMode10Net() {
    settingsNewFields().setNumber(kNetworkMode, kNet10);
}
bool ArtNetNode::GetSettingsNewNetworkModeDHCP() const {
    return settingsNewFields().equals(kNetworkMode, kDhcp);
}
void ArtNetNode::SetSettingsNewNetworkModeDHCP() {
    settingsNewFields().setNumber(kNetworkMode, kDhcp);
}
int ArtNetNode::GetSettingsNewNetworkModeValue() const {
    // Gives the raw byte, which also shows values that the four getters above do not name. A 0 may
    // be a stored 0 or a record that is not valid.
    return settingsNewFields().number(kNetworkMode);
}

// ---- Ports shared with the legacy record, through the port view -----------------------

int ArtNetNode::GetSettingsNewArtNetBroadcastThreshold() const {
    // The threshold exists once for the node, but dmxPort asks for a port, so a port within 1-4 is
    // passed.
    return dmxPort(kExtended, kNodeWide).broadcastThreshold();
}
void ArtNetNode::SetSettingsNewArtNetBroadcastThreshold(int value) {
    dmxPort(kExtended, kNodeWide).setBroadcastThreshold(value);
}
// This accessor and those after it in the section hand the caller's port on unchanged. Ports count
// from 1, while universes count from 0 in the default contents.
int ArtNetNode::GetSettingsNewUpdateRate(int port) const {
    return dmxPort(kExtended, port).updateRate();
}
void ArtNetNode::SetSettingsNewUpdateRate(int port, int value) {
    dmxPort(kExtended, port).setUpdateRate(value);
}
// HTP and LTP are two states of one bit, merge::kLtp: clear means HTP, set means LTP. Choosing one
// therefore ends the other.
bool ArtNetNode::GetSettingsNewMergeModeHtp(int port) const {
    return dmxPort(kExtended, port).mergeHtp();
}
void ArtNetNode::SetSettingsNewMergeModeHtp(int port) { dmxPort(kExtended, port).setMergeHtp(); }
bool ArtNetNode::GetSettingsNewMergeModeLtp(int port) const {
    return dmxPort(kExtended, port).mergeLtp();
}
void ArtNetNode::SetSettingsNewMergeModeLtp(int port) { dmxPort(kExtended, port).setMergeLtp(); }
bool ArtNetNode::GetSettingsNewMergeModeTimeoutAll(int port) const {
    return dmxPort(kExtended, port).timeoutAll();
}
// Lives in the merge byte beside the LTP, snapshot, full-frame and fail-safe bits, so a change
// here has to leave those bits alone.
void ArtNetNode::SetSettingsNewMergeModeTimeoutAll(int port, bool flag) {
    dmxPort(kExtended, port).setTimeoutAll(flag);
}
bool ArtNetNode::GetSettingsNewRecallSnapshot(int port) const {
    return dmxPort(kExtended, port).recallSnapshot();
}
void ArtNetNode::SetSettingsNewRecallSnapshot(int port, bool flag) {
    dmxPort(kExtended, port).setRecallSnapshot(flag);
}
// The three port modes are values of one byte (0 Art-Net in, 1 DMX out, 2 sACN in), not separate
// flags. Setting one replaces another, and a byte such as 3 matches none of them.
bool ArtNetNode::GetSettingsNewPortModeArtNetIn(int port) const {
    return dmxPort(kExtended, port).portModeArtNetIn();
}
void ArtNetNode::SetSettingsNewPortModeArtNetIn(int port) {
    dmxPort(kExtended, port).setPortModeArtNetIn();
}
bool ArtNetNode::GetSettingsNewPortModeOut(int port) const {
    return dmxPort(kExtended, port).portModeOut();
}
void ArtNetNode::SetSettingsNewPortModeOut(int port) { dmxPort(kExtended, port).setPortModeOut(); }
bool ArtNetNode::GetSettingsNewPortModeSACNIn(int port) const {
    return dmxPort(kExtended, port).portModeSACNIn();
}
void ArtNetNode::SetSettingsNewPortModeSACNIn(int port) {
    dmxPort(kExtended, port).setPortModeSACNIn();
}
int ArtNetNode::GetSettingsNewRdmDiscoveryPeriod(int port) const {
    return dmxPort(kExtended, port).rdmDiscoveryPeriod();
}
void ArtNetNode::SetSettingsNewRdmDiscoveryPeriod(int port, int value) {
    // The field is a word in both DMX layouts, and the default contents give it 0.
    dmxPort(kExtended, port).setRdmDiscoveryPeriod(value);
}
int ArtNetNode::GetSettingsNewRdmPacketSpacing(int port) const {
    return dmxPort(kExtended, port).rdmPacketSpacing();
}
void ArtNetNode::SetSettingsNewRdmPacketSpacing(int port, int value) {
    // Also a word; the default contents give it 1, not 0.
    dmxPort(kExtended, port).setRdmPacketSpacing(value);
}
int ArtNetNode::GetSettingsNewUniverse(int port) const {
    return dmxPort(kExtended, port).universe();
}
// Each port keeps a universe of its own. The default contents number them port - 1, so port 4
// starts with 3.
void ArtNetNode::SetSettingsNewUniverse(int port, int value) {
    dmxPort(kExtended, port).setUniverse(value);
}

// ---- Ports beyond the legacy set -------------------------------------------------------

bool ArtNetNode::GetSettingsNewFullFrame(int port) const {
    // Read directly from the merge byte, because this bit belongs to the extended record only and
    // is not among the accessors shared with the legacy record.
    return settingsNewFields().has(perPort(port, kMergeMode), merge::kFullFrame);
}
void ArtNetNode::SetSettingsNewFullFrame(int port, bool flag) {
    // With a merge byte of 0x21, true gives 0x29 and false gives 0x21: the LTP bit and the
    // fail-safe choice stay.
    settingsNewFields().setBit(perPort(port, kMergeMode), merge::kFullFrame, flag);
}

// One of the four fail-safe choices under the merge byte's fail-safe bits.
bool ArtNetNode::GetSettingsNewFailSafeHold(int port) const {
    // Hold is the value 0 under the mask 0x30, so it needs a masked comparison: has() with 0 would
    // be true for any byte that can be read. A port out of range answers false, not hold.
    return settingsNewFields().is(perPort(port, kMergeMode), merge::kFailSafe,
                                  merge::kFailSafeHold);
}
void ArtNetNode::SetSettingsNewFailSafeHold(int port) {
    // Clears both fail-safe bits and keeps the rest: 0x31 becomes 0x01.
    settingsNewFields().assign(perPort(port, kMergeMode), merge::kFailSafe, merge::kFailSafeHold);
}
bool ArtNetNode::GetSettingsNewFailSafeZero(int port) const {
    // Both bits are compared, not just 0x10, because 0x30 also contains that bit and means
    // snapshot.
    return settingsNewFields().is(perPort(port, kMergeMode), merge::kFailSafe,
                                  merge::kFailSafeZero);
}
void ArtNetNode::SetSettingsNewFailSafeZero(int port) {
    // The mask removes the former choice before the new one goes in: 0x25 (full) becomes 0x15
    // (zero). Setting only the bit 0x10 would give 0x35, which reads as snapshot.
    settingsNewFields().assign(perPort(port, kMergeMode), merge::kFailSafe, merge::kFailSafeZero);
}
bool ArtNetNode::GetSettingsNewFailSafeFull(int port) const {
    return settingsNewFields().is(perPort(port, kMergeMode), merge::kFailSafe,
                                  merge::kFailSafeFull);
}
void ArtNetNode::SetSettingsNewFailSafeFull(int port) {
    // The reverse change works the same way: 0x15 becomes 0x25, with the low four bits untouched.
    settingsNewFields().assign(perPort(port, kMergeMode), merge::kFailSafe, merge::kFailSafeFull);
}
bool ArtNetNode::GetSettingsNewFailSafeSnapshot(int port) const {
    // True only with both fail-safe bits set; 0x10 or 0x20 alone is zero or full.
    return settingsNewFields().is(perPort(port, kMergeMode), merge::kFailSafe,
                                  merge::kFailSafeSnapshot);
}
void ArtNetNode::SetSettingsNewFailSafeSnapshot(int port) {
    settingsNewFields().assign(perPort(port, kMergeMode), merge::kFailSafe,
                               merge::kFailSafeSnapshot);
}

std::string ArtNetNode::GetSettingsNewSingleIP(int port) const {
    // An empty string means a port outside 1-4 or a record that is not valid.
    return settingsNewFields().address(perPort(port, kSingleIp));
}
void ArtNetNode::SetSettingsNewSingleIP(int port, std::string_view text) {
    // A port outside 1-4 is ignored before the text is looked at.
    settingsNewFields().setAddress(perPort(port, kSingleIp), text);
}
int ArtNetNode::GetSettingsNewChannelOffset(int port) const {
    return settingsNewFields().number(perPort(port, kChannelOffset));
}
void ArtNetNode::SetSettingsNewChannelOffset(int port, int value) {
    // Only the low 16 bits are kept: 65536 is stored as 0 and -1 as 65535. There is no check
    // against a highest channel.
    settingsNewFields().setNumber(perPort(port, kChannelOffset), value);
}

// ---- Recorder and clock ----------------------------------------------------------------

std::string ArtNetNode::GetSettingsNewTftpClientIP() const {
    // The recorder and clock fields exist once per node, so their accessors take no port and use
    // the fields directly.
    return settingsNewFields().address(kTftpClientIp);
}
void ArtNetNode::SetSettingsNewTftpClientIP(std::string_view text) {
    settingsNewFields().setAddress(kTftpClientIp, text);
}
int ArtNetNode::GetSettingsNewTriggerUniverse() const {
    return settingsNewFields().number(kTriggerUniverse);
}
void ArtNetNode::SetSettingsNewTriggerUniverse(int value) {
    // The universe and the channel of the trigger are separate words. Setting one leaves the other
    // as it was, so moving the trigger to another place may take both calls.
    settingsNewFields().setNumber(kTriggerUniverse, value);
}
int ArtNetNode::GetSettingsNewTriggerChannel() const {
    return settingsNewFields().number(kTriggerChannel);
}
void ArtNetNode::SetSettingsNewTriggerChannel(int value) {
    // Not checked against a channel range. The default contents give channel 1, while a cleared
    // record would give 0.
    settingsNewFields().setNumber(kTriggerChannel, value);
}
int ArtNetNode::GetSettingsNewPlaybackTriggerUniverse() const {
    return settingsNewFields().number(kPlaybackTriggerUniverse);
}
void ArtNetNode::SetSettingsNewPlaybackTriggerUniverse(int value) {
    // Stores the universe number only. The option flag of the same name is a bit in the first
    // option word and has to be set by its own accessor.
    settingsNewFields().setNumber(kPlaybackTriggerUniverse, value);
}
int ArtNetNode::GetSettingsNewIGMPReportPeriod() const {
    return settingsNewFields().number(kIgmpReportPeriod);
}
void ArtNetNode::SetSettingsNewIGMPReportPeriod(int value) {
    // One byte: 256 is stored as 0, which also turns the answer of
    // GetSettingsNewIGMPUnsolicitedReport to false.
    settingsNewFields().setNumber(kIgmpReportPeriod, value);
}
bool ArtNetNode::GetSettingsNewIGMPUnsolicitedReport() const {
    // Derived from the period, with no flag of its own. A period of 10 answers true, and a period
    // of 0 answers false, as does a record that is not valid. To change this answer, set the
    // period.
    return settingsNewFields().number(kIgmpReportPeriod) != 0;
}
int ArtNetNode::GetSettingsNewMasterLevelChannel() const {
    return settingsNewFields().number(kMasterLevelChannel);
}
void ArtNetNode::SetSettingsNewMasterLevelChannel(int value) {
    // A word with the same cutting as the trigger channel; the default contents give it 1.
    settingsNewFields().setNumber(kMasterLevelChannel, value);
}
int ArtNetNode::GetSettingsNewPlaybackGroup() const {
    return settingsNewFields().number(kPlaybackGroup);
}
void ArtNetNode::SetSettingsNewPlaybackGroup(int value) {
    // Stored in one byte, so 0 to 255 are kept as they are and 256 becomes 0.
    settingsNewFields().setNumber(kPlaybackGroup, value);
}
std::string ArtNetNode::GetSettingsNewNTPServerIP() const {
    return settingsNewFields().address(kNtpServerIp);
}
void ArtNetNode::SetSettingsNewNTPServerIP(std::string_view text) {
    // Sets the server address alone; the poll interval and time zone keep their values.
    settingsNewFields().setAddress(kNtpServerIp, text);
}
int ArtNetNode::GetSettingsNewNTPPollInterval() const {
    return settingsNewFields().number(kNtpPollInterval);
}
void ArtNetNode::SetSettingsNewNTPPollInterval(int value) {
    // Stored in one byte as passed, with no unit conversion.
    settingsNewFields().setNumber(kNtpPollInterval, value);
}
int ArtNetNode::GetSettingsNewTimeZoneOffset() const {
    // The byte is read as unsigned, so the answer lies between 0 and 255: a stored 0xFF comes back
    // as 255, not -1.
    return settingsNewFields().number(kTimeZoneOffset);
}
void ArtNetNode::SetSettingsNewTimeZoneOffset(int value) {
    settingsNewFields().setNumber(kTimeZoneOffset, value);
}
int ArtNetNode::GetSettingsNewDSTBeginMonth() const {
    // The daylight-saving rule is ten separate bytes, five for the begin and five for the end. The
    // values pass through raw, with no shift between counting from 0 and from 1, so callers must
    // use the record's own numbering.
    return settingsNewFields().number(kDstBeginMonth);
}
void ArtNetNode::SetSettingsNewDSTBeginMonth(int value) {
    settingsNewFields().setNumber(kDstBeginMonth, value);
}
int ArtNetNode::GetSettingsNewDSTBeginDay() const {
    return settingsNewFields().number(kDstBeginDay);
}
void ArtNetNode::SetSettingsNewDSTBeginDay(int value) {
    // Day, week day and week are kept side by side, and setting one does not clear or adjust the
    // others.
    settingsNewFields().setNumber(kDstBeginDay, value);
}
int ArtNetNode::GetSettingsNewDSTBeginWeekDay() const {
    return settingsNewFields().number(kDstBeginWeekDay);
}
void ArtNetNode::SetSettingsNewDSTBeginWeekDay(int value) {
    // The default contents leave this byte at 0, which is a stored value here and not a sign that
    // it was never set.
    settingsNewFields().setNumber(kDstBeginWeekDay, value);
}
int ArtNetNode::GetSettingsNewDSTBeginWeek() const {
    return settingsNewFields().number(kDstBeginWeek);
}
void ArtNetNode::SetSettingsNewDSTBeginWeek(int value) {
    settingsNewFields().setNumber(kDstBeginWeek, value);
}
int ArtNetNode::GetSettingsNewDSTBeginHour() const {
    return settingsNewFields().number(kDstBeginHour);
}
void ArtNetNode::SetSettingsNewDSTBeginHour(int value) {
    // No range check: 24 or 200 would be stored as given.
    settingsNewFields().setNumber(kDstBeginHour, value);
}
int ArtNetNode::GetSettingsNewDSTEndMonth() const {
    return settingsNewFields().number(kDstEndMonth);
}
void ArtNetNode::SetSettingsNewDSTEndMonth(int value) {
    // Independent of the begin month. Nothing requires the end to come after the begin.
    settingsNewFields().setNumber(kDstEndMonth, value);
}
int ArtNetNode::GetSettingsNewDSTEndDay() const { return settingsNewFields().number(kDstEndDay); }
void ArtNetNode::SetSettingsNewDSTEndDay(int value) {
    settingsNewFields().setNumber(kDstEndDay, value);
}
int ArtNetNode::GetSettingsNewDSTEndWeekDay() const {
    return settingsNewFields().number(kDstEndWeekDay);
}
void ArtNetNode::SetSettingsNewDSTEndWeekDay(int value) {
    settingsNewFields().setNumber(kDstEndWeekDay, value);
}
int ArtNetNode::GetSettingsNewDSTEndWeek() const { return settingsNewFields().number(kDstEndWeek); }
void ArtNetNode::SetSettingsNewDSTEndWeek(int value) {
    // A complete change of the rule takes one call for each byte that differs; between the calls
    // the record holds a mix of the old and new rule.
    settingsNewFields().setNumber(kDstEndWeek, value);
}
int ArtNetNode::GetSettingsNewDSTEndHour() const { return settingsNewFields().number(kDstEndHour); }
void ArtNetNode::SetSettingsNewDSTEndHour(int value) {
    settingsNewFields().setNumber(kDstEndHour, value);
}

// ---- Option words ----------------------------------------------------------------------

int ArtNetNode::GetSettingsNewRPOptionsValue() const {
    // The whole word, useful for showing or comparing all flags at once. There is no matching
    // setter here: changes go through the single flags, which keep the other bits.
    return settingsNewFields().number(kRpOptions);
}
int ArtNetNode::GetSettingsNewRPOptions2Value() const {
    // Includes the bits for which there is no accessor, so the value may be larger than 0x003F.
    return settingsNewFields().number(kRpOptions2);
}

bool ArtNetNode::GetSettingsNewRPOptionsPlaybackEnable() const {
    // A word of 0x0103 answers true here and for record enable (0x0002) and record monitor
    // (0x0100). After the default contents the word is 0, so the options start switched off.
    return settingsNewFields().has(kRpOptions, rp::kPlaybackEnable);
}
void ArtNetNode::SetSettingsNewRPOptionsPlaybackEnable(bool flag) {
    // Clearing this flag in 0x0103 gives 0x0102. Playback and recording are independent bits, so
    // neither setter switches the other off.
    settingsNewFields().setBit(kRpOptions, rp::kPlaybackEnable, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsRecordEnable() const {
    return settingsNewFields().has(kRpOptions, rp::kRecordEnable);
}
void ArtNetNode::SetSettingsNewRPOptionsRecordEnable(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kRecordEnable, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsTFTPRead() const {
    return settingsNewFields().has(kRpOptions, rp::kTftpRead);
}
void ArtNetNode::SetSettingsNewRPOptionsTFTPRead(bool flag) {
    // Read and write are separate permissions in the word; turning on both in an empty word gives
    // 0x000C.
    settingsNewFields().setBit(kRpOptions, rp::kTftpRead, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsTFTPWrite() const {
    return settingsNewFields().has(kRpOptions, rp::kTftpWrite);
}
void ArtNetNode::SetSettingsNewRPOptionsTFTPWrite(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kTftpWrite, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsRecordTrigger() const {
    return settingsNewFields().has(kRpOptions, rp::kRecordTrigger);
}
void ArtNetNode::SetSettingsNewRPOptionsRecordTrigger(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kRecordTrigger, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsExternalTrigger() const {
    return settingsNewFields().has(kRpOptions, rp::kExternalTrigger);
}
void ArtNetNode::SetSettingsNewRPOptionsExternalTrigger(bool flag) {
    // Only this bit changes. The broadcast and up/down flags of the external trigger keep their
    // state, so turning this off and on again brings back the former combination.
    settingsNewFields().setBit(kRpOptions, rp::kExternalTrigger, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsExternalTriggerBroadcast() const {
    return settingsNewFields().has(kRpOptions, rp::kExternalTriggerBroadcast);
}
void ArtNetNode::SetSettingsNewRPOptionsExternalTriggerBroadcast(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kExternalTriggerBroadcast, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsPlaybackMerge() const {
    return settingsNewFields().has(kRpOptions, rp::kPlaybackMerge);
}
void ArtNetNode::SetSettingsNewRPOptionsPlaybackMerge(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kPlaybackMerge, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsRecordMonitor() const {
    return settingsNewFields().has(kRpOptions, rp::kRecordMonitor);
}
void ArtNetNode::SetSettingsNewRPOptionsRecordMonitor(bool flag) {
    // From this flag up to 0x8000 the bits lie in the first stored byte of the word; the setter
    // still rewrites both bytes, the second one with its old value.
    settingsNewFields().setBit(kRpOptions, rp::kRecordMonitor, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsPlaybackTriggerUniverse() const {
    return settingsNewFields().has(kRpOptions, rp::kPlaybackTriggerUniverse);
}
void ArtNetNode::SetSettingsNewRPOptionsPlaybackTriggerUniverse(bool flag) {
    // Takes a flag, not a universe number; the number has its own word, set by
    // SetSettingsNewPlaybackTriggerUniverse.
    settingsNewFields().setBit(kRpOptions, rp::kPlaybackTriggerUniverse, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsHoldLastScene() const {
    return settingsNewFields().has(kRpOptions, rp::kHoldLastScene);
}
void ArtNetNode::SetSettingsNewRPOptionsHoldLastScene(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kHoldLastScene, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsExternalTriggerUpDown() const {
    return settingsNewFields().has(kRpOptions, rp::kExternalTriggerUpDown);
}
void ArtNetNode::SetSettingsNewRPOptionsExternalTriggerUpDown(bool flag) {
    // Does not turn on the external trigger itself, which is bit 0x0020.
    settingsNewFields().setBit(kRpOptions, rp::kExternalTriggerUpDown, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsRecallLastShow() const {
    return settingsNewFields().has(kRpOptions, rp::kRecallLastShow);
}
void ArtNetNode::SetSettingsNewRPOptionsRecallLastShow(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kRecallLastShow, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsPlaybackUniverseMasterLevel() const {
    return settingsNewFields().has(kRpOptions, rp::kPlaybackUniverseMasterLevel);
}
void ArtNetNode::SetSettingsNewRPOptionsPlaybackUniverseMasterLevel(bool flag) {
    // Leaves the master level channel as it is; that number is a separate field.
    settingsNewFields().setBit(kRpOptions, rp::kPlaybackUniverseMasterLevel, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsMulticastOutput() const {
    return settingsNewFields().has(kRpOptions, rp::kMulticastOutput);
}
void ArtNetNode::SetSettingsNewRPOptionsMulticastOutput(bool flag) {
    settingsNewFields().setBit(kRpOptions, rp::kMulticastOutput, flag);
}
bool ArtNetNode::GetSettingsNewRPOptionsBlackoutShowAfterStop() const {
    return settingsNewFields().has(kRpOptions, rp::kBlackoutShowAfterStop);
}
void ArtNetNode::SetSettingsNewRPOptionsBlackoutShowAfterStop(bool flag) {
    // The highest bit of the word: setting it in 0x0001 gives 0x8001, which the raw getter returns
    // as the positive number 32769.
    settingsNewFields().setBit(kRpOptions, rp::kBlackoutShowAfterStop, flag);
}

bool ArtNetNode::GetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable() const {
    // The second word numbers its bits from 0x0001 again, so an rp2 mask must go with kRpOptions2.
    // Pairing it with kRpOptions would compile and act on playback enable instead.
    return settingsNewFields().has(kRpOptions2, rp2::kExternalTriggerEnable);
}
void ArtNetNode::SetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable(bool flag) {
    // A word received as 0x0140 becomes 0x0141, with the bits outside the known flags kept.
    settingsNewFields().setBit(kRpOptions2, rp2::kExternalTriggerEnable, flag);
}
bool ArtNetNode::GetSettingsNewRPOptions2ExternalTriggerShowComplete() const {
    return settingsNewFields().has(kRpOptions2, rp2::kExternalTriggerShowComplete);
}
void ArtNetNode::SetSettingsNewRPOptions2ExternalTriggerShowComplete(bool flag) {
    settingsNewFields().setBit(kRpOptions2, rp2::kExternalTriggerShowComplete, flag);
}
bool ArtNetNode::GetSettingsNewRPOptions2ExternalTriggerSkipScript() const {
    return settingsNewFields().has(kRpOptions2, rp2::kExternalTriggerSkipScript);
}
void ArtNetNode::SetSettingsNewRPOptions2ExternalTriggerSkipScript(bool flag) {
    // Clearing this flag in 0x0007 gives 0x0003, so the two external trigger flags below it stay
    // set.
    settingsNewFields().setBit(kRpOptions2, rp2::kExternalTriggerSkipScript, flag);
}
bool ArtNetNode::GetSettingsNewRPOptions2USDate() const {
    return settingsNewFields().has(kRpOptions2, rp2::kUsDate);
}
void ArtNetNode::SetSettingsNewRPOptions2USDate(bool flag) {
    // Changes only the flag; no date or clock field of the record is rewritten.
    settingsNewFields().setBit(kRpOptions2, rp2::kUsDate, flag);
}
bool ArtNetNode::GetSettingsNewRPOptions2DSTEnable() const {
    return settingsNewFields().has(kRpOptions2, rp2::kDstEnable);
}
void ArtNetNode::SetSettingsNewRPOptions2DSTEnable(bool flag) {
    // Switches the flag without touching the ten rule bytes, so a rule can be filled in before it
    // is enabled and survives being disabled.
    settingsNewFields().setBit(kRpOptions2, rp2::kDstEnable, flag);
}
bool ArtNetNode::GetSettingsNewRPOptions2DSTSpecifiedMonthDay() const {
    return settingsNewFields().has(kRpOptions2, rp2::kDstSpecifiedMonthDay);
}
void ArtNetNode::SetSettingsNewRPOptions2DSTSpecifiedMonthDay(bool flag) {
    // The day, week and week day bytes are not converted when this changes, so the caller must
    // fill those that matter for the new setting.
    settingsNewFields().setBit(kRpOptions2, rp2::kDstSpecifiedMonthDay, flag);
}

}  // namespace zeph::protocol
