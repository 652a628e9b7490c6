// libFuzzer target: one received datagram, offered as the reply dispatch
// offers it, and again to one node whose five records are all valid (their
// contents taken from the input); then every accessor, setter and builder of
// ArtNetNode runs with arguments taken from the input; then the RDM packets
// (FuzzRdm.cpp). Besides the sanitizers, the invariants below abort on a
// wrong result.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzRdm.h"
#include "protocol/ArtNetNode.h"
#include "protocol/Framing.h"
#include "protocol/Ipv4.h"
#include "protocol/TextField.h"

namespace {

using namespace zeph::protocol;

using zeph::fuzz::check;

// Ports 1-4 and entries 0-15, with neighbours and extremes on both sides.
constexpr int kIndexes[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                            10, 11, 12, 13, 14, 15, 16, 17, 255, INT_MAX};

using Node = ArtNetNode;

// ---- Accessor tables by record ---------------------------------------------------

struct RecordAccessors {
    const char* name;
    // Flag of the record that the getters below read. While it is false, readRecord expects the
    // neutral answer from them: an empty string, 0 or false. A getter with any other neutral
    // answer does not belong in a table.
    bool (Node::*valid)() const;
    std::vector<std::string (Node::*)() const> texts;
    std::vector<int (Node::*)() const> numbers;
    std::vector<bool (Node::*)() const> flags;
    // The indexed lists take a port or entry number. readRecord calls them with the values of
    // kIndexes, so a getter listed here must also cope with INT_MIN, -1 and INT_MAX.
    std::vector<int (Node::*)(int) const> indexedNumbers;
    std::vector<bool (Node::*)(int) const> indexedFlags;
    std::vector<std::string (Node::*)(int) const> indexedTexts;
};

// The braces fill RecordAccessors in member order, with {} for a list the record has no getters
// for. The six lists have different pointer types, so a getter in the wrong list does not compile.
// One that reads another record does compile, and is then judged against the wrong valid flag.
const RecordAccessors kLegacy{
    "legacy",
    &Node::settingsValid,
    {&Node::GetSettingsMACAddress, &Node::GetSettingsIPAddress, &Node::GetSettingsSubnetMask,
     &Node::GetSettingsGateway},
    {&Node::GetNetworkModeValue, &Node::GetArtNetBroadcastThreshold},
    {&Node::GetNetworkModeStatic, &Node::GetNetworkMode2Net, &Node::GetNetworkMode10Net,
     &Node::GetNetworkModeDHCP},
    {&Node::GetUpdateRate, &Node::GetRdmDiscoveryPeriod, &Node::GetRdmPacketSpacing,
     &Node::GetUniverse},
    {&Node::GetMergeModeHtp, &Node::GetMergeModeLtp, &Node::GetMergeModeTimeoutAll,
     &Node::GetRecallSnapshot, &Node::GetPortModeArtNetIn, &Node::GetPortModeOut,
     &Node::GetPortModeSACNIn},
    {},
};

// The plain numbers here, the time zone offset among them, are held to 0 only while the record is
// invalid. The 0 to 65535 range check in readRecord applies to the indexed numbers alone, so a
// getter that may answer a negative number has to stay in the plain list.
const RecordAccessors kSettingsNew{
    "extended",
    &Node::settingsNewValid,
    {&Node::GetSettingsNewMACAddress, &Node::GetSettingsNewIPAddress,
     &Node::GetSettingsNewSubnetMask, &Node::GetSettingsNewGateway,
     &Node::GetSettingsNewTftpClientIP, &Node::GetSettingsNewNTPServerIP},
    {&Node::GetSettingsNewNetworkModeValue, &Node::GetSettingsNewArtNetBroadcastThreshold,
     &Node::GetSettingsNewTriggerUniverse, &Node::GetSettingsNewTriggerChannel,
     &Node::GetSettingsNewPlaybackTriggerUniverse, &Node::GetSettingsNewIGMPReportPeriod,
     &Node::GetSettingsNewMasterLevelChannel, &Node::GetSettingsNewPlaybackGroup,
     &Node::GetSettingsNewNTPPollInterval, &Node::GetSettingsNewTimeZoneOffset,
     &Node::GetSettingsNewDSTBeginMonth, &Node::GetSettingsNewDSTBeginDay,
     &Node::GetSettingsNewDSTBeginWeekDay, &Node::GetSettingsNewDSTBeginWeek,
     &Node::GetSettingsNewDSTBeginHour, &Node::GetSettingsNewDSTEndMonth,
     &Node::GetSettingsNewDSTEndDay, &Node::GetSettingsNewDSTEndWeekDay,
     &Node::GetSettingsNewDSTEndWeek, &Node::GetSettingsNewDSTEndHour,
     &Node::GetSettingsNewRPOptionsValue, &Node::GetSettingsNewRPOptions2Value},
    {&Node::GetSettingsNewNetworkModeStatic, &Node::GetSettingsNewNetworkMode2Net,
     &Node::GetSettingsNewNetworkMode10Net, &Node::GetSettingsNewNetworkModeDHCP,
     &Node::GetSettingsNewIGMPUnsolicitedReport,
     &Node::GetSettingsNewRPOptionsPlaybackEnable, &Node::GetSettingsNewRPOptionsRecordEnable,
     &Node::GetSettingsNewRPOptionsTFTPRead, &Node::GetSettingsNewRPOptionsTFTPWrite,
     &Node::GetSettingsNewRPOptionsRecordTrigger, &Node::GetSettingsNewRPOptionsExternalTrigger,
     &Node::GetSettingsNewRPOptionsExternalTriggerBroadcast,
     &Node::GetSettingsNewRPOptionsPlaybackMerge, &Node::GetSettingsNewRPOptionsRecordMonitor,
     &Node::GetSettingsNewRPOptionsPlaybackTriggerUniverse,
     &Node::GetSettingsNewRPOptionsHoldLastScene,
     &Node::GetSettingsNewRPOptionsExternalTriggerUpDown,
     &Node::GetSettingsNewRPOptionsRecallLastShow,
     &Node::GetSettingsNewRPOptionsPlaybackUniverseMasterLevel,
     &Node::GetSettingsNewRPOptionsMulticastOutput,
     &Node::GetSettingsNewRPOptionsBlackoutShowAfterStop,
     &Node::GetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable,
     &Node::GetSettingsNewRPOptions2ExternalTriggerShowComplete,
     &Node::GetSettingsNewRPOptions2ExternalTriggerSkipScript,
     &Node::GetSettingsNewRPOptions2USDate, &Node::GetSettingsNewRPOptions2DSTEnable,
     &Node::GetSettingsNewRPOptions2DSTSpecifiedMonthDay},
    {&Node::GetSettingsNewUpdateRate, &Node::GetSettingsNewRdmDiscoveryPeriod,
     &Node::GetSettingsNewRdmPacketSpacing, &Node::GetSettingsNewUniverse,
     &Node::GetSettingsNewChannelOffset},
    {&Node::GetSettingsNewMergeModeHtp, &Node::GetSettingsNewMergeModeLtp,
     &Node::GetSettingsNewMergeModeTimeoutAll, &Node::GetSettingsNewRecallSnapshot,
     &Node::GetSettingsNewFullFrame, &Node::GetSettingsNewFailSafeHold,
     &Node::GetSettingsNewFailSafeZero, &Node::GetSettingsNewFailSafeFull,
     &Node::GetSettingsNewFailSafeSnapshot, &Node::GetSettingsNewPortModeArtNetIn,
     &Node::GetSettingsNewPortModeOut, &Node::GetSettingsNewPortModeSACNIn},
    {&Node::GetSettingsNewSingleIP},
};

// GetOutputRate answers 1 without a valid record; it is checked on its own.
const RecordAccessors kVoxir{
    "pixel",
    &Node::voxirSettingsValid,
    {&Node::GetVoxirSettingsMACAddress, &Node::GetVoxirSettingsIPAddress,
     &Node::GetVoxirSettingsSubnetMask, &Node::GetVoxirSettingsGateway},
    {&Node::GetSyncMode, &Node::GetMappingMode, &Node::GetMasterLevel,
     &Node::GetAltMappingPriority, &Node::GetAltMasterLevel},
    {},
    {&Node::GetFilterUniverse, &Node::GetPixelType, &Node::GetPixelCount,
     &Node::GetPixelGroupSize, &Node::GetColorOrder, &Node::GetStartUniverse,
     &Node::GetStartChannel, &Node::GetDirection, &Node::GetZigZag, &Node::GetNullPixels},
    {},
    {},
};

// The names, the node report and the model are left out because their rules differ: readEverything
// bounds the first three by length and encoding, and the model of an invalid reply is "Unknown"
// rather than empty.
const RecordAccessors kIdentity{
    "poll reply",
    &Node::nodeValid,
    {&Node::GetIPAddress, &Node::GetMACAddress, &Node::GetOEMCode, &Node::GetFirmwareVersion},
    {&Node::GetNumPorts, &Node::GetBindIndex, &Node::GetFirmwareVersionHi,
     &Node::GetFirmwareVersionLo},
    {},
    {},
    {},
    {},
};

// These getters also stand in the record tables, which test them only for emptiness; this list has
// their shape tested as well. A new address getter needs both entries. GetSettingsNewSingleIP is
// absent because it takes an index, and readRecord checks its shape itself.
const std::vector<std::string (Node::*)() const> kAddressGetters{
    &Node::GetIPAddress,
    &Node::GetSettingsIPAddress,
    &Node::GetSettingsSubnetMask,
    &Node::GetSettingsGateway,
    &Node::GetSettingsNewIPAddress,
    &Node::GetSettingsNewSubnetMask,
    &Node::GetSettingsNewGateway,
    &Node::GetSettingsNewTftpClientIP,
    &Node::GetSettingsNewNTPServerIP,
    &Node::GetVoxirSettingsIPAddress,
    &Node::GetVoxirSettingsSubnetMask,
    &Node::GetVoxirSettingsGateway,
};

// Listed a second time for the length check of checkMacText, which a MAC getter gets only from
// here.
const std::vector<std::string (Node::*)() const> kMacGetters{
    &Node::GetMACAddress,
    &Node::GetSettingsMACAddress,
    &Node::GetSettingsNewMACAddress,
    &Node::GetVoxirSettingsMACAddress,
};

// ---- Setter tables ------------------------------------------------------------------

const std::vector<void (Node::*)()> kModeSetters{
    &Node::SetNetworkModeStatic,           &Node::SetNetworkMode2Net,
    &Node::SetNetworkMode10Net,            &Node::SetNetworkModeDHCP,
    &Node::SetSettingsNewNetworkModeStatic, &Node::SetSettingsNewNetworkMode2Net,
    &Node::SetSettingsNewNetworkMode10Net, &Node::SetSettingsNewNetworkModeDHCP,
};

// The int these take is the port itself, so setEverything passes them the entries of kIndexes. The
// signature is the same as in kValueSetters, so the compiler cannot notice a setter placed in the
// wrong one of the two tables.
const std::vector<void (Node::*)(int)> kPortSetters{
    &Node::SetMergeModeHtp,
    &Node::SetMergeModeLtp,
    &Node::SetPortModeArtNetIn,
    &Node::SetPortModeOut,
    &Node::SetPortModeSACNIn,
    &Node::SetSettingsNewMergeModeHtp,
    &Node::SetSettingsNewMergeModeLtp,
    &Node::SetSettingsNewFailSafeHold,
    &Node::SetSettingsNewFailSafeZero,
    &Node::SetSettingsNewFailSafeFull,
    &Node::SetSettingsNewFailSafeSnapshot,
    &Node::SetSettingsNewPortModeArtNetIn,
    &Node::SetSettingsNewPortModeOut,
    &Node::SetSettingsNewPortModeSACNIn,
};

// The int these take is the value to store, drawn afresh from value() for each setter, so it may
// be negative or wider than the field.
const std::vector<void (Node::*)(int)> kValueSetters{
    &Node::SetArtNetBroadcastThreshold,
    &Node::SetSettingsNewArtNetBroadcastThreshold,
    &Node::SetSettingsNewTriggerUniverse,
    &Node::SetSettingsNewTriggerChannel,
    &Node::SetSettingsNewPlaybackTriggerUniverse,
    &Node::SetSettingsNewIGMPReportPeriod,
    &Node::SetSettingsNewMasterLevelChannel,
    &Node::SetSettingsNewPlaybackGroup,
    &Node::SetSettingsNewNTPPollInterval,
    &Node::SetSettingsNewTimeZoneOffset,
    &Node::SetSettingsNewDSTBeginMonth,
    &Node::SetSettingsNewDSTBeginDay,
    &Node::SetSettingsNewDSTBeginWeekDay,
    &Node::SetSettingsNewDSTBeginWeek,
    &Node::SetSettingsNewDSTBeginHour,
    &Node::SetSettingsNewDSTEndMonth,
    &Node::SetSettingsNewDSTEndDay,
    &Node::SetSettingsNewDSTEndWeekDay,
    &Node::SetSettingsNewDSTEndWeek,
    &Node::SetSettingsNewDSTEndHour,
    &Node::SetVoxirSyncMode,
    &Node::SetVoxirUpdateRate,
    &Node::SetVoxirMappingMode,
    &Node::SetVoxirMasterLevel,
    &Node::SetVoxirAltMappingPriority,
    &Node::SetVoxirAltMasterLevel,
};

// The index comes first and the value second. Both are ints, so a setter that took them the other
// way round would still compile here.
const std::vector<void (Node::*)(int, int)> kIndexedValueSetters{
    &Node::SetUpdateRate,
    &Node::SetRdmDiscoveryPeriod,
    &Node::SetRdmPacketSpacing,
    &Node::SetUniverse,
    &Node::SetSettingsNewUpdateRate,
    &Node::SetSettingsNewRdmDiscoveryPeriod,
    &Node::SetSettingsNewRdmPacketSpacing,
    &Node::SetSettingsNewUniverse,
    &Node::SetSettingsNewChannelOffset,
    &Node::SetVoxirUniverseFilter,
    &Node::SetVoxirPixelType,
    &Node::SetVoxirPixelCount,
    &Node::SetVoxirPixelGroupSize,
    &Node::SetVoxirColorOrder,
    &Node::SetVoxirStartUniverse,
    &Node::SetVoxirStartChannel,
    &Node::SetVoxirDirection,
    &Node::SetVoxirZigZag,
    &Node::SetVoxirNullPixels,
};

// Kept apart from kIndexedValueSetters because the second argument is a bool, drawn with
// ConsumeBool instead of value().
const std::vector<void (Node::*)(int, bool)> kIndexedFlagSetters{
    &Node::SetMergeModeTimeoutAll,           &Node::SetRecallSnapshot,
    &Node::SetSettingsNewMergeModeTimeoutAll, &Node::SetSettingsNewRecallSnapshot,
    &Node::SetSettingsNewFullFrame,
};

const std::vector<void (Node::*)(bool)> kFlagSetters{
    &Node::SetSettingsNewRPOptionsPlaybackEnable,
    &Node::SetSettingsNewRPOptionsRecordEnable,
    &Node::SetSettingsNewRPOptionsTFTPRead,
    &Node::SetSettingsNewRPOptionsTFTPWrite,
    &Node::SetSettingsNewRPOptionsRecordTrigger,
    &Node::SetSettingsNewRPOptionsExternalTrigger,
    &Node::SetSettingsNewRPOptionsExternalTriggerBroadcast,
    &Node::SetSettingsNewRPOptionsPlaybackMerge,
    &Node::SetSettingsNewRPOptionsRecordMonitor,
    &Node::SetSettingsNewRPOptionsPlaybackTriggerUniverse,
    &Node::SetSettingsNewRPOptionsHoldLastScene,
    &Node::SetSettingsNewRPOptionsExternalTriggerUpDown,
    &Node::SetSettingsNewRPOptionsRecallLastShow,
    &Node::SetSettingsNewRPOptionsPlaybackUniverseMasterLevel,
    &Node::SetSettingsNewRPOptionsMulticastOutput,
    &Node::SetSettingsNewRPOptionsBlackoutShowAfterStop,
    &Node::SetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable,
    &Node::SetSettingsNewRPOptions2ExternalTriggerShowComplete,
    &Node::SetSettingsNewRPOptions2ExternalTriggerSkipScript,
    &Node::SetSettingsNewRPOptions2USDate,
    &Node::SetSettingsNewRPOptions2DSTEnable,
    &Node::SetSettingsNewRPOptions2DSTSpecifiedMonthDay,
};

// These receive what addressText makes, malformed texts included. SetSettingsNewSingleIP also
// needs an index, so setEverything calls it inside the loop over kIndexes.
const std::vector<void (Node::*)(std::string_view)> kAddressSetters{
    &Node::SetSettingsIPAddress,       &Node::SetSettingsSubnetMask,
    &Node::SetSettingsGateway,         &Node::SetSettingsNewIPAddress,
    &Node::SetSettingsNewSubnetMask,   &Node::SetSettingsNewGateway,
    &Node::SetSettingsNewTftpClientIP, &Node::SetSettingsNewNTPServerIP,
    &Node::SetVoxirSettingsIPAddress,  &Node::SetVoxirSettingsSubnetMask,
    &Node::SetVoxirSettingsGateway,
};

// ---- Arguments from the input ------------------------------------------------------

// Address texts: raw bytes, a well-formed address, or a short form.
std::string addressText(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        // The longest dotted address has 15 characters, so a limit of 24 lets overlong texts
        // through as well. The result may be empty, and is once the input has run out.
        return in.ConsumeRandomLengthString(24);
    case 1:
        return formatIpv4(in.ConsumeIntegral<std::uint32_t>());
    default:
        // Two parts, the second covering the last three octets, as inet_aton reads such a text.
        // The mask keeps it within 24 bits: 10 and 0x12345678 give 0x345678, hence "10.3430008".
        return std::to_string(in.ConsumeIntegral<std::uint8_t>()) + "." +
               std::to_string(in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF);
    }
}

