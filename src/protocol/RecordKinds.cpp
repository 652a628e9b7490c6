#include "RecordKinds.h"

#include <algorithm>
#include <array>

#include "Framing.h"

namespace zeph::protocol {

namespace {

// clang-format off
constexpr std::array<RecordKind, 3> kKinds{{
    {SettingsRecordKind::SettingsNew, "extended", "extended settings", kSettingsNewSize,
     OpCode::SettingsNewReply, OpCode::SettingsNewRequest, settingsnew::kNetworkMode,
     &ArtNetNode::inputKorvaneSettingsNewReply, &ArtNetNode::settingsNewValid,
     &ArtNetNode::GetSettingsNewMACAddress, &ArtNetNode::CreateSettingsNewRequest,
     [](const ArtNetNode& node) { return Bytes(node.settingsNewRecord()); }},
    {SettingsRecordKind::Legacy, "legacy", "legacy settings", kLegacySettingsSize,
     OpCode::SettingsReply, OpCode::SettingsRequest, legacy::kNetworkMode,
     &ArtNetNode::inputKorvaneSettingsReply, &ArtNetNode::settingsValid,
     &ArtNetNode::GetSettingsMACAddress, &ArtNetNode::CreateSettingsRequest,
     [](const ArtNetNode& node) { return Bytes(node.settingsRecord()); }},
    {SettingsRecordKind::Voxir, "pixel", "pixel settings", kVoxirSettingsSize,
     OpCode::VoxirSettingsReply, OpCode::VoxirSettingsRequest, std::nullopt,
     &ArtNetNode::inputKorvaneVoxirSettingsReply, &ArtNetNode::voxirSettingsValid,
     &ArtNetNode::GetVoxirSettingsMACAddress, &ArtNetNode::CreateVoXIRSettingsRequest,
     [](const ArtNetNode& node) { return Bytes(node.voxirSettingsRecord()); }},
}};
// clang-format on

}  // namespace

std::span<const RecordKind> recordKinds() { return kKinds; }

const RecordKind& recordKind(SettingsRecordKind kind) {
    return *std::find_if(kKinds.begin(), kKinds.end(),
                         [kind](const RecordKind& k) { return k.kind == kind; });
}

const RecordKind* recordKindNamed(std::string_view key) {
    const auto found = std::find_if(kKinds.begin(), kKinds.end(),
                                    [key](const RecordKind& k) { return key == k.key; });
    return found == kKinds.end() ? nullptr : &*found;
}

std::vector<SettingsRecordKind> recordsUsedBy(const ArtNetNode& node) {
    if (!node.IsPixelController()) return {node.SettingsGeneration()};
    return {node.SettingsGeneration(), SettingsRecordKind::Voxir};
}

bool recordsArrived(const ArtNetNode& node) {
    const auto used = recordsUsedBy(node);
    return std::all_of(used.begin(), used.end(), [&node](SettingsRecordKind kind) {
        return (node.*recordKind(kind).valid)();
    });
}

bool restoreRecord(ArtNetNode& node, SettingsRecordKind kind, Bytes record, bool takeIdentity) {
    namespace s = settings;
    const RecordKind& k = recordKind(kind);
    if (record.size() != k.size) return false;
    Datagram spliced(record.begin(), record.end());
    const Bytes own = k.kept(node);
    std::copy_n(own.begin() + s::kMac, kMacSize, spliced.begin() + s::kMac);
    if (!takeIdentity) {
        constexpr std::size_t kGatewayEnd = s::kGateway + 4;
        std::copy(own.begin() + s::kIpAddress, own.begin() + kGatewayEnd,
                  spliced.begin() + s::kIpAddress);
        if (k.networkModeAt) spliced[*k.networkModeAt] = own[*k.networkModeAt];
    }
    return (node.*k.input)(spliced);
}

}  // namespace zeph::protocol
