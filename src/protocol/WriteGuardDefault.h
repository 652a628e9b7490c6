#pragma once
// Built-in value of the four 32-bit guard fields (bytes 14-29) that every
// settings write, network update and boot-loader command carries.
// It must match the value the node firmware expects: a node ignores a write
// whose guard differs. Kept apart so that the node rig can share this default
// without sharing the protocol code; the value in use can be replaced at run
// time (see WriteGuard.h).

#include <array>
#include <cstdint>

namespace zeph::protocol {

inline constexpr std::array<std::uint8_t, 16> kDefaultWriteGuard = {
    0x5A, 0xE7, 0x0C, 0x31,  // magicNumber1
    0x9B, 0x42, 0xD6, 0x18,  // magicNumber2
    0x73, 0xAF, 0x25, 0xC8,  // magicNumber3
    0x0E, 0x64, 0xB9, 0x57,  // magicNumber4
};

}  // namespace zeph::protocol
