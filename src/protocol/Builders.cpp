// Settings requests and every command packet: settings writes, network
// updates, boot-loader commands, ArtAddress, snapshot and ArtTrigger.

#include <algorithm>
#include <array>

#include "ArtNetNode.h"
#include "Framing.h"
#include "SettingsDefaults.h"
#include "SettingsFields.h"
#include "TextField.h"
#include "WriteGuard.h"

namespace zeph::protocol {

namespace {

// Inside the class, OpCode names the accessor.
using Code = OpCode;

// Addresses that replace network texts that do not parse.
constexpr std::uint32_t kDefaultDmxAddress = 0xC0A80070;    // 192.168.0.112
constexpr std::uint32_t kDefaultPixelAddress = 0xC0A80071;  // 192.168.0.113
constexpr std::uint32_t kDefaultSubnetMask = 0xFFFFFF00;    // 255.255.255.0
constexpr std::uint32_t kDefaultGateway = 0xC0A800FE;       // 192.168.0.254

// MAC prefix of the maker's older models (byte 3 zero).
constexpr std::array<std::uint8_t, 4> kOlderModelMacPrefix{0x02, 0x7C, 0x4D, 0x00};

// ArtAddress name fields: the short name is at most 17 characters, the long
// name 63, each followed by at least one zero byte.
constexpr std::size_t kShortNameSize = address::kLongName - address::kShortName;
constexpr std::size_t kLongNameSize = address::kSwIn - address::kLongName;
constexpr std::size_t kSwitchCount = 4;

// Snapshot command: byte 12 the command, byte 13 the port mask.
constexpr std::size_t kSnapshotCommandAt = 12;
constexpr std::size_t kSnapshotPortMaskAt = 13;
constexpr std::uint8_t kSnapshotCommand = 1;

// Header of a vendor command: packet ID, OpCode, protocol version, command
// byte and the four guard fields.
void stampCommand(std::span<std::uint8_t> packet, Code code, VendorCommand command) {
    writeHeader(packet, code);
    packet[settings::kCommand] = static_cast<std::uint8_t>(command);
    const WriteGuardValue& guard = WriteGuard::current();
    std::copy(guard.begin(), guard.end(), packet.begin() + settings::kGuard);
}

bool isOlderModel(const PollReplyRecord& node) {
    return std::equal(kOlderModelMacPrefix.begin(), kOlderModelMacPrefix.end(),
                      node.begin() + pollreply::kMac);
}

// A settings write is built only from a valid record of a node with a valid
// poll reply. Otherwise the record is given its defaults and false returned;
// else the stored record is stamped for the write.
template <std::size_t N>
bool stampForWrite(std::array<std::uint8_t, N>& record, bool recordValid,
                   const PollReplyRecord& node, bool nodeValid,
                   void (*giveDefaults)(std::array<std::uint8_t, N>&, const PollReplyRecord&),
                   Code code, VendorCommand command) {
    if (!recordValid || !nodeValid) {
        giveDefaults(record, node);
        return false;
    }
    stampCommand(record, code, command);
    return true;
}

// Changes of the legacy write for older models, by MAC byte 4 and firmware
// version: the high bytes of port addresses cleared, and the one-port
// length for a zEPH1 on firmware 1. Answers the length to send.
std::size_t fixLegacyUniverses(LegacySettingsRecord& record, const PollReplyRecord& node) {
    const std::uint8_t model = node[pollreply::kMac + 4];
    const std::uint8_t major = node[pollreply::kVersInfoH];
    const std::uint8_t minor = node[pollreply::kVersInfoL];
    const RecordFields<std::uint8_t> fields(record, true);
    // The first byte of the big-endian port address: its high byte.
    const Field universeHigh = byteField(kLegacyLayout.dmxUniverse.at);
    if (!isOlderModel(node)) return kLegacySettingsSize;
    if ((model >> 4) == 0x2 && major == 1) {
        fields.setNumber(legacyPort(1, universeHigh), 0);
        return kLegacySettingsOnePortSize;
    }
    if (model >= 0x30 && model <= 0xBF && major == 2 && minor <= 2) {
        for (int port = 1; port <= kPorts; ++port) {
            fields.setNumber(legacyPort(port, universeHigh), 0);
        }
    }
    return kLegacySettingsSize;
}

struct NetworkTexts {
    std::string_view address;
    std::string_view mask;
    std::string_view gateway;
};

void storeAddressOr(std::span<std::uint8_t> record, std::size_t at, std::string_view text,
                    std::uint32_t fallback) {
    storeBe32(record, at, parseIpv4(text).value_or(fallback));
}

void storeNetwork(std::span<std::uint8_t> record, const NetworkTexts& texts,
                  std::uint32_t defaultAddress) {
    storeAddressOr(record, settings::kIpAddress, texts.address, defaultAddress);
    storeAddressOr(record, settings::kSubnetMask, texts.mask, kDefaultSubnetMask);
    storeAddressOr(record, settings::kGateway, texts.gateway, kDefaultGateway);
}

// A network update from a copy of a whole record, valid or not; the MAC
// address is the poll reply's when that is valid, else the record's own.
Datagram networkUpdate(Bytes record, Code code, VendorCommand command, const PollReplyRecord& node,
                       bool nodeValid, const NetworkTexts& texts, std::uint32_t defaultAddress) {
    Datagram packet(record.begin(), record.end());
    stampCommand(packet, code, command);
    if (nodeValid) copyPollReplyMac(node, packet);
    storeNetwork(packet, texts, defaultAddress);
    return packet;
}

Datagram bootLoaderCommand(std::size_t size, Code code) {
    Datagram packet(size, 0);
    stampCommand(packet, code, VendorCommand::BootLoader);
    return packet;
}

// A zero request of `size` bytes, with the node's MAC address when its poll
// reply is valid.
Datagram settingsRequest(std::size_t size, Code code, const PollReplyRecord& node, bool nodeValid) {
    Datagram packet = framedPacket(size, code);
    if (nodeValid) copyPollReplyMac(node, packet);
    return packet;
}

}  // namespace

// ---- Settings requests -------------------------------------------------------------

Datagram ArtNetNode::CreateSettingsRequest() const {
    return settingsRequest(kLegacySettingsSize, Code::SettingsRequest, m_node, m_nodeValid);
}

Datagram ArtNetNode::CreateSettingsNewRequest() const {
    return settingsRequest(kSettingsNewSize, Code::SettingsNewRequest, m_node, m_nodeValid);
}

Datagram ArtNetNode::CreateVoXIRSettingsRequest() const {
    return settingsRequest(kVoxirSettingsSize, Code::VoxirSettingsRequest, m_node, m_nodeValid);
}

// ---- Settings writes -----------------------------------------------------------------

std::optional<Datagram> ArtNetNode::MakeSettingsPacket() {
    if (!stampForWrite(m_settings, m_settingsValid, m_node, m_nodeValid, giveLegacyDefaults,
                       Code::SettingsRequest, VendorCommand::WriteAll)) {
        return std::nullopt;
    }
    const std::size_t length = fixLegacyUniverses(m_settings, m_node);
    return Datagram(m_settings.begin(), m_settings.begin() + static_cast<std::ptrdiff_t>(length));
}

std::optional<Datagram> ArtNetNode::MakeSettingsNewPacket(bool toNodeItself) {
    const VendorCommand command =
        toNodeItself ? VendorCommand::WriteToNodeItself : VendorCommand::WriteAll;
    if (!stampForWrite(m_settingsNew, m_settingsNewValid, m_node, m_nodeValid,
                       giveSettingsNewDefaults, Code::SettingsNewRequest, command)) {
        return std::nullopt;
    }
    return Datagram(m_settingsNew.begin(), m_settingsNew.end());
}

std::optional<Datagram> ArtNetNode::MakeVoxirSettingsPacket() {
    if (!stampForWrite(m_voxirSettings, m_voxirSettingsValid, m_node, m_nodeValid,
                       giveVoxirDefaults, Code::VoxirSettingsRequest, VendorCommand::WriteAll)) {
        return std::nullopt;
    }
    return Datagram(m_voxirSettings.begin(), m_voxirSettings.end());
}

// ---- Network updates ------------------------------------------------------------------

Datagram ArtNetNode::CreateSettingsNetwork(std::string_view address, std::string_view mask,
                                           std::string_view gateway, int networkMode,
                                           bool toNodeItself) const {
    const VendorCommand command = toNodeItself && isOlderModel(m_node)
                                      ? VendorCommand::WriteToNodeItself
                                      : VendorCommand::Network;
    Datagram packet = networkUpdate(m_settings, Code::SettingsRequest, command, m_node, m_nodeValid,
                                    {address, mask, gateway}, kDefaultDmxAddress);
    packet[legacy::kNetworkMode] = static_cast<std::uint8_t>(networkMode);
    return packet;
}

void ArtNetNode::UpdateSettingsNewNetwork(std::string_view address, std::string_view mask,
                                          std::string_view gateway, int networkMode) {
    storeNetwork(m_settingsNew, {address, mask, gateway}, kDefaultDmxAddress);
    m_settingsNew[settingsnew::kNetworkMode] = static_cast<std::uint8_t>(networkMode);
}

Datagram ArtNetNode::CreateVoxirSettingsNetwork(std::string_view address, std::string_view mask,
                                                std::string_view gateway) const {
    return networkUpdate(m_voxirSettings, Code::VoxirSettingsRequest, VendorCommand::Network,
                         m_node, m_nodeValid, {address, mask, gateway}, kDefaultPixelAddress);
}

// ---- Boot loader ------------------------------------------------------------------------

Datagram ArtNetNode::CreateSettingsBootLoaderPacket() const {
    return bootLoaderCommand(kLegacySettingsSize, Code::SettingsRequest);
}

Datagram ArtNetNode::CreateVoxirSettingsBootLoaderPacket() const {
    return bootLoaderCommand(kVoxirSettingsSize, Code::VoxirSettingsRequest);
}

// ---- Art-Net packets --------------------------------------------------------------------

// Changes the two names and nothing else: every switch and the sACN priority
// say "no change".
Datagram ArtNetNode::CreateArtAddressPacket(std::string_view shortName,
                                            std::string_view longName) const {
    Datagram packet = framedPacket(kArtAddressSize, Code::Address);
    const std::span<std::uint8_t> bytes(packet);
    bytes[address::kNetSwitch] = address::kNoChange;
    encodeTextField(bytes.subspan(address::kShortName, kShortNameSize), shortName,
                    kShortNameSize - 1);
    encodeTextField(bytes.subspan(address::kLongName, kLongNameSize), longName, kLongNameSize - 1);
    std::fill_n(bytes.begin() + address::kSwIn, kSwitchCount, address::kNoChange);
    std::fill_n(bytes.begin() + address::kSwOut, kSwitchCount, address::kNoChange);
    bytes[address::kSubSwitch] = address::kNoChange;
    bytes[address::kAcnPriority] = address::kAcnPriorityNoChange;
    return packet;
}

Datagram ArtNetNode::CreateSnapshotPacket(int portMask) const {
    Datagram packet = framedPacket(kSnapshotSize, Code::Snapshot);
    packet[kSnapshotCommandAt] = kSnapshotCommand;
    packet[kSnapshotPortMaskAt] = static_cast<std::uint8_t>(portMask);
    return packet;
}

// The text is cut to whole UTF-8 characters within 511 bytes and always
// zero-terminated.
Datagram ArtNetNode::CreateArtTriggerPacket(int key, int subKey, std::string_view text) const {
    Datagram packet = framedPacket(kArtTriggerSize, Code::Trigger);
    packet[trigger::kOemCodeHi] = trigger::kMakerOemHi;
    packet[trigger::kOemCodeLo] = trigger::kMakerOemLo;
    packet[trigger::kKey] = static_cast<std::uint8_t>(key);
    packet[trigger::kSubKey] = static_cast<std::uint8_t>(subKey);
    encodeTextField(std::span(packet).subspan(trigger::kData, trigger::kDataSize), text,
                    trigger::kDataSize - 1);
    return packet;
}

}  // namespace zeph::protocol
