#pragma once
// An RDM unique ID (ANSI E1.20): a 16-bit ESTA manufacturer part and a 32-bit
// device part, six bytes big-endian on the wire, "%04X:%08X" as text.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zeph::protocol {

inline constexpr std::size_t kRdmUidSize = 6;
// The manufacturer part of this program's own UID: the first of the range
// ESTA keeps for prototypes (0x7FF0-0x7FFF), which no product carries.
inline constexpr std::uint16_t kPrototypeManufacturer = 0x7FF0;
// A device part of all ones addresses every device of its manufacturer part.
inline constexpr std::uint32_t kAllDevices = 0xFFFFFFFF;
inline constexpr std::uint16_t kAllManufacturers = 0xFFFF;

class RdmUid {
public:
    constexpr RdmUid() = default;
    constexpr RdmUid(std::uint16_t manufacturer, std::uint32_t device)
        : m_manufacturer(manufacturer), m_device(device) {}

    constexpr std::uint16_t manufacturer() const { return m_manufacturer; }
    constexpr std::uint32_t device() const { return m_device; }
    // The 48 bits as one number, manufacturer part high.
    constexpr std::uint64_t value() const {
        return (std::uint64_t{m_manufacturer} << 32) | m_device;
    }

    // Every device (FFFF:FFFFFFFF), and every device of one manufacturer.
    static constexpr RdmUid allDevices() { return {kAllManufacturers, kAllDevices}; }
    static constexpr RdmUid allDevicesOf(std::uint16_t manufacturer) {
        return {manufacturer, kAllDevices};
    }
    // A broadcast address: no device answers a request sent to it.
    constexpr bool isBroadcast() const { return m_device == kAllDevices; }
    // True when a message to this UID reaches the device `uid`: the same UID,
    // a broadcast to its manufacturer, or to all.
    constexpr bool reaches(RdmUid uid) const {
        if (*this == uid) return true;
        if (!isBroadcast()) return false;
        return m_manufacturer == kAllManufacturers || m_manufacturer == uid.m_manufacturer;
    }

    // "%04X:%08X", e.g. "7FF0:12345678".
    std::string text() const;
    // Four and eight hexadecimal digits (either case) around one colon.
    static std::optional<RdmUid> parse(std::string_view text);

    // Six bytes at `at`, manufacturer part first, each part big-endian.
    // The caller checks the length.
    static RdmUid load(std::span<const std::uint8_t> bytes, std::size_t at);
    void store(std::span<std::uint8_t> bytes, std::size_t at) const;

    // Ordered by value(): by manufacturer, then device.
    constexpr auto operator<=>(const RdmUid&) const = default;

private:
    std::uint16_t m_manufacturer = 0;
    std::uint32_t m_device = 0;
};

// This program's default source UID: kPrototypeManufacturer and the low 32
// bits of the computer's MAC address (its last four bytes). A MAC whose last
// four bytes are all ones would give a broadcast UID; its device part is
// 0xFFFFFFFE instead.
RdmUid defaultSourceUid(std::span<const std::uint8_t, 6> mac);
// The same from a MAC as text: six two-digit hexadecimal bytes separated by
// colons or hyphens ("00:1A:2B:3C:4D:5E"). Nothing when the text is not one.
std::optional<RdmUid> defaultSourceUid(std::string_view macText);

}  // namespace zeph::protocol

template <>
struct std::hash<zeph::protocol::RdmUid> {
    std::size_t operator()(const zeph::protocol::RdmUid& uid) const noexcept {
        return std::hash<std::uint64_t>{}(uid.value());
    }
};