// Values: in range, at the edges of the field widths, or anything.
int value(FuzzedDataProvider& in) {
    // 255 and 256 lie on either side of an 8-bit field's limit, 65535 and 65536 on either side of
    // a 16-bit one. Cut to their low bits, 256 and 65536 would both turn into 0.
    static constexpr int kEdges[] = {0, 1, 255, 256, 65535, 65536, -1, INT_MIN, INT_MAX};
    // A random int seldom lands on an edge, so half of the bool's outcomes pick from the table.
    if (in.ConsumeBool()) return in.PickValueInArray(kEdges);
    // Once the input has run out, ConsumeBool gives false and this draw gives the lowest int, so
    // the remaining setters get INT_MIN.
    return in.ConsumeIntegral<int>();
}

// ---- Checks ---------------------------------------------------------------------------

void checkAddressText(const std::string& text) {
    // Empty is a permitted answer for a valid record too; whether an invalid one must be empty is
    // tested in readRecord.
    if (text.empty()) return;
    const auto parsed = parseIpv4(text);
    // Parsing alone would let through a text that is readable but written in another way.
    // Formatting the parsed address again and comparing demands the one form formatIpv4 produces.
    check(parsed && formatIpv4(*parsed) == text, "address getter gives dotted decimal");
}

void checkMacText(const std::string& text) {
    // Six pairs of hex digits and five separators make 12 + 5 = 17. Only the length is tested
    // here, not the digits.
    check(text.empty() || text.size() == 17, "MAC text is empty or 17 characters");
}

