#pragma once
// The 15-bit Art-Net Port-Address: Net in bits 14-8, Sub-Net in bits 7-4,
// Universe in bits 3-0. RDM packets carry it as a Net byte and an Address
// byte (Sub-Net and Universe).

#include <cstdint>

namespace zeph::protocol {

inline constexpr std::uint16_t kPortAddressMask = 0x7FFF;

constexpr std::uint8_t portAddressNet(std::uint16_t portAddress) {
    return static_cast<std::uint8_t>((portAddress >> 8) & 0x7F);
}
constexpr std::uint8_t portAddressLow(std::uint16_t portAddress) {
    return static_cast<std::uint8_t>(portAddress & 0xFF);
}
// Bit 7 of the Net byte is not part of the address.
constexpr std::uint16_t portAddressOf(std::uint8_t net, std::uint8_t address) {
    return static_cast<std::uint16_t>(((net & 0x7F) << 8) | address);
}

}  // namespace zeph::protocol
