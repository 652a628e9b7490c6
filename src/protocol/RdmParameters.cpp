/*
 * Builds the parameter data of requests and reads that of answers. Builders check their argument
 * while it is still an int or a string, then go through get() or set(), which pair the command
 * class with the PID and bytes; addressing and encoding happen later, in RdmMessage. Readers take
 * the data of an ACK, check its length first and only then load big-endian fields at the offsets
 * named below. No state is shared, so calls may come in any order.
 */
#include "RdmParameters.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "ByteOrder.h"
#include "RdmText.h"

namespace zeph::protocol {

namespace {

// DEVICE_INFO, offsets in the parameter data.
namespace deviceinfo {
// The offsets follow each other without gaps, each the previous one plus that field's size; the
// last, 18 plus one byte, ends at RdmDeviceInfo::kSize.
constexpr std::size_t kProtocolVersion = 0;    // 2
constexpr std::size_t kDeviceModelId = 2;      // 2
constexpr std::size_t kProductCategory = 4;    // 2
constexpr std::size_t kSoftwareVersionId = 6;  // 4
constexpr std::size_t kDmxFootprint = 10;      // 2
constexpr std::size_t kCurrentPersonality = 12;
constexpr std::size_t kPersonalityCount = 13;
constexpr std::size_t kDmxStartAddress = 14;   // 2
constexpr std::size_t kSubDeviceCount = 16;    // 2
constexpr std::size_t kSensorCount = 18;
}  // namespace deviceinfo

// DMX_PERSONALITY_DESCRIPTION.
namespace personalitydescription {
constexpr std::size_t kPersonality = 0;
constexpr std::size_t kFootprint = 1;  // 2
// The text has no length field: it runs from here to the end of the data.
constexpr std::size_t kDescription = 3;
}  // namespace personalitydescription

// A status message, offsets in its nine bytes.
namespace statusmessage {
// Offsets count from the start of one message, not of the whole data; parseStatusMessages() cuts
// out each message first.
constexpr std::size_t kSubDevice = 0;   // 2
constexpr std::size_t kType = 2;
constexpr std::size_t kMessageId = 3;   // 2
constexpr std::size_t kDataValue1 = 5;  // 2, signed
constexpr std::size_t kDataValue2 = 7;  // 2, signed
}  // namespace statusmessage

constexpr std::size_t kPidSize = 2;
constexpr std::size_t kAddressSize = 2;
constexpr std::size_t kPersonalitySize = 2;  // current and count

RdmRequest get(RdmPid pid, std::vector<std::uint8_t> data = {}) {
    return {RdmCommandClass::GetCommand, pid, std::move(data)};
}
RdmRequest set(RdmPid pid, std::vector<std::uint8_t> data) {
    return {RdmCommandClass::SetCommand, pid, std::move(data)};
}

// High byte first: 300 becomes 0x01, 0x2C. Only the low 16 bits survive, so the caller checks the
// range beforehand.
std::vector<std::uint8_t> be16(int value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

// Tested as int, before the cast to one byte: 256 would otherwise be sent as personality 0, and
// 257 as 1.
bool isPersonality(int personality) {
    return personality >= kMinPersonality && personality <= kMaxPersonality;
}

bool isStartAddress(int address) {
    return address >= kMinDmxStartAddress && address <= kMaxDmxStartAddress;
}

// Reads the two bytes as two's complement: 0xFFFE becomes -2.
std::int16_t loadSigned16(Bytes bytes, std::size_t at) {
    return static_cast<std::int16_t>(loadBe16(bytes, at));
}

struct PidName {
    RdmPid pid;
    std::string_view name;
};

// The array size is part of the type, so a new entry needs a larger count. A PID left out still
// gets a text, its number, from rdmPidName().
constexpr std::array<PidName, 16> kPidNames{{
    {RdmPid::DiscUniqueBranch, "DISC_UNIQUE_BRANCH"},
    {RdmPid::DiscMute, "DISC_MUTE"},
    {RdmPid::DiscUnMute, "DISC_UN_MUTE"},
    {RdmPid::QueuedMessage, "QUEUED_MESSAGE"},
    {RdmPid::StatusMessages, "STATUS_MESSAGES"},
    {RdmPid::SupportedParameters, "SUPPORTED_PARAMETERS"},
    {RdmPid::ParameterDescription, "PARAMETER_DESCRIPTION"},
    {RdmPid::DeviceInfo, "DEVICE_INFO"},
    {RdmPid::DeviceModelDescription, "DEVICE_MODEL_DESCRIPTION"},
    {RdmPid::ManufacturerLabel, "MANUFACTURER_LABEL"},
    {RdmPid::DeviceLabel, "DEVICE_LABEL"},
    {RdmPid::SoftwareVersionLabel, "SOFTWARE_VERSION_LABEL"},
    {RdmPid::DmxPersonality, "DMX_PERSONALITY"},
    {RdmPid::DmxPersonalityDescription, "DMX_PERSONALITY_DESCRIPTION"},
    {RdmPid::DmxStartAddress, "DMX_START_ADDRESS"},
    {RdmPid::IdentifyDevice, "IDENTIFY_DEVICE"},
}};

}  // namespace

std::optional<int> RdmDeviceInfo::dmxEndAddress() const {
    // The start address is checked too, because a device may report 0xFFFF, from which no end can
    // be counted.
    if (dmxFootprint == 0 || !isStartAddress(dmxStartAddress)) return std::nullopt;
    // Start 101 with footprint 16 ends at 116. The sum is an int and is not held to 512: start 510
    // with footprint 10 gives 519.
    return dmxStartAddress + dmxFootprint - 1;
}

// ---- Requests -------------------------------------------------------------------------

RdmRequest getSupportedParameters() { return get(RdmPid::SupportedParameters); }
RdmRequest getDeviceInfo() { return get(RdmPid::DeviceInfo); }
RdmRequest getDeviceModelDescription() { return get(RdmPid::DeviceModelDescription); }
RdmRequest getManufacturerLabel() { return get(RdmPid::ManufacturerLabel); }
RdmRequest getDeviceLabel() { return get(RdmPid::DeviceLabel); }
RdmRequest getSoftwareVersionLabel() { return get(RdmPid::SoftwareVersionLabel); }
RdmRequest getDmxPersonality() { return get(RdmPid::DmxPersonality); }
RdmRequest getDmxStartAddress() { return get(RdmPid::DmxStartAddress); }
RdmRequest getIdentifyDevice() { return get(RdmPid::IdentifyDevice); }

std::optional<RdmRequest> setDeviceLabel(std::string_view label) {
    auto bytes = encodeRdmText(label);
    // encodeRdmText() refuses a label it cannot turn into RDM text; passing that on keeps a
    // changed or shortened label from being sent.
    if (!bytes) return std::nullopt;
    return set(RdmPid::DeviceLabel, std::move(*bytes));
}

std::optional<RdmRequest> setDmxPersonality(int personality) {
    if (!isPersonality(personality)) return std::nullopt;
    return set(RdmPid::DmxPersonality, {static_cast<std::uint8_t>(personality)});
}

std::optional<RdmRequest> getDmxPersonalityDescription(int personality) {
    if (!isPersonality(personality)) return std::nullopt;
    return get(RdmPid::DmxPersonalityDescription, {static_cast<std::uint8_t>(personality)});
}

std::optional<RdmRequest> setDmxStartAddress(int address) {
    if (!isStartAddress(address)) return std::nullopt;
    // Address 101 travels as 0x00, 0x65.
    return set(RdmPid::DmxStartAddress, be16(address));
}

RdmRequest setIdentifyDevice(bool on) {
    return set(RdmPid::IdentifyDevice, {static_cast<std::uint8_t>(on ? 1 : 0)});
}

RdmRequest getStatusMessages(RdmStatusType type) {
    return get(RdmPid::StatusMessages, {static_cast<std::uint8_t>(type)});
}

// The answer may carry another PID than QUEUED_MESSAGE, so choose the reader by the PID of the
// response, not of this request.
RdmRequest getQueuedMessage(RdmStatusType type) {
    return get(RdmPid::QueuedMessage, {static_cast<std::uint8_t>(type)});
}

// ---- Readers --------------------------------------------------------------------------

std::optional<std::vector<RdmPid>> parseSupportedParameters(Bytes data) {
    // An odd length means a PID was cut, so the whole list is refused. Empty data passes and gives
    // an empty list.
    if (data.size() % kPidSize != 0) return std::nullopt;
    std::vector<RdmPid> pids;
    pids.reserve(data.size() / kPidSize);
    for (std::size_t at = 0; at < data.size(); at += kPidSize) {
        pids.push_back(static_cast<RdmPid>(loadBe16(data, at)));
    }
    return pids;
}

std::optional<RdmDeviceInfo> parseDeviceInfo(Bytes data) {
    // This one exact test covers every load below; none of them checks the length again.
    if (data.size() != RdmDeviceInfo::kSize) return std::nullopt;
    RdmDeviceInfo info;
    info.protocolVersion = loadBe16(data, deviceinfo::kProtocolVersion);
    info.deviceModelId = loadBe16(data, deviceinfo::kDeviceModelId);
    info.productCategory = loadBe16(data, deviceinfo::kProductCategory);
    info.softwareVersionId = loadBe32(data, deviceinfo::kSoftwareVersionId);
    info.dmxFootprint = loadBe16(data, deviceinfo::kDmxFootprint);
    info.currentPersonality = data[deviceinfo::kCurrentPersonality];
    info.personalityCount = data[deviceinfo::kPersonalityCount];
    info.dmxStartAddress = loadBe16(data, deviceinfo::kDmxStartAddress);
    info.subDeviceCount = loadBe16(data, deviceinfo::kSubDeviceCount);
    info.sensorCount = data[deviceinfo::kSensorCount];
    return info;
}

std::optional<RdmPersonality> parseDmxPersonality(Bytes data) {
    if (data.size() != kPersonalitySize) return std::nullopt;
    return RdmPersonality{data[0], data[1]};
}

std::optional<RdmPersonalityDescription> parseDmxPersonalityDescription(Bytes data) {
    // Exactly three bytes pass: personality and footprint are there, and decodeRdmText() gets an
    // empty span.
    if (data.size() < personalitydescription::kDescription) return std::nullopt;
    auto description = decodeRdmText(data.subspan(personalitydescription::kDescription));
    if (!description) return std::nullopt;
    return RdmPersonalityDescription{data[personalitydescription::kPersonality],
                                     loadBe16(data, personalitydescription::kFootprint),
                                     std::move(*description)};
}

std::optional<std::uint16_t> parseDmxStartAddress(Bytes data) {
    if (data.size() != kAddressSize) return std::nullopt;
    const std::uint16_t address = loadBe16(data, 0);
    // 0xFFFF is let through first because it lies outside 1-512 but is a valid answer; 0 and 513
    // are refused.
    if (address != kNoDmxStartAddress && !isStartAddress(address)) return std::nullopt;
    return address;
}

std::optional<bool> parseIdentifyDevice(Bytes data) {
    // The length is tested first, so data[0] is not touched when the data is empty.
    if (data.size() != 1 || data[0] > 1) return std::nullopt;
    return data[0] == 1;
}

std::optional<std::vector<RdmStatusMessage>> parseStatusMessages(Bytes data) {
    // A partial message at the end refuses the whole answer: 18 bytes give two messages, 20 give
    // nothing.
    if (data.size() % RdmStatusMessage::kSize != 0) return std::nullopt;
    std::vector<RdmStatusMessage> messages;
    messages.reserve(data.size() / RdmStatusMessage::kSize);
    for (std::size_t at = 0; at < data.size(); at += RdmStatusMessage::kSize) {
        // The size test above makes every slice a full nine bytes, so the loads below stay inside
        // it.
        const Bytes m = data.subspan(at, RdmStatusMessage::kSize);
        messages.push_back({loadBe16(m, statusmessage::kSubDevice),
                            static_cast<RdmStatusType>(m[statusmessage::kType]),
                            loadBe16(m, statusmessage::kMessageId),
                            loadSigned16(m, statusmessage::kDataValue1),
                            loadSigned16(m, statusmessage::kDataValue2)});
    }
    return messages;
}

// Searches the table in turn, as PIDs are too scattered to serve as an index.
std::string rdmPidName(RdmPid pid) {
    for (const PidName& entry : kPidNames) {
        if (entry.pid == pid) return std::string(entry.name);
    }
    // Room for "0x", four hex digits and the terminator, seven bytes; a PID has 16 bits and never
    // needs more digits.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(pid));
    return text;
}

}  // namespace zeph::protocol