void checkName(const std::string& text, std::size_t maxBytes) {
    // The limit counts bytes, not characters, so a text with multi-byte characters reaches it with
    // fewer of them.
    check(text.size() <= maxBytes, "decoded text fits its field");
    // A cut in the middle of a multi-byte character would satisfy the length check above but fail
    // here.
    check(isValidUtf8(text), "decoded text is valid UTF-8");
}

void readRecord(Node& node, const RecordAccessors& r) {
    // Read once, before the getters, and used for the whole record. The checks against it work one
    // way only: an invalid record must give neutral answers, while a valid one may also hold empty
    // texts and zeros.
    const bool valid = (node.*r.valid)();
    for (auto get : r.texts) {
        const std::string text = (node.*get)();
        check(valid || text.empty(), "text getter of an invalid record is empty");
    }
    for (auto get : r.numbers) {
        check(valid || (node.*get)() == 0, "number getter of an invalid record is 0");
    }
    for (auto get : r.flags) {
        check(valid || !(node.*get)(), "flag getter of an invalid record is false");
    }
    for (int index : kIndexes) {
        for (auto get : r.indexedNumbers) {
            const int v = (node.*get)(index);
            check(valid || v == 0, "indexed getter of an invalid record is 0");
            // Holds for valid records and out-of-range indexes alike, so an indexed getter cannot
            // use -1 to say that the index was bad.
            check(v >= 0 && v <= 0xFFFF, "indexed number fits 16 bits");
        }
        for (auto get : r.indexedFlags) {
            check(valid || !(node.*get)(index), "indexed flag of an invalid record is false");
        }
        for (auto get : r.indexedTexts) {
            const std::string text = (node.*get)(index);
            check(valid || text.empty(), "indexed text of an invalid record is empty");
            // The only place where an indexed address is tested for its shape, since
            // kAddressGetters holds getters without arguments.
            checkAddressText(text);
        }
    }
}

