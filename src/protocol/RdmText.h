#pragma once
// RDM text (labels and descriptions): up to 32 bytes with no terminator.
// E1.20 asks for ASCII; what is received is read as UTF-8 like every other
// text from the network, and what this program sends is printable ASCII.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Datagram.h"

namespace zeph::protocol {

inline constexpr std::size_t kRdmTextMaxSize = 32;

// The received bytes as text, ended early by a zero byte (some devices pad
// with zeros). Empty text when they are not valid UTF-8; nothing when there
// are more than 32 bytes.
std::optional<std::string> decodeRdmText(Bytes bytes);

// True when the text can be sent as typed: at most 32 characters, each
// printable ASCII (0x20-0x7E).
bool isRdmText(std::string_view text);
// The bytes of such text; nothing for any other.
std::optional<std::vector<std::uint8_t>> encodeRdmText(std::string_view text);

}  // namespace zeph::protocol
