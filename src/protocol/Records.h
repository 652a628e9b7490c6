#pragma once
// Byte records exactly as they travel on the wire, with their field offsets.
// Offsets are bytes from the start of the datagram.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeph::protocol {

inline constexpr std::uint16_t kArtNetPort = 6454;
inline constexpr std::uint8_t kProtocolVersionHi = 0;
inline constexpr std::uint8_t kProtocolVersionLo = 14;

enum class OpCode : std::uint16_t {
    Poll = 0x2000,
    PollReply = 0x2100,
    Address = 0x6000,
    TodRequest = 0x8000,
    TodData = 0x8100,
    TodControl = 0x8200,
    Rdm = 0x8300,
    Trigger = 0x9900,
    SettingsRequest = 0xF8F0,
    SettingsReply = 0xF9F0,
    SettingsNewRequest = 0xF8F1,
    SettingsNewReply = 0xF9F1,
    VoxirSettingsRequest = 0xFAF0,
    VoxirSettingsReply = 0xFBF0,
    Snapshot = 0xFCF0,
};

// Command byte of the vendor packets (offset 12).
enum class VendorCommand : std::uint8_t {
    // Being zero, this is also what a zero-filled vendor packet carries, so a write must set its
    // command explicitly.
    Request = 0x00,
    Network = 0x81,
    WriteAll = 0x84,
    WriteToNodeItself = 0x85,
    BootLoader = 0xC0,
};

// The network-mode byte of the legacy and the extended record.
enum NetworkMode : std::uint8_t { kStatic = 0, kNet2 = 1, kNet10 = 2, kDhcp = 3 };

// Framing common to every Art-Net datagram.
namespace frame {
inline constexpr std::size_t kId = 0;          // "Art-Net\0"
inline constexpr std::size_t kIdSize = 8;
inline constexpr std::size_t kOpCode = 8;      // little-endian
// High byte first, unlike the OpCode before it. A poll reply has no version here: its IP address
// starts at byte 10, so writeHeader() does not fit that record.
inline constexpr std::size_t kProtVerHi = 10;
inline constexpr std::size_t kProtVerLo = 11;
}  // namespace frame

inline constexpr std::size_t kArtPollSize = 14;
// The poll reply as this program keeps it: every field through Art-Net 4's
// filler, 239 bytes (the maker's nodes send 239 or 240). Art-Net asks
// receivers to take 207 bytes and more: the fields a shorter reply does not
// reach read as zero, a longer one is read up to the fields kept.
inline constexpr std::size_t kPollReplySize = 239;
inline constexpr std::size_t kPollReplySizeLong = 240;  // the maker's, one byte more
inline constexpr std::size_t kPollReplyMinSize = 207;
inline constexpr std::size_t kLegacySettingsSize = 90;
// The 50 bytes before the port blocks plus one block of 10. LegacySettingsRecord still has room
// for four ports.
inline constexpr std::size_t kLegacySettingsOnePortSize = 60;
inline constexpr std::size_t kSettingsNewSize = 176;
inline constexpr std::size_t kVoxirSettingsSize = 286;
inline constexpr std::size_t kArtTriggerSize = 530;
inline constexpr std::size_t kArtAddressSize = 107;
inline constexpr std::size_t kSnapshotSize = 14;

using PollReplyRecord = std::array<std::uint8_t, kPollReplySize>;
using LegacySettingsRecord = std::array<std::uint8_t, kLegacySettingsSize>;
using SettingsNewRecord = std::array<std::uint8_t, kSettingsNewSize>;
using VoxirSettingsRecord = std::array<std::uint8_t, kVoxirSettingsSize>;
using ArtTriggerRecord = std::array<std::uint8_t, kArtTriggerSize>;

