#pragma once
// Zero-terminated UTF-8 text fields of fixed width.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zeph::protocol {

// Terminates the field at its last byte (in place), reads it up to the first
// zero byte and answers empty text when that is not valid UTF-8.
std::string decodeTextField(std::span<std::uint8_t> field);

// Writes the longest prefix of text that has at most maxChars characters,
// ends on a whole UTF-8 character and fits the field with its terminating
// zero; zero-fills the rest of the field.
void encodeTextField(std::span<std::uint8_t> field, std::string_view text,
                     std::size_t maxChars);

bool isValidUtf8(std::string_view text);

}  // namespace zeph::protocol
