#pragma once
// Names of the settings records' fields as a technician reads them, for
// telling which fields a node holds differently from what was written and
// for showing a record field by field. Standard library only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeph::protocol {

enum class SettingsRecordKind { Legacy, SettingsNew, Voxir };

// One named field: `width` bytes from offset `at`. An element of a per-port
// or per-entry array carries its number in the name ("port 2 universe").
// Widths: 1 a number, 2 a big-endian number, 4 an IPv4 address, 6 the MAC
// address, 5 the daylight-saving bytes (month, day, week day, week, hour).
struct RecordField {
    std::string name;
    std::size_t at;
    std::size_t width;
};

// Every named field of the record from the MAC address (byte 30) on, each
// element on its own, in the order differingFields names them.
const std::vector<RecordField>& recordFields(SettingsRecordKind kind);

// The fields whose bytes differ between `a` and `b` from the MAC address
// (byte 30) on, each named once, in record order ("port 2 universe",
// "IP address"). A differing byte outside every named field is named by its
// offset ("byte 152"); bytes beyond the shorter record count as differing.
std::vector<std::string> differingFields(SettingsRecordKind kind, std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b);

// A field's value as people read it: a number, a big-endian number, a dotted
// address, the MAC text, or the bytes as numbers ("3, 8, 0, 2, 2"). Empty
// for a field the record does not reach.
std::string fieldValueText(std::span<const std::uint8_t> record, const RecordField& field);

// One field of differingFields with its value in each record.
struct FieldDifference {
    std::string name;
    std::string a;  // empty where the record does not reach
    std::string b;
};
// differingFields, each with its two values.
std::vector<FieldDifference> fieldDifferences(SettingsRecordKind kind,
                                              std::span<const std::uint8_t> a,
                                              std::span<const std::uint8_t> b);

}  // namespace zeph::protocol