// Works on a node in any state, because each check first asks the flag concerned or accepts the
// empty answer. That lets the entry point call it before and after the setters and builders.
void readEverything(Node& node) {
    for (const RecordAccessors* r : {&kIdentity, &kLegacy, &kSettingsNew, &kVoxir}) {
        readRecord(node, *r);
    }
    for (auto get : kAddressGetters) checkAddressText((node.*get)());
    for (auto get : kMacGetters) checkMacText((node.*get)());
    check(node.voxirSettingsValid() || node.GetOutputRate() == 1, "output rate 1 without record");

    // The limits are one byte below the field sizes, 18 and 64 for the two names, since the last
    // byte is kept for the terminating zero.
    checkName(node.GetShortName(), 17);
    checkName(node.GetLongName(), 63);
    checkName(node.GetNodeReport(), 63);
    checkName(node.GetArtTriggerData(), 511);
    const int key = node.GetArtTriggerKey();
    const int subKey = node.GetArtTriggerSubkey();
    // The conditional takes in the whole range test: a valid trigger needs a key from 0 to 255, an
    // invalid one exactly -1. Zero is a proper key, so it could not mark a missing trigger.
    check(node.artTriggerValid() ? key >= 0 && key <= 255 : key == -1, "trigger key");
    check(node.artTriggerValid() ? subKey >= 0 && subKey <= 255 : subKey == -1, "trigger sub-key");

    (void)node.OpCode();
    (void)node.SettingsOpCode();
    (void)node.SettingsNewOpCode();
    (void)node.VoxirSettingsOpCode();
    const std::string model = node.GetDeviceType();
    // One way only: a valid reply may be of a model that is not known either.
    check(node.nodeValid() || model == "Unknown", "model of an invalid reply is Unknown");
}

