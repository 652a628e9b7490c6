#pragma once
// A datagram as built for sending, and received bytes as read.

#include <cstdint>
#include <span>
#include <vector>

namespace zeph::protocol {

using Datagram = std::vector<std::uint8_t>;
using Bytes = std::span<const std::uint8_t>;

}  // namespace zeph::protocol