// ArtPollReply.
namespace pollreply {
inline constexpr std::size_t kIpAddress = 10;   // 4, first octet first
// The port number 6454 is 0x1936, so these bytes are 0x36 and then 0x19.
inline constexpr std::size_t kPort = 14;        // 2, little-endian
inline constexpr std::size_t kVersInfoH = 16;
inline constexpr std::size_t kVersInfoL = 17;
inline constexpr std::size_t kNetSwitch = 18;
inline constexpr std::size_t kSubSwitch = 19;
// GetDeviceType() reads this byte and the next to tell newer models apart: 0x2C with 0x68 gives
// "zEPH4 PRO".
inline constexpr std::size_t kOemHi = 20;
inline constexpr std::size_t kOem = 21;
inline constexpr std::size_t kUbeaVersion = 22;
inline constexpr std::size_t kStatus1 = 23;
// Low byte first, while the OEM code and the port count put their high byte first.
inline constexpr std::size_t kEstaManLo = 24;
inline constexpr std::size_t kEstaManHi = 25;
// The three texts lie back to back: 26 + 18 = 44, 44 + 64 = 108, 108 + 64 = 172.
inline constexpr std::size_t kShortName = 26;   // 18
inline constexpr std::size_t kShortNameSize = 18;
inline constexpr std::size_t kLongName = 44;    // 64
inline constexpr std::size_t kLongNameSize = 64;
inline constexpr std::size_t kNodeReport = 108; // 64
inline constexpr std::size_t kNodeReportSize = 64;
inline constexpr std::size_t kNumPortsHi = 172;
inline constexpr std::size_t kNumPortsLo = 173;
// Five arrays with one byte per port start here; port p is at the array's offset plus p - 1, so
// port 2's kGoodOutput byte is 183.
inline constexpr std::size_t kPortTypes = 174;  // 4
inline constexpr std::size_t kGoodInput = 178;  // 4
inline constexpr std::size_t kGoodOutput = 182; // 4
inline constexpr std::size_t kSwIn = 186;       // 4
inline constexpr std::size_t kSwOut = 190;      // 4
inline constexpr std::size_t kSwVideo = 194;
inline constexpr std::size_t kSwMacro = 195;
inline constexpr std::size_t kSwRemote = 196;
inline constexpr std::size_t kStyle = 200;
// Model lookup depends on single bytes of this field: byte 204 selects the table, and the high
// nibble of byte 205 the older model.
inline constexpr std::size_t kMac = 201;        // 6
inline constexpr std::size_t kBindIp = 207;     // 4
inline constexpr std::size_t kBindIndex = 211;
inline constexpr std::size_t kStatus2 = 212;
}  // namespace pollreply

// Header shared by the three vendor settings records, requests and writes.
namespace settings {
inline constexpr std::size_t kCommand = 12;
inline constexpr std::size_t kFiller = 13;
// Ends exactly where the MAC address begins: 14 + 16 = 30. The comparison of two records starts
// after it.
inline constexpr std::size_t kGuard = 14;        // 16: four 32-bit guard fields
inline constexpr std::size_t kGuardSize = 16;
inline constexpr std::size_t kMac = 30;          // 6
inline constexpr std::size_t kIpAddress = 36;    // 4
inline constexpr std::size_t kSubnetMask = 40;   // 4
inline constexpr std::size_t kGateway = 44;      // 4
}  // namespace settings

// Legacy settings record (90 bytes; 60 on one-port nodes).
namespace legacy {
inline constexpr std::size_t kNetworkMode = 48;
inline constexpr std::size_t kBroadcastThreshold = 49;
// The offsets below count from the start of a block and must be added to it. Used alone,
// kMergeMode would point into the packet ID; port 2's merge byte is 50 + 10 + 1 = 61.
inline constexpr std::size_t kPortBlock = 50;    // port p starts at 50 + 10(p-1)
inline constexpr std::size_t kPortStride = 10;
// Offsets inside a port block.
inline constexpr std::size_t kOperationMode = 0;
inline constexpr std::size_t kMergeMode = 1;
inline constexpr std::size_t kRdmPacketSpacing = 2;  // 2, big-endian
inline constexpr std::size_t kDiscoveryPeriod = 4;   // 2, big-endian
inline constexpr std::size_t kUpdateRate = 6;        // 2, big-endian
inline constexpr std::size_t kDmxUniverse = 8;       // 2, big-endian
}  // namespace legacy