void checkPacket(const Datagram& packet, std::size_t size, const char* what) {
    // The size goes first, so that a packet of the wrong length is reported under the caller's own
    // name for it and not as a missing packet ID.
    check(packet.size() == size, what);
    check(hasPacketId(packet), "built packet starts with the packet ID");
}

// Called on nodes with one valid record as well as on nodes with more, so its checks compare
// against the flags instead of assuming them. UpdateSettingsNewNetwork alters the node on the way,
// which is one reason the callers read everything again afterwards.
void buildEverything(Node& node, FuzzedDataProvider& in) {
    // The requests and boot loader packets are returned as plain packets, not optionals, so they
    // must have their full size even when the node holds no valid record of that kind.
    checkPacket(node.CreateArtPoll(), kArtPollSize, "ArtPoll size");
    checkPacket(node.CreateSettingsRequest(), kLegacySettingsSize, "legacy request size");
    checkPacket(node.CreateSettingsNewRequest(), kSettingsNewSize, "extended request size");
    checkPacket(node.CreateVoXIRSettingsRequest(), kVoxirSettingsSize, "pixel request size");
    checkPacket(node.CreateSettingsBootLoaderPacket(), kLegacySettingsSize, "boot loader size");
    checkPacket(node.CreateVoxirSettingsBootLoaderPacket(), kVoxirSettingsSize,
                "pixel boot loader size");

    // A write needs both records valid; it never changes a flag.
    const bool legacyValid = node.settingsValid();
    const auto legacy = node.MakeSettingsPacket();
    // An equality, not an implication: a packet from an invalid record fails, and so does a
    // missing packet when both records are valid. The settings flag was saved before the call so
    // that the next check can tell whether the call changed it.
    check(legacy.has_value() == (node.nodeValid() && legacyValid),
          "legacy write only with valid records");
    check(node.settingsValid() == legacyValid, "legacy write keeps the flag");
    if (legacy) {
        // This write has two permitted lengths, following the one-port and the full form of the
        // record, so checkPacket with its single size does not fit.
        check(legacy->size() == kLegacySettingsSize || legacy->size() == kLegacySettingsOnePortSize,
              "legacy write size");
    }
    const bool newValid = node.settingsNewValid();
    const auto extended = node.MakeSettingsNewPacket(in.ConsumeBool());
    check(extended.has_value() == (node.nodeValid() && newValid),
          "extended write only with valid records");
    check(node.settingsNewValid() == newValid, "extended write keeps the flag");
    if (extended) checkPacket(*extended, kSettingsNewSize, "extended write size");
    const bool voxirValid = node.voxirSettingsValid();
    const auto pixel = node.MakeVoxirSettingsPacket();
    check(pixel.has_value() == (node.nodeValid() && voxirValid),
          "pixel write only with valid records");
    check(node.voxirSettingsValid() == voxirValid, "pixel write keeps the flag");
    if (pixel) checkPacket(*pixel, kVoxirSettingsSize, "pixel write size");

    // The three texts are drawn independently, so address, mask and gateway seldom belong together
    // and any of them may be malformed. They and the mode are kept in variables because several
    // calls below use the same ones.
    const std::string a = addressText(in), m = addressText(in), g = addressText(in);
    const int mode = value(in);
    checkPacket(node.CreateSettingsNetwork(a, m, g, mode, in.ConsumeBool()), kLegacySettingsSize,
                "legacy network update size");
    checkPacket(node.CreateVoxirSettingsNetwork(a, m, g), kVoxirSettingsSize,
                "pixel network update size");
    node.UpdateSettingsNewNetwork(a, m, g, mode);
    (void)ArtNetNode::ValidateIP(a);
    (void)ArtNetNode::ValidateSubnet(m);
    (void)node.CheckSubnetRange(a, m);
    // An empty result passes, which leaves MakeDefaultIP free to refuse texts it cannot use; any
    // other result has to be a dotted address.
    checkAddressText(node.MakeDefaultIP(a, m));

    // The limits of 40 and 100 bytes lie well above the 17 and 63 that fit, so both the cut and
    // the short name are tried.
    const std::string shortName = in.ConsumeRandomLengthString(40);
    const std::string longName = in.ConsumeRandomLengthString(100);
    Datagram address = node.CreateArtAddressPacket(shortName, longName);
    checkPacket(address, kArtAddressSize, "ArtAddress size");
    // The short name fills bytes 14 to 31 (14 + 18 = 32) and the long name bytes 32 to 95 (32 + 64
    // = 96), so these are the last bytes of the two fields. Indexing them relies on the size check
    // just above.
    check(address[31] == 0 && address[95] == 0, "ArtAddress names terminated");
    checkName(decodeTextField(std::span(address).subspan(14, 18)), 17);
    checkName(decodeTextField(std::span(address).subspan(32, 64)), 63);

    checkPacket(node.CreateSnapshotPacket(value(in)), kSnapshotSize, "snapshot size");

    Datagram trigger = node.CreateArtTriggerPacket(value(in), value(in),
                                                   in.ConsumeRandomLengthString(600));
    checkPacket(trigger, kArtTriggerSize, "ArtTrigger size");
    // Up to 600 bytes of text go in and at most 511 may come back, so the text can fill the field
    // completely; the last byte of the packet must still be zero.
    check(trigger[kArtTriggerSize - 1] == 0, "ArtTrigger text terminated");
    checkName(decodeTextField(std::span(trigger).subspan(trigger::kData, trigger::kDataSize)), 511);
}

