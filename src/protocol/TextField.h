#pragma once
// Zero-terminated UTF-8 text fields of fixed width.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zeph::protocol {

// Reads the field up to its first zero byte; the last byte counts as zero
// whatever it holds, so text that fills the field loses its last byte. Empty
// text when that is not valid UTF-8. The field is not modified.
std::string decodeTextField(std::span<const std::uint8_t> field);

// Writes the longest prefix of text that has at most maxChars characters,
// ends on a whole UTF-8 character and fits the field with its terminating
// zero; zero-fills the rest of the field.
void encodeTextField(std::span<std::uint8_t> field, std::string_view text,
                     std::size_t maxChars);

bool isValidUtf8(std::string_view text);

}  // namespace zeph::protocol
