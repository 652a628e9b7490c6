#pragma once
// The RDM part of fuzz_datagram: the input as every RDM packet kind.

#include <cstddef>
#include <cstdint>

namespace zeph::fuzz {

void fuzzRdmPackets(const std::uint8_t* data, std::size_t size);

}  // namespace zeph::fuzz