void setEverything(Node& node, FuzzedDataProvider& in) {
    for (auto set : kModeSetters) {
        // Drawn per setter so that different ones can come last. If they all ran, the end of the
        // table would settle the mode each time.
        if (in.ConsumeBool()) (node.*set)();
    }
    for (auto set : kValueSetters) (node.*set)(value(in));
    for (auto set : kFlagSetters) (node.*set)(in.ConsumeBool());
    // The setter sees a view of a temporary string that lives only until the call returns.
    for (auto set : kAddressSetters) (node.*set)(addressText(in));
    for (int index : kIndexes) {
        for (auto set : kPortSetters) (node.*set)(index);
        // 22 indexes times 19 setters make 418 values, each taking at least two input bytes, so a
        // pass needs 836 bytes or more for this line alone. Shorter inputs run dry here, and the
        // remaining calls get INT_MIN.
        for (auto set : kIndexedValueSetters) (node.*set)(index, value(in));
        for (auto set : kIndexedFlagSetters) (node.*set)(index, in.ConsumeBool());
        node.SetSettingsNewSingleIP(index, addressText(in));
    }
}

// The input's bytes, repeated to `size` bytes, framed as a packet with `code`.
Datagram framedCopy(const std::uint8_t* data, std::size_t size, std::size_t length, OpCode code) {
    Datagram d(length, 0);
    // The bytes 1 2 3 copied to length 5 give 1 2 3 1 2. Testing size in the loop condition keeps
    // the remainder from dividing by zero; an empty input leaves the packet filled with zeros.
    for (std::size_t i = 0; i < length && size > 0; ++i) d[i] = data[i % size];
    // Has to come after the copy, which would otherwise overwrite the header.
    writeHeader(d, code);
    return d;
}

