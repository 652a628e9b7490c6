// Input operations, OpCodes, the ArtPoll and the poll-reply and trigger
// accessors of ArtNetNode.

#include "ArtNetNode.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "ByteOrder.h"
#include "Framing.h"
#include "TextField.h"

namespace zeph::protocol {

namespace {

// Inside the class, OpCode names the accessor.
using Code = OpCode;

// ArtPoll fields after the header.
constexpr std::size_t kPollFlags = 12;
constexpr std::size_t kPollDiagPriority = 13;
// Reply on change (bit 1), send diagnostics (bit 2), diagnostics by unicast (bit 3).
constexpr std::uint8_t kPollFlagsValue = 0x0E;

// Copies a datagram of one of the accepted lengths over the start of the
// record (a datagram longer than the record has its tail dropped). False,
// with the record untouched, for any other length.
template <std::size_t N>
bool copyIn(std::array<std::uint8_t, N>& record, Bytes datagram,
            std::initializer_list<std::size_t> acceptedLengths) {
    if (std::find(acceptedLengths.begin(), acceptedLengths.end(), datagram.size()) ==
        acceptedLengths.end()) {
        return false;
    }
    std::copy_n(datagram.begin(), std::min(datagram.size(), N), record.begin());
    return true;
}

// Copies a datagram of at least `minLength` bytes over the record, up to the
// record's end, and zeroes what it does not reach. False, with the record
// untouched, for a shorter one.
template <std::size_t N>
bool copyInAtLeast(std::array<std::uint8_t, N>& record, Bytes datagram, std::size_t minLength) {
    if (datagram.size() < minLength) return false;
    const std::size_t n = std::min(datagram.size(), N);
    std::copy_n(datagram.begin(), n, record.begin());
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), std::uint8_t{0});
    return true;
}

// The record's OpCode, 0 unless the record starts with the packet ID.
std::uint16_t recordOpCode(Bytes record) {
    return hasPacketId(record) ? loadLe16(record, frame::kOpCode) : 0;
}

// A text field of a received record, decoded without touching the record;
// empty while the record is not valid.
std::string textField(Bytes record, bool valid, std::size_t at, std::size_t size) {
    return valid ? decodeTextField(record.subspan(at, size)) : std::string{};
}

}  // namespace

// ---- Input operations ---------------------------------------------------------

bool ArtNetNode::inputArtPollReply(Bytes datagram) {
    m_nodeValid = copyInAtLeast(m_node, datagram, kPollReplyMinSize) &&
                  OpCode() == opCodeValue(Code::PollReply);
    return m_nodeValid;
}

bool ArtNetNode::inputKorvaneSettingsReply(Bytes datagram) {
    m_settingsValid =
        copyIn(m_settings, datagram, {kLegacySettingsSize, kLegacySettingsOnePortSize}) &&
        SettingsOpCode() == opCodeValue(Code::SettingsReply);
    return m_settingsValid;
}

bool ArtNetNode::inputKorvaneSettingsNewReply(Bytes datagram) {
    m_settingsNewValid = copyIn(m_settingsNew, datagram, {kSettingsNewSize}) &&
                         SettingsNewOpCode() == opCodeValue(Code::SettingsNewReply);
    return m_settingsNewValid;
}

bool ArtNetNode::inputKorvaneVoxirSettingsReply(Bytes datagram) {
    m_voxirSettingsValid = copyIn(m_voxirSettings, datagram, {kVoxirSettingsSize}) &&
                           VoxirSettingsOpCode() == opCodeValue(Code::VoxirSettingsReply);
    return m_voxirSettingsValid;
}

bool ArtNetNode::inputArtTrigger(Bytes datagram) {
    // Only the OpCode counts: the packet ID of a trigger is not examined.
    m_artTriggerValid = copyIn(m_artTrigger, datagram, {kArtTriggerSize}) &&
                        loadLe16(m_artTrigger, frame::kOpCode) == opCodeValue(Code::Trigger);
    return m_artTriggerValid;
}

// ---- OpCodes -------------------------------------------------------------------

std::uint16_t ArtNetNode::OpCode() const { return recordOpCode(m_node); }
std::uint16_t ArtNetNode::SettingsOpCode() const { return recordOpCode(m_settings); }
std::uint16_t ArtNetNode::SettingsNewOpCode() const { return recordOpCode(m_settingsNew); }
std::uint16_t ArtNetNode::VoxirSettingsOpCode() const { return recordOpCode(m_voxirSettings); }

// ---- Poll and identity -----------------------------------------------------------

Datagram ArtNetNode::CreateArtPoll() const {
    Datagram poll(kArtPollSize, 0);
    writeHeader(poll, Code::Poll);
    poll[kPollFlags] = kPollFlagsValue;
    poll[kPollDiagPriority] = 0;
    return poll;
}

std::string ArtNetNode::GetIPAddress() const {
    return m_nodeValid ? loadIpv4Text(m_node, pollreply::kIpAddress) : std::string();
}

