/*
 * Converts two- and four-byte integers to and from a byte span by shifting, so the result does not
 * depend on the host's byte order or alignment; the caller must ensure that the whole field, from
 * `at` onward, lies inside the span.
 */
#pragma once
// Loads and stores of multi-byte fields, named by byte order.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zeph::protocol {

inline std::uint16_t loadBe16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
inline std::uint16_t loadLe16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t loadBe32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened before its shift: a plain byte promotes to signed int, where 0xC0 << 24
    // would not fit. C0 A8 00 70 loads as 0xC0A80070.
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}
inline void storeBe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}
inline void storeLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeBe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 24);
    b[at + 1] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
    b[at + 2] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    b[at + 3] = static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace zeph::protocol