using Input = bool (Node::*)(Bytes);
// The reply dispatch's order.
constexpr Input kDispatchOrder[] = {&Node::inputArtPollReply, &Node::inputKorvaneSettingsNewReply,
                                    &Node::inputKorvaneSettingsReply,
                                    &Node::inputKorvaneVoxirSettingsReply, &Node::inputArtTrigger};

}  // namespace

// Nodes, provider and counter are local, so one input leaves nothing behind for the next and a
// failure can be repeated from its input alone. The raw datagram and the arguments are taken from
// the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes datagram(data, size);
    FuzzedDataProvider in(data, size);

    // As the reply dispatch sees it: a fresh node per offer, at most one taker.
    int takers = 0;
    for (Input input : kDispatchOrder) {
        // A new node for each offer keeps an earlier operation's result from influencing the next
        // one, so the count shows what each accepts by itself.
        Node node;
        if ((node.*input)(datagram)) {
            ++takers;
            readEverything(node);
            setEverything(node, in);
            buildEverything(node, in);
            // The second read tests the records as the setters and builders left them, when they
            // no longer hold just what was received.
            readEverything(node);
        }
    }
    // The dispatch tries the operations in turn, so a datagram accepted by two of them would
    // depend on their order.
    check(takers <= 1, "at most one input operation accepts a datagram");

    // One node with all five records valid, filled from the input.
    Node node;
    // Poll replies of 207 bytes up to 300: Art-Net's least, the maker's 239
    // and 240, and later revisions' longer ones.
    constexpr std::size_t kLongestPollReply = 300;
    // The remainder is taken by 300 - 207 + 1 = 94, which gives lengths from 207 to 300: a second
    // byte of 32 gives 239, and 200 gives 207 + 200 % 94 = 219. An input of fewer than two bytes
    // uses the usual size.
    const std::size_t replyLength =
        size > 1 ? kPollReplyMinSize + data[1] % (kLongestPollReply - kPollReplyMinSize + 1)
                 : kPollReplySize;
    // Read from the data directly and not through the provider, so choosing the form uses up none
    // of the later arguments.
    const bool onePort = size > 0 && (data[0] & 2);
    // Length and header are right by construction, so this and the next four replies have to be
    // accepted whatever their contents, even a body of zeros from an empty input.
    check(node.inputArtPollReply(framedCopy(data, size, replyLength, OpCode::PollReply)),
          "framed poll reply accepted");
    check(node.inputKorvaneSettingsReply(framedCopy(
              data, size, onePort ? kLegacySettingsOnePortSize : kLegacySettingsSize,
              OpCode::SettingsReply)),
          "framed legacy reply accepted");
    check(node.inputKorvaneSettingsNewReply(
              framedCopy(data, size, kSettingsNewSize, OpCode::SettingsNewReply)),
          "framed extended reply accepted");
    check(node.inputKorvaneVoxirSettingsReply(
              framedCopy(data, size, kVoxirSettingsSize, OpCode::VoxirSettingsReply)),
          "framed pixel reply accepted");
    check(node.inputArtTrigger(framedCopy(data, size, kArtTriggerSize, OpCode::Trigger)),
          "framed trigger accepted");
    readEverything(node);
    setEverything(node, in);
    buildEverything(node, in);
    readEverything(node);

    // The raw datagram to every input operation of that node: whatever it
    // rejects loses its flag, the rest stays valid.
    for (Input input : kDispatchOrder) (node.*input)(datagram);
    readEverything(node);
    // The builders go before the setters this time, so they work on the records just as the raw
    // datagram left them.
    buildEverything(node, in);
    setEverything(node, in);
    readEverything(node);

    // Gets the whole input again and does not draw from the provider, so the round trip below sees
    // the same remaining bytes either way.
    zeph::fuzz::fuzzRdmPackets(data, size);

    // Text field round trip.
    const std::string text = in.ConsumeRandomLengthString(80);
    // Filled with a non-zero byte so that a terminating zero found later was written by the
    // encoder and was not there by chance. Size 0 is included, and is what an exhausted input
    // gives.
    std::vector<std::uint8_t> field(in.ConsumeIntegralInRange<std::size_t>(0, 70), 0xEE);
    // Drawn apart from the field's size, so it may be larger than the field, smaller, or 0.
    const std::size_t maxChars = in.ConsumeIntegralInRange<std::size_t>(0, 80);
    encodeTextField(field, text, maxChars);
    const std::string back = decodeTextField(field);
    // Only a prefix is asked for, because the field or maxChars may cut the text. A result longer
    // than the text fails as well, since compare then sees two different lengths.
    check(text.compare(0, back.size(), back) == 0, "encoded text reads back as a prefix");
    // An empty field has no room even for the zero and is exempt; a field of 4 bytes may give back
    // 3 at most.
    check(field.empty() || back.size() < field.size(), "encoded text leaves room for the zero");
    return 0;
}
