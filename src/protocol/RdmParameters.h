#pragma once
// The parameter messages this program uses: request builders (an
// RdmRequest, addressed with addressRequest()) and typed readers of an ACK's
// parameter data. A builder whose argument the standard does not allow gives
// nothing, so that such a request is never sent; a reader gives nothing when
// the data has not the length or the values E1.20 gives the parameter.
//
// Labels and descriptions (DEVICE_MODEL_DESCRIPTION, MANUFACTURER_LABEL,
// DEVICE_LABEL, SOFTWARE_VERSION_LABEL) are read with decodeRdmText().

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Datagram.h"
#include "RdmMessage.h"

namespace zeph::protocol {

inline constexpr int kMinDmxStartAddress = 1;
inline constexpr int kMaxDmxStartAddress = 512;
// The start address of a device without a footprint.
inline constexpr std::uint16_t kNoDmxStartAddress = 0xFFFF;
inline constexpr int kMinPersonality = 1;
inline constexpr int kMaxPersonality = 255;

// Status type of STATUS_MESSAGES and QUEUED_MESSAGE requests and of status
// messages.
enum class RdmStatusType : std::uint8_t {
    None = 0x00,
    GetLastMessage = 0x01,
    Advisory = 0x02,
    Warning = 0x03,
    Error = 0x04,
    AdvisoryCleared = 0x12,
    WarningCleared = 0x13,
    ErrorCleared = 0x14,
};

// DEVICE_INFO's 19 bytes.
struct RdmDeviceInfo {
    static constexpr std::size_t kSize = 19;
    std::uint16_t protocolVersion = 0;    // 0x0100 for E1.20 (RDM 1.0)
    std::uint16_t deviceModelId = 0;
    std::uint16_t productCategory = 0;
    std::uint32_t softwareVersionId = 0;
    std::uint16_t dmxFootprint = 0;       // slots
    std::uint8_t currentPersonality = 0;  // 1-based
    std::uint8_t personalityCount = 0;
    std::uint16_t dmxStartAddress = 0;    // 1-512, kNoDmxStartAddress without a footprint
    std::uint16_t subDeviceCount = 0;
    std::uint8_t sensorCount = 0;

    // The last slot the device reads: start + footprint - 1; nothing
    // without a footprint or a start address in 1-512.
    std::optional<int> dmxEndAddress() const;
    bool operator==(const RdmDeviceInfo&) const = default;
};

// DMX_PERSONALITY's answer.
struct RdmPersonality {
    std::uint8_t current = 0;
    std::uint8_t count = 0;
    bool operator==(const RdmPersonality&) const = default;
};

// DMX_PERSONALITY_DESCRIPTION's answer.
struct RdmPersonalityDescription {
    std::uint8_t personality = 0;
    std::uint16_t footprint = 0;  // slots the personality needs
    std::string description;
    bool operator==(const RdmPersonalityDescription&) const = default;
};

// One status message of STATUS_MESSAGES (9 bytes).
struct RdmStatusMessage {
    static constexpr std::size_t kSize = 9;
    std::uint16_t subDevice = 0;
    RdmStatusType type = RdmStatusType::None;
    std::uint16_t messageId = 0;
    std::int16_t dataValue1 = 0;
    std::int16_t dataValue2 = 0;
    bool operator==(const RdmStatusMessage&) const = default;
};

// ---- Requests -------------------------------------------------------------------------

RdmRequest getSupportedParameters();
RdmRequest getDeviceInfo();
RdmRequest getDeviceModelDescription();
RdmRequest getManufacturerLabel();
RdmRequest getDeviceLabel();
// Nothing unless isRdmText(label).
std::optional<RdmRequest> setDeviceLabel(std::string_view label);
RdmRequest getSoftwareVersionLabel();
RdmRequest getDmxPersonality();
// Personalities 1-255.
std::optional<RdmRequest> setDmxPersonality(int personality);
std::optional<RdmRequest> getDmxPersonalityDescription(int personality);
RdmRequest getDmxStartAddress();
// Addresses 1-512.
std::optional<RdmRequest> setDmxStartAddress(int address);
RdmRequest getIdentifyDevice();
RdmRequest setIdentifyDevice(bool on);
// Advisory asks for every message of advisory level and above.
RdmRequest getStatusMessages(RdmStatusType type = RdmStatusType::Advisory);
// The answer an ACK_TIMER announced.
RdmRequest getQueuedMessage(RdmStatusType type = RdmStatusType::Advisory);

// ---- Readers of an ACK's parameter data -----------------------------------------------

// Two bytes per PID.
std::optional<std::vector<RdmPid>> parseSupportedParameters(Bytes data);
std::optional<RdmDeviceInfo> parseDeviceInfo(Bytes data);
std::optional<RdmPersonality> parseDmxPersonality(Bytes data);
std::optional<RdmPersonalityDescription> parseDmxPersonalityDescription(Bytes data);
// 1-512, or kNoDmxStartAddress.
std::optional<std::uint16_t> parseDmxStartAddress(Bytes data);
// One byte, 0 or 1.
std::optional<bool> parseIdentifyDevice(Bytes data);
// Nine bytes per message; no data is no message.
std::optional<std::vector<RdmStatusMessage>> parseStatusMessages(Bytes data);

// The standard's name of a PID, e.g. "DMX_START_ADDRESS"; "0x1234" for one
// this program does not name.
std::string rdmPidName(RdmPid pid);

}  // namespace zeph::protocol
