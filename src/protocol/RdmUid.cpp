#include "RdmUid.h"

#include <cstdio>

#include "ByteOrder.h"

namespace zeph::protocol {

namespace {

constexpr std::size_t kManufacturerDigits = 4;
constexpr std::size_t kDeviceDigits = 8;
constexpr std::size_t kUidTextSize = kManufacturerDigits + 1 + kDeviceDigits;
constexpr std::size_t kMacTextSize = 17;  // six pairs, five separators
constexpr std::size_t kMacDeviceBytes = 2;  // the device part starts at MAC byte 2

std::optional<std::uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

// The hexadecimal number in `digits`; nothing when a character is not a digit.
std::optional<std::uint32_t> hexNumber(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        const auto digit = hexDigit(c);
        if (!digit) return std::nullopt;
        value = (value << 4) | *digit;
    }
    return value;
}

}  // namespace

std::string RdmUid::text() const {
    char text[kUidTextSize + 1];
    std::snprintf(text, sizeof text, "%04X:%08X", static_cast<unsigned>(m_manufacturer),
                  static_cast<unsigned>(m_device));
    return text;
}

std::optional<RdmUid> RdmUid::parse(std::string_view text) {
    if (text.size() != kUidTextSize || text[kManufacturerDigits] != ':') return std::nullopt;
    const auto manufacturer = hexNumber(text.substr(0, kManufacturerDigits));
    const auto device = hexNumber(text.substr(kManufacturerDigits + 1));
    if (!manufacturer || !device) return std::nullopt;
    return RdmUid(static_cast<std::uint16_t>(*manufacturer), *device);
}

RdmUid RdmUid::load(std::span<const std::uint8_t> bytes, std::size_t at) {
    return {loadBe16(bytes, at), loadBe32(bytes, at + 2)};
}

void RdmUid::store(std::span<std::uint8_t> bytes, std::size_t at) const {
    storeBe16(bytes, at, m_manufacturer);
    storeBe32(bytes, at + 2, m_device);
}

RdmUid defaultSourceUid(std::span<const std::uint8_t, 6> mac) {
    std::uint32_t device = loadBe32(mac, kMacDeviceBytes);
    if (device == kAllDevices) device = kAllDevices - 1;
    return {kPrototypeManufacturer, device};
}

std::optional<RdmUid> defaultSourceUid(std::string_view macText) {
    if (macText.size() != kMacTextSize) return std::nullopt;
    std::array<std::uint8_t, 6> mac{};
    const char separator = macText[2];
    if (separator != ':' && separator != '-') return std::nullopt;
    for (std::size_t i = 0; i < mac.size(); ++i) {
        const std::size_t at = i * 3;
        if (i > 0 && macText[at - 1] != separator) return std::nullopt;
        const auto byte = hexNumber(macText.substr(at, 2));
        if (!byte) return std::nullopt;
        mac[i] = static_cast<std::uint8_t>(*byte);
    }
    return defaultSourceUid(mac);
}

}  // namespace zeph::protocol
