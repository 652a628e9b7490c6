#pragma once
// Field access for the three vendor settings records (internal to the
// protocol layer): a field is an offset with a width, indexed fields are
// located per port or per entry, and every access goes through a record view
// that is empty while the record is not valid, so that reads answer their
// neutral value and writes do nothing. A field that does not lie inside the
// view (an index out of range) is treated the same way.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "ByteOrder.h"
#include "Framing.h"
#include "Records.h"

namespace zeph::protocol {

// Width 1 or 2 (big-endian) for numbers, 4 for IPv4 addresses; width 0 is
// no field at all.
struct Field {
    std::size_t at = 0;
    std::size_t width = 0;
};

constexpr Field byteField(std::size_t at) { return {at, 1}; }
constexpr Field wordField(std::size_t at) { return {at, 2}; }
constexpr Field addressField(std::size_t at) { return {at, 4}; }

// Element `index` of `count` fields like `first`, numbered from `base` and
// `stride` bytes apart; no field for an index outside base to base + count - 1.
constexpr Field element(Field first, int index, int base, int count, std::size_t stride) {
    if (index < base || index - base >= count) return {};  // no overflow: index >= base >= 0
    return {first.at + static_cast<std::size_t>(index - base) * stride, first.width};
}

// Common header fields.
inline constexpr Field kIpAddressField = addressField(settings::kIpAddress);
inline constexpr Field kSubnetMaskField = addressField(settings::kSubnetMask);
inline constexpr Field kGatewayField = addressField(settings::kGateway);

inline constexpr int kPorts = 4;

// Legacy record: `inFirstBlock` is the field of port 1; port p (1-4) lies
// 10(p-1) bytes further.
constexpr Field legacyPort(int port, Field inFirstBlock) {
    return element(inFirstBlock, port, 1, kPorts, legacy::kPortStride);
}

// Extended record: per-port arrays of four fields, port p (1-4) at index p-1.
constexpr Field perPort(int port, Field first) {
    return element(first, port, 1, kPorts, first.width);
}

// Pixel record: per-entry arrays of sixteen fields, entry 0-15.
constexpr Field perEntry(int entry, Field first) {
    return element(first, entry, 0, voxir::kEntries, first.width);
}

// Copies the poll reply's MAC address into the header's `mac` field.
inline void copyPollReplyMac(const PollReplyRecord& node, std::span<std::uint8_t> record) {
    std::copy_n(node.begin() + pollreply::kMac, kMacSize, record.begin() + settings::kMac);
}

// Where the legacy and the extended record keep the fields they share.
struct DmxLayout {
    Field networkMode;
    Field threshold;
    Field (*port)(int port, Field first);  // the port's element of a field below
    Field operationMode;
    Field mergeMode;
    Field rdmPacketSpacing;
    Field discoveryPeriod;
    Field updateRate;
    Field dmxUniverse;
};

inline constexpr DmxLayout kLegacyLayout{
    byteField(legacy::kNetworkMode),
    byteField(legacy::kBroadcastThreshold),
    legacyPort,
    byteField(legacy::kPortBlock + legacy::kOperationMode),
    byteField(legacy::kPortBlock + legacy::kMergeMode),
    wordField(legacy::kPortBlock + legacy::kRdmPacketSpacing),
    wordField(legacy::kPortBlock + legacy::kDiscoveryPeriod),
    wordField(legacy::kPortBlock + legacy::kUpdateRate),
    wordField(legacy::kPortBlock + legacy::kDmxUniverse),
};

inline constexpr DmxLayout kSettingsNewLayout{
    byteField(settingsnew::kNetworkMode),
    byteField(settingsnew::kBroadcastThreshold),
    perPort,
    byteField(settingsnew::kOperationMode),
    byteField(settingsnew::kMergeMode),
    wordField(settingsnew::kRdmPacketSpacing),
    wordField(settingsnew::kDiscoveryPeriod),
    wordField(settingsnew::kUpdateRate),
    wordField(settingsnew::kDmxUniverse),
};

// Values shared by the legacy and the extended record.
enum PortMode : std::uint8_t { kArtNetIn = 0, kDmxOut = 1, kSacnIn = 2 };
namespace merge {
inline constexpr unsigned kLtp = 0x01;  // clear: HTP
inline constexpr unsigned kTimeoutAll = 0x02;
inline constexpr unsigned kRecallSnapshot = 0x04;
inline constexpr unsigned kFullFrame = 0x08;  // extended record only
inline constexpr unsigned kFailSafe = 0x30;   // extended record only
inline constexpr unsigned kFailSafeHold = 0x00;
inline constexpr unsigned kFailSafeZero = 0x10;
inline constexpr unsigned kFailSafeFull = 0x20;
inline constexpr unsigned kFailSafeSnapshot = 0x30;
}  // namespace merge
inline constexpr unsigned kAllBits = 0xFFFF;

// A record as its accessors see it. Byte is const for getters.
template <class Byte>
class RecordFields {
public:
    static constexpr bool kWritable = !std::is_const_v<Byte>;

    RecordFields(std::span<Byte> record, bool valid)
        : m_bytes(valid ? record : std::span<Byte>{}) {}

    // Numeric field; `neutral` when it cannot be read.
    int number(Field f, int neutral = 0) const {
        if (!holds(f)) return neutral;
        return f.width == 1 ? m_bytes[f.at] : loadBe16(m_bytes, f.at);
    }

    // True when the bits of the field under `mask` equal `value`; false when
    // it cannot be read.
    bool is(Field f, unsigned mask, unsigned value) const {
        return holds(f) && (static_cast<unsigned>(number(f)) & mask) == value;
    }
    bool equals(Field f, unsigned value) const { return is(f, kAllBits, value); }
    bool has(Field f, unsigned bit) const { return is(f, bit, bit); }

    std::string address(Field f) const {
        return holds(f) ? loadIpv4Text(m_bytes, f.at) : std::string{};
    }
    std::string mac() const {
        return holds(kMacField) ? formatMac(m_bytes, settings::kMac) : std::string{};
    }

    // Replaces the bits under `mask`; the value is cut to the field width.
    void assign(Field f, unsigned mask, unsigned value) const requires kWritable {
        if (!holds(f)) return;
        const unsigned word = (static_cast<unsigned>(number(f)) & ~mask) | (value & mask);
        if (f.width == 1) {
            m_bytes[f.at] = static_cast<std::uint8_t>(word);
        } else {
            storeBe16(m_bytes, f.at, static_cast<std::uint16_t>(word));
        }
    }
    void setNumber(Field f, int value) const requires kWritable {
        assign(f, kAllBits, static_cast<unsigned>(value));
    }
    void setBit(Field f, unsigned bit, bool on) const requires kWritable {
        assign(f, bit, on ? bit : 0);
    }
    // Text that does not parse leaves the field as it was.
    void setAddress(Field f, std::string_view text) const requires kWritable {
        if (holds(f)) storeIpv4Text(m_bytes, f.at, text);
    }

private:
    static constexpr Field kMacField{settings::kMac, kMacSize};

    bool holds(Field f) const { return f.width != 0 && f.at + f.width <= m_bytes.size(); }

    std::span<Byte> m_bytes;
};

}  // namespace zeph::protocol