std::string ArtNetNode::GetMACAddress() const {
    return m_nodeValid ? formatMac(m_node, pollreply::kMac) : std::string();
}

std::string ArtNetNode::GetShortName() const {
    return textField(m_node, m_nodeValid, pollreply::kShortName, pollreply::kShortNameSize);
}

std::string ArtNetNode::GetLongName() const {
    return textField(m_node, m_nodeValid, pollreply::kLongName, pollreply::kLongNameSize);
}

std::string ArtNetNode::GetNodeReport() const {
    return textField(m_node, m_nodeValid, pollreply::kNodeReport, pollreply::kNodeReportSize);
}

std::string ArtNetNode::GetOEMCode() const {
    if (!m_nodeValid) return {};
    char text[5];
    std::snprintf(text, sizeof text, "%04X",
                  (unsigned{m_node[pollreply::kOemHi]} << 8) | m_node[pollreply::kOem]);
    return text;
}

int ArtNetNode::GetNumPorts() const { return m_nodeValid ? m_node[pollreply::kNumPortsLo] : 0; }

namespace {

constexpr std::uint8_t kPortOutput = 0x80;  // PortTypes: can output DMX from Art-Net
constexpr std::uint8_t kPortInput = 0x40;
constexpr std::uint8_t kOutputSending = 0x80;  // GoodOutput: DMX is being output

}  // namespace

int ArtNetNode::portAddressBase() const {
    return ((m_node[pollreply::kNetSwitch] & 0x7F) << 8) |
           ((m_node[pollreply::kSubSwitch] & 0x0F) << 4);
}

std::vector<int> ArtNetNode::GetPortAddresses() const {
    std::vector<int> addresses;
    if (!m_nodeValid) return addresses;
    const int base = portAddressBase();
    const int ports = std::min(GetNumPorts(), 4);
    for (int port = 0; port < ports; ++port) {
        const auto i = static_cast<std::size_t>(port);
        const std::uint8_t type = m_node[pollreply::kPortTypes + i];
        if (type & kPortOutput) {
            addresses.push_back(base | (m_node[pollreply::kSwOut + i] & 0x0F));
        } else if (type & kPortInput) {
            addresses.push_back(base | (m_node[pollreply::kSwIn + i] & 0x0F));
        }
    }
    return addresses;
}

std::vector<ArtNetNode::OutputPort> ArtNetNode::GetOutputPorts() const {
    std::vector<OutputPort> outputs;
    if (!m_nodeValid) return outputs;
    const int base = portAddressBase();
    const int ports = std::min(GetNumPorts(), 4);
    for (int port = 0; port < ports; ++port) {
        const auto i = static_cast<std::size_t>(port);
        if (!(m_node[pollreply::kPortTypes + i] & kPortOutput)) continue;
        outputs.push_back({port + 1, base | (m_node[pollreply::kSwOut + i] & 0x0F),
                           (m_node[pollreply::kGoodOutput + i] & kOutputSending) != 0});
    }
    return outputs;
}

int ArtNetNode::GetBindIndex() const { return m_nodeValid ? m_node[pollreply::kBindIndex] : 0; }

std::string ArtNetNode::GetFirmwareVersion() const {
    if (!m_nodeValid) return {};
    // Appended piece by piece: GCC 12's optimiser warns falsely (-Wrestrict)
    // about a "v" + std::string concatenation.
    std::string version = "v";
    version += std::to_string(m_node[pollreply::kVersInfoH]);
    version += '.';
    version += std::to_string(m_node[pollreply::kVersInfoL]);
    return version;
}

int ArtNetNode::GetFirmwareVersionHi() const {
    return m_nodeValid ? m_node[pollreply::kVersInfoH] : 0;
}

int ArtNetNode::GetFirmwareVersionLo() const {
    return m_nodeValid ? m_node[pollreply::kVersInfoL] : 0;
}

// ---- Received ArtTrigger -------------------------------------------------------------

int ArtNetNode::GetArtTriggerKey() const {
    return m_artTriggerValid ? m_artTrigger[trigger::kKey] : -1;
}

int ArtNetNode::GetArtTriggerSubkey() const {
    return m_artTriggerValid ? m_artTrigger[trigger::kSubKey] : -1;
}

std::string ArtNetNode::GetArtTriggerData() const {
    return textField(m_artTrigger, m_artTriggerValid, trigger::kData, trigger::kDataSize);
}

std::string ArtNetNode::SettingsIPAddress(SettingsRecordKind kind) const {
    switch (kind) {
    case SettingsRecordKind::Legacy: return GetSettingsIPAddress();
    case SettingsRecordKind::SettingsNew: return GetSettingsNewIPAddress();
    case SettingsRecordKind::Voxir: break;
    }
    return GetVoxirSettingsIPAddress();
}

}  // namespace zeph::protocol
