#pragma once
// IPv4 address text, by the rules of the C library's inet_aton / inet_ntoa.
// Addresses as numbers have the first octet most significant.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeph::protocol {

// One to four parts separated by dots; each part decimal, octal (leading 0)
// or hexadecimal (0x); the last part fills the remaining bytes; the text ends
// at its end or at the first white-space character.
std::optional<std::uint32_t> parseIpv4(std::string_view text);

// Dotted decimal.
std::string formatIpv4(std::uint32_t address);

}  // namespace zeph::protocol