// Extended settings record (176 bytes). Per-port arrays are indexed p-1.
namespace settingsnew {
// These two bytes push the network mode and threshold to 50 and 51, where the legacy record
// already has its first port block.
inline constexpr std::size_t kVersion = 48;                 // 2
inline constexpr std::size_t kNetworkMode = 50;
inline constexpr std::size_t kBroadcastThreshold = 51;
// From here on, offsets are absolute and each field has its own array, so an element is at offset
// + (p - 1) * width: port 3's discovery period is at 68 + 2 * 2 = 72.
inline constexpr std::size_t kOperationMode = 52;           // 4 x 1
inline constexpr std::size_t kMergeMode = 56;               // 4 x 1
inline constexpr std::size_t kRdmPacketSpacing = 60;        // 4 x 2
inline constexpr std::size_t kDiscoveryPeriod = 68;         // 4 x 2
inline constexpr std::size_t kUpdateRate = 76;              // 4 x 2
inline constexpr std::size_t kDmxUniverse = 84;             // 4 x 2
inline constexpr std::size_t kSingleIp = 92;                // 4 x 4
inline constexpr std::size_t kRpOptions = 108;              // 2
inline constexpr std::size_t kTftpClientIp = 110;           // 4
inline constexpr std::size_t kTriggerUniverse = 114;        // 2
inline constexpr std::size_t kTriggerChannel = 116;         // 2
inline constexpr std::size_t kPlaybackTriggerUniverse = 118;// 2
inline constexpr std::size_t kIgmpReportPeriod = 120;
// A 16-bit pointer to this field would be misaligned; it has to be put together from single bytes.
inline constexpr std::size_t kMasterLevelChannel = 121;     // 2, odd offset
inline constexpr std::size_t kPlaybackGroup = 123;
inline constexpr std::size_t kRpOptions2 = 124;             // 2
inline constexpr std::size_t kChannelOffset = 126;          // 4 x 2
inline constexpr std::size_t kNtpServerIp = 134;            // 4
inline constexpr std::size_t kNtpPollInterval = 138;
inline constexpr std::size_t kTimeZoneOffset = 139;
inline constexpr std::size_t kDstBeginMonth = 140;
inline constexpr std::size_t kDstBeginDay = 141;
inline constexpr std::size_t kDstBeginWeekDay = 142;
inline constexpr std::size_t kDstBeginWeek = 143;
inline constexpr std::size_t kDstBeginHour = 144;
inline constexpr std::size_t kDstEndMonth = 145;
inline constexpr std::size_t kDstEndDay = 146;
inline constexpr std::size_t kDstEndWeekDay = 147;
inline constexpr std::size_t kDstEndWeek = 148;
inline constexpr std::size_t kDstEndHour = 149;
// Fills the record up to its size, 150 + 26 = 176. A field placed here must come out of these
// bytes for the size to hold.
inline constexpr std::size_t kConfigFiller = 150;           // 26
}  // namespace settingsnew

// Pixel settings record (286 bytes). Per-entry arrays are indexed 0-15.
namespace voxir {
// Sets the length of each array below, so the offsets hold only for 16: kUniverse ends at 62 + 32
// = 94, where kOutputType starts, and kNullPixels at 270 + 16 = 286, the record's size.
inline constexpr int kEntries = 16;
inline constexpr std::size_t kSyncMode = 48;
inline constexpr std::size_t kOutputRate = 49;
inline constexpr std::size_t kMappingMode = 50;
inline constexpr std::size_t kMasterLevel = 51;
inline constexpr std::size_t kAltMappingPriority = 52;
inline constexpr std::size_t kAltMasterLevel = 53;
inline constexpr std::size_t kSpare = 54;           // 8
inline constexpr std::size_t kUniverse = 62;        // 16 x 2
inline constexpr std::size_t kOutputType = 94;      // 16 x 1
inline constexpr std::size_t kLengthPixels = 110;   // 16 x 2
inline constexpr std::size_t kGroupSize = 142;      // 16 x 1
inline constexpr std::size_t kColorOrder = 158;     // 16 x 1
// Two bytes per entry: entry 15 is at 174 + 15 * 2 = 204, just before kStartAddress.
inline constexpr std::size_t kStartUniverse = 174;  // 16 x 2
inline constexpr std::size_t kStartAddress = 206;   // 16 x 2
inline constexpr std::size_t kReverse = 238;        // 16 x 1
inline constexpr std::size_t kZigZag = 254;         // 16 x 1
inline constexpr std::size_t kNullPixels = 270;     // 16 x 1
}  // namespace voxir

// ArtTrigger (received record and built packet).
namespace trigger {
inline constexpr std::size_t kOemCodeHi = 14;
inline constexpr std::size_t kOemCodeLo = 15;
inline constexpr std::size_t kKey = 16;
inline constexpr std::size_t kSubKey = 17;
// The closing zero takes one of the 512 bytes, which leaves 511 for text.
inline constexpr std::size_t kData = 18;      // 512, zero-terminated text
inline constexpr std::size_t kDataSize = 512;
// OEM code that addresses the maker's nodes in a built trigger.
inline constexpr std::uint8_t kMakerOemHi = 0x7A;
// Not the code a node reports about itself: GetDeviceType() expects a high byte of 0x2C in the
// poll reply, so the two cannot be swapped.
inline constexpr std::uint8_t kMakerOemLo = 0x71;
}  // namespace trigger

// ArtAddress (107 bytes).
namespace address {
inline constexpr std::size_t kNetSwitch = 12;
inline constexpr std::size_t kBindIndex = 13;
inline constexpr std::size_t kShortName = 14;  // 18
inline constexpr std::size_t kLongName = 32;   // 64
inline constexpr std::size_t kSwIn = 96;       // 4
inline constexpr std::size_t kSwOut = 100;     // 4
inline constexpr std::size_t kSubSwitch = 104;
inline constexpr std::size_t kAcnPriority = 105;  // Art-Net 4: sACN priority 0-200
inline constexpr std::size_t kCommand = 106;
inline constexpr std::uint8_t kNoChange = 0x7F;
inline constexpr std::uint8_t kAcnPriorityNoChange = 0xFF;
}  // namespace address

}  // namespace zeph::protocol
