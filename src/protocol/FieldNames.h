#pragma once
// Names of the settings records' fields as a technician reads them, for
// telling which fields a node holds differently from what was written.
// Standard library only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeph::protocol {

enum class SettingsRecordKind { Legacy, SettingsNew, Voxir };

// The fields whose bytes differ between `a` and `b` from the MAC address
// (byte 30) on, each named once, in record order ("port 2 universe",
// "IP address"). A differing byte outside every named field is named by its
// offset ("byte 152"); bytes beyond the shorter record count as differing.
std::vector<std::string> differingFields(SettingsRecordKind kind, std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b);

}  // namespace zeph::protocol
